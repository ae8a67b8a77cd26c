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

-- The settlements as the bill manager lists them: KDBillCode is the guest
-- bill of the settlement's own tile (its lines are listed under it) and
-- GZMoney what an on-account settlement left owing (0 for the others): its
-- total less the deposit, the signed and voucher amounts and what was
-- received, so that settling it later collects exactly what is owed.
CREATE VIEW v_HotelSFB AS
SELECT S.*, B.BillCode AS KDBillCode, CASE WHEN S.JSState = '挂账' THEN S.TotalPrice - S.YJMoney - S.QDMoney - S.DJQMoney - S.SSMoney ELSE 0 END AS GZMoney
FROM Hotel_SFB AS S LEFT JOIN Hotel_BKKD AS B ON B.RelBillCode = S.BillCode AND B.Code = S.Code;
CREATE INDEX ix_Hotel_BKKD_RelBillCode ON Hotel_BKKD (RelBillCode);
