-- Version rows of the system database (tvcfg.sys).
-- SysInfo.ValueF of the first row is the "shipped layouts merged" mark (1 = done).
-- DBInfo.DBSysVer is the layout version that drives the start-up patches;
-- SysVer.ValueF is the schema version that gates the newer configuration columns.

CREATE TABLE SysInfo (
    ID INTEGER NOT NULL PRIMARY KEY,
    Name VARCHAR(50),
    ValueF INTEGER DEFAULT 0
);

CREATE TABLE DBInfo (
    ID INTEGER NOT NULL PRIMARY KEY,
    DBVer INTEGER DEFAULT 0,
    DBSysVer INTEGER DEFAULT 0,
    UpdateTime DATETIME,
    Remark VARCHAR(250)
);

CREATE TABLE SysVer (
    ID INTEGER NOT NULL PRIMARY KEY,
    ValueF INTEGER DEFAULT 0,
    Remark VARCHAR(250)
);
