-- Tiles of the front-desk board and what they carry: hand cards (YL_SP, the
-- first page of this edition), guest rooms (Hotel), leisure rooms (YL_Hotel)
-- and catering tables (CY_Table), each with its grouping tree. The four tile
-- tables share one layout. State: 0 free, 1 open bill, 2 reserved, 3 cleaning,
-- 4 repair, 5 kept, 6 out of use; BillCode is the bill open on the tile (empty
-- when none); ParentID / ParentCode link an attached tile to its main tile.
-- RateType is the time-rate list a new room-charge line of the tile takes.

CREATE TABLE YL_SPGroup (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    RelKey VARCHAR(250)
);

CREATE TABLE YL_SP (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50) NOT NULL,
    Name VARCHAR(100),
    ObjID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    State INTEGER DEFAULT 0,
    BillCode VARCHAR(50) DEFAULT '',
    ParentID INTEGER DEFAULT 0,
    ParentCode VARCHAR(50) DEFAULT '',
    RoomTel VARCHAR(50),
    GateKeyCode VARCHAR(50),
    Address VARCHAR(100),
    PriceDay MONEY DEFAULT 0,
    PriceHalf MONEY DEFAULT 0,
    PriceHour MONEY DEFAULT 0,
    PriceYJ MONEY DEFAULT 0,
    MinConsume MONEY DEFAULT 0,
    MaxMans MONEY DEFAULT 0,
    AmountBed INTEGER DEFAULT 0,
    CanHourJF INTEGER DEFAULT 0,
    RateType INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    Memo VARCHAR(250)
);

CREATE UNIQUE INDEX ix_YL_SP_Code ON YL_SP (Code);
CREATE INDEX ix_YL_SP_BillCode ON YL_SP (BillCode);
CREATE INDEX ix_YL_SP_ParentID ON YL_SP (ParentID);

CREATE TABLE Hotel_Group (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    RelKey VARCHAR(250)
);

CREATE TABLE Hotel (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50) NOT NULL,
    Name VARCHAR(100),
    ObjID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    State INTEGER DEFAULT 0,
    BillCode VARCHAR(50) DEFAULT '',
    ParentID INTEGER DEFAULT 0,
    ParentCode VARCHAR(50) DEFAULT '',
    RoomTel VARCHAR(50),
    GateKeyCode VARCHAR(50),
    Address VARCHAR(100),
    PriceDay MONEY DEFAULT 0,
    PriceHalf MONEY DEFAULT 0,
    PriceHour MONEY DEFAULT 0,
    PriceYJ MONEY DEFAULT 0,
    MinConsume MONEY DEFAULT 0,
    MaxMans MONEY DEFAULT 0,
    AmountBed INTEGER DEFAULT 0,
    CanHourJF INTEGER DEFAULT 0,
    RateType INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    Memo VARCHAR(250)
);

CREATE UNIQUE INDEX ix_Hotel_Code ON Hotel (Code);
CREATE INDEX ix_Hotel_BillCode ON Hotel (BillCode);
CREATE INDEX ix_Hotel_ParentID ON Hotel (ParentID);

CREATE TABLE YL_HotelGroup (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    RelKey VARCHAR(250)
);

CREATE TABLE YL_Hotel (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50) NOT NULL,
    Name VARCHAR(100),
    ObjID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    State INTEGER DEFAULT 0,
    BillCode VARCHAR(50) DEFAULT '',
    ParentID INTEGER DEFAULT 0,
    ParentCode VARCHAR(50) DEFAULT '',
    RoomTel VARCHAR(50),
    GateKeyCode VARCHAR(50),
    Address VARCHAR(100),
    PriceDay MONEY DEFAULT 0,
    PriceHalf MONEY DEFAULT 0,
    PriceHour MONEY DEFAULT 0,
    PriceYJ MONEY DEFAULT 0,
    MinConsume MONEY DEFAULT 0,
    MaxMans MONEY DEFAULT 0,
    AmountBed INTEGER DEFAULT 0,
    CanHourJF INTEGER DEFAULT 0,
    RateType INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    Memo VARCHAR(250)
);

