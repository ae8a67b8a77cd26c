-- The bills of material of an exchanged catalogue: the account set's SC_BOM
-- layout (rows move between the two column by column by name).
CREATE TABLE SC_BOM (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentCode VARCHAR(50),
    Code VARCHAR(50),
    Amount MONEY DEFAULT 0,
    Remark VARCHAR(250),
    OrderNo INTEGER DEFAULT 0,
    Name VARCHAR(100),
    XHType VARCHAR(50),
    CodeEx VARCHAR(50),
    Unit VARCHAR(20),
    BarCode VARCHAR(50)
);
CREATE INDEX ix_SC_BOM_ParentCode ON SC_BOM (ParentCode, OrderNo);
