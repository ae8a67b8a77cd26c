-- Rows of the member list's property tabs: contact records with their detail
-- rows, pictures and attachments of a member (ObjID = Member.ID). Files lie
-- in the configured folders; ContB holds a picture kept in the database.
CREATE TABLE Mem_Rel (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    BillDate DATETIME,
    Name VARCHAR(100),
    LinkMan VARCHAR(50),
    Remark VARCHAR(250)
);
CREATE INDEX ix_Mem_Rel_ObjID ON Mem_Rel (ObjID);

CREATE TABLE Mem_RelD (
    ID INTEGER NOT NULL PRIMARY KEY,
    PID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    Note VARCHAR(250)
);
CREATE INDEX ix_Mem_RelD_PID ON Mem_RelD (PID);

CREATE TABLE Mem_Pic (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    GroupID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    FileName VARCHAR(100),
    FilePath VARCHAR(250),
    RelPath VARCHAR(250),
    FileExt VARCHAR(10),
    FileLength INTEGER DEFAULT 0,
    FileDate DATETIME,
    Cont VARCHAR(100),
    NoteF VARCHAR(100),
    EmpMan VARCHAR(50),
    Remark VARCHAR(250),
    ContB BLOB
);
CREATE INDEX ix_Mem_Pic_ObjID ON Mem_Pic (ObjID);

CREATE TABLE Mem_File (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    GroupID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    FileName VARCHAR(100),
    FilePath VARCHAR(250),
    RelPath VARCHAR(250),
    FileExt VARCHAR(10),
    FileLength INTEGER DEFAULT 0,
    FileDate DATETIME,
    Cont VARCHAR(100),
    NoteF VARCHAR(100),
    EmpMan VARCHAR(50),
    Remark VARCHAR(250),
    ContB BLOB
);
CREATE INDEX ix_Mem_File_ObjID ON Mem_File (ObjID);
