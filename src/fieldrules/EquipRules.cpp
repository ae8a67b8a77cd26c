/*
 * Carries the effect of a saved asset record to the rows that depend on it, mostly with bound
 * Update statements run through rulesql. Each handler takes the database from the session and the
 * ids from the saved row, and answers false as soon as a read or write fails. An id of 0 or less
 * mostly means there is nothing to do and answers true. The repair, cost and running-days handlers
 * end in EquipADDFYMX, which acts only when the saved table is the cost sheet. Nothing is kept
 * between calls except what the database holds.
 */
#include "fieldrules/EquipRules.h"

#include <QDateTime>
#include <QStringList>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "fieldrules/AfterSave.h"
#include "fieldrules/RuleSql.h"
#include "modules/AssetVoucher.h"
#include "params/AccountSession.h"
#include "platform/Clock.h"

namespace fieldrules {

namespace {

const core::ModuleLog kEquipRulesLog(QStringLiteral("mdlControl"));
const QString kEquipProc = QStringLiteral("UpdateTableAfterSave");

// The asset record tables a voucher marks, as their tables are spelled.
QString VoucherTableName(const QString& table) {
  // The match ignores case, but the answer is the list's own spelling, so the text that reaches a
  // statement is a constant from here.
  for (const char* name : {"EquipMent", "Equip_ZCIO", "Equip_ZCCZ", "Equip_ZCBG", "Equip_FS"})
    if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return QLatin1String(name);
  // An empty answer means the table is not on the list; VoucherAfterSave turns it into a failure.
  return {};
}

}  // namespace

bool EquipADDFYMX(core::DbTool& db, const QString& table, qint64 record) {
  const QString proc = QStringLiteral("EquipADDFYMX");
  if (table.compare(QLatin1String("Equip_FYM"), Qt::CaseInsensitive) != 0 || record <= 0) return true;
  // The cost rows are counted first because the count is the divisor: a sheet without rows leaves
  // before any division.
  const auto count = rulesql::Sums(db, proc, QStringLiteral("Select Count(*) From Equip_FY Where PID=?"), {record});
  if (!count) return false;
  const core::Decimal rows = count->at(0);
  if (rows < core::Decimal(1)) return true;
  const core::RecordsetPtr sheet = rulesql::Rows(db, proc, QStringLiteral("Select * From Equip_FYM Where ID=?"), {record});
  if (!sheet) return false;
  // Cost rows that point to a sheet which is gone are a failure, unlike a sheet without cost rows,
  // which is simply done.
  if (sheet->Eof()) return kEquipRulesLog.Fail(proc, QString::number(record), QStringLiteral("费用单不存在"));
  QStringList sets;
  QVariantList values;
  // The column names are constants and may be joined into the statement; the amounts are bound.
  // Both lists must grow in step: with 4 cost rows and a RYFY of 100, the first pair is RYFY=? and
  // 25.
  for (const char* column : {"RYFY", "GPSF", "RGF1", "RGF2", "WXJJF", "WXCLF", "RHYF", "QGF"}) {
    sets << QLatin1String(column) + QStringLiteral("=?");
    values << QVariant::fromValue(sheet->Dec(QLatin1String(column)) / rows);
  }
  // These follow the eight shares in the order of the remaining placeholders: FYLY, TJDate, then
  // the PID of the Where. The shares are set, not added, so a rerun replaces the earlier ones,
  // also after the number of cost rows has changed.
  values << QStringLiteral("费用分摊") << sheet->Field(QStringLiteral("TJDate")) << record;
  return rulesql::Exec(db, proc,
                       QStringLiteral("Update Equip_FY Set %1, FYLY=?, TJDate=?, IOType=-1 Where PID=?")
                           .arg(sets.join(QLatin1Char(','))),
                       values);
}

bool AssetApprovalAfterSave(params::AccountSession& session, const AfterSave& saved) {
  if (saved.parentId <= 0) return true;
  core::DbTool& db = session.db();
  // The approval row is picked by FlowCurNo and not by the saved record, so saving another step
  // again still copies the state of the picked one.
  const core::RecordsetPtr rs =
      rulesql::Latest(db, kEquipProc, QStringLiteral("EQUIP_DBAUTH"), saved.parentId, QStringLiteral("FlowCurNo"));
  if (!rs) return false;
  if (rs->Eof()) return true;
  // AuthDate and AuthMan are the time of this save and the session's user; the other values are
  // copied from the approval row.
  return rulesql::Exec(db, kEquipProc,
                       QStringLiteral("Update Equip_DBM Set AuthResult=?, FlowState=?, FlowCurStep=?, FlowCurNo=?, "
                                      "AuthDate=?, AuthMan=?, AuthManList=? Where ID=?"),
                       {rs->Text(QStringLiteral("AuthResult")), rs->Text(QStringLiteral("FlowState")),
                        rs->Text(QStringLiteral("FlowCurStep")), rs->Int(QStringLiteral("FlowCurNo")), platform::Now(),
                        session.user().name, rs->Text(QStringLiteral("AuthManList")), saved.parentId});
}

bool RepairAfterSave(params::AccountSession& session, const AfterSave& saved) {
  core::DbTool& db = session.db();
  if (saved.parentId > 0) {
    // The repair's WXDate lands in the asset's EditDate, which the statement below reads, so this
    // copy has to come first. With an EditDate of 10 March and a WXPeriod of 3, WXDateN becomes 10
    // June.
    if (!rulesql::CopyNewest(db, kEquipProc, QStringLiteral("Equip_WX"), QStringLiteral("EquipMent"), saved.parentId,
                             QStringLiteral("WXDate"), {{QStringLiteral("WXDate"), QStringLiteral("EditDate")}}))
      return false;
    // The next repair is due a period after the last one, or after the
    // start of use when there was none.
    if (!rulesql::Exec(db, kEquipProc,
                       QStringLiteral("Update EquipMent Set WXDateN=DateAdd('m', WXPeriod, Nz(EditDate, BeginDate)) "
                                      "Where ID=?"),
                       {saved.parentId}))
      return false;
  }
  // Reached without a parent asset too, since sharing out a cost sheet needs only the record
  // itself.
  return EquipADDFYMX(db, saved.table, saved.recordId);
}

bool AssetCostAfterSave(params::AccountSession& session, const AfterSave& saved) {
  return EquipADDFYMX(session.db(), saved.table, saved.recordId);
}

bool AccidentAfterSave(params::AccountSession& session, const AfterSave& saved) {
  if (saved.recordId <= 0) return true;
  // In SQL a Null in a sum makes the whole sum Null, hence Nz on both parts: a TJFY of 500 without
  // SGSHMoney gives 500.
  return rulesql::Exec(session.db(), kEquipProc,
                       QStringLiteral("Update EQUIP_SG Set SGSumFY=Nz(TJFY, 0)+Nz(SGSHMoney, 0) Where ID=?"),
                       {saved.recordId});
}

bool UpkeepAfterSave(params::AccountSession& session, const AfterSave& saved) {
  core::DbTool& db = session.db();
  if (saved.recordId > 0) {
    const core::RecordsetPtr asset =
        rulesql::Rows(db, kEquipProc, QStringLiteral("Select BYPeriod From EquipMent Where ID=?"), {saved.parentId});
    const core::RecordsetPtr upkeep =
        rulesql::Rows(db, kEquipProc, QStringLiteral("Select BYDate From Equip_BY Where ID=?"), {saved.recordId});
    if (!asset || !upkeep) return false;
    if (!upkeep->Eof()) {
      // An asset that is gone counts as a period of 0 months, which makes the next date equal to
      // the upkeep's own date.
      const int months = asset->Eof() ? 0 : int(asset->Dec(QStringLiteral("BYPeriod")).toInt64());
      // Without a valid upkeep date a null is bound below, which clears BYDateN instead of keeping
      // a date from an earlier save.
      const QDateTime done = upkeep->Date(QStringLiteral("BYDate"));
      // Calendar months; the day stops at the month's end.
      const QVariant next = done.isValid() ? QVariant(done.addMonths(months)) : QVariant();
      if (!rulesql::Exec(db, kEquipProc, QStringLiteral("Update Equip_BY Set BYDateN=? Where ID=?"), {next, saved.recordId}))
        return false;
    }
  }
  // The asset's BYDateN comes from the upkeep rows, so the row's own date must be stored before
  // this copy. The copy also runs when there was no record to compute.
  return rulesql::CopyNewest(db, kEquipProc, QStringLiteral("Equip_BY"), QStringLiteral("EquipMent"), saved.parentId,
                             QStringLiteral("BYDateN"), {{QStringLiteral("BYDateN"), QStringLiteral("BYDateN")}});
}

bool AssetInOutAfterSave(params::AccountSession& session, const AfterSave& saved) {
  if (saved.parentId <= 0) return true;
  core::DbTool& db = session.db();
  const core::RecordsetPtr rs =
      rulesql::Latest(db, kEquipProc, QStringLiteral("Equip_IO"), saved.parentId, QStringLiteral("JCDate"));
  if (!rs) return false;
  // An asset without any in or out record keeps its UseState.
  if (rs->Eof()) return true;
  const QString out = QStringLiteral("出库");
  // Only the exact text for going out counts as out; any other type, an empty one included, puts
  // the asset in stock.
  return rulesql::Exec(db, kEquipProc, QStringLiteral("Update EquipMent Set UseState=? Where ID=?"),
                       {rs->Text(QStringLiteral("ZCIOType")) == out ? out : QStringLiteral("库存"), saved.parentId});
}

bool AssetTransferAfterSave(params::AccountSession& session, const AfterSave& saved) {
  // Each pair names the transfer's column first and the asset's column that receives it second;
  // DBDate decides which transfer is used.
  return rulesql::CopyNewest(session.db(), kEquipProc, QStringLiteral("EQUIP_DBGL"), QStringLiteral("EquipMent"),
                             saved.parentId, QStringLiteral("DBDate"),
                             {{QStringLiteral("NewDepartment"), QStringLiteral("UseDepartment")},
                              {QStringLiteral("NewBGMan"), QStringLiteral("BGMan")},
                              {QStringLiteral("NewAddress"), QStringLiteral("Address")},
                              {QStringLiteral("NewTeam"), QStringLiteral("UseTeam")},
                              {QStringLiteral("NewProjName"), QStringLiteral("ProjName")}});
}

bool RunningDaysAfterSave(params::AccountSession& session, const AfterSave& saved) {
  if (saved.recordId <= 0) return true;
  core::DbTool& db = session.db();
  // In this order: each statement reads what the ones before wrote. A ratio
  // over no days or hours is 0.
  static const char* const kSteps[] = {
      "PerCQ=iif(Nz(ZDDays, 0)<>0, CQDays/ZDDays, 0)",
      "PerWH=iif(Nz(ZDDays, 0)<>0, (ZDDays-WXDays)/ZDDays, 0)",
      "YHYX=iif(Nz(LJYZHours, 0)<>0, Amount/LJYZHours, 0)",
      "YHJC=YHYX-YHED",
      "JCRY=YHED*LJYZHours/100-Amount",
      "JCJE=JCRY*Price",
      "YZMoney=LJYZHours*PriceED",
  };
  // With YHED 20, LJYZHours 500, Amount 90 and Price 7, YHYX is 0.18, YHJC is -19.82, JCRY is
  // 20*500/100-90 = 10 and JCJE is 70. JCJE needs the new JCRY, and YHJC the new YHYX, so the
  // steps can't be reordered freely.
  for (const char* step : kSteps)
    if (!rulesql::Exec(db, kEquipProc, QStringLiteral("Update Equip_Days Set %1 Where ID=?").arg(QLatin1String(step)),
                       {saved.recordId}))
      return false;
  return EquipADDFYMX(db, saved.table, saved.recordId);
}

bool VoucherAfterSave(params::AccountSession& session, const AfterSave& saved) {
  if (saved.recordId <= 0) return true;
  core::DbTool& db = session.db();
  const core::RecordsetPtr rs =
      rulesql::Rows(db, kEquipProc, QStringLiteral("Select ObjIDList,tblName From Equip_LSM Where ID=?"), {saved.recordId});
  if (!rs) return false;
  if (rs->Eof()) return true;
  // The stored name and list never reach the statement: the table is one of
  // the asset record tables, the ids are numbers, bound.
  // A voucher entered by hand in the voucher list has no source records.
  const QString source = rs->Text(QStringLiteral("tblName")).trimmed();
  if (source.isEmpty()) return true;
  const QString table = VoucherTableName(source);
  // The name must pass both the list above and the voucher module's own check before it is put
  // into the Update.
  if (table.isEmpty() || !modules::IsVoucherTable(table))
    return kEquipRulesLog.Fail(kEquipProc, rs->Text(QStringLiteral("tblName")), QStringLiteral("凭证的表不是设备记录表"));
  QVariantList ids;
  QStringList marks;
  // Empty parts are skipped, so "3,,5," gives 3 and 5, but a part of blanks or letters fails the
  // whole voucher before any record is marked.
  for (const QString& part : rs->Text(QStringLiteral("ObjIDList")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 id = part.trimmed().toLongLong(&ok);
    if (!ok) return kEquipRulesLog.Fail(kEquipProc, part, QStringLiteral("凭证的记录号不是数字"));
    ids << id;
    marks << QStringLiteral("?");
  }
  // An empty In list is not valid SQL, so a voucher without ids stops here.
  if (ids.isEmpty()) return true;
  // The placeholder of CWFlag stands before the In list, so its value 1 must be bound first: ids 3
  // and 5 bind as 1, 3, 5.
  ids.prepend(1);
  return rulesql::Exec(db, kEquipProc,
                       QStringLiteral("Update %1 Set CWFlag=? Where ID In (%2)").arg(table, marks.join(QLatin1Char(','))),
                       ids);
}

bool HandOverAfterSave(params::AccountSession& session, const AfterSave& saved) {
  if (saved.recordId <= 0) return true;
  core::DbTool& db = session.db();
  const core::RecordsetPtr rs =
      rulesql::Rows(db, kEquipProc, QStringLiteral("Select * From Equip_ZCJJ Where ID=?"), {saved.recordId});
  if (!rs) return false;
  if (rs->Eof()) return true;
  // The renames below match on the name alone, so they reach all rows that carry the old name,
  // whichever asset they belong to.
  const QString newMaker = rs->Text(QStringLiteral("NewBillMan")), oldMaker = rs->Text(QStringLiteral("OldBillMan"));
  const QString newKeeper = rs->Text(QStringLiteral("NewBGMan")), oldKeeper = rs->Text(QStringLiteral("OldBGMan"));
  // An empty old name names nobody: the nameless rows keep being nameless.
  if (!oldMaker.trimmed().isEmpty())
    for (const char* table : {"EquipMent", "Equip_ZCIO", "Equip_ZCCZ", "Equip_ZCBG"})
      if (!rulesql::Exec(db, kEquipProc, QStringLiteral("Update %1 Set BillMan=? Where BillMan=?").arg(QLatin1String(table)),
                         {newMaker, oldMaker}))
        return false;
  // The keeper is replaced independently of the maker: an empty old maker skips the loop but still
  // gets here. An empty old keeper answers true without a statement.
  return oldKeeper.trimmed().isEmpty() ||
         rulesql::Exec(db, kEquipProc, QStringLiteral("Update EquipMent Set BGMan=? Where BGMan=?"), {newKeeper, oldKeeper});
}

}  // namespace fieldrules
