-- Approval flows. The flows themselves are OA_FlowList (with the view
-- v_OA_FlowList: DBID the record kind a flow serves, UserListPerm who may
-- start it, StepS the order of the flows of one kind); the action rows are
-- OA_AuthStep.

-- The steps of a flow (ObjID): StepNo 1..n, the step's name and its
-- approvers ("," between names; "[本级领导]" / "[上级领导]" the leaders of the
-- maker's group and of its parent group).
CREATE TABLE OA_FlowStep (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER NOT NULL,
    StepNo INTEGER DEFAULT 0,
    Name VARCHAR(100),
    AuthManList MEMO
);
CREATE INDEX ix_OA_FlowStep_Flow ON OA_FlowStep (ObjID, StepNo);

-- The work list: one row per record, record kind and flow with a copy of the
-- record's approval state.
CREATE TABLE OA_FlowAuthList (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER NOT NULL,
    DBID INTEGER NOT NULL,
    FlowID INTEGER NOT NULL,
    FlowSDate DATETIME,
    FlowEDate DATETIME,
    Code VARCHAR(50),
    Name VARCHAR(200),
    OrderCaption VARCHAR(100),
    AuthStepName VARCHAR(100),
    AuthStepNo INTEGER DEFAULT 0,
    BillMan VARCHAR(50),
    BillDate DATETIME,
    AuthTime DATETIME,
    AuthMan VARCHAR(50),
    AuthResult VARCHAR(50),
    AuthStatus VARCHAR(50),
    NextAuthMan MEMO,
    AuthEdManList MEMO
);
CREATE UNIQUE INDEX ix_OA_FlowAuthList_Obj ON OA_FlowAuthList (ObjID, DBID, FlowID);

-- One review row per record and record kind (HT_Auth).
CREATE UNIQUE INDEX ix_HT_Auth_Order ON HT_Auth (OrderID, OrderType);

-- The asset register and its single pieces and attached rows, as far as the
-- end of an approval writes them (the equipment module completes them).
CREATE TABLE EquipMent (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    Name VARCHAR(100),
    Amount FLOAT DEFAULT 0,
    AmountDJ FLOAT DEFAULT 0,
    Price FLOAT DEFAULT 0,
    SumP FLOAT DEFAULT 0,
    BillMan VARCHAR(50),
    AuthResult VARCHAR(50),
    AuthStatus VARCHAR(50)
);
CREATE TABLE Equip_MX (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    DBState VARCHAR(50),
    LYType VARCHAR(50),
    CKName VARCHAR(100),
    Address VARCHAR(200)
);
CREATE INDEX ix_Equip_MX_Obj ON Equip_MX (ObjID);
CREATE TABLE Equip_FS (
    ID INTEGER NOT NULL PRIMARY KEY,
    PID INTEGER DEFAULT 0,
    ObjID INTEGER DEFAULT 0,
    AmountEx FLOAT DEFAULT 0
);
CREATE INDEX ix_Equip_FS_PID ON Equip_FS (PID);
