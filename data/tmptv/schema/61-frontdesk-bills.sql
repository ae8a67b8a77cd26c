-- Front-desk bills, as far as the bill postings read them: the guest bill
-- (one row per opened tile, BillCode its code) and the settlement rows (one
-- per checkout, BillCode the settlement code; SKMode '储值卡扣除' is a payment
-- from the member's stored-value card, CustomerCode the member's Code). The
-- rooms and front-desk work add the remaining columns.
CREATE TABLE Hotel_BKKD (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    BillCode VARCHAR(50),
    OrderType INTEGER DEFAULT 0,
    OrderCaption VARCHAR(100),
    BillDate DATETIME,
    BillMan VARCHAR(50),
    CustomerCode VARCHAR(50),
    Customer VARCHAR(100),
    TotalSumHK MONEY DEFAULT 0,
    TotalPrice MONEY DEFAULT 0,
    YJMoney MONEY DEFAULT 0,
    RZState VARCHAR(20),
    RelBillCode VARCHAR(50)
);
CREATE UNIQUE INDEX ix_Hotel_BKKD_BillCode ON Hotel_BKKD (BillCode);

CREATE TABLE Hotel_SFB (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    BillCode VARCHAR(50),
    OrderType INTEGER DEFAULT 0,
    OrderCaption VARCHAR(100),
    BillDate DATETIME,
    BillMan VARCHAR(50),
    CustomerCode VARCHAR(50),
    Customer VARCHAR(100),
    TotalSumHK MONEY DEFAULT 0,
    TotalPrice MONEY DEFAULT 0,
    SSMoney MONEY DEFAULT 0,
    SKMode VARCHAR(50),
    JSState VARCHAR(20)
);
CREATE INDEX ix_Hotel_SFB_BillCode ON Hotel_SFB (BillCode);
CREATE INDEX ix_Hotel_SFB_CustomerCode ON Hotel_SFB (CustomerCode);
