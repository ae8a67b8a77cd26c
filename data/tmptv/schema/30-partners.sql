-- Members, member grades and discount types, customers, vendors, staff and
-- warehouses, with the columns the core services read. The member, partner and
-- staff issues add their further columns.

-- A member's running totals are recomputed from all his postings after each
-- one: TotalJE the stored-value balance, TotalJF the points, TotalXF the
-- spending, TotalXFCZK the spending paid from the stored-value card.
CREATE TABLE Member (
    ID INTEGER NOT NULL PRIMARY KEY,
    MarkF INTEGER DEFAULT 0,
    Mobile VARCHAR(50),
    Email VARCHAR(100),
    CorpName VARCHAR(100),
    Code VARCHAR(50),
    Name VARCHAR(100),
    SName VARCHAR(50),
    GroupID INTEGER DEFAULT 0,
    Sex VARCHAR(10),
    Phone VARCHAR(50),
    IDClass VARCHAR(50),
    IDNumber VARCHAR(50),
    HomeAddress VARCHAR(250),
    MemCardType VARCHAR(50),
    YHType VARCHAR(50),
    YHTypeVal MONEY DEFAULT 1,
    MemGrade VARCHAR(50),
    YHAgio MONEY DEFAULT 1,
    TotalJE MONEY DEFAULT 0,
    TotalJF MONEY DEFAULT 0,
    TotalXF MONEY DEFAULT 0,
    TotalXFCZK MONEY DEFAULT 0,
    UseFlag VARCHAR(20) DEFAULT '可用',
    Pwd VARCHAR(250),
    BillMan VARCHAR(50),
    BookInDate DATETIME,
    Remark VARCHAR(250)
);
CREATE INDEX ix_Member_Code ON Member (Code);

-- Grades by accumulated spending: a member takes the highest grade whose Data
-- (threshold) lies strictly below his amount, and its discount rate Agio.
CREATE TABLE Mem_Grade (
    ID INTEGER NOT NULL PRIMARY KEY,
    Name VARCHAR(50),
    Data MONEY DEFAULT 0,
    Agio MONEY DEFAULT 1,
    OrderNo INTEGER DEFAULT 0
);

-- Discount types of member cards; YHType 3 marks count cards.
CREATE TABLE Mem_YHType (
    ID INTEGER NOT NULL PRIMARY KEY,
    Name VARCHAR(50),
    Agio MONEY DEFAULT 1,
    YHType INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0
);

CREATE TABLE Pub_CusGroup (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    RelKey VARCHAR(250),
    GridType INTEGER DEFAULT 0
);

-- Partner totals, recomputed from the partner's bills after each posting:
-- TotalJE the net amount of the stock bills, TotalYSFMoney the amount settled
-- by receipt or payment bills, TotalWSFMoney what is still open. A vendor
-- also keeps the date of the last purchase receipt (LastRKDate).
CREATE TABLE Pub_Customer (
    ID INTEGER NOT NULL PRIMARY KEY,
    MarkF INTEGER DEFAULT 0,
    Mobile VARCHAR(50),
    Email VARCHAR(100),
    LastRelDate DATETIME,
    Code VARCHAR(50),
    Name VARCHAR(100),
    SName VARCHAR(50),
    GroupID INTEGER DEFAULT 0,
    TotalJE MONEY DEFAULT 0,
    TotalYSFMoney MONEY DEFAULT 0,
    TotalWSFMoney MONEY DEFAULT 0,
    LinkMan VARCHAR(50),
    Tel VARCHAR(100),
    CorpProvince VARCHAR(50),
    CorpCity VARCHAR(50),
    CorpPost VARCHAR(20),
    Address VARCHAR(200)
);

CREATE TABLE Pub_VenGroup (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    RelKey VARCHAR(250),
    GridType INTEGER DEFAULT 0
);

CREATE TABLE Pub_Vender (
    ID INTEGER NOT NULL PRIMARY KEY,
    MarkF INTEGER DEFAULT 0,
    Mobile VARCHAR(50),
    Email VARCHAR(100),
    SumGrade MONEY,
    LastGradeDate DATETIME,
    Code VARCHAR(50),
    Name VARCHAR(100),
    SName VARCHAR(50),
    GroupID INTEGER DEFAULT 0,
    CorpBankName VARCHAR(100),
    CorpBankNumber VARCHAR(50),
    TotalJE MONEY DEFAULT 0,
    TotalYSFMoney MONEY DEFAULT 0,
    TotalWSFMoney MONEY DEFAULT 0,
    LastRKDate DATETIME,
    Tel VARCHAR(100)
);

CREATE TABLE RS_EmpGroup (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    RelKey VARCHAR(250),
    GridType INTEGER DEFAULT 0
);

-- Staff; NewDepartMent is the employee's current department by name.
CREATE TABLE RS_Employee (
    ID INTEGER NOT NULL PRIMARY KEY,
    MarkF INTEGER DEFAULT 0,
    Email VARCHAR(100),
    Code VARCHAR(50),
    Name VARCHAR(50),
    SName VARCHAR(50),
    GroupID INTEGER DEFAULT 0,
    NewDepartMent VARCHAR(100),
    Tel VARCHAR(100),
    MobileTel VARCHAR(100),
    HeadShip VARCHAR(100),
    HSTxDays MONEY,
    Age INTEGER,
    WorkYears INTEGER,
    birthday DATETIME,
    RZDate DATETIME,
    ZZState VARCHAR(100),
    AuthGrade INTEGER DEFAULT 0,
    Sex VARCHAR(10),
    LZDate DATETIME,
    FilePath VARCHAR(250),
    FileName VARCHAR(100),
    FileExt VARCHAR(20),
    FileLength INTEGER,
    ImgUrl VARCHAR(250)
);
CREATE INDEX ix_RS_Employee_Code ON RS_Employee (Code);

CREATE TABLE JXC_CK (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0
);
