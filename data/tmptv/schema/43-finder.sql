-- The order finder, the related-bill picker and the prompt boxes.

-- The approval flows a record kind can be started with: DBID the record
-- kind, UserListPerm the users who may start it ("," between names, or
-- "[所有人]"), StepS the order of the flows of one kind.
CREATE VIEW v_OA_FlowList AS SELECT ID, Name, DBID, UserListPerm, StepS, OrderNo FROM OA_FlowList;

-- Goods lines of the stock bills with their header's code, kind, date,
-- audit and void state and partner: v_cjStock the purchase side (receipts,
-- their returns and other stock-in), v_cjSale the sales side. The finder's
-- related-line picker and the analyses read them; a void line (EditFlag -1)
-- is left out, a void bill is left to the query (FlagE). AmountReal,
-- SumPReal and SumCessReal count the line's way: into stock on the purchase
-- side, out of stock on the sales side, so a return subtracts.
CREATE VIEW v_cjStock AS
SELECT J.ID, J.BillCode, H.Code, H.OrderType, H.OrderCaption, H.BillDate, H.BillMan, H.CheckFlag, H.FlagE,
       H.Vender, H.Customer, H.CustomerCode, H.InCK, H.OutCK, J.OrderNo, J.MtlType, J.CLCode, J.CLName, J.SName,
       J.BarCode, J.XHType, J.GroupID, J.Unit, J.Color, J.SizeEx, J.PiHao, J.ExpDate, J.CKName, J.IOType, J.Amount,
       J.CJPrice, J.OriginPrice, J.Agio, J.Cess, J.Price, J.BuyPrice, J.CostPrice, J.SalePrice, J.SumP, J.SumCess,
       J.RelBillCode, J.RelOrderType, J.Remark, J.Memos,
       J.Amount * J.IOType AS AmountReal, J.SumP * J.IOType AS SumPReal, J.SumCess * J.IOType AS SumCessReal
FROM JXC_IOCKCJB AS J INNER JOIN JXC_IOCK AS H ON J.BillCode = H.Code
WHERE (J.EditFlag Is Null Or J.EditFlag > -1) And H.OrderType In (31, 33, 36);

CREATE VIEW v_cjSale AS
SELECT J.ID, J.BillCode, H.Code, H.OrderType, H.OrderCaption, H.BillDate, H.BillMan, H.CheckFlag, H.FlagE,
       H.Vender, H.Customer, H.CustomerCode, H.InCK, H.OutCK, J.OrderNo, J.MtlType, J.CLCode, J.CLName, J.SName,
       J.BarCode, J.XHType, J.GroupID, J.Unit, J.Color, J.SizeEx, J.PiHao, J.ExpDate, J.CKName, J.IOType, J.Amount,
       J.CJPrice, J.OriginPrice, J.Agio, J.Cess, J.Price, J.BuyPrice, J.CostPrice, J.SalePrice, J.SumP, J.SumCess,
       J.RelBillCode, J.RelOrderType, J.Remark, J.Memos,
       0 - J.Amount * J.IOType AS AmountReal, 0 - J.SumP * J.IOType AS SumPReal, 0 - J.SumCess * J.IOType AS SumCessReal
FROM JXC_IOCKCJB AS J INNER JOIN JXC_IOCK AS H ON J.BillCode = H.Code
WHERE (J.EditFlag Is Null Or J.EditFlag > -1) And H.OrderType In (41, 42, 44, 45, 48);

-- Lines of application bills (101) with the kind of their bill.
CREATE VIEW v_JXC_SQDetail AS
SELECT D.*, H.OrderType, H.FlagE FROM JXC_SQDetail AS D INNER JOIN JXC_SQD AS H ON D.BillCode = H.Code;

-- The open sources of one partner (the related-bill picker). The stock
-- bills' indexes also carry what a partner's totals sum after each save of
-- one of its bills, so that sum reads the index alone, not every bill row;
-- its order types are tested on the partner's entries (a seek per type
-- would first gather the types in a temporary table).
CREATE INDEX ix_JXC_IOCK_Vender ON JXC_IOCK (Vender, CustomerCode, FlagE, OrderType, TotalPrice, InOutType);
CREATE INDEX ix_JXC_IOCK_Customer ON JXC_IOCK (Customer, CustomerCode, FlagE, OrderType, TotalPrice, InOutType);
CREATE INDEX ix_JXC_Order_Vender ON JXC_Order (Vender, OrderType);
CREATE INDEX ix_JXC_Order_Customer ON JXC_Order (Customer, OrderType);

-- Contract review: the review items each project needs (NeedAuth 1: must
-- be approved) and the review records of the projects' bills and records.
CREATE TABLE HT_AUTHTemp (
    ID INTEGER NOT NULL PRIMARY KEY,
    OrderType INTEGER DEFAULT 0,
    OrderCaption VARCHAR(100),
    AuthRequire VARCHAR(250),
    NeedAuth INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0
);

CREATE TABLE HT_Auth (
    ID INTEGER NOT NULL PRIMARY KEY,
    OrderNo INTEGER DEFAULT 0,
    OrderType INTEGER DEFAULT 0,
    OrderID INTEGER DEFAULT 0,
    OrderCaption VARCHAR(100),
    ObjID INTEGER DEFAULT 0,
    DBInputID INTEGER DEFAULT 0,
    HTCode VARCHAR(50),
    ProjName VARCHAR(100),
    Cont MEMO,
    TableName VARCHAR(50),
    BillCode VARCHAR(50),
    FlowCurStep INTEGER DEFAULT 0,
    FlowState VARCHAR(50),
    AuthMan VARCHAR(50),
    BillMan VARCHAR(50),
    BillDate DATETIME,
    AuthDate DATETIME,
    AuthResult VARCHAR(50),
    AuthMemo MEMO,
    FileName VARCHAR(250),
    RelPath VARCHAR(250),
    FilePath VARCHAR(250),
    FileExt VARCHAR(20),
    FileLength INTEGER DEFAULT 0
);
CREATE INDEX ix_HT_Auth_ObjID ON HT_Auth (ObjID);
