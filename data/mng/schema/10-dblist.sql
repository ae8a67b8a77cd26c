-- Management database (dbmng.sys, or the project database on the server): the
-- list of account sets.
--
-- DBName is the set's code. It is not declared unique: the account-set window
-- may list a code twice (a code whose file is gone can be created again), so
-- rows carry an ID of their own.
CREATE TABLE DBList (
    ID COUNTER,
    DBName VARCHAR(100) NOT NULL,
    ChineseName VARCHAR(100),
    DBSource VARCHAR(250),
    CreateTime DATETIME,
    IsDft INTEGER DEFAULT 0
);
CREATE INDEX ix_DBList_DBName ON DBList (DBName);
