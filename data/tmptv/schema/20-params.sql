-- System parameters, bill-number counters, units, currencies and the state
-- colours of the front desk.

-- One row per parameter code; rows are loaded in ID order and the first row of
-- a code wins. Value is text: it holds times ("06:00"), folders and lists.
CREATE TABLE Pub_ParmSet (
    ParentID INTEGER DEFAULT 0,
    ID COUNTER,
    Code VARCHAR(50),
    Name VARCHAR(50),
    OrderNo INTEGER DEFAULT 0,
    Value MEMO DEFAULT '0',
    IsSys INTEGER
);
CREATE INDEX ix_Pub_ParmSet_Code ON Pub_ParmSet (Code);

CREATE TABLE TP_OrderCode (
    OrderType INTEGER NOT NULL PRIMARY KEY,
    OrderNumber INTEGER DEFAULT 0
);

-- Unit conversions: one Name equals XS of BaseUnit.
CREATE TABLE Sys_UnitTran (
    ID INTEGER NOT NULL PRIMARY KEY,
    BaseUnit VARCHAR(20),
    Name VARCHAR(20),
    XS MONEY DEFAULT 1,
    OrderNo INTEGER DEFAULT 0
);

-- Currencies: XS is the rate to BaseUnit, the base currency.
CREATE TABLE Sys_MoneyTran (
    ID INTEGER NOT NULL PRIMARY KEY,
    BaseUnit VARCHAR(20),
    Name VARCHAR(20),
    XS MONEY DEFAULT 1,
    OrderNo INTEGER DEFAULT 0
);

-- State colours (SoftParm.TableColor names this table, SoftParm.ColorObjID the
-- group). ID is the coloured object; for the front-desk tiles the room state.
-- Colours are red + 256 * green + 65536 * blue, signed 32-bit (system colours
-- are negative).
CREATE TABLE Sys_Color (
    ID INTEGER NOT NULL,
    ObjID INTEGER NOT NULL,
    OrderNo INTEGER DEFAULT 0,
    RowOutlineLevel INTEGER DEFAULT 0,
    Name1 VARCHAR(50),
    Name VARCHAR(50),
    ForeColor INTEGER DEFAULT 0,
    BackColor INTEGER DEFAULT 16777215
);
CREATE UNIQUE INDEX ix_Sys_Color_Key ON Sys_Color (ObjID, ID);
