/*
 * Carries out the data changes that follow a finished approval. SaveAuthInfoOneAfter first runs
 * the step belonging to the record kind, such as recounting an asset's sum or moving its pieces,
 * and then marks the record as audited if its table is one of two bill tables. The second part
 * depends on the first having succeeded. No transaction is opened here, so a failure halfway
 * through leaves the undoing of earlier updates to the caller, who must act on false.
 */
#include "records/FlowEffects.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "platform/Clock.h"
#include "records/ContractTotals.h"

namespace records {

namespace {

const core::ModuleLog kFlowEffectsLog(QStringLiteral("mdlDoc"));

bool RecountAssetSum(core::DbTool& db, qint64 asset) {
  return db.Execute(QStringLiteral("Update EquipMent Set SumP = Amount * Price Where ID = ?"), {asset});
}

// Moves the single pieces a movement record names: each value bound, the
// pieces by their whole-number IDs only.
bool MovePieces(core::DbTool& db, const QString& table, qint64 record, bool outStock) {
  // The table name cannot be a bound value, so it is quoted as an identifier; the record ID is
  // bound.
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select * From %1 Where ID = ?").arg(core::DbTool::QuoteIdentifier(table)), {record});
  if (!rs) return false;
  // A missing record is logged but counts as success, so it does not fail the approval; a query
  // that could not run does.
  if (rs->Eof()) {
    kFlowEffectsLog.Error(QStringLiteral("SaveAuthInfoOneAfter"), table, QStringLiteral("记录不存在: %1").arg(record));
    return true;
  }
  QString list = rs->Text(QStringLiteral("MXList")).trimmed();
  if (outStock && list.startsWith(QLatin1Char(','))) list.remove(0, 1);
  bool ok = false;
  const QList<qint64> pieces = WholeNumberList(list, &ok);
  // One bad part rejects the whole list, so a movement is never carried out for some of its pieces
  // only.
  if (!ok) {
    kFlowEffectsLog.Error(QStringLiteral("SaveAuthInfoOneAfter"), list, QStringLiteral("明细编号无效"));
    return false;
  }
  // Stops before an empty "In ()" would be built, which is not valid SQL.
  if (pieces.isEmpty()) return true;
  QStringList marks;
  QVariantList ids;
  for (qint64 id : pieces) {
    marks << QStringLiteral("?");
    ids << id;
  }
  QString sets = QStringLiteral("CKName = ?, Address = ?");
  QVariantList params{rs->Text(QStringLiteral("InCK")), rs->Text(QStringLiteral("Address"))};
  if (outStock) {
    sets += QStringLiteral(", LYType = ?, DBState = ?");
    params << rs->Text(QStringLiteral("LYType")) << QStringLiteral("完成");
  }
  // The values must follow the order of the question marks: the Set fields first, then ObjID, then
  // one per piece. Three pieces give "In (?,?,?)" and three IDs at the end. The ObjID condition
  // leaves out listed pieces that belong to another asset.
  params << rs->Int(QStringLiteral("ObjID"));
  params << ids;
  return db.Execute(
      QStringLiteral("Update Equip_MX Set %1 Where ObjID = ? And ID In (%2)").arg(sets, marks.join(QLatin1Char(','))),
      params);
}

}  // namespace

// Empty parts are skipped but a blank one is an error: "12, 15,,18" gives 12, 15, 18, while "12,
// ,15" and "12,x" give an empty list with ok false. A caller must look at ok to tell this from a
// list that holds nothing.
QList<qint64> WholeNumberList(const QString& list, bool* ok) {
  QList<qint64> out;
  if (ok) *ok = true;
  for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool isNumber = false;
    const qint64 id = part.trimmed().toLongLong(&isNumber);
    if (!isNumber) {
      if (ok) *ok = false;
      return {};
    }
    out << id;
  }
  return out;
}

bool SaveAuthInfoOneAfter(core::DbTool& db, int dbid, const QString& table, qint64 record, const QDateTime& now,
                          const QString& user) {
  bool ok = true;
  switch (dbid) {
    case 4249: {
      // A payment row that is gone recomputes contract 0, as before.
      const qint64 contract = ContractOfPayment(db, QStringLiteral("HT_FKB"), record);
      ok = contract >= 0 && UpdateHTLR(db, QStringLiteral("HTB"), contract, QStringLiteral("HT_FKB"), record);
      break;
    }
    case 5101:
      ok = db.Execute(QStringLiteral("Update EquipMent Set AmountDJ = Amount Where ID = ?"), {record});
      break;
    case 5105: {
      const core::RecordsetPtr rs = db.OpenRecordset(
          QStringLiteral("Select ObjID From %1 Where ID = ?").arg(core::DbTool::QuoteIdentifier(table)), {record});
      // A row that is gone leaves nothing to recount and counts as success; only a failed query or
      // update is an error.
      ok = rs != nullptr && (rs->Eof() || RecountAssetSum(db, rs->Int(QStringLiteral("ObjID"))));
      break;
    }
    case 5106: {
      const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ObjID From Equip_FS Where PID = ? Order By ID"), {record});
      ok = rs != nullptr;
      // One record of this kind can cover several assets; the loop ends at the first recount that
      // fails.
      for (; ok && !rs->Eof(); rs->MoveNext()) ok = RecountAssetSum(db, rs->Int(QStringLiteral("ObjID")));
      break;
    }
    case 5301:
      ok = db.Execute(QStringLiteral("Update Equip_MX Set DBState = ?, LYType = ? Where ObjID = ?"),
                      {QStringLiteral("完成"), QStringLiteral("入库"), record});
      break;
    case 5302:
      ok = MovePieces(db, table, record, false);
      break;
    case 5303:
      ok = MovePieces(db, table, record, true);
      break;
    default:
      break;
  }
  // Chosen by table and not by dbid, so it also applies to kinds that fall into the default branch
  // above.
  if (ok && (table == QLatin1String("JXC_Order") || table == QLatin1String("JXC_IOCK"))) {
    // Audited with its date (and auditor), never a bare flag an unaudit by
    // the same user could not match.
    const QDateTime when = now.isValid() ? now : platform::Now();
    // Without a user the statement leaves AuthMan as it is instead of blanking it.
    ok = user.isEmpty()
             ? db.Execute(QStringLiteral("Update %1 Set CheckFlag = 1, AuthDate = ? Where ID = ?").arg(table), {when, record})
             : db.Execute(QStringLiteral("Update %1 Set CheckFlag = 1, AuthDate = ?, AuthMan = ? Where ID = ?").arg(table),
                          {when, user, record});
  }
  if (!ok) kFlowEffectsLog.Error(QStringLiteral("SaveAuthInfoOneAfter"), table, db.LastError());
  return ok;
}

}  // namespace records
