-- Grid layouts: one GridList row per grid type, one GridDisp row per column.

-- GridType is the key. ID is carried along by the style-file import and export
-- (which keeps a head row's ID), so it is not required to be unique here: an
-- imported row must never collide with a local row of another grid type.
CREATE TABLE GridList (
    ID INTEGER NOT NULL,
    GridType INTEGER NOT NULL,
    SoftID INTEGER DEFAULT 0,
    ChineseName VARCHAR(100),
    TblName VARCHAR(50),
    FixRows INTEGER DEFAULT 1,
    RowHeight INTEGER DEFAULT 0,
    WordWrap INTEGER DEFAULT 0,
    FuncList MEMO
);
CREATE UNIQUE INDEX ix_GridList_GridType ON GridList (GridType);
CREATE INDEX ix_GridList_SoftID ON GridList (SoftID);

-- ID auto-numbers: the style-file import writes column rows without their ID.
CREATE TABLE GridDisp (
    ID COUNTER,
    GridType INTEGER NOT NULL,
    OrderNo INTEGER DEFAULT 0,
    Key VARCHAR(50),
    Caption VARCHAR(100),
    Name VARCHAR(250),
    Width INTEGER DEFAULT 1000,
    DataType INTEGER DEFAULT 0,
    Alignment INTEGER DEFAULT 1,
    Format VARCHAR(50),
    IsHidden BIT DEFAULT 0,
    SqlNo INTEGER DEFAULT 0,
    SortMode VARCHAR(50),
    SQLFlag INTEGER DEFAULT 0,
    EditType VARCHAR(50),
    DBNotExist INTEGER DEFAULT 0,
    FlagC INTEGER DEFAULT 0
);
CREATE INDEX ix_GridDisp_GridType ON GridDisp (GridType, OrderNo);
