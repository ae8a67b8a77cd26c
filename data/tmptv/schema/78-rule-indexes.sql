-- The after-save totals of a contract read every receipt, invoice and
-- progress record it has: their indexes carry the summed amount beside the
-- contract and date, so a sum is read from the index alone, and a plan
-- instalment finds its own receipts.
DROP INDEX ix_HT_SFB_Obj;
CREATE INDEX ix_HT_SFB_Obj ON HT_SFB (ObjID, SSDate, SSMoney);
CREATE INDEX ix_HT_SFB_Plan ON HT_SFB (ObjID, SFKName, SSMoney);
DROP INDEX ix_HT_FPGL_Obj;
CREATE INDEX ix_HT_FPGL_Obj ON HT_FPGL (ObjID, KPDate, KPMoney);
DROP INDEX ix_HT_JDGL_Obj;
CREATE INDEX ix_HT_JDGL_Obj ON HT_JDGL (ObjID, JDDate, CurExec);
