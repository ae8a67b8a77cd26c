-- Member groups and the views the module lists read: each record with the
-- code and name of its group (records outside every group keep empty ones).

CREATE TABLE Mem_Group (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    RelKey VARCHAR(250),
    GridType INTEGER DEFAULT 0
);
CREATE INDEX ix_Member_GroupID ON Member (GroupID);

-- The picture groups of the attachment tabs (a grouping tree; the rows below
-- a parent are the groups a tab's thumbnails are filed under).
CREATE TABLE HT_FileGroup (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0
);

CREATE VIEW v_member AS
SELECT M.*, G.Code AS GroupCode, G.Name AS GroupName
FROM Member AS M LEFT JOIN Mem_Group AS G ON M.GroupID = G.ID;

CREATE VIEW v_pub_customer AS
SELECT C.*, G.Code AS GroupCode, G.Name AS GroupName
FROM Pub_Customer AS C LEFT JOIN Pub_CusGroup AS G ON C.GroupID = G.ID;

CREATE VIEW v_rs_employee AS
SELECT E.*, G.Code AS GroupCode, G.Name AS GroupName
FROM RS_Employee AS E LEFT JOIN RS_EmpGroup AS G ON E.GroupID = G.ID;
