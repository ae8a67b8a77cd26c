-- Bill header tables (the tables the bill numbering reads by order type) and
-- their line tables, with the columns the core services use. The bills issue
-- adds the remaining header and line columns.
--
--   JXC_Order   order types below 20      lines JXC_OrderCJB
--   JXC_IOCK    order types 21 to 59      lines JXC_IOCKCJB
--   JXC_SQD     order type 101            lines JXC_SQDetail
--   SC_JHD      order type 4701           (no lines)
--   SC_JGD      order type 4702           lines SC_JGDetail
--   SC_FYD      order type 4703           lines SC_FYDetail
--   SC_YSD      order type 4704           lines SC_YSDetail
--   CW_Cert     order type 5101           lines CW_CertDetail
--   JXC_SFB     every other type above 60 lines JXC_SFDetail
--
-- Code is the bill code; FlagE -1 marks a void bill, CheckFlag an audited one.
-- Codes are unique per header table: two workstations that drew the same code
-- cannot both save it (the second save draws the next code and retries).

CREATE TABLE JXC_Order (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50) NOT NULL,
    OrderType INTEGER NOT NULL,
    BillDate DATETIME,
    BillMan VARCHAR(50),
    CheckFlag INTEGER DEFAULT 0,
    FlagE INTEGER DEFAULT 0,
    AuthStatus INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ix_JXC_Order_Code ON JXC_Order (Code);
CREATE INDEX ix_JXC_Order_Type ON JXC_Order (OrderType, BillDate);

CREATE TABLE JXC_IOCK (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50) NOT NULL,
    OrderType INTEGER NOT NULL,
    BillDate DATETIME,
    BillMan VARCHAR(50),
    CheckFlag INTEGER DEFAULT 0,
    FlagE INTEGER DEFAULT 0,
    AuthStatus INTEGER DEFAULT 0,
    YSFMoney MONEY DEFAULT 0
);
CREATE UNIQUE INDEX ix_JXC_IOCK_Code ON JXC_IOCK (Code);
CREATE INDEX ix_JXC_IOCK_Type ON JXC_IOCK (OrderType, BillDate);

CREATE TABLE JXC_SFB (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50) NOT NULL,
    OrderType INTEGER NOT NULL,
    BillDate DATETIME,
    BillMan VARCHAR(50),
    CheckFlag INTEGER DEFAULT 0,
    FlagE INTEGER DEFAULT 0,
    AuthStatus INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ix_JXC_SFB_Code ON JXC_SFB (Code);
CREATE INDEX ix_JXC_SFB_Type ON JXC_SFB (OrderType, BillDate);

CREATE TABLE JXC_SQD (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50) NOT NULL,
    OrderType INTEGER NOT NULL,
    BillDate DATETIME,
    BillMan VARCHAR(50),
    CheckFlag INTEGER DEFAULT 0,
    FlagE INTEGER DEFAULT 0,
    AuthStatus INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ix_JXC_SQD_Code ON JXC_SQD (Code);
CREATE INDEX ix_JXC_SQD_Type ON JXC_SQD (OrderType, BillDate);

CREATE TABLE CW_Cert (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50) NOT NULL,
    OrderType INTEGER NOT NULL,
    BillDate DATETIME,
    BillMan VARCHAR(50),
    CheckFlag INTEGER DEFAULT 0,
    FlagE INTEGER DEFAULT 0,
    AuthStatus INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ix_CW_Cert_Code ON CW_Cert (Code);
CREATE INDEX ix_CW_Cert_Type ON CW_Cert (OrderType, BillDate);

CREATE TABLE SC_JHD (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50) NOT NULL,
    OrderType INTEGER NOT NULL,
    BillDate DATETIME,
    BillMan VARCHAR(50),
    CheckFlag INTEGER DEFAULT 0,
    FlagE INTEGER DEFAULT 0,
    AuthStatus INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ix_SC_JHD_Code ON SC_JHD (Code);
CREATE INDEX ix_SC_JHD_Type ON SC_JHD (OrderType, BillDate);

CREATE TABLE SC_JGD (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50) NOT NULL,
    OrderType INTEGER NOT NULL,
    BillDate DATETIME,
    BillMan VARCHAR(50),
    CheckFlag INTEGER DEFAULT 0,
    FlagE INTEGER DEFAULT 0,
    AuthStatus INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ix_SC_JGD_Code ON SC_JGD (Code);