CREATE UNIQUE INDEX ix_YL_Hotel_Code ON YL_Hotel (Code);
CREATE INDEX ix_YL_Hotel_BillCode ON YL_Hotel (BillCode);
CREATE INDEX ix_YL_Hotel_ParentID ON YL_Hotel (ParentID);

CREATE TABLE CY_TableGroup (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    RelKey VARCHAR(250)
);

CREATE TABLE CY_Table (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50) NOT NULL,
    Name VARCHAR(100),
    ObjID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    State INTEGER DEFAULT 0,
    BillCode VARCHAR(50) DEFAULT '',
    ParentID INTEGER DEFAULT 0,
    ParentCode VARCHAR(50) DEFAULT '',
    RoomTel VARCHAR(50),
    GateKeyCode VARCHAR(50),
    Address VARCHAR(100),
    PriceDay MONEY DEFAULT 0,
    PriceHalf MONEY DEFAULT 0,
    PriceHour MONEY DEFAULT 0,
    PriceYJ MONEY DEFAULT 0,
    MinConsume MONEY DEFAULT 0,
    MaxMans MONEY DEFAULT 0,
    AmountBed INTEGER DEFAULT 0,
    CanHourJF INTEGER DEFAULT 0,
    RateType INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    Memo VARCHAR(250)
);

CREATE UNIQUE INDEX ix_CY_Table_Code ON CY_Table (Code);
CREATE INDEX ix_CY_Table_BillCode ON CY_Table (BillCode);
CREATE INDEX ix_CY_Table_ParentID ON CY_Table (ParentID);

-- Reservations: one row per booking of a tile, with the columns of the room
-- record like a guest bill. BeginDate is the expected arrival, from which the
-- tile is held; RemainTimes the end of the hold; AutoCancel 1 drops the
-- booking and frees its tile once RemainTimes has passed.
CREATE TABLE Hotel_Order (
    ID INTEGER NOT NULL PRIMARY KEY,
    BillCode VARCHAR(50),
    Code VARCHAR(50),
    Name VARCHAR(100),
    GroupName VARCHAR(100),
    Address VARCHAR(100),
    RoomTel VARCHAR(50),
    OrderType INTEGER DEFAULT 0,
    OrderCaption VARCHAR(100),
    ObjID INTEGER DEFAULT 0,
    ParentID INTEGER DEFAULT 0,
    ParentCode VARCHAR(50),
    State INTEGER DEFAULT 0,
    IsHotel INTEGER DEFAULT 0,
    RateType INTEGER DEFAULT 0,
    BillDate DATETIME,
    BeginDate DATETIME,
    EndDate DATETIME,
    YDLKDate DATETIME,
    RemainTimes DATETIME,
    YZDays INTEGER DEFAULT 1,
    XZDays INTEGER DEFAULT 0,
    HourJF INTEGER DEFAULT 0,
    CanHourJF INTEGER DEFAULT 0,
    RZState VARCHAR(20),
    JSState VARCHAR(20),
    SKMode VARCHAR(50),
    FKMode VARCHAR(50),
    InvoiceFlag VARCHAR(10),
    FlagF INTEGER DEFAULT 0,
    AutoCancel INTEGER DEFAULT 0,
    AmountBed INTEGER DEFAULT 0,
    CusCount INTEGER DEFAULT 1,
    Remark MEMO,
    EmpMan VARCHAR(50),
    BillMan VARCHAR(50),
    PriceDay MONEY DEFAULT 0,
    PriceHalf MONEY DEFAULT 0,
    PriceHour MONEY DEFAULT 0,
    PriceYJ MONEY DEFAULT 0,
    OriginPrice MONEY DEFAULT 0,
    Price MONEY DEFAULT 0,
    Agio MONEY DEFAULT 1,
    Cess MONEY DEFAULT 0,
    MinConsume MONEY DEFAULT 0,
    MaxMans MONEY DEFAULT 0,
    TotalSumHK MONEY DEFAULT 0,
    TotalPrice MONEY DEFAULT 0,
    YJMoney MONEY DEFAULT 0,
    DJQMoney MONEY DEFAULT 0,
    QDMoney MONEY DEFAULT 0,
    SSMoney MONEY DEFAULT 0,
    YHMoney MONEY DEFAULT 0,
    CustomerCode VARCHAR(50),
    Customer VARCHAR(100),
    CorpName VARCHAR(100),
    Tel VARCHAR(50),
    Sex VARCHAR(10),
    CusSource VARCHAR(50),
    CusGrade VARCHAR(50),
    CusType VARCHAR(50),
    CusAddress VARCHAR(250),
    CusArea VARCHAR(50),
    IDClass VARCHAR(50),
    IDNumber VARCHAR(50),
    InCK VARCHAR(100),
    OutCK VARCHAR(100),
    InAccount VARCHAR(100),
    OutAccount VARCHAR(100),
    InDepartMent VARCHAR(100),
    OutDepartMent VARCHAR(100),
    Custom1 VARCHAR(250),
    Custom2 VARCHAR(250),
    Custom3 VARCHAR(250),
    Custom4 VARCHAR(250),
    Custom5 VARCHAR(250),
    RelBillCode VARCHAR(50)
);
CREATE INDEX ix_Hotel_Order_Code ON Hotel_Order (Code);
CREATE INDEX ix_Hotel_Order_BillCode ON Hotel_Order (BillCode);
CREATE INDEX ix_Hotel_Order_BillDate ON Hotel_Order (BillDate);

