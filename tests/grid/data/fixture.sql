-- Tables of the grid tests, added to an account set made from the template.

-- Sales rows of the loading, paging and subtotal tests.
CREATE TABLE T_Sale (
    ID INTEGER NOT NULL PRIMARY KEY,
    Area VARCHAR(20),
    Code VARCHAR(20),
    Name VARCHAR(50),
    Amount MONEY DEFAULT 0,
    SumP MONEY DEFAULT 0,
    SumLR MONEY DEFAULT 0,
    SumRealPrice MONEY DEFAULT 0,
    PreAmount MONEY DEFAULT 0,
    IncAmount MONEY DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    MarkF INTEGER,
    IsSys BIT DEFAULT 0,
    Remark VARCHAR(50)
);

-- Detail rows of T_Sale (ObjID = T_Sale.ID).
CREATE TABLE T_SaleItem (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    Name VARCHAR(50)
);

-- Items of goods groups (Pub_CJGroup.ID in GroupID), in display order.
CREATE TABLE T_GroupItem (
    ID INTEGER NOT NULL PRIMARY KEY,
    GroupID INTEGER DEFAULT 0,
    Code VARCHAR(20),
    Name VARCHAR(50),
    OrderNo INTEGER DEFAULT 0
);
