-- What the after-save rules of the module tables read besides the modules'
-- own tables: the approval records of contracts, and the indexes by which a
-- project finds its contracts and a cost sheet its cost rows.

CREATE TABLE OA_Auth (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    AuthDate DATETIME,
    AuthMan VARCHAR(100),
    AuthResult VARCHAR(100),
    FlowState VARCHAR(100),
    FlowCurStep VARCHAR(100),
    Remark MEMO
);
CREATE INDEX ix_OA_Auth_Obj ON OA_Auth (ObjID, AuthDate);
CREATE INDEX ix_HTB_XMID ON HTB (XMID);
CREATE INDEX ix_Equip_FY_PID ON Equip_FY (PID);
