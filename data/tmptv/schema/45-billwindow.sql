-- The bill window steps through the stored bills of one kind by ID (first,
-- previous, next, last): one index per header table keeps each step a seek.
CREATE INDEX ix_JXC_Order_TypeID ON JXC_Order (OrderType, ID);
CREATE INDEX ix_JXC_IOCK_TypeID ON JXC_IOCK (OrderType, ID);
CREATE INDEX ix_JXC_SFB_TypeID ON JXC_SFB (OrderType, ID);

-- The size-matrix print of a goods bill: one row per line of the bill being
-- printed, its size quantities in M1, M2, ... in the order of the line
-- grid's size columns. A print replaces only its own bill's rows.
CREATE TABLE JXC_IOCKCJBEx (
    ID INTEGER NOT NULL PRIMARY KEY,
    BillCode VARCHAR(50),
    OrderNo INTEGER DEFAULT 0,
    CLCode VARCHAR(50),
    CLName VARCHAR(100),
    XHType VARCHAR(100),
    Unit VARCHAR(20),
    Amount MONEY DEFAULT 0,
    OriginPrice MONEY DEFAULT 0,
    Price MONEY DEFAULT 0,
    IsZZCX INTEGER DEFAULT 0,
    IOType INTEGER DEFAULT 0,
    PerJS MONEY DEFAULT 0,
    M1 MONEY DEFAULT 0,
    M2 MONEY DEFAULT 0,
    M3 MONEY DEFAULT 0,
    M4 MONEY DEFAULT 0,
    M5 MONEY DEFAULT 0,
    M6 MONEY DEFAULT 0,
    M7 MONEY DEFAULT 0,
    M8 MONEY DEFAULT 0,
    M9 MONEY DEFAULT 0,
    M10 MONEY DEFAULT 0,
    M11 MONEY DEFAULT 0,
    M12 MONEY DEFAULT 0
);
CREATE INDEX ix_JXC_IOCKCJBEx_Bill ON JXC_IOCKCJBEx (BillCode, OrderNo);

-- Serial barcodes and box codes are looked up one by one while a list is
-- imported or a box is scanned: each lookup a seek, not a scan of the lines.
CREATE INDEX ix_JXC_IOCKCJB_BarCode ON JXC_IOCKCJB (BarCode);
CREATE INDEX ix_JXC_IOCKCJBAnti_Code ON JXC_IOCKCJBAnti (AntiCode);
