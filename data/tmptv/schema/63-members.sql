-- Member postings are summed per member after every top-up, bill and
-- front-desk payment: the bills by their partner, the top-ups by their code.
CREATE INDEX ix_JXC_IOCK_ObjID ON JXC_IOCK (ObjID);
CREATE UNIQUE INDEX ix_Mem_Pay_BillCode ON Mem_Pay (BillCode);
