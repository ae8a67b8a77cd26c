-- Tables of the form tests, added to an account set made from the template.

-- One record of every kind of field an entry form moves.
CREATE TABLE T_FormRecord (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(20),
    Name VARCHAR(50),
    Amount MONEY DEFAULT 0,
    Qty INTEGER DEFAULT 0,
    BillDate DATETIME,
    BillTime DATETIME,
    IsOK BIT DEFAULT 0,
    GroupID INTEGER DEFAULT 0,
    Department VARCHAR(50),
    pwd VARCHAR(250),
    PwdEx VARCHAR(250),
    FilePath VARCHAR(250),
    Locked VARCHAR(20),
    Remark MEMO,
    Memo2 MEMO,
    Photo VARCHAR(250),
    DateText VARCHAR(30),
    NumText VARCHAR(30)
);

-- Rows the search conditions must find exactly.
CREATE TABLE T_Search (
    ID INTEGER NOT NULL PRIMARY KEY,
    Name VARCHAR(50),
    Code VARCHAR(20),
    Amount MONEY DEFAULT 0,
    BillDate DATETIME,
    GroupID INTEGER DEFAULT 0
);

-- A short list for the combo fillers.
CREATE TABLE T_List (
    ID INTEGER NOT NULL PRIMARY KEY,
    Name VARCHAR(50),
    OrderNo INTEGER DEFAULT 0
);

-- Layout cells with a text Style, for a layout row that is no number.
CREATE TABLE T_Layout (
    ID INTEGER NOT NULL PRIMARY KEY,
    Row INTEGER DEFAULT 1,
    Col INTEGER DEFAULT 2,
    RowCount INTEGER DEFAULT 1,
    ColCount INTEGER DEFAULT 1,
    Title VARCHAR(50),
    Code VARCHAR(50),
    Style VARCHAR(10),
    lblWidth INTEGER DEFAULT 1000,
    ColWidth INTEGER DEFAULT 2000,
    RowHeight INTEGER DEFAULT 300
);
