-- Views of goods and stock movements.

-- Goods for bill entry: the goods master under the goods line's column names,
-- with the name of its group.
CREATE VIEW v_PubCJB AS
SELECT C.*, G.Name AS GroupName
FROM Pub_CJB AS C LEFT JOIN Pub_CJGroup AS G ON C.GroupID = G.ID;

-- Lines of stock bills with their header's type, date and customer. A void
-- bill (FlagE -1) and a void line (EditFlag -1) are left out. Stock is
-- Sum(Amount*IOType) by CKName and CLCode.
CREATE VIEW v_cjio AS
SELECT J.ID, J.BillCode, H.OrderType, H.BillDate, H.Customer, J.OrderNo, J.MtlType,
       J.CLCode, J.CLName, J.BarCode, J.XHType, J.Unit, J.PiHao, J.ExpDate,
       J.CKName, J.IOType, J.Amount, J.CJPrice, J.OriginPrice, J.Agio, J.Cess, J.Price,
       J.CostPrice, J.SumP, J.SumCess, J.RelBillCode, J.RelOrderType, J.Remark,
       J.Color, J.SizeEx, J.CusVal1, J.CusVal2, J.CusVal3, J.CusText1, J.CusText2, J.CusText3,
       H.OrderCaption, H.Vender
FROM JXC_IOCKCJB AS J INNER JOIN JXC_IOCK AS H ON J.BillCode = H.Code
WHERE (H.FlagE Is Null Or H.FlagE <> -1) And (J.EditFlag Is Null Or J.EditFlag > -1);

-- Stock movements: the bill lines that move goods in or out.
CREATE VIEW v_cjkc AS
SELECT * FROM v_cjio WHERE IOType <> 0;

-- Stock movements with the goods sold at the front desk: every consumption
-- line that is not a service or room line and was not refunded leaves its
-- line's warehouse. Such a line has no order type of its own here (0) and
-- its consumption time as its date. The columns are those of v_cjio, in
-- its order. The constants are cast to the type of the column they stand
-- for: with the same type in both arms SQLite merges the view into a query
-- that reads it instead of building every column of every row first.
CREATE VIEW v_cjkcYL AS
SELECT * FROM v_cjkc
UNION ALL
SELECT X.ID, X.BillCode, CAST(0 AS INTEGER), X.XFDate, CAST('' AS VARCHAR(100)), X.OrderNo, X.MtlType,
       X.CLCode, X.CLName, X.BarCode, X.XHType, X.Unit, X.PiHao, X.ExpDate,
       X.CKName, CAST(-1 AS INTEGER), X.Amount, X.CJPrice, X.OriginPrice, X.Agio, X.Cess, X.Price,
       X.CostPrice, X.SumP, X.SumCess, X.RelBillCode, X.RelOrderType, X.Remark,
       X.Color, X.SizeEx, X.CusVal1, X.CusVal2, X.CusVal3, X.CusText1, X.CusText2, X.CusText3,
       CAST('' AS VARCHAR(100)), CAST('' AS VARCHAR(100))
FROM Hotel_XFMX AS X
WHERE (X.TDFlag Is Null Or X.TDFlag = 0)
  And (X.MtlType Is Null Or X.MtlType Not In (1, 2, 6))
  And (X.IsRoom Is Null Or X.IsRoom = 0)
  And (X.EditFlag Is Null Or X.EditFlag > -1);

-- Sales lines with the goods sold at the front desk: the lines of v_cjSale
-- and every consumption line that v_cjkcYL takes out of stock (the same
-- conditions), as a sale out of its line's warehouse (IOType -1) on its
-- consumption time, with order type 0 and no partner. The sales analyses
-- read it whenever the stock ledger reads v_cjkcYL, so that what left the
-- stock as sold is what they count as sold. The columns are those of
-- v_cjSale, in its order, each constant cast to its column's type.
CREATE VIEW v_cjSaleYL AS
SELECT * FROM v_cjSale
UNION ALL
SELECT X.ID, X.BillCode, X.BillCode, CAST(0 AS INTEGER), CAST('' AS VARCHAR(100)), X.XFDate,
       CAST('' AS VARCHAR(50)), CAST(0 AS INTEGER), CAST(0 AS INTEGER), CAST('' AS VARCHAR(100)),
       CAST('' AS VARCHAR(100)), CAST('' AS VARCHAR(50)), CAST('' AS VARCHAR(100)), X.CKName, X.OrderNo,
       X.MtlType, X.CLCode, X.CLName, X.SName, X.BarCode, X.XHType, X.GroupID, X.Unit, X.Color, X.SizeEx,
       X.PiHao, X.ExpDate, X.CKName, CAST(-1 AS INTEGER), X.Amount, X.CJPrice, X.OriginPrice, X.Agio, X.Cess,
       X.Price, X.BuyPrice, X.CostPrice, X.SalePrice, X.SumP, X.SumCess, X.RelBillCode, X.RelOrderType,
       X.Remark, X.Memos, X.Amount, X.SumP, X.SumCess
FROM Hotel_XFMX AS X
WHERE (X.TDFlag Is Null Or X.TDFlag = 0)
  And (X.MtlType Is Null Or X.MtlType Not In (1, 2, 6))
  And (X.IsRoom Is Null Or X.IsRoom = 0)
  And (X.EditFlag Is Null Or X.EditFlag > -1);
