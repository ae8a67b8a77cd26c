-- Users, departments, permission groups, the function tree and the rights.

-- Users and user groups (ParentID 0 = a group row). Pwd holds a salted hash;
-- the shipped Admin row has an empty Pwd, replaced when an account set is made.
CREATE TABLE Sys_Users (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    Name VARCHAR(50) NOT NULL,
    ParentID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    Pwd VARCHAR(250),
    GroupID INTEGER DEFAULT 0,
    AuthGrade INTEGER DEFAULT 0,
    IsGroup INTEGER DEFAULT 0,
    IsTemp INTEGER DEFAULT 0,
    UserAuthID INTEGER DEFAULT 0,
    PermID INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ix_Sys_Users_Name ON Sys_Users (Name);

-- Departments and user groups (grouping tree); from account-set version 15 on
-- the department drop-down lists read it.
CREATE TABLE Sys_UGroup (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    SName VARCHAR(50),
    OrderNo INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    RelKey VARCHAR(250)
);

CREATE TABLE Sys_PermGroup (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    OrderNo INTEGER DEFAULT 0,
    IsHide INTEGER DEFAULT 0,
    RelKey VARCHAR(250)
);

-- The function tree. Code is the function's permission id (a command id) kept
-- as text of digits; "0" marks a folder. PermString is the template string a
-- user has while no Sys_Permission row of his own exists for the node.
CREATE TABLE Sys_Roles (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    Code VARCHAR(20) DEFAULT '0',
    Name VARCHAR(100),
    PermString VARCHAR(50)
);
CREATE INDEX ix_Sys_Roles_ParentID ON Sys_Roles (ParentID, OrderNo);

-- Rights: one row per (UserID, RoleID). RoleID is a Sys_Roles.ID for function
-- rows, SoftID + 100000 for the report-rights row and SoftID + a group base
-- for data-scope rows. ID takes explicit numbers in permission-group mode and
-- numbers itself otherwise.
CREATE TABLE Sys_Permission (
    ID COUNTER,
    UserID INTEGER NOT NULL,
    RoleID INTEGER NOT NULL,
    PermString MEMO,
    IsRpt INTEGER,
    PermID INTEGER
);
CREATE INDEX ix_Sys_Permission_User ON Sys_Permission (UserID, RoleID);

-- Users with their department.
CREATE VIEW v_Sys_Users AS
SELECT U.ID, U.Code, U.Name, U.ParentID, U.OrderNo, U.GroupID,
       G.Code AS GroupCode, G.Name AS GroupName, U.AuthGrade
FROM Sys_Users AS U LEFT JOIN Sys_UGroup AS G ON U.GroupID = G.ID
WHERE U.ParentID <> 0;
