-- Money views of the business analyses.

-- Money moved through the bank and cash accounts: a money bill (receipt,
-- payment and the other kinds kept in JXC_SFB) brings its amount into its
-- InAccount and takes it out of its OutAccount. A void bill moves nothing.
-- TotalPriceReal is the net: TotalPriceIn - TotalPriceOut.
CREATE VIEW v_sfbUnion AS
SELECT S.InAccount AS AccountName, S.BillDate, S.Code, S.OrderType,
       S.TotalPrice AS TotalPriceIn, 0 AS TotalPriceOut, S.TotalPrice AS TotalPriceReal
FROM JXC_SFB AS S
WHERE S.InAccount Is Not Null And S.InAccount <> '' And (S.FlagE Is Null Or S.FlagE <> -1)
UNION ALL
SELECT S.OutAccount, S.BillDate, S.Code, S.OrderType,
       0, S.TotalPrice, 0 - S.TotalPrice
FROM JXC_SFB AS S
WHERE S.OutAccount Is Not Null And S.OutAccount <> '' And (S.FlagE Is Null Or S.FlagE <> -1);

-- What partners owe and are owed: TotalPriceIn raises the open amount,
-- TotalPriceOut settles it. Customers: sales (41) and other sales (48)
-- billed, sales returns (42) billed negative, receipts (81) settling.
-- Vendors: purchases (31) billed, purchase returns (33) negative, payments
-- (71) settling. A void bill counts nowhere.
CREATE VIEW v_ysfb AS
SELECT H.Customer, CAST(NULL AS VARCHAR(100)) AS Vender, H.BillDate, H.Code, H.OrderType,
       CASE WHEN H.OrderType = 42 THEN 0 - H.TotalPrice ELSE H.TotalPrice END AS TotalPriceIn, 0 AS TotalPriceOut
FROM JXC_IOCK AS H
WHERE H.OrderType In (41, 42, 48) And (H.FlagE Is Null Or H.FlagE <> -1)
UNION ALL
SELECT S.Customer, NULL, S.BillDate, S.Code, S.OrderType, 0, S.TotalPrice
FROM JXC_SFB AS S
WHERE S.OrderType = 81 And (S.FlagE Is Null Or S.FlagE <> -1)
UNION ALL
SELECT NULL, H.Vender, H.BillDate, H.Code, H.OrderType,
       CASE WHEN H.OrderType = 33 THEN 0 - H.TotalPrice ELSE H.TotalPrice END, 0
FROM JXC_IOCK AS H
WHERE H.OrderType In (31, 33) And (H.FlagE Is Null Or H.FlagE <> -1)
UNION ALL
SELECT NULL, S.Vender, S.BillDate, S.Code, S.OrderType, 0, S.TotalPrice
FROM JXC_SFB AS S
WHERE S.OrderType = 71 And (S.FlagE Is Null Or S.FlagE <> -1);
