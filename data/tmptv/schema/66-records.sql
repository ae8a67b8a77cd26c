-- Attachments of the shipped bill kinds: the bill kind's header table with
-- "FJ" behind it; ObjID is the bill's ID. FilePath is the file's copy in the
-- picture folder, RelPath its folder below the shared folder, ContB its bytes
-- when files are kept in the database.

-- 客房预定
CREATE TABLE Hotel_OrderFJ (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    GroupID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    FileName VARCHAR(250),
    FilePath VARCHAR(250),
    RelPath VARCHAR(250),
    FileDate DATETIME,
    Cont VARCHAR(250),
    NoteF VARCHAR(250),
    EmpMan VARCHAR(50),
    Remark VARCHAR(250),
    FileExt VARCHAR(20),
    FileLength INTEGER DEFAULT 0,
    ContB BLOB
);
CREATE INDEX ix_Hotel_OrderFJ_ObjID ON Hotel_OrderFJ (ObjID);

-- 客房开单
CREATE TABLE Hotel_BKKDFJ (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    GroupID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    FileName VARCHAR(250),
    FilePath VARCHAR(250),
    RelPath VARCHAR(250),
    FileDate DATETIME,
    Cont VARCHAR(250),
    NoteF VARCHAR(250),
    EmpMan VARCHAR(50),
    Remark VARCHAR(250),
    FileExt VARCHAR(20),
    FileLength INTEGER DEFAULT 0,
    ContB BLOB
);
CREATE INDEX ix_Hotel_BKKDFJ_ObjID ON Hotel_BKKDFJ (ObjID);

-- 客房押金
CREATE TABLE Hotel_YJGLFJ (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    GroupID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    FileName VARCHAR(250),
    FilePath VARCHAR(250),
    RelPath VARCHAR(250),
    FileDate DATETIME,
    Cont VARCHAR(250),
    NoteF VARCHAR(250),
    EmpMan VARCHAR(50),
    Remark VARCHAR(250),
    FileExt VARCHAR(20),
    FileLength INTEGER DEFAULT 0,
    ContB BLOB
);
CREATE INDEX ix_Hotel_YJGLFJ_ObjID ON Hotel_YJGLFJ (ObjID);

-- 客房结账
CREATE TABLE Hotel_SFBFJ (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    GroupID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    FileName VARCHAR(250),
    FilePath VARCHAR(250),
    RelPath VARCHAR(250),
    FileDate DATETIME,
    Cont VARCHAR(250),
    NoteF VARCHAR(250),
    EmpMan VARCHAR(50),
    Remark VARCHAR(250),
    FileExt VARCHAR(20),
    FileLength INTEGER DEFAULT 0,
    ContB BLOB
);
CREATE INDEX ix_Hotel_SFBFJ_ObjID ON Hotel_SFBFJ (ObjID);

-- 采购订单
CREATE TABLE JXC_OrderFJ (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    GroupID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    FileName VARCHAR(250),
    FilePath VARCHAR(250),
    RelPath VARCHAR(250),
    FileDate DATETIME,
    Cont VARCHAR(250),
    NoteF VARCHAR(250),
    EmpMan VARCHAR(50),
    Remark VARCHAR(250),
    FileExt VARCHAR(20),
    FileLength INTEGER DEFAULT 0,
    ContB BLOB
);
CREATE INDEX ix_JXC_OrderFJ_ObjID ON JXC_OrderFJ (ObjID);

-- 采购入库单
CREATE TABLE JXC_IOCKFJ (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    GroupID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    FileName VARCHAR(250),
    FilePath VARCHAR(250),
    RelPath VARCHAR(250),
    FileDate DATETIME,
    Cont VARCHAR(250),
    NoteF VARCHAR(250),
    EmpMan VARCHAR(50),
    Remark VARCHAR(250),
    FileExt VARCHAR(20),
    FileLength INTEGER DEFAULT 0,
    ContB BLOB
);
CREATE INDEX ix_JXC_IOCKFJ_ObjID ON JXC_IOCKFJ (ObjID);

-- 采购付款单
CREATE TABLE JXC_SFBFJ (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    GroupID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    FileName VARCHAR(250),
    FilePath VARCHAR(250),
    RelPath VARCHAR(250),
    FileDate DATETIME,
    Cont VARCHAR(250),
    NoteF VARCHAR(250),
    EmpMan VARCHAR(50),
    Remark VARCHAR(250),
    FileExt VARCHAR(20),
    FileLength INTEGER DEFAULT 0,
    ContB BLOB
);
CREATE INDEX ix_JXC_SFBFJ_ObjID ON JXC_SFBFJ (ObjID);

-- 记账凭证
CREATE TABLE CW_CertFJ (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    GroupID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    FileName VARCHAR(250),
    FilePath VARCHAR(250),
    RelPath VARCHAR(250),
    FileDate DATETIME,
    Cont VARCHAR(250),
    NoteF VARCHAR(250),
    EmpMan VARCHAR(50),
    Remark VARCHAR(250),
    FileExt VARCHAR(20),
    FileLength INTEGER DEFAULT 0,
    ContB BLOB
);
CREATE INDEX ix_CW_CertFJ_ObjID ON CW_CertFJ (ObjID);
