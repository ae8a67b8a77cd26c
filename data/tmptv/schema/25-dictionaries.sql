-- Value lists of the drop-down fields and the small master tables that the
-- drop-down lists read by field code.

-- One row per value list. Code is the field code the list serves (compared
-- without regard to case); TblName names another table holding the values,
-- empty = Pub_TypeDetail.
CREATE TABLE Pub_TypeList (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    TblName VARCHAR(50),
    GridType INTEGER DEFAULT 0,
    IsTree INTEGER DEFAULT 0,
    DataField VARCHAR(50),
    NotDropDown INTEGER DEFAULT 0
);
CREATE INDEX ix_Pub_TypeList_Code ON Pub_TypeList (Code);

-- One row per value; ID is unique over the whole table. Data is an alternative
-- item number, kept as text; Agio the discount factor of a discount-type value
-- (1 = none).
CREATE TABLE Pub_TypeDetail (
    ObjID INTEGER NOT NULL,
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    SName VARCHAR(50),
    OrderNo INTEGER DEFAULT 0,
    ChangeType INTEGER DEFAULT 0,
    InOutType INTEGER DEFAULT 0,
    FileName VARCHAR(100),
    ForeColor INTEGER,
    BackColor INTEGER,
    IsSys BIT DEFAULT 0,
    Data VARCHAR(50),
    RelKey VARCHAR(250),
    Agio MONEY DEFAULT 1
);
CREATE INDEX ix_Pub_TypeDetail_ObjID ON Pub_TypeDetail (ObjID, OrderNo);

CREATE TABLE Pub_Bank (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    Name VARCHAR(100),
    BankAccount VARCHAR(100),
    OrderNo INTEGER DEFAULT 0
);

CREATE TABLE Mem_CardType (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    Name VARCHAR(50),
    OrderNo INTEGER DEFAULT 0
);

-- Colour and size dictionaries of goods lines.
CREATE TABLE FZ_Color (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    Name VARCHAR(50),
    OrderNo INTEGER DEFAULT 0
);

CREATE TABLE FZ_Size (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    Name VARCHAR(50),
    OrderNo INTEGER DEFAULT 0
);

CREATE TABLE FZ_ColorGroup (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    Name VARCHAR(50),
    OrderNo INTEGER DEFAULT 0
);

CREATE TABLE FZ_SizeGroup (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    Name VARCHAR(50),
    OrderNo INTEGER DEFAULT 0
);

-- Lists of the other modules that the field codes "sccj", "flowid",
-- "flowcurstep", "projname" and "ztid" read; this edition leaves them empty.
CREATE TABLE SC_CJB (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0
);

CREATE TABLE OA_FlowList (
    ID INTEGER NOT NULL PRIMARY KEY,
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0,
    DBID INTEGER DEFAULT 0,
    UserListPerm MEMO,
    StepS INTEGER DEFAULT 0
);

CREATE TABLE OA_FlowDetail (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER NOT NULL,
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0
);

CREATE TABLE HTB (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    Name VARCHAR(100),
    BeginDate DATETIME,
    GCType VARCHAR(50),
    WGState VARCHAR(50),
    Custom1 VARCHAR(100),
    Custom2 VARCHAR(100),
    Custom3 VARCHAR(100),
    EndDate DATETIME,
    Price MONEY,
    QJBeginDate DATETIME,
    QJEndDate DATETIME,
    Amount MONEY,
    CusVal1 MONEY,
    CusVal2 MONEY,
    SumYSFMoney MONEY,
    TotalPrice MONEY,
    BZRate MONEY,
    AuthMoney MONEY,
    AuthDiffMoney MONEY,
    SumWSFMoney MONEY,
    SumCont MONEY,
    XMName VARCHAR(100),
    GCLBCode VARCHAR(100),
    GCLB VARCHAR(100),
    Vender VARCHAR(100),
    BillDate DATETIME,
    XMID INTEGER,
    HTCust1 VARCHAR(100),
    HTCust2 VARCHAR(100),
    HTCust3 VARCHAR(100),
    HTCust4 VARCHAR(100),
    HTCust5 VARCHAR(100),
    XMVal1 MONEY,
    XMVal2 MONEY,
    XMVal3 MONEY,
    XMVal4 MONEY,
    XMVal5 MONEY,
    ParentID INTEGER,
    SumJSMoney MONEY,
    SumWJSMoney MONEY,
    GCJSQK VARCHAR(100),
    SumCost MONEY,
    GCJSState VARCHAR(100),
    CLGY VARCHAR(100),
    SumCLCB MONEY,
    SumYSMoney MONEY,
    SumWSMoney MONEY,
    SumFKMoneySQ MONEY,
    SumFKMoneySJ MONEY,
    SumYFFBF MONEY,
    SumYFCLF MONEY,
    FBF MONEY,
    CLF MONEY,
    SumWFFBF MONEY,
    SumWFCLF MONEY,
    PerYFFBF MONEY,
    PerYFCLF MONEY,
    LR MONEY,
    LRL MONEY,
    SumExec MONEY,
    CurMonExec MONEY,
    CurMonYSF MONEY,
    CurYearYSF MONEY,
    CurYearExec MONEY,
    PerYSF MONEY,
    SumKPMoney MONEY,
    CurMonKP MONEY,
    CurYearKP MONEY,
    SumKPWSFMoney MONEY,
    SumWKPMoney MONEY,
    SumRGF MONEY,
    SumCLF MONEY,
    SumFBF MONEY,
    PerExec MONEY,
    GCState VARCHAR(100),
    JDMemo MEMO,
    CurCont MONEY,
    CurExec MONEY,
    WGDate DATETIME,
    KGDate DATETIME,
    AuthResult VARCHAR(100),
    FlowState VARCHAR(100),
    FlowCurStep VARCHAR(100),
    AuthManList MEMO,
    BGDate DATETIME,
    GDCode VARCHAR(100),
    GDDate DATETIME,
    ZLList MEMO,
    HTSFType INTEGER DEFAULT 0
);

CREATE TABLE GZ_ZTB (
    ID INTEGER NOT NULL PRIMARY KEY,
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0
);
