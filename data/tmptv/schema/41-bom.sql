-- Bills of material. The goods exchange file carries the same table (its
-- schema file is a link to this one): rows move between the two column by
-- column by name, so one definition keeps both layouts alike.

-- Bill of material: one row per component (Code) of a goods (ParentCode),
-- Amount per unit of the parent; Remark is the component's row level. The
-- component's texts are copies, carried along when its goods record changes.
CREATE TABLE SC_BOM (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentCode VARCHAR(50),
    Code VARCHAR(50),
    Amount MONEY DEFAULT 0,
    Remark VARCHAR(250),
    OrderNo INTEGER DEFAULT 0,
    Name VARCHAR(100),
    XHType VARCHAR(50),
    CodeEx VARCHAR(50),
    Unit VARCHAR(20),
    BarCode VARCHAR(50)
);
CREATE INDEX ix_SC_BOM_ParentCode ON SC_BOM (ParentCode, OrderNo);
