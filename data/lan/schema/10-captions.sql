-- Language database (tvLan.sys): one FrmList row per registered window or
-- control set, one FrmDetail row per caption with the text to show (Title).

CREATE TABLE FrmList (
    ID INTEGER NOT NULL PRIMARY KEY,
    OrderNo INTEGER DEFAULT 0,
    Code VARCHAR(100),
    Name VARCHAR(250)
);
CREATE INDEX ix_FrmList_Code ON FrmList (Code);

CREATE TABLE FrmDetail (
    ID INTEGER NOT NULL PRIMARY KEY,
    OrderNo INTEGER DEFAULT 0,
    ObjID INTEGER NOT NULL,
    Code VARCHAR(100),
    Name VARCHAR(250),
    Caption VARCHAR(250),
    Title VARCHAR(250)
);
CREATE INDEX ix_FrmDetail_ObjID ON FrmDetail (ObjID, Code);
