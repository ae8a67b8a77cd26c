-- Software parameters (one row per module, keyed by the software number) and
-- the window places of this workstation.

CREATE TABLE SoftParm (
    SoftID INTEGER NOT NULL PRIMARY KEY,
    Caption VARCHAR(100),
    Name VARCHAR(100),
    GridType INTEGER DEFAULT 0,
    TableGroup VARCHAR(50),
    TableName VARCHAR(50),
    ViewName VARCHAR(50),
    ParentKey VARCHAR(50),
    StrIndex VARCHAR(250),
    StrNavIndex VARCHAR(250),
    RoleStrIndex VARCHAR(250),
    StrGridListIndex VARCHAR(250),
    RptStrIndex VARCHAR(250),
    DftDBMtlFile VARCHAR(100),
    TableColor VARCHAR(50),
    DftCfgFile VARCHAR(100),
    ColorObjID INTEGER DEFAULT 0,
    DBIDIndex VARCHAR(250),
    CheckList MEMO,
    TableList MEMO
);

-- One row per window key (window name, optionally followed by a suffix); the
-- entry forms keep their splitter sizes here too, under names of their own.
CREATE TABLE RegPostion (
    Name VARCHAR(100) NOT NULL PRIMARY KEY,
    State INTEGER DEFAULT 0,
    Left INTEGER DEFAULT 0,
    Top INTEGER DEFAULT 0,
    Width INTEGER DEFAULT 0,
    Height INTEGER DEFAULT 0
);
