-- The entry-form designer: the report templates of each record type
-- (ObjID = the record type), as OrderDftRpt holds those of each bill kind.

CREATE TABLE DBTblDftRpt (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    FileName VARCHAR(100),
    OrderNo INTEGER DEFAULT 0
);
CREATE INDEX ix_DBTblDftRpt_ObjID ON DBTblDftRpt (ObjID, OrderNo);
