-- Deposit movements of guest bills: one row per deposit taken when a bill is
-- opened, per further deposit receipt and per refund at checkout (a negative
-- TotalPrice). BillCode is the code of the movement (the receipt, the opened
-- bill or the settlement), RelBillCode the guest bill whose deposit is the
-- sum of its rows. The other columns are the guest bill's, written by name,
-- for the printed receipt.
CREATE TABLE Hotel_YJGL (
    ID INTEGER NOT NULL PRIMARY KEY,
    BillCode VARCHAR(50),
    RelBillCode VARCHAR(50),
    Code VARCHAR(50),
    Name VARCHAR(100),
    GroupName VARCHAR(100),
    OrderType INTEGER DEFAULT 0,
    OrderCaption VARCHAR(100),
    BillDate DATETIME,
    BeginDate DATETIME,
    EndDate DATETIME,
    BillMan VARCHAR(50),
    EmpMan VARCHAR(50),
    TotalPrice MONEY DEFAULT 0,
    YJMoney MONEY DEFAULT 0,
    XZDays INTEGER DEFAULT 0,
    YZDays INTEGER DEFAULT 0,
    SKMode VARCHAR(50),
    FKMode VARCHAR(50),
    CustomerCode VARCHAR(50),
    Customer VARCHAR(100),
    Tel VARCHAR(50),
    Remark MEMO,
    OutDepartMent VARCHAR(100) DEFAULT '',
    InDepartMent VARCHAR(100)
);
CREATE UNIQUE INDEX ix_Hotel_YJGL_BillCode ON Hotel_YJGL (BillCode);
CREATE INDEX ix_Hotel_YJGL_RelBillCode ON Hotel_YJGL (RelBillCode);
CREATE INDEX ix_Hotel_YJGL_BillDate ON Hotel_YJGL (BillDate);