CREATE INDEX ix_SC_JGD_Type ON SC_JGD (OrderType, BillDate);

CREATE TABLE SC_FYD (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50) NOT NULL,
    OrderType INTEGER NOT NULL,
    BillDate DATETIME,
    BillMan VARCHAR(50),
    CheckFlag INTEGER DEFAULT 0,
    FlagE INTEGER DEFAULT 0,
    AuthStatus INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ix_SC_FYD_Code ON SC_FYD (Code);
CREATE INDEX ix_SC_FYD_Type ON SC_FYD (OrderType, BillDate);

CREATE TABLE SC_YSD (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50) NOT NULL,
    OrderType INTEGER NOT NULL,
    BillDate DATETIME,
    BillMan VARCHAR(50),
    CheckFlag INTEGER DEFAULT 0,
    FlagE INTEGER DEFAULT 0,
    AuthStatus INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ix_SC_YSD_Code ON SC_YSD (Code);
CREATE INDEX ix_SC_YSD_Type ON SC_YSD (OrderType, BillDate);

-- Line tables: BillCode ties a line to its bill; EditFlag -1 or below marks a
-- line that no longer counts (account sets from version 11 on).

CREATE TABLE JXC_OrderCJB (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    BillCode VARCHAR(50),
    OrderNo INTEGER DEFAULT 0,
    Remark VARCHAR(250),
    Memos VARCHAR(250),
    EditFlag INTEGER DEFAULT 0
);
CREATE INDEX ix_JXC_OrderCJB_BillCode ON JXC_OrderCJB (BillCode);

CREATE TABLE JXC_IOCKCJB (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    BillCode VARCHAR(50),
    OrderNo INTEGER DEFAULT 0,
    Remark VARCHAR(250),
    Memos VARCHAR(250),
    EditFlag INTEGER DEFAULT 0
);
CREATE INDEX ix_JXC_IOCKCJB_BillCode ON JXC_IOCKCJB (BillCode);

CREATE TABLE JXC_SFDetail (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    BillCode VARCHAR(50),
    OrderNo INTEGER DEFAULT 0,
    RelBillCode VARCHAR(50),
    RelOrderType INTEGER DEFAULT 0,
    BCSFMoney MONEY DEFAULT 0,
    Remark VARCHAR(250),
    Memos VARCHAR(250),
    EditFlag INTEGER DEFAULT 0
);
CREATE INDEX ix_JXC_SFDetail_BillCode ON JXC_SFDetail (BillCode);
CREATE INDEX ix_JXC_SFDetail_RelBillCode ON JXC_SFDetail (RelBillCode);

CREATE TABLE JXC_SQDetail (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    BillCode VARCHAR(50),
    OrderNo INTEGER DEFAULT 0,
    Remark VARCHAR(250),
    Memos VARCHAR(250),
    EditFlag INTEGER DEFAULT 0
);
CREATE INDEX ix_JXC_SQDetail_BillCode ON JXC_SQDetail (BillCode);

CREATE TABLE SC_JGDetail (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    BillCode VARCHAR(50),
    OrderNo INTEGER DEFAULT 0,
    Remark VARCHAR(250),
    Memos VARCHAR(250),
    EditFlag INTEGER DEFAULT 0
);
CREATE INDEX ix_SC_JGDetail_BillCode ON SC_JGDetail (BillCode);

CREATE TABLE SC_FYDetail (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    BillCode VARCHAR(50),
    OrderNo INTEGER DEFAULT 0,
    Remark VARCHAR(250),
    Memos VARCHAR(250),
    EditFlag INTEGER DEFAULT 0
);
CREATE INDEX ix_SC_FYDetail_BillCode ON SC_FYDetail (BillCode);

CREATE TABLE SC_YSDetail (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    BillCode VARCHAR(50),
    OrderNo INTEGER DEFAULT 0,
    Remark VARCHAR(250),
    Memos VARCHAR(250),
    EditFlag INTEGER DEFAULT 0
);
CREATE INDEX ix_SC_YSDetail_BillCode ON SC_YSDetail (BillCode);

CREATE TABLE CW_CertDetail (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    BillCode VARCHAR(50),
    OrderNo INTEGER DEFAULT 0,
    Remark VARCHAR(250),
    Memos VARCHAR(250),
    EditFlag INTEGER DEFAULT 0
);
CREATE INDEX ix_CW_CertDetail_BillCode ON CW_CertDetail (BillCode);
