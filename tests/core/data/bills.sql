-- A small bill table with the column types of the neutral dialect and
-- PostgreSQL reserved words as column names.
CREATE TABLE Bill (
  ID INTEGER PRIMARY KEY,
  BillCode VARCHAR(30) NOT NULL,
  BillDate DATETIME,
  Amount MONEY DEFAULT 0,
  Qty DECIMAL(18,4),
  Rate FLOAT,
  IsVoid BIT DEFAULT 0,
  Remark MEMO,
  [Left] INTEGER,
  [Top] INTEGER,
  [User] VARCHAR(20),
  [Order] INTEGER,
  [Desc] VARCHAR(20),
  Pic BLOB
);

CREATE INDEX ix_Bill_Code ON Bill (BillCode);

CREATE TABLE AutoNo (
  ID COUNTER,
  Name VARCHAR(20),
  Made DATETIME DEFAULT now()
);

CREATE VIEW v_Bill AS
  SELECT ID, BillCode, Amount * 2 AS Twice, iif(IsVoid = 1, '作废', '正常') AS State
  FROM Bill;

-- Reserved words written bare as column names.
CREATE TABLE Shape (
  ID INTEGER PRIMARY KEY,
  Left INTEGER,
  Top INTEGER,
  Check VARCHAR(10),
  Default VARCHAR(10),
  Unique INTEGER,
  CHECK (Top >= 0)
);
