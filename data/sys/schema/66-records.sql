-- The tables whose rows hang on a record of another table and go with it when
-- the record is deleted: TableName the master table, TableRel the related
-- tables ("|" between names), RelKey their column holding the master
-- record's ID, RelKey2 empty or their column holding the record type (then
-- only the rows of the deleting record type go).
CREATE TABLE SysTblRelD (
    ID INTEGER NOT NULL PRIMARY KEY,
    TableName VARCHAR(50),
    TableRel VARCHAR(255),
    RelKey VARCHAR(50),
    RelKey2 VARCHAR(50)
);
CREATE INDEX ix_SysTblRelD_Table ON SysTblRelD (TableName);
