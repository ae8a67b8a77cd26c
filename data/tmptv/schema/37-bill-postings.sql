-- Tables the bill postings write beside the bill headers and lines.

-- Review opinions of bills (the bill window writes them); deleting a bill
-- removes its rows by BillCode.
CREATE TABLE JXC_OrderAuth (
    ID INTEGER NOT NULL PRIMARY KEY,
    BillCode VARCHAR(50),
    AuthMan VARCHAR(50),
    AuthDate DATETIME,
    AuthCont MEMO
);
CREATE INDEX ix_JXC_OrderAuth_BillCode ON JXC_OrderAuth (BillCode);

-- The cost price a goods had before a bill first recomputed it (moving
-- weighted average): saving the bill again averages from this price, not from
-- the price the bill itself produced; deleting or voiding it brings the price
-- back. The highest ID of a goods is the bill that posted its cost last.
CREATE TABLE JXC_CostBase (
    ID INTEGER NOT NULL PRIMARY KEY,
    BillCode VARCHAR(50) NOT NULL,
    CLCode VARCHAR(50) NOT NULL,
    CostPrice MONEY DEFAULT 0
);
CREATE UNIQUE INDEX ix_JXC_CostBase_Bill ON JXC_CostBase (BillCode, CLCode);
CREATE INDEX ix_JXC_CostBase_CLCode ON JXC_CostBase (CLCode, ID);

-- Texts of the receipt, payment and refund types of a bill header (SKType,
-- FKType, TKType), read by the printed bill.
CREATE TABLE Pub_SFType (
    ID INTEGER NOT NULL PRIMARY KEY,
    SKType INTEGER,
    SKTypeEx VARCHAR(50),
    FKType INTEGER,
    FKTypeEx VARCHAR(50),
    TKType INTEGER,
    TKTypeEx VARCHAR(50)
);

-- Member top-ups: JFValue is the value paid onto the card, JF the points
-- granted with it; ObjID is the member (Member.ID). The member work adds its
-- further columns.
CREATE TABLE Mem_Pay (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    BillCode VARCHAR(50),
    BillDate DATETIME,
    JFValue MONEY DEFAULT 0,
    JF MONEY DEFAULT 0,
    SKMode VARCHAR(50),
    BillMan VARCHAR(50),
    Remark VARCHAR(250)
);
CREATE INDEX ix_Mem_Pay_ObjID ON Mem_Pay (ObjID);

-- Approval steps of records and bills (the approval flow writes them): DBID is
-- the record type, ObjID the record's ID, ID the order of the steps.
CREATE TABLE OA_AuthStep (
    ID INTEGER NOT NULL PRIMARY KEY,
    DBID INTEGER DEFAULT 0,
    FlowID INTEGER DEFAULT 0,
    ObjID INTEGER DEFAULT 0,
    StepNo INTEGER DEFAULT 0,
    StepName VARCHAR(100),
    AuthMan VARCHAR(50),
    AuthTime DATETIME,
    AuthCont MEMO,
    AuthResult VARCHAR(50),
    AuthNote MEMO,
    NextAuthMan MEMO,
    AuthStatus VARCHAR(50)
);
CREATE INDEX ix_OA_AuthStep_Obj ON OA_AuthStep (DBID, FlowID, ObjID);