-- Time-rate lists: an hourly price for each of four periods of the day; the
-- periods change at PointTimeA, PointTimeB, PointTimeC (clock texts
-- "hh:mm:ss"). JFPiece is the billing piece in minutes (0 means 12); JFUnit is
-- carried along. A room line whose RateType is a list's ID is charged by it.
CREATE TABLE YL_RateList (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0,
    JFUnit INTEGER DEFAULT 0,
    JFPiece INTEGER DEFAULT 0,
    Price0 MONEY DEFAULT 0,
    Price1 MONEY DEFAULT 0,
    Price2 MONEY DEFAULT 0,
    Price3 MONEY DEFAULT 0,
    PointTimeA VARCHAR(8),
    PointTimeB VARCHAR(8),
    PointTimeC VARCHAR(8),
    Remark VARCHAR(250)
);

-- Technicians and their rotation queue: Code is the CodeEx of a service line,
-- JSState '忙' busy or '闲' idle, OrderNo the place in the queue counted from 1.
CREATE TABLE YL_JS (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50) NOT NULL,
    Name VARCHAR(100),
    Sex VARCHAR(10),
    ObjID INTEGER DEFAULT 0,
    JSState VARCHAR(10) DEFAULT '闲',
    OrderNo INTEGER DEFAULT 0,
    Tel VARCHAR(50),
    IsHide INTEGER DEFAULT 0,
    Remark VARCHAR(250)
);
CREATE UNIQUE INDEX ix_YL_JS_Code ON YL_JS (Code);

