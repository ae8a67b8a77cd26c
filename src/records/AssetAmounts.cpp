/*
 * Recounts an asset's quantity columns from its movement rows and refreshes them when a record
 * with attached rows is saved. CalcEquipSBAmount takes one Sum per source and kind, combines them
 * and, with no row left out, writes the register row. Around a save, AttachedAssetsBeforeSave must
 * run first to collect the assets the old rows name; AttachedAssetsAfterSave adds those of the new
 * rows and recounts each. GetProjEquipIDs is a separate lookup.
 */
#include "records/AssetAmounts.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/db/FieldMap.h"

namespace records {

namespace {

const core::ModuleLog kLog(QStringLiteral("mdlDoc"));

// The sum of AmountEx over the rows of `source` of the asset, with an extra
// condition; a sum over no rows is 0.
std::optional<core::Decimal> Sum(core::DbTool& db, const QString& source, qint64 asset, const QString& extra,
                                 QVariantList extraParams, qint64 leaveOut) {
  // The source and the extra condition go into the SQL text unchanged, so callers pass fixed
  // strings and bind the values. Parameters must follow the order of the marks: asset, those of
  // the extra condition, then the row left out.
  QString sql = QStringLiteral("Select Sum(AmountEx) From %1 Where ObjID = ?").arg(source) + extra;
  QVariantList params{asset};
  params << extraParams;
  if (leaveOut > 0) {
    sql += QStringLiteral(" And ID <> ?");
    params << leaveOut;
  }
  const core::RecordsetPtr rs = db.OpenRecordset(sql, params);
  if (!rs) return std::nullopt;
  return rs->Eof() ? core::Decimal() : core::fieldvalue::NumberOf(rs->Field(0));
}

}  // namespace

std::optional<EquipAmounts> CalcEquipSBAmount(core::DbTool& db, qint64 asset, int gridType, qint64 x) {
  // The row left out belongs to the one source its record type picks, as the same ID elsewhere is
  // another row. For 5102 and x = 7, row 7 is skipped in v_Equip_ZCIO and the other sources are
  // summed whole.
  const bool ioRow = gridType == 5102 || gridType == 5103 || gridType == 5302 || gridType == 5303;
  const qint64 io = ioRow ? x : 0;
  const QString io_ = QStringLiteral("v_Equip_ZCIO");
  const QString type = QStringLiteral(" And ZCIOType = ?");
  const QString posted = QStringLiteral(" And CWCode <> ''") + type;
  const auto stockIn = Sum(db, io_, asset, type, {QStringLiteral("入库")}, io);
  const auto stockOut = Sum(db, io_, asset, type, {QStringLiteral("出库")}, io);
  const auto direct = Sum(db, io_, asset, type, {QStringLiteral("直接领用")}, io);
  const auto postedIn = Sum(db, io_, asset, posted, {QStringLiteral("入库")}, io);
  const auto postedOut = Sum(db, io_, asset, posted, {QStringLiteral("出库")}, io);
  // The issue and return vouchers (设备出库 / 设备入库) move the asset by their
  // rows, on the voucher's kind; a voucher is a movement done, so its rows
  // count as posted.
  const QString vouchers = QStringLiteral("v_Equip_IOD");
  const auto issued = Sum(db, vouchers, asset, type, {QStringLiteral("出库")}, 0);
  const auto returned = Sum(db, vouchers, asset, type, {QStringLiteral("入库")}, 0);
  // A direct-issue voucher moves its rows in and out at once.
  const auto handedOut = Sum(db, vouchers, asset, type, {QStringLiteral("直接领用")}, 0);
  const auto bg = Sum(db, QStringLiteral("v_Equip_ZCBG"), asset, {}, {}, gridType == 5107 ? x : 0);
  const auto cz = Sum(db, QStringLiteral("v_Equip_ZCCZ"), asset, {}, {}, gridType == 5105 ? x : 0);
  const auto hb = Sum(db, QStringLiteral("Equip_FS"), asset, {}, {}, gridType == 5106 ? x : 0);
  if (!stockIn || !stockOut || !direct || !postedIn || !postedOut || !issued || !returned || !handedOut || !bg || !cz || !hb) {
    kLog.Error(QStringLiteral("CalcEquipSBAmount"), db.LastError());
    return std::nullopt;
  }
  EquipAmounts a;
  a.in = *direct + *stockIn + *returned + *handedOut;
  a.out = *direct + *stockOut + *issued + *handedOut;
  a.inReal = *postedIn + *returned + *handedOut;
  a.outReal = *postedOut + *issued + *handedOut;
  // Posted receipts less all issues, posted or not. With 10 received, 6 of them posted, and 3
  // issued, in is 10, inReal is 6 and kc is 3.
  a.kc = a.inReal - a.out;
  a.bg = *bg;
  a.cz = *cz;
  a.hb = *hb;
  if (x != 0) return a;
  core::ScopedTransaction tx(db);
  // The updates must keep this order: Amount is built from the columns just written, and SumP from
  // the new Amount. With AmountDJ 100, AmountHB 10, AmountCZ 5 and AmountBG 5, Amount becomes 80,
  // and a Price of 2 makes SumP 160. The first failure skips the rest, including the commit.
  const bool ok =
      tx.ok() &&
      db.Execute(QStringLiteral("Update EquipMent Set AmountIn = ?, AmountOut = ?, AmountInReal = ?, AmountOutReal = ?, "
                                "AmountKC = ?, AmountBG = ?, AmountCZ = ?, AmountHB = ? Where ID = ?"),
                 {QVariant::fromValue(a.in), QVariant::fromValue(a.out), QVariant::fromValue(a.inReal),
                  QVariant::fromValue(a.outReal), QVariant::fromValue(a.kc), QVariant::fromValue(a.bg),
                  QVariant::fromValue(a.cz), QVariant::fromValue(a.hb), asset}) &&
      db.Execute(QStringLiteral("Update EquipMent Set Amount = AmountDJ - AmountHB - AmountCZ - AmountBG Where ID = ?"),
                 {asset}) &&
      db.Execute(QStringLiteral("Update EquipMent Set SumP = Amount * Price Where ID = ?"), {asset}) && tx.Commit();
  if (!ok) {
    kLog.Error(QStringLiteral("CalcEquipSBAmount"), db.LastError());
    return std::nullopt;
  }
  return a;
}

bool AttachedAssetsBeforeSave(core::DbTool& db, const QString& table, QString relField, qint64 record,
                              QList<qint64>& named, QString& error) {
  if (relField.isEmpty()) relField = QStringLiteral("PID");
  if (!core::DbTool::IsValidIdentifier(table) || !core::DbTool::IsValidIdentifier(relField)) {
    error = QStringLiteral("明细表名无效：") + table;
    return false;
  }
  const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ObjID From %1 Where %2 = ?")
                                                     .arg(core::DbTool::QuoteIdentifier(table),
                                                          core::DbTool::QuoteIdentifier(relField)),
                                                 {record});
  if (!rs) {
    error = db.LastError();
    return false;
  }
  // Adds to what the list already holds, skipping duplicates and rows without an asset. If 4 and 7
  // were named before the save and the rows now name 7 and 9, it becomes 4, 7, 9.
  for (; !rs->Eof(); rs->MoveNext())
    if (const qint64 asset = rs->Int(QStringLiteral("ObjID")); asset > 0 && !named.contains(asset)) named << asset;
  return true;
}

bool AttachedAssetsAfterSave(core::DbTool& db, const QString& table, const QString& relField, qint64 record,
                             QList<qint64> named, QString& error) {
  if (!AttachedAssetsBeforeSave(db, table, relField, record, named, error)) return false;
  for (const qint64 asset : named) {
    // The 0 leaves no row out, so the result is written to the register. Each asset gets its own
    // transaction, and a failure ends the loop before the later ones.
    if (!CalcEquipSBAmount(db, asset, 5106, 0)) {
      error = QStringLiteral("资产数量计算失败");
      return false;
    }
  }
  return true;
}

QString GetProjEquipIDs(core::DbTool& db, const QString& project) {
  QStringList ids;
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select ObjID From v_Equip_IODOut Where ProjName = ? Order By ID"), {project});
  // A failed query skips the loop and gives an empty string, just as a project without rows does.
  for (; rs && !rs->Eof(); rs->MoveNext()) ids << QString::number(rs->Int(QStringLiteral("ObjID")));
  return ids.join(QLatin1Char(','));
}

}  // namespace records
