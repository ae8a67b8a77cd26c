-- Pictures of an employee (ObjID = RS_Employee.ID), the staff list's tab 图片:
-- thumbnails, or the file grid while files lie on a server.
CREATE TABLE RS_Pic (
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
CREATE INDEX ix_RS_Pic_ObjID ON RS_Pic (ObjID);
