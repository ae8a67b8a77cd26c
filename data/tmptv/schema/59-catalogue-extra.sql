-- Extra prices of a goods: one row per price entry (Code = Pub_CJB.Code),
-- the prices per unit. The goods' default prices stay in Pub_CJB itself.
CREATE TABLE Pub_CJPrice (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    OrderNo INTEGER DEFAULT 0,
    Name VARCHAR(100),
    Unit VARCHAR(20),
    CostPrice MONEY DEFAULT 0,
    SalePrice MONEY DEFAULT 0,
    Remark VARCHAR(250)
);
CREATE INDEX ix_Pub_CJPrice_Code ON Pub_CJPrice (Code, OrderNo);
