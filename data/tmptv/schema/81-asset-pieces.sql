-- Movements of single asset pieces (Equip_MX rows of one asset, ObjID):
-- MXList names the pieces by their IDs, "," between them. Equip_MXDB moves
-- them to another warehouse and place (资产明细调拨); Equip_MXCK issues them
-- (资产明细出库: AmountEx pieces of the kind LYType, a transfer "调拨出库"
-- from OutCK to another warehouse InCK). Both go through an approval flow;
-- the pieces change once the flow is finished.
CREATE TABLE Equip_MXDB (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    BillDate DATETIME,
    BillMan VARCHAR(50),
    MXList VARCHAR(500),
    OutCK VARCHAR(100),
    InCK VARCHAR(100),
    Address VARCHAR(200),
    Remark VARCHAR(200),
    FlowID INTEGER DEFAULT 0,
    AuthStepNo INTEGER DEFAULT 0,
    AuthStepName VARCHAR(100),
    AuthTime DATETIME,
    AuthMan VARCHAR(50),
    AuthResult VARCHAR(50),
    AuthNote VARCHAR(200),
    AuthStatus VARCHAR(50),
    NextAuthMan MEMO,
    AuthEdManList MEMO,
    FlowSDate DATETIME,
    FlowEDate DATETIME
);
CREATE INDEX ix_Equip_MXDB_Obj ON Equip_MXDB (ObjID);

CREATE TABLE Equip_MXCK (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    BillDate DATETIME,
    BillMan VARCHAR(50),
    LYType VARCHAR(50),
    AmountEx MONEY DEFAULT 0,
    MXList VARCHAR(500),
    OutCK VARCHAR(100),
    InCK VARCHAR(100),
    Address VARCHAR(200),
    Remark VARCHAR(200),
    FlowID INTEGER DEFAULT 0,
    AuthStepNo INTEGER DEFAULT 0,
    AuthStepName VARCHAR(100),
    AuthTime DATETIME,
    AuthMan VARCHAR(50),
    AuthResult VARCHAR(50),
    AuthNote VARCHAR(200),
    AuthStatus VARCHAR(50),
    NextAuthMan MEMO,
    AuthEdManList MEMO,
    FlowSDate DATETIME,
    FlowEDate DATETIME
);
CREATE INDEX ix_Equip_MXCK_Obj ON Equip_MXCK (ObjID);
