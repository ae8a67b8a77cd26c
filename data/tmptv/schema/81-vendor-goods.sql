-- The goods a vendor delivered: the lines of the purchase receipts (order
-- type 31) that name the vendor, ObjID the vendor's ID, for the vendor
-- list's tab 供货商品; void receipts (FlagE -1) are left out.
CREATE VIEW v_VEN_Goods AS
SELECT D.ID, V.ID AS ObjID, H.Code AS BillCode, H.BillDate, D.CLCode, D.CLName, D.XHType, D.Unit, D.CKName,
       D.Amount, D.Price, D.SumP
FROM (JXC_IOCKCJB AS D INNER JOIN JXC_IOCK AS H ON D.BillCode = H.Code)
     INNER JOIN Pub_Vender AS V ON H.Vender = V.Name
WHERE H.OrderType = 31 AND (H.FlagE IS NULL OR H.FlagE > -1);
