-- Report templates: the templates a report may print through, the
-- templates of each bill type, and the template file tree.

-- Templates offered in the report browser's template list, per report.
CREATE TABLE AnlyDftRptFile (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    FileName VARCHAR(100),
    OrderNo INTEGER DEFAULT 0
);
CREATE INDEX ix_AnlyDftRptFile_ObjID ON AnlyDftRptFile (ObjID, OrderNo);

-- Templates of each bill type (ObjID = order type) for the print boxes.
CREATE TABLE OrderDftRpt (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    FileName VARCHAR(100),
    OrderNo INTEGER DEFAULT 0
);
CREATE INDEX ix_OrderDftRpt_ObjID ON OrderDftRpt (ObjID, OrderNo);

-- A tree of template files linked by ParentID.
CREATE TABLE RptList (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    FileName VARCHAR(100),
    RptType INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0
);
CREATE INDEX ix_RptList_ParentID ON RptList (ParentID, OrderNo);
