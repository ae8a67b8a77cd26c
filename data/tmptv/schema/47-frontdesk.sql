-- Shift handovers of the front desk: one row per handover. OutDepartMent is
-- the workstation's department (empty when none); the newest row (largest
-- ID) of a department is its previous handover: its BillDate ends that
-- shift and JJMoney is what the next shift starts with. JBMan hands over,
-- BillMan takes over.
CREATE TABLE Hotel_JBGL (
    ID INTEGER NOT NULL PRIMARY KEY,
    OutDepartMent VARCHAR(50) DEFAULT '',
    BeginDate DATETIME,
    BillDate DATETIME,
    JBMan VARCHAR(50),
    BillMan VARCHAR(50),
    JYMoney MONEY DEFAULT 0,
    YJMoney MONEY DEFAULT 0,
    BBSKMoney MONEY DEFAULT 0,
    BBHJMoney MONEY DEFAULT 0,
    SJMoney MONEY DEFAULT 0,
    JJMoney MONEY DEFAULT 0,
    QDMoney MONEY DEFAULT 0,
    Remark VARCHAR(250)
);
CREATE INDEX ix_Hotel_JBGL_Dept ON Hotel_JBGL (OutDepartMent, ID);
