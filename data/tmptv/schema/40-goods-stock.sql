-- Stock per warehouse and batch, colour and size groups and anti-counterfeit
-- codes (bills of material: 41-bom.sql). Stock itself is never kept as a
-- running balance: it is Sum(Amount*IOType) over the movement views
-- (65-goods-views.sql); JXC_CKCJB holds the last such sum beside the
-- per-warehouse limits.

-- At most one row per warehouse (CKName = JXC_CK.Name) and goods. UpAmount 0
-- means no upper limit; GG is "1" on rows written by the cache refresh.
CREATE TABLE JXC_CKCJB (
    ID INTEGER NOT NULL PRIMARY KEY,
    CKName VARCHAR(100),
    CLCode VARCHAR(50),
    Amount MONEY DEFAULT 0,
    UpAmount MONEY DEFAULT 0,
    DownAmount MONEY DEFAULT 0,
    GG VARCHAR(10)
);
CREATE INDEX ix_JXC_CKCJB_CLCode ON JXC_CKCJB (CLCode, CKName);

-- Stock of one batch (PiHao) of a goods in a warehouse; the goods catalogue
-- keeps the dates.
CREATE TABLE JXC_CKCJBPH (
    ID INTEGER NOT NULL PRIMARY KEY,
    CKName VARCHAR(100),
    CLCode VARCHAR(50),
    PiHao VARCHAR(50),
    Amount MONEY DEFAULT 0,
    BeginDate DATETIME,
    ExpDate DATETIME
);
CREATE INDEX ix_JXC_CKCJBPH_CLCode ON JXC_CKCJBPH (CLCode, CKName);

-- Members of the colour and size groups: ID is the member (FZ_Color.ID /
-- FZ_Size.ID), ObjID the group. A member may belong to several groups, once
-- each.
CREATE TABLE FZ_ColorRel (
    ID INTEGER NOT NULL,
    ObjID INTEGER NOT NULL,
    PRIMARY KEY (ID, ObjID)
);
CREATE INDEX ix_FZ_ColorRel_ObjID ON FZ_ColorRel (ObjID);

CREATE TABLE FZ_SizeRel (
    ID INTEGER NOT NULL,
    ObjID INTEGER NOT NULL,
    PRIMARY KEY (ID, ObjID)
);
CREATE INDEX ix_FZ_SizeRel_ObjID ON FZ_SizeRel (ObjID);

-- Anti-counterfeit codes recorded on the lines of stock bills.
CREATE TABLE JXC_IOCKCJBAnti (
    ID INTEGER NOT NULL PRIMARY KEY,
    BillCode VARCHAR(50),
    CLCode VARCHAR(50),
    BarCode VARCHAR(50),
    AntiCode VARCHAR(100),
    Amount MONEY DEFAULT 0
);
CREATE INDEX ix_JXC_IOCKCJBAnti_AntiCode ON JXC_IOCKCJBAnti (AntiCode);
CREATE INDEX ix_JXC_IOCKCJBAnti_BillCode ON JXC_IOCKCJBAnti (BillCode);
