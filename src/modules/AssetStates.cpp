/*
 * Runs small follow-up updates for one asset, with all values bound as parameters. Each function
 * returns true when its statements ran, even if no row matched, and otherwise logs the database
 * error and returns false. They share no state and do not call each other. Only the maintenance
 * marks open a transaction, because clearing and setting them must take effect together.
 */
#include "modules/AssetStates.h"

#include "core/Decimal.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"

namespace modules {

namespace {
const core::ModuleLog kAssetStateLog(QStringLiteral("mdlRpt"));
}

// The current state is tested inside the Update itself, so no earlier read is needed. An asset
// that is not in good order is not put under repair, and the call still succeeds. The Null test is
// needed because in SQL a comparison with Null is not true, which would leave such assets out.
bool UpdateEquipMentState(core::DbTool& db, const QString& state, qint64 assetId) {
  const bool ok =
      state == QStringLiteral("在修") || state == QStringLiteral("在检")
          ? db.Execute(QStringLiteral("Update EquipMent Set UseState = ? Where ID = ? And UseState = '完好'"),
                       {kUnderRepair, assetId})
          : db.Execute(QStringLiteral("Update EquipMent Set UseState = '完好' Where ID = ? "
                                      "And (UseState Is Null Or UseState <> '已报废')"),
                       {assetId});
  return ok || kAssetStateLog.Fail(QStringLiteral("UpdateEquipMentState"), db.LastError());
}

bool UpdateEquipBYState(core::DbTool& db, int mode, qint64 assetId, QString billCode, QString& level, const QDate& day) {
  // Both bounds are included in the queries, so the day runs from 00:00:00 to 23:59:59.
  const QDateTime from(day, QTime(0, 0, 0));
  const QDateTime to(day, QTime(23, 59, 59));
  // Mode 1 replaces the bill code and level passed in by those of the day's record, the one with
  // the lowest ID if there are several. Other modes use the arguments as they come.
  if (mode == 1) {
    const core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select BillCode, BYType From Equip_WX Where ObjID = ? And WXDate >= ? And WXDate <= ? Order By ID"),
        {assetId, from, to});
    if (!rs) return kAssetStateLog.Fail(QStringLiteral("UpdateEquipMentState"), db.LastError());
    if (rs->Eof()) return true;
    billCode = rs->Text(QStringLiteral("BillCode"));
    level = rs->Text(QStringLiteral("BYType"));
  }
  core::ScopedTransaction tx(db);
  // Both columns are cleared on all days of the asset, so a bill whose level or date has changed
  // leaves no old mark behind.
  bool ok = tx.ok() &&
            db.Execute(QStringLiteral("Update Equip_YX Set BY1 = '' Where ObjID = ? And BY1 = ?"), {assetId, billCode}) &&
            db.Execute(QStringLiteral("Update Equip_YX Set BY2 = '' Where ObjID = ? And BY2 = ?"), {assetId, billCode});
  // Any other level ends with the marks cleared and none set. A column name cannot be bound, so it
  // is picked from two fixed texts.
  if (ok && (level == QStringLiteral("一保") || level == QStringLiteral("二保")))
    ok = db.Execute(QStringLiteral("Update Equip_YX Set %1 = ? Where ObjID = ? And DateL >= ? And DateL <= ?")
                        .arg(level == QStringLiteral("一保") ? QStringLiteral("BY1") : QStringLiteral("BY2")),
                    {billCode, assetId, from, to});
  return (ok && tx.Commit()) || kAssetStateLog.Fail(QStringLiteral("UpdateEquipMentState"), db.LastError());
}

bool UpdateEquipMentJYDate(core::DbTool& db, qint64 assetId, qint64 planId) {
  const core::RecordsetPtr plan =
      db.OpenRecordset(QStringLiteral("Select DateL, DateN, Period, PeriodUnit From Equip_JYJH Where ID = ?"), {planId});
  if (!plan) return kAssetStateLog.Fail(QStringLiteral("UpdateEquipMentJYDate"), db.LastError());
  // A plan that no longer exists leaves the asset's dates alone and counts as success.
  if (plan->Eof()) return true;
  // Number and unit are joined without a space: "6" and "月" become "6月".
  const QString period = plan->Text(QStringLiteral("Period")) + plan->Text(QStringLiteral("PeriodUnit"));
  return db.Execute(QStringLiteral("Update EquipMent Set JYDateL = ?, JYDateN = ?, JYPeriod = ? Where ID = ?"),
                    {plan->Field(QStringLiteral("DateL")), plan->Field(QStringLiteral("DateN")), period, assetId}) ||
         kAssetStateLog.Fail(QStringLiteral("UpdateEquipMentJYDate"), db.LastError());
}

bool UpdateEquipSumZJF(core::DbTool& db, qint64 assetId) {
  const QVariant sum = db.Scalar(QStringLiteral("Select Sum(CurMonthZJVal) From Equip_ZJDetail Where ObjID = ?"), {assetId});
  // An invalid value is taken as a failed query. The sum is recomputed from all lines instead of
  // being added to, so repeated calls give the same result.
  if (!sum.isValid()) return kAssetStateLog.Fail(QStringLiteral("UpdateEquipSumZJF"), db.LastError());
  return db.Execute(QStringLiteral("Update EquipMent Set SumZJVal = ? Where ID = ?"),
                    {QVariant::fromValue(core::Decimal::FromVariant(sum)), assetId}) ||
         kAssetStateLog.Fail(QStringLiteral("UpdateEquipSumZJF"), db.LastError());
}

}  // namespace modules