-- Board views: a tile with its group (GroupName, GroupOrderNo: the board orders
-- by GroupOrderNo, OrderNo) and, while a bill is open on it, that bill's
-- columns. IsHotel tells the guest-room view from the others. A free tile
-- reads the rate list of the tile itself, an open one its bill's.
CREATE VIEW v_YL_SP AS
SELECT T.ID, T.Code, T.Name, T.ObjID, T.OrderNo, T.State, T.BillCode, T.ParentID,
       T.ParentCode, T.RoomTel, T.GateKeyCode, T.Address, T.PriceDay, T.PriceHalf,
       T.PriceHour, T.PriceYJ, T.MinConsume, T.MaxMans, T.AmountBed, T.CanHourJF,
       G.Name AS GroupName, G.OrderNo AS GroupOrderNo, 0 AS IsHotel,
       coalesce(B.RateType, T.RateType) AS RateType, B.OrderType, B.OrderCaption,
       B.BillDate, B.BillMan, B.EmpMan, B.BeginDate, B.EndDate, B.YDLKDate,
       B.RemainTimes, B.YZDays, B.XZDays, B.HourJF, B.RZState, B.JSState, B.FlagF,
       B.Customer, B.CustomerCode, B.Tel, B.CorpName, B.Sex, B.CusCount, B.CusType,
       B.CusGrade, B.CusSource, B.Remark, B.OriginPrice, B.Price, B.Agio, B.YJMoney,
       B.TotalSumHK, B.TotalPrice
FROM (YL_SP AS T LEFT JOIN YL_SPGroup AS G ON T.ObjID = G.ID)
     LEFT JOIN Hotel_BKKD AS B ON T.BillCode = B.BillCode;

CREATE VIEW v_Hotel AS
SELECT T.ID, T.Code, T.Name, T.ObjID, T.OrderNo, T.State, T.BillCode, T.ParentID,
       T.ParentCode, T.RoomTel, T.GateKeyCode, T.Address, T.PriceDay, T.PriceHalf,
       T.PriceHour, T.PriceYJ, T.MinConsume, T.MaxMans, T.AmountBed, T.CanHourJF,
       G.Name AS GroupName, G.OrderNo AS GroupOrderNo, 1 AS IsHotel,
       coalesce(B.RateType, T.RateType) AS RateType, B.OrderType, B.OrderCaption,
       B.BillDate, B.BillMan, B.EmpMan, B.BeginDate, B.EndDate, B.YDLKDate,
       B.RemainTimes, B.YZDays, B.XZDays, B.HourJF, B.RZState, B.JSState, B.FlagF,
       B.Customer, B.CustomerCode, B.Tel, B.CorpName, B.Sex, B.CusCount, B.CusType,
       B.CusGrade, B.CusSource, B.Remark, B.OriginPrice, B.Price, B.Agio, B.YJMoney,
       B.TotalSumHK, B.TotalPrice
FROM (Hotel AS T LEFT JOIN Hotel_Group AS G ON T.ObjID = G.ID)
     LEFT JOIN Hotel_BKKD AS B ON T.BillCode = B.BillCode;

CREATE VIEW V_YL_Hotel AS
SELECT T.ID, T.Code, T.Name, T.ObjID, T.OrderNo, T.State, T.BillCode, T.ParentID,
       T.ParentCode, T.RoomTel, T.GateKeyCode, T.Address, T.PriceDay, T.PriceHalf,
       T.PriceHour, T.PriceYJ, T.MinConsume, T.MaxMans, T.AmountBed, T.CanHourJF,
       G.Name AS GroupName, G.OrderNo AS GroupOrderNo, 0 AS IsHotel,
       coalesce(B.RateType, T.RateType) AS RateType, B.OrderType, B.OrderCaption,
       B.BillDate, B.BillMan, B.EmpMan, B.BeginDate, B.EndDate, B.YDLKDate,
       B.RemainTimes, B.YZDays, B.XZDays, B.HourJF, B.RZState, B.JSState, B.FlagF,
       B.Customer, B.CustomerCode, B.Tel, B.CorpName, B.Sex, B.CusCount, B.CusType,
       B.CusGrade, B.CusSource, B.Remark, B.OriginPrice, B.Price, B.Agio, B.YJMoney,
       B.TotalSumHK, B.TotalPrice
