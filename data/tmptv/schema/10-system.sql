-- Version, company information and operation log of an account set.
-- tmptv is the template: a new account set is a copy of it.

-- The account set's version is the largest DBVer.
CREATE TABLE Sys_DBInfo (
    ID INTEGER NOT NULL PRIMARY KEY,
    DBVer INTEGER DEFAULT 0,
    UpdateTime DATETIME,
    Remark VARCHAR(250)
);

-- Company information, one row per item code; printed documents get every row
-- as the report parameter "l_" + lower-case Code.
CREATE TABLE Sys_Info (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50) NOT NULL,
    Name VARCHAR(50),
    Cont VARCHAR(250),
    IsOrg BIT DEFAULT 0,
    OrderNo INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ix_Sys_Info_Code ON Sys_Info (Code);

-- Operation and login log. A login row is found by BillCode = the login time
-- of its program run; Resultion '1' marks it active, so a new login row is
-- active from the start (the login window marks it before the row exists).
CREATE TABLE Sys_Log (
    ID COUNTER,
    BillCode VARCHAR(50),
    Operation VARCHAR(250),
    Action VARCHAR(250),
    LoginUserName VARCHAR(50),
    ComputerName VARCHAR(100),
    ComputerIP VARCHAR(50),
    ComputerUser VARCHAR(100),
    TJYear INTEGER,
    TJMonth INTEGER,
    FlagL INTEGER,
    FlagO INTEGER,
    OccurTime DATETIME DEFAULT CURRENT_TIMESTAMP,
    Resultion VARCHAR(10) DEFAULT '1'
);
CREATE INDEX ix_Sys_Log_BillCode ON Sys_Log (BillCode);
CREATE INDEX ix_Sys_Log_OccurTime ON Sys_Log (OccurTime);
CREATE INDEX ix_Sys_Log_LoginUserName ON Sys_Log (LoginUserName, Action);
