-- Further configuration of the system database: list and type definitions,
-- report trees, property tabs, the area list of the address fields and the icon
-- places of the module command pages.

-- One row per list or type definition (bill manager, type editor, list windows).
CREATE TABLE TypeList (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    Name VARCHAR(100),
    TableName VARCHAR(50),
    TableGroup VARCHAR(50),
    ParentKey VARCHAR(50),
    ChildKey VARCHAR(50),
    ViewName VARCHAR(50),
    GridType INTEGER DEFAULT 0,
    GridTypeG INTEGER DEFAULT 0,
    GridTypeCmb INTEGER DEFAULT 0
);

-- Report tree and report definitions: a row with child rows is a group;
-- a leaf is a report, run from its stored query or (BuildType 1) by the
-- built-in analysis of its grid type, with the date condition frame
-- SqlConType on DateCode (negative: none).
CREATE TABLE AnlyList (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    RelKey VARCHAR(250),
    GridType INTEGER DEFAULT 0,
    BuildType INTEGER DEFAULT 0,
    SqlQuery MEMO,
    SqlConType INTEGER DEFAULT -1,
    DateCode VARCHAR(100),
    RptFileName VARCHAR(100),
    GroupCode VARCHAR(250),
    TblName VARCHAR(50),
    ChartType INTEGER DEFAULT 0,
    ShowXJ INTEGER DEFAULT 0,
    ShowZJ INTEGER DEFAULT 0,
    IsTip INTEGER DEFAULT 0,
    TipDays INTEGER DEFAULT 0
);
CREATE INDEX ix_AnlyList_ParentID ON AnlyList (ParentID, OrderNo);

-- The same columns, for the report windows opened on this table.
CREATE TABLE AnlyListEx (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    RelKey VARCHAR(250),
    GridType INTEGER DEFAULT 0,
    BuildType INTEGER DEFAULT 0,
    SqlQuery MEMO,
    SqlConType INTEGER DEFAULT -1,
    DateCode VARCHAR(100),
    RptFileName VARCHAR(100),
    GroupCode VARCHAR(250),
    TblName VARCHAR(50),
    ChartType INTEGER DEFAULT 0,
    ShowXJ INTEGER DEFAULT 0,
    ShowZJ INTEGER DEFAULT 0,
    IsTip INTEGER DEFAULT 0,
    TipDays INTEGER DEFAULT 0
);

-- Property tabs of a module's list window: first row (TabPropM) and second
-- row (TabPropInfo, linked to a first-row tab through ObjID).
CREATE TABLE TabPropM (
    ID INTEGER NOT NULL PRIMARY KEY,
    SoftID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    TabData INTEGER DEFAULT 0,
    GridType INTEGER DEFAULT 0,
    GridChild INTEGER DEFAULT 0,
    HasToolBar BIT DEFAULT 0,
    TabVisible BIT DEFAULT 1,
    TabCaption VARCHAR(100),
    TableName VARCHAR(50),
    ChildTableName VARCHAR(50),
    ViewName VARCHAR(50),
    GridChildWidth INTEGER DEFAULT 0,
    ControlType INTEGER DEFAULT 0,
    OrderType INTEGER DEFAULT 0
);

CREATE TABLE TabPropInfo (
    ID INTEGER NOT NULL PRIMARY KEY,
    SoftID INTEGER DEFAULT 0,
    ObjID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    TabData INTEGER DEFAULT 0,
    GridType INTEGER DEFAULT 0,
    GridChild INTEGER DEFAULT 0,
    HasToolBar BIT DEFAULT 0,
    TabVisible BIT DEFAULT 1,
    TabCaption VARCHAR(100),
    TableName VARCHAR(50),
    ChildTableName VARCHAR(50),
    ViewName VARCHAR(50),
    GridChildWidth INTEGER DEFAULT 0,
    ControlType INTEGER DEFAULT 0,
    OrderType INTEGER DEFAULT 0
);
CREATE INDEX ix_TabPropInfo_SoftID ON TabPropInfo (SoftID, OrderNo);

-- Countries (ParentID 0) and the provinces of area 1 (ParentID 1) offered by
-- the address fields of the entry forms.
CREATE TABLE AreaGroup (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(20),
    Name VARCHAR(50),
    OrderNo INTEGER DEFAULT 0
);
CREATE INDEX ix_AreaGroup_ParentID ON AreaGroup (ParentID, OrderNo);

-- Icon places of the module command pages: one row per page and command key.
CREATE TABLE ListViewPos (
    CurPage INTEGER NOT NULL,
    No INTEGER DEFAULT 0,
    Key VARCHAR(20) NOT NULL,
    Name VARCHAR(100),
    Left FLOAT DEFAULT 0,
    Top FLOAT DEFAULT 0
);
CREATE UNIQUE INDEX ix_ListViewPos_Key ON ListViewPos (CurPage, Key);

CREATE TABLE ListRelViewPos (
    CurPage INTEGER NOT NULL,
    No INTEGER DEFAULT 0,
    Key VARCHAR(20) NOT NULL,
    Name VARCHAR(100),
    Left FLOAT DEFAULT 0,
    Top FLOAT DEFAULT 0
);
CREATE UNIQUE INDEX ix_ListRelViewPos_Key ON ListRelViewPos (CurPage, Key);
