-- Member postings are summed per member after every top-up, bill and
-- front-desk payment: the bills by their partner, the top-ups by their code.
CREATE INDEX ix_JXC_IOCK_ObjID ON JXC_IOCK (ObjID);
CREATE UNIQUE INDEX ix_Mem_Pay_BillCode ON Mem_Pay (BillCode);
-- The member totals sum the desk payments of a card and the top-ups of a
-- member after every save: both read from the index alone.
CREATE INDEX ix_Hotel_SFB_Customer ON Hotel_SFB (CustomerCode, SKMode, TotalPrice, SSMoney);
CREATE INDEX ix_Mem_Pay_Totals ON Mem_Pay (ObjID, JFValue, JF);