FROM (YL_Hotel AS T LEFT JOIN YL_HotelGroup AS G ON T.ObjID = G.ID)
     LEFT JOIN Hotel_BKKD AS B ON T.BillCode = B.BillCode;

CREATE VIEW v_CY_Table AS
SELECT T.ID, T.Code, T.Name, T.ObjID, T.OrderNo, T.State, T.BillCode, T.ParentID,
       T.ParentCode, T.RoomTel, T.GateKeyCode, T.Address, T.PriceDay, T.PriceHalf,
       T.PriceHour, T.PriceYJ, T.MinConsume, T.MaxMans, T.AmountBed, T.CanHourJF,
       G.Name AS GroupName, G.OrderNo AS GroupOrderNo, 0 AS IsHotel,
       coalesce(B.RateType, T.RateType) AS RateType, B.OrderType, B.OrderCaption,
       B.BillDate, B.BillMan, B.EmpMan, B.BeginDate, B.EndDate, B.YDLKDate,
       B.RemainTimes, B.YZDays, B.XZDays, B.HourJF, B.RZState, B.JSState, B.FlagF,
       B.Customer, B.CustomerCode, B.Tel, B.CorpName, B.Sex, B.CusCount, B.CusType,
       B.CusGrade, B.CusSource, B.Remark, B.OriginPrice, B.Price, B.Agio, B.YJMoney,
       B.TotalSumHK, B.TotalPrice
FROM (CY_Table AS T LEFT JOIN CY_TableGroup AS G ON T.ObjID = G.ID)
     LEFT JOIN Hotel_BKKD AS B ON T.BillCode = B.BillCode;

-- Consumption lines with their bill: every column of the line (HourJF and
-- RateType are the line's own, which is what charges it), the bill's tile Code,
-- BillDate, EndDate, Customer and RZState, and XFRemark, the text the line grid
-- shows for a timed line (the line's own remark: the breakdown of its charge).
CREATE VIEW v_HotelXF AS
SELECT X.ID, X.ObjID, X.BillCode, X.OrderNo, X.ParentID, X.ParentCode, X.RowLevel,
       X.MtlType, X.CLCode, X.CLName, X.SName, X.BarCode, X.FCode, X.PosCode, X.XHType,
       X.GroupID, X.GroupName, X.Unit, X.FZUnit, X.Color, X.ColorID, X.SizeEx,
       X.ColorGroupID, X.SizeGroupID, X.PinPai, X.PiHao, X.SNPre, X.SNLen,
       X.ProductArea, X.Provide, X.MoneyType, X.CodeEx, X.EmpMan, X.CKName, X.IOType,
       X.DefaultCK, X.UBAmount, X.UAmount1, X.UAmount2, X.Amount, X.AmountExec,
       X.PDAmount, X.JS, X.UpAmount, X.DownAmount, X.UPrice1, X.CJPrice, X.OriginPrice,
       X.Agio, X.Cess, X.Price, X.BuyPrice, X.CostPrice, X.SalePrice, X.Price1,
       X.Price2, X.SumP, X.SumCess, X.SumPEx, X.JF, X.SumJF, X.AgioFlag, X.TDFlag,
       X.IsRoom, X.RateType, X.StopJS, X.HourJF, X.CusVal1, X.CusVal2, X.CusVal3,
       X.CusText1, X.CusText2, X.CusText3, X.CusText4, X.CusText5, X.UseDate, X.ExpDate,
       X.XFDate, X.XQDate, X.SJJHDate, X.RelBillCode, X.RelOrderType, X.RelBillDate,
       X.CheckFlag, X.AuthMan, X.AuthDate, X.BillMan, X.Remark, X.Memos, X.PrintFlag,
       X.EditFlag, X.Remark AS XFRemark, B.Code, B.BillDate, B.EndDate, B.Customer,
       B.RZState
FROM Hotel_XFMX AS X LEFT JOIN Hotel_BKKD AS B ON X.BillCode = B.BillCode;
