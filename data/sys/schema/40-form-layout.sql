-- Entry-form layouts: record types (DBTblList / DBTblField) and bill kinds
-- (OrderList / OrderField, read through the view OrderListField).

CREATE TABLE DBTblList (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    SoftID INTEGER DEFAULT 0,
    GridType INTEGER DEFAULT 0,
    tblName VARCHAR(50),
    Caption VARCHAR(100),
    ParentPath VARCHAR(250),
    Rows INTEGER DEFAULT 0,
    Cols INTEGER DEFAULT 0,
    RowHeight INTEGER DEFAULT 0,
    ColWidth INTEGER DEFAULT 0,
    lblWidth INTEGER DEFAULT 0,
    AutoCode BIT DEFAULT 0,
    DateField VARCHAR(50),
    PreCode VARCHAR(50),
    Format VARCHAR(50),
    RptFileName VARCHAR(100),
    SpaceColWidth INTEGER DEFAULT 0,
    SpaceRowHeight INTEGER DEFAULT 0,
    GridTypeC INTEGER DEFAULT 0,
    GridTypeG INTEGER DEFAULT 0,
    TableGroup VARCHAR(50),
    TGField VARCHAR(50),
    TableView VARCHAR(50),
    TableSub VARCHAR(50),
    TableSubView VARCHAR(50),
    RelField VARCHAR(50),
    TableRel VARCHAR(50),
    DateCode VARCHAR(50),
    MsgID INTEGER DEFAULT 0,
    PropIDList VARCHAR(250),
    StrNavIndex VARCHAR(250),
    HasToolBar BIT DEFAULT 0,
    ControlType INTEGER DEFAULT 0,
    NeedAuth INTEGER DEFAULT 0,
    PropType INTEGER DEFAULT 0,
    ShowSelObj INTEGER DEFAULT 0,
    ShowExec INTEGER DEFAULT 0
);
CREATE INDEX ix_DBTblList_GridType ON DBTblList (GridType);

CREATE TABLE DBTblField (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER NOT NULL,
    GridType INTEGER DEFAULT 0,
    Row INTEGER DEFAULT 1,
    Col INTEGER DEFAULT 2,
    RowCount INTEGER DEFAULT 1,
    ColCount INTEGER DEFAULT 1,
    Title VARCHAR(100),
    Field VARCHAR(100),
    Code VARCHAR(50),
    Style INTEGER DEFAULT 0,
    DataFormat INTEGER DEFAULT 0,
    HasButton INTEGER DEFAULT 0,
    DataType INTEGER DEFAULT 0,
    IsMultiLine INTEGER DEFAULT 0,
    CmbStyle INTEGER DEFAULT 0,
    IsLocked INTEGER DEFAULT 0,
    NotNull INTEGER DEFAULT 0,
    btncaption VARCHAR(50)
);
CREATE INDEX ix_DBTblField_ObjID ON DBTblField (ObjID, Row, Col);

-- One row per bill kind; the row of an ordinary bill kind has ID = OrderType.
CREATE TABLE OrderList (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    SoftID INTEGER DEFAULT 0,
    OrderType INTEGER DEFAULT 0,
    Name VARCHAR(100),
    Caption VARCHAR(100),
    IsHide INTEGER DEFAULT 0,
    BusinessType INTEGER DEFAULT 0,
    InOutType INTEGER DEFAULT 0,
    GridType INTEGER DEFAULT 0,
    ChildGridType INTEGER DEFAULT 0,
    RelGridType INTEGER DEFAULT 0,
    GridTypeG INTEGER DEFAULT 0,
    TableName VARCHAR(50),
    TableProp VARCHAR(50),
    TableGroup VARCHAR(50),
    TableGroupEx VARCHAR(50),
    TableSubView VARCHAR(50),
    tblName VARCHAR(50),
    TableView VARCHAR(50),
    TGField VARCHAR(50),
    StrNavIndex VARCHAR(250),
    PreCode VARCHAR(50),
    Format VARCHAR(50),
    AutoCode BIT DEFAULT 0,
    DateField VARCHAR(50),
    RptFileName VARCHAR(100),
    ParentPath VARCHAR(250),
    Rows INTEGER DEFAULT 0,
    Cols INTEGER DEFAULT 0,
    RowHeight INTEGER DEFAULT 0,
    ColWidth INTEGER DEFAULT 0,
    lblWidth INTEGER DEFAULT 0,
    SpaceColWidth INTEGER DEFAULT 0,
    SpaceRowHeight INTEGER DEFAULT 0
);

CREATE TABLE OrderField (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER NOT NULL,
    OrderType INTEGER DEFAULT 0,
    GridType INTEGER DEFAULT 0,
    Row INTEGER DEFAULT 1,
    Col INTEGER DEFAULT 2,
    RowCount INTEGER DEFAULT 1,
    ColCount INTEGER DEFAULT 1,
    Title VARCHAR(100),
    Field VARCHAR(100),
    Code VARCHAR(50),
    Style INTEGER DEFAULT 0,
    DataFormat INTEGER DEFAULT 0,
    HasButton INTEGER DEFAULT 0,
    DataType INTEGER DEFAULT 0,
    IsMultiLine BIT DEFAULT 0,
    CmbStyle INTEGER DEFAULT 0,
    IsLocked BIT DEFAULT 0,
    NotNull BIT DEFAULT 0,
    btncaption VARCHAR(50)
);
CREATE INDEX ix_OrderField_ObjID ON OrderField (ObjID, Row, Col);

-- The header cells of a bill kind with the kind's layout metrics on every row,
-- so that the form builder reads bill kinds and record types alike.
CREATE VIEW OrderListField AS
SELECT OrderField.*, OrderList.lblWidth, OrderList.ColWidth, OrderList.RowHeight,
       OrderList.SpaceColWidth, OrderList.SpaceRowHeight
FROM OrderList INNER JOIN OrderField ON OrderList.ID = OrderField.ObjID;
