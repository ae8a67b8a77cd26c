-- The bill window steps through the stored bills of one kind by ID (first,
-- previous, next, last): one index per header table keeps each step a seek.
CREATE INDEX ix_JXC_Order_TypeID ON JXC_Order (OrderType, ID);
CREATE INDEX ix_JXC_IOCK_TypeID ON JXC_IOCK (OrderType, ID);
CREATE INDEX ix_JXC_SFB_TypeID ON JXC_SFB (OrderType, ID);
