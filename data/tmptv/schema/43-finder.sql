-- The order finder, the related-bill picker and the prompt boxes.

-- The approval flows a record kind can be started with: DBID the record
-- kind, UserListPerm the users who may start it ("," between names, or
-- "[所有人]"), StepS the order of the flows of one kind.
CREATE VIEW v_OA_FlowList AS SELECT ID, Name, DBID, UserListPerm, StepS, OrderNo FROM OA_FlowList;
