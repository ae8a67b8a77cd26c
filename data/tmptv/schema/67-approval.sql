-- Approval flows. The flows themselves are OA_FlowList (with the view
-- v_OA_FlowList: DBID the record kind a flow serves, UserListPerm who may
-- start it, StepS the order of the flows of one kind); the action rows are
-- OA_AuthStep.

-- The steps of a flow (ObjID): StepNo 1..n, the step's name and its
-- approvers ("," between names; "[本级领导]" / "[上级领导]" the leaders of the
-- maker's group and of its parent group). OrderNo is the row's place in
-- the flow settings window (流程设置), which edits flows and their steps.
CREATE TABLE OA_FlowStep (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER NOT NULL,
    StepNo INTEGER DEFAULT 0,
    Name VARCHAR(100),
    AuthManList MEMO,
    OrderNo INTEGER DEFAULT 0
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
    AuthEdManList MEMO,
    ParentID INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ix_OA_FlowAuthList_Obj ON OA_FlowAuthList (ObjID, DBID, FlowID);

-- One review row per record and record kind (HT_Auth).
CREATE UNIQUE INDEX ix_HT_Auth_Order ON HT_Auth (OrderID, OrderType);

-- The asset register, its single pieces, attached rows and movement rows, as
-- far as the end of an approval and the quantity recount use them (the
-- equipment module completes them). The register also keeps what the asset
-- records write after a save: the repair and inspection states, the
-- inspection certificate and result, the transfer state and the scrapping
-- reason and date.
CREATE TABLE EquipMent (
    ID INTEGER NOT NULL PRIMARY KEY,
    CWFlag INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    Amount MONEY DEFAULT 0,
    AmountDJ MONEY DEFAULT 0,
    AmountIn MONEY DEFAULT 0,
    AmountOut MONEY DEFAULT 0,
    AmountInReal MONEY DEFAULT 0,
    AmountOutReal MONEY DEFAULT 0,
    AmountKC MONEY DEFAULT 0,
    AmountBG MONEY DEFAULT 0,
    AmountCZ MONEY DEFAULT 0,
    AmountHB MONEY DEFAULT 0,
    Price MONEY DEFAULT 0,
    SumP MONEY DEFAULT 0,
    BGMan VARCHAR(50),
    BillMan VARCHAR(50),
    AuthResult VARCHAR(50),
    AuthStatus VARCHAR(50),
    ZCIOType VARCHAR(50),
    UseState VARCHAR(50),
    UseDepartment VARCHAR(100),
    IsMain INTEGER DEFAULT 0,
    BarCode VARCHAR(50),
    EditDate DATETIME,
    WXPeriod INTEGER,
    BeginDate DATETIME,
    WXDateN DATETIME,
    BYPeriod INTEGER,
    BYDateN DATETIME,
    Address VARCHAR(100),
    UseTeam VARCHAR(100),
    ProjName VARCHAR(100),
    CWCode VARCHAR(100),
    SumZJVal MONEY,
    JYDateL DATETIME,
    JYDateN DATETIME,
    JYPeriod VARCHAR(100),
    UseYears MONEY,
    CKName VARCHAR(100),
    LJYZHours MONEY,
    InMoney MONEY,
    OutMoney MONEY,
    EquipAddType VARCHAR(100),
    LYType VARCHAR(100),
    DepartMent VARCHAR(100),
    AccountType VARCHAR(100),
    LBSubject VARCHAR(100),
    DayRent MONEY,
    XHType VARCHAR(100),
    EquipType VARCHAR(100),
    Unit VARCHAR(50),
    GroupID INTEGER DEFAULT 0,
    BillDate DATETIME,
    WXState VARCHAR(50),
    JYZSCode VARCHAR(100),
    JYState VARCHAR(50),
    JYResult VARCHAR(200),
    DBState VARCHAR(50),
    DelReason VARCHAR(200),
    DelDate DATETIME,
    Remark2 VARCHAR(200),
    EmCust1 VARCHAR(100),
    FlowID INTEGER DEFAULT 0,
    AuthStepNo INTEGER DEFAULT 0,
    AuthStepName VARCHAR(100),
    AuthTime DATETIME,
    AuthMan VARCHAR(50),
    AuthNote VARCHAR(200),
    NextAuthMan MEMO,
    AuthEdManList MEMO,
    FlowSDate DATETIME,
    FlowEDate DATETIME
);
-- The register as the pickers and the stock-take read it.
CREATE VIEW v_EquipMent AS SELECT * FROM EquipMent;
-- The single pieces of a registered asset (ObjID), one row each: made by
-- 自动生成资产明细 on the registration list, moved and issued by the piece
-- movements once their flow is finished.
CREATE TABLE Equip_MX (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    BarCode VARCHAR(50),
    Amount MONEY DEFAULT 0,
    DBState VARCHAR(50),
    LYType VARCHAR(50),
    CKName VARCHAR(100),
    Address VARCHAR(200)
);
CREATE INDEX ix_Equip_MX_Obj ON Equip_MX (ObjID);
CREATE TABLE Equip_FS (
    ID INTEGER NOT NULL PRIMARY KEY,
    CWFlag INTEGER DEFAULT 0,
    PID INTEGER DEFAULT 0,
    ObjID INTEGER DEFAULT 0,
    AmountEx MONEY DEFAULT 0,
    CWCode VARCHAR(100),
    Price MONEY,
    EquipAddType VARCHAR(100),
    LYType VARCHAR(100),
    DepartMent VARCHAR(100),
    UseDepartMent VARCHAR(100),
    AccountType VARCHAR(100),
    LBSubject VARCHAR(100),
    Code VARCHAR(50),
    Name VARCHAR(100),
    BarCode VARCHAR(50),
    Address VARCHAR(100),
    CKName VARCHAR(100),
    Amount MONEY,
    DBState VARCHAR(50),
    SumP MONEY
);
CREATE INDEX ix_Equip_FS_PID ON Equip_FS (PID);
-- Movement rows of assets: in and out ("入库", "出库", "直接领用"; CWCode set
-- once posted), changes, disposals, and assets issued to projects.
CREATE TABLE Equip_ZCIO (
    ID INTEGER NOT NULL PRIMARY KEY,
    CWFlag INTEGER DEFAULT 0,
    ObjID INTEGER DEFAULT 0,
    ZCIOType VARCHAR(50),
    CWCode VARCHAR(50),
    AmountEx MONEY DEFAULT 0,
    BillMan VARCHAR(100),
    Vender VARCHAR(100),
    EmpMan VARCHAR(100),
    BuyDate DATETIME,
    Department VARCHAR(100),
    UseDepartMent VARCHAR(100),
    SumMary MEMO,
    BillDate DATETIME,
    SJSubject VARCHAR(100),
    LBSubject VARCHAR(100),
    EquipType VARCHAR(100),
    LYType VARCHAR(100),
    Code VARCHAR(100),
    Name VARCHAR(100),
    BarCode VARCHAR(100),
    XHType VARCHAR(100),
    BGMan VARCHAR(100),
    Unit VARCHAR(100),
    Price MONEY,
    SumP MONEY,
    AccountType VARCHAR(100),
    GroupID INTEGER,
    Amount1 MONEY,
    SumP1 MONEY,
    Amount2 MONEY,
    SumP2 MONEY,
    AuthStatus VARCHAR(100),
    EquipAddType VARCHAR(100)
);
CREATE INDEX ix_Equip_ZCIO_Obj ON Equip_ZCIO (ObjID);
CREATE TABLE Equip_ZCBG (
    ID INTEGER NOT NULL PRIMARY KEY,
    CWFlag INTEGER DEFAULT 0,
    ObjID INTEGER DEFAULT 0,
    AmountEx MONEY DEFAULT 0,
    BillMan VARCHAR(100),
    CWCode VARCHAR(100),
    EquipAddType VARCHAR(100),
    LYType VARCHAR(100),
    DepartMent VARCHAR(100),
    UseDepartMent VARCHAR(100),
    AccountType VARCHAR(100),
    LBSubject VARCHAR(100),
    Price MONEY,
    SumP MONEY,
    OldDepartMent VARCHAR(100),
    OldUseDepartMent VARCHAR(100)
);
CREATE TABLE Equip_ZCCZ (
    ID INTEGER NOT NULL PRIMARY KEY,
    CWFlag INTEGER DEFAULT 0,
    ObjID INTEGER DEFAULT 0,
    AmountEx MONEY DEFAULT 0,
    BillMan VARCHAR(100),
    CWCode VARCHAR(100),
    EquipAddType VARCHAR(100),
    LYType VARCHAR(100),
    DepartMent VARCHAR(100),
    UseDepartMent VARCHAR(100),
    AccountType VARCHAR(100),
    LBSubject VARCHAR(100),
    Price MONEY,
    SumP MONEY,
    Code VARCHAR(50),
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
CREATE TABLE Equip_IODOut (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    ProjName VARCHAR(100)
);
CREATE VIEW v_Equip_ZCIO AS SELECT * FROM Equip_ZCIO;
CREATE VIEW v_Equip_ZCBG AS SELECT * FROM Equip_ZCBG;
CREATE VIEW v_Equip_ZCCZ AS SELECT * FROM Equip_ZCCZ;
CREATE VIEW v_Equip_IODOut AS SELECT ID, ObjID, ProjName FROM Equip_IODOut;
