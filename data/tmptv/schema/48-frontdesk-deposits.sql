-- Deposits taken on a guest bill (top-ups and refunds): Code is the tile,
-- BillCode the guest bill the deposit belongs to, TotalPrice the amount
-- (negative for a refund), SKMode the payment mode ('现金' or empty counts
-- as cash in the shift handover), OutDepartMent the workstation's department.
CREATE TABLE Hotel_YJGL (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    BillCode VARCHAR(50),
    OrderType INTEGER DEFAULT 0,
    OrderCaption VARCHAR(100),
    BillDate DATETIME,
    BillMan VARCHAR(50),
    TotalPrice MONEY DEFAULT 0,
    SKMode VARCHAR(50),
    OutDepartMent VARCHAR(100) DEFAULT '',
    Remark VARCHAR(250)
);
CREATE INDEX ix_Hotel_YJGL_BillCode ON Hotel_YJGL (BillCode);
CREATE INDEX ix_Hotel_YJGL_BillDate ON Hotel_YJGL (BillDate);
