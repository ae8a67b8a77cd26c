-- Goods groups and goods. The default goods file (data/mtl) holds the same two
-- tables, laid out as here (its schema file is a link to this one), because a
-- new account set takes its goods from that file column by column by name.
-- The goods issue adds the further goods columns here, once for both.

-- Grouping tree of goods; DftPrint is the kitchen printer of the group.
CREATE TABLE Pub_CJGroup (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    SName VARCHAR(50),
    OrderNo INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    RelKey VARCHAR(250),
    DftPrint VARCHAR(100)
);

-- One row per goods or service, keyed by Code. MtlType: 0 goods, 1 technician
-- service, 2 room, 3 dish, 7 fee. AgioFlag 1 lets the bill discount apply;
-- HourJF 1 charges the line by time. The columns share their names with the
-- goods line's, so a line fills from a goods row and writes one by name.
-- FZUnit is the multi-unit text ("箱=12=144": base units per first and second
-- unit); UseDate the shelf life in months; ColorGroupID / SizeGroupID the
-- colour and size groups (FZ_ColorGroup / FZ_SizeGroup). OrderNo is the
-- catalogue's display order; CheckFlag 1 marks an audited record (AuthMan,
-- AuthDate), BillMan / BillDate who made it and when.
CREATE TABLE Pub_CJB (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50) NOT NULL,
    Name VARCHAR(100),
    SName VARCHAR(50),
    BarCode VARCHAR(50),
    XHType VARCHAR(50),
    Unit VARCHAR(20),
    FZUnit VARCHAR(20),
    GroupID INTEGER DEFAULT 0,
    MtlType INTEGER DEFAULT 0,
    BuyPrice MONEY DEFAULT 0,
    CostPrice MONEY DEFAULT 0,
    SalePrice MONEY DEFAULT 0,
    Price1 MONEY DEFAULT 0,
    Price2 MONEY DEFAULT 0,
    Cess MONEY DEFAULT 0,
    JF MONEY DEFAULT 0,
    UpAmount MONEY DEFAULT 0,
    DownAmount MONEY DEFAULT 0,
    DefaultCK VARCHAR(50),
    ProductArea VARCHAR(100),
    CustomerID INTEGER DEFAULT 0,
    AgioFlag INTEGER DEFAULT 1,
    HourJF INTEGER DEFAULT 0,
    Remark VARCHAR(250),
    FCode VARCHAR(50),
    PosCode VARCHAR(50),
    PinPai VARCHAR(50),
    Provide VARCHAR(100),
    SNPre VARCHAR(50),
    SNLen INTEGER DEFAULT 0,
    UseDate INTEGER DEFAULT 0,
    ColorGroupID INTEGER DEFAULT 0,
    SizeGroupID INTEGER DEFAULT 0,
    Memos VARCHAR(250),
    CodeEx VARCHAR(50),
    Color VARCHAR(50),
    OrderNo INTEGER DEFAULT 0,
    CheckFlag INTEGER DEFAULT 0,
    AuthMan VARCHAR(50),
    AuthDate DATETIME,
    BillMan VARCHAR(50),
    BillDate DATETIME
);
CREATE UNIQUE INDEX ix_Pub_CJB_Code ON Pub_CJB (Code);
CREATE INDEX ix_Pub_CJB_GroupID ON Pub_CJB (GroupID);
CREATE INDEX ix_Pub_CJB_BarCode ON Pub_CJB (BarCode);
-- A typed name matches anywhere in the name: on a server account set a
-- trigram index answers it instead of a read of every goods.
CREATE TEXT INDEX ix_Pub_CJB_NameText ON Pub_CJB (Name);
