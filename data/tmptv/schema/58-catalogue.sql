-- The goods catalogue: the list view of the goods with their group's code
-- and name (goods without a group row have both empty), and the pictures of
-- a goods (ObjID = Pub_CJB.ID; the file stays where FilePath says, ContB
-- carries its bytes on a server account set).
CREATE VIEW v_Pub_CJB AS
SELECT G.Code AS GroupCode, G.Name AS GroupName, M.*
FROM Pub_CJB AS M LEFT JOIN Pub_CJGroup AS G ON G.ID = M.GroupID;

CREATE TABLE Pub_CJImg (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    GroupID INTEGER DEFAULT 0,
    FileName VARCHAR(250),
    FilePath VARCHAR(250),
    FileExt VARCHAR(20),
    FileLength INTEGER DEFAULT 0,
    ContB BLOB
);
CREATE INDEX ix_Pub_CJImg_ObjID ON Pub_CJImg (ObjID);
CREATE INDEX ix_Pub_CJB_OrderNo ON Pub_CJB (OrderNo, ID);
