-- The chart of accounts the accounting voucher posts to: a tree of
-- subjects (ParentID 0 the top level), each with its code and name; the
-- voucher lines keep both (SubCode / SubName). Direction is the side a
-- balance normally stands on (借 / 贷).
CREATE TABLE CW_SubjectNew (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    SName VARCHAR(50),
    SubType VARCHAR(20),
    Direction VARCHAR(10),
    IsSys BIT DEFAULT 0,
    Remark VARCHAR(250)
);
CREATE INDEX ix_CW_SubjectNew_Code ON CW_SubjectNew (Code);
CREATE INDEX ix_CW_SubjectNew_ParentID ON CW_SubjectNew (ParentID, OrderNo);
