/*
 * Turns a list of record ids into one Equip_LSM row and stamps its code into the records. The
 * records are first grouped and summed through the source, outside the transaction; then number,
 * voucher row, stamp and the caller's extra step go through in one transaction, and a failure
 * returns empty text before the commit. VoucherSums decides which tables are accepted and how they
 * are summed, and Placements spreads each group's value over the price columns.
 */
#include "modules/AssetVoucher.h"

#include <QStringList>

#include "core/Decimal.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "platform/Clock.h"

namespace modules {

namespace {

const core::ModuleLog kVoucherLog(QStringLiteral("mdlRpt"));

// The sums of a record table: quantity and value.
std::optional<std::pair<QString, QString>> VoucherSums(const QString& table) {
  const QString t = table.toLower();
  if (t == QStringLiteral("equipment")) return std::make_pair(QStringLiteral("AmountDJ"), QStringLiteral("AmountDJ*Price"));
  if (t == QStringLiteral("equip_zcio") || t == QStringLiteral("equip_fs"))
    return std::make_pair(QStringLiteral("AmountEx"), QStringLiteral("AmountEx*Price"));
  // These two tables are summed by their own SumP column, not by quantity times price.
  if (t == QStringLiteral("equip_zccz") || t == QStringLiteral("equip_zcbg"))
    return std::make_pair(QStringLiteral("AmountEx"), QStringLiteral("SumP"));
  // No value also means that the table takes no voucher; IsVoucherTable and BuildEquipVoucher both
  // rely on that.
  return std::nullopt;
}

// The column of TotalPrice1/2 and TotalPrice11..22 a group's value goes to.
QStringList Placements(const QString& addType, const QString& lyType) {
  // Any other supply kind, an empty one included, falls to the second column of each pair.
  const bool army = lyType == QStringLiteral("供应部队");
  if (addType == QStringLiteral("上级调拨"))
    return {QStringLiteral("TotalPrice1"), army ? QStringLiteral("TotalPrice11") : QStringLiteral("TotalPrice12")};
  if (addType == QStringLiteral("本级自筹"))
    return {QStringLiteral("TotalPrice2"), army ? QStringLiteral("TotalPrice21") : QStringLiteral("TotalPrice22")};
  // A group from any other source counts in TotalPrice but in none of the split columns.
  return {};
}

}  // namespace

bool IsVoucherTable(const QString& table) { return VoucherSums(table).has_value(); }

QString BuildEquipVoucher(core::DbTool& db, core::DbTool& sys, int gridType, const QString& source, const QString& table,
                          const QList<qint64>& ids, const QString& billMan,
                          const std::function<bool(core::DbTool&)>& alsoInside) {
  const auto sums = VoucherSums(table);
  // The source name becomes part of the SQL text, so it must be a plain identifier. An empty id
  // list would make an invalid "In ()".
  if (!sums || ids.isEmpty() || !core::DbTool::IsValidIdentifier(source)) return {};
  const bool change = table.toLower() == QStringLiteral("equip_zcbg");
  // The ids are integers, so their text can be joined straight into the SQL. The same list is
  // stored in ObjIDList.
  QStringList idText;
  for (const qint64 id : ids) idText << QString::number(id);
  const QString idList = idText.join(QLatin1Char(','));
  // Change records are also grouped by the old departments, because the voucher takes them from
  // the summary and a grouped query can only return grouped or summed columns.
  const QString groups =
      change ? QStringLiteral("EquipAddType, LYType, OldDepartMent, OldUseDepartMent, DepartMent, UseDepartMent, AccountType, LBSubject")
             : QStringLiteral("EquipAddType, LYType, DepartMent, UseDepartMent, AccountType, LBSubject");
  const core::RecordsetPtr summary = db.OpenRecordset(
      QStringLiteral("Select %1, Sum(%2) As TotalAmount, Sum(%3) As TotalPrice From %4 Where ID In (%5) Group By %1 Order By %1")
          .arg(groups, sums->first, sums->second, core::DbTool::QuoteIdentifier(source), idList));
  if (!summary) {
    kVoucherLog.Error(QStringLiteral("BuildEquipVoucher"), db.LastSql(), db.LastError());
    return {};
  }
  if (summary->Eof()) return {};
  // The descriptors of the first group; every group's value is totalled and
  // placed by its own source and supply kind.
  const auto text = [&](const char* c) { return summary->Text(QLatin1String(c)); };
  // Has to be read before the loop below, which moves the summary past its first group.
  QVariantMap row{{QStringLiteral("EquipAddType"), text("EquipAddType")}, {QStringLiteral("LYType"), text("LYType")},
                  {QStringLiteral("DepartMent"), text("DepartMent")},     {QStringLiteral("UseDepartMent"), text("UseDepartMent")},
                  {QStringLiteral("AccountType"), text("AccountType")},   {QStringLiteral("LBSubject"), text("LBSubject")},
                  {QStringLiteral("OldDepartMent"), change ? text("OldDepartMent") : QString()},
                  {QStringLiteral("OldUseDepartMent"), change ? text("OldUseDepartMent") : QString()}};
  QMap<QString, core::Decimal> placed;
  // All six start at zero, so each column is written even when no group falls into it.
  for (const char* c : {"TotalPrice1", "TotalPrice2", "TotalPrice11", "TotalPrice12", "TotalPrice21", "TotalPrice22"})
    placed[QLatin1String(c)] = core::Decimal();
  core::Decimal amount, total;
  // Example: one group of 上级调拨 for 供应部队 worth 300 and one of 本级自筹 for another supply kind worth
  // 200 give TotalPrice 500, 300 in TotalPrice1 and TotalPrice11, and 200 in TotalPrice2 and
  // TotalPrice22.
  for (; !summary->Eof(); summary->MoveNext()) {
    const core::Decimal value = summary->Dec(QStringLiteral("TotalPrice"));
    amount += summary->Dec(QStringLiteral("TotalAmount"));
    total += value;
    for (const QString& c : Placements(text("EquipAddType"), text("LYType"))) placed[c] += value;
  }
  QString caption, tblName;
  // A type that is not listed, or a failed query, leaves both texts empty; the voucher is built
  // all the same.
  if (const core::RecordsetPtr type = sys.OpenRecordset(QStringLiteral("Select Caption, tblName From DBTblList Where GridType = ?"), {gridType});
      type && !type->Eof()) {
    caption = type->Text(QStringLiteral("Caption"));
    tblName = type->Text(QStringLiteral("tblName"));
  }

  core::ScopedTransaction tx(db);
  // The voucher's number comes from the id service: two desks never share one.
  const auto id = tx.ok() ? core::DrawIds(db, QStringLiteral("Equip_LSM"), QStringLiteral("ID")) : std::nullopt;
  // The condition is never true, so the recordset has the table's columns but no rows and serves
  // only to add one. Without a number it stays null, and the next test catches both failures.
  const core::RecordsetPtr rs = id ? db.OpenRecordset(QStringLiteral("Select * From Equip_LSM Where 1=-1")) : nullptr;
  if (!rs || !rs->AddNew()) {
    kVoucherLog.Error(QStringLiteral("BuildEquipVoucher"), table, db.LastError());
    return {};
  }
  // The code is the ID as text, so ID 1205 gives the code "1205".
  const QString code = QString::number(*id);
  bool ok = rs->SetField(QStringLiteral("ID"), *id) && rs->SetField(QStringLiteral("CWCode"), code) &&
            rs->SetField(QStringLiteral("BillMan"), billMan) && rs->SetField(QStringLiteral("BillDate"), platform::Now()) &&
            rs->SetField(QStringLiteral("DBID"), gridType) && rs->SetField(QStringLiteral("OrderCaption"), caption) &&
            rs->SetField(QStringLiteral("tblName"), tblName) && rs->SetField(QStringLiteral("ObjIDList"), idList) &&
            rs->SetField(QStringLiteral("TotalAmount"), QVariant::fromValue(amount)) &&
            rs->SetField(QStringLiteral("TotalPrice"), QVariant::fromValue(total));
  // After the first failed field ok stays false, and the remaining fields and steps are skipped.
  for (auto it = placed.cbegin(); ok && it != placed.cend(); ++it) ok = rs->SetField(it.key(), QVariant::fromValue(it.value()));
  for (auto it = row.cbegin(); ok && it != row.cend(); ++it) ok = rs->SetField(it.key(), it.value());
  // The order counts: the voucher row exists before records refer to it, the extra step sees the
  // stamped records, and the commit is reached only when all of them succeeded.
  ok = ok && rs->Update() &&
       db.Execute(QStringLiteral("Update %1 Set CWCode = ? Where ID In (%2)").arg(core::DbTool::QuoteIdentifier(table), idList),
                  {code}) &&
       (!alsoInside || alsoInside(db)) && tx.Commit();
  if (!ok) {
    kVoucherLog.Error(QStringLiteral("BuildEquipVoucher"), table, rs->LastError() + db.LastError());
    return {};
  }
  return code;
}

}  // namespace modules
