-- Template of the goods exchange file (Data/tvMtl.mtl). A price file is a copy
-- of it: one row of Pub_CJPrice per exported goods line, keyed by goods code
-- and unit. The columns share their names with the goods line's; PriceID is
-- the file's own row key (a line's ID means nothing outside its bill).
CREATE TABLE Pub_CJPrice (
    PriceID COUNTER,
    Code VARCHAR(50),
    Name VARCHAR(100),
    XHType VARCHAR(50),
    Unit VARCHAR(20),
    CostPrice MONEY DEFAULT 0,
    SalePrice MONEY DEFAULT 0,
    CJPrice MONEY DEFAULT 0,
    Cess MONEY DEFAULT 0,
    Price MONEY DEFAULT 0,
    Remark VARCHAR(250)
);
CREATE INDEX ix_Pub_CJPrice_Code ON Pub_CJPrice (Code, Unit);
