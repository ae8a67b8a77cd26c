-- Reports and room statistics: the one-row header layout of printed
-- reports and the reservation record the room statistics count. (The date
-- indexes the period reports read through stand beside their tables.)

-- The header row of a printed report is built in memory from this layout;
-- the program never writes rows into it.
CREATE TABLE Anly_SqlContent (
    ID INTEGER NOT NULL PRIMARY KEY,
    BeginDate DATETIME,
    EndDate DATETIME,
    BillMan VARCHAR(50),
    TotalAmount MONEY DEFAULT 0,
    TotalPrice MONEY DEFAULT 0,
    Remark VARCHAR(250)
);

-- Reservations as booked and as taken up ("预定入住"), counted by the room
-- statistics.
CREATE TABLE Hotel_YDGL (
    ID INTEGER NOT NULL PRIMARY KEY,
    BillCode VARCHAR(50),
    Code VARCHAR(50),
    OrderCaption VARCHAR(100),
    BillDate DATETIME,
    BeginDate DATETIME,
    EndDate DATETIME,
    Customer VARCHAR(100),
    BillMan VARCHAR(50)
);
CREATE INDEX ix_Hotel_YDGL_BillDate ON Hotel_YDGL (BillDate);
CREATE INDEX ix_Hotel_YDGL_BeginDate ON Hotel_YDGL (BeginDate);
