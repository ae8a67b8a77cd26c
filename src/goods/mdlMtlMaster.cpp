/*
 * Writes a goods line into a master table through an editable recordset. Both entry points get
 * their row from rowForCode, which finds it by Code or starts a new one, then fill in the fields
 * and call Update. AddEditMtl lets the line's own storage fill the row, while AddEditRsMtl copies
 * a fixed column list so that it can serve tables of differing shape. Failures are logged through
 * fail under the name of the entry point.
 */
#include "goods/mdlMtlMaster.h"

#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "dictionaries/mdlIndex.h"
#include "goods/GoodsContext.h"
#include "goods/GoodsLogs.h"
#include "goods/GoodsValues.h"

namespace goods::mdlMtl {

using core::DbTool;

namespace {

bool fail(const QString& procedure, const QString& error) {
  kMtlRecordLog.Error(procedure, error);
  return false;
}

// The row of the line's code, positioned for writing: the first existing
// one, or a new one whose next ID the line takes.
core::RecordsetPtr rowForCode(DbTool& db, clsMtl& line, const QString& table, QString& error) {
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select * From %1 Where Code = ?").arg(DbTool::QuoteIdentifier(table)), {line.Code});
  if (!rs) {
    error = db.LastError();
    return nullptr;
  }
  // The query has no order, so if several rows share the code, the one the database returns first
  // is rewritten and the others stay as they are.
  if (rs->RecordCount() > 0) {
    rs->MoveFirst();
    return rs;
  }
  // The line takes the new ID before anything is stored, so it still carries that ID if a later
  // step fails.
  line.ID = dictionaries::mdlIndex::GetNextID(&db, table);
  if (line.ID == 0) {
    error = QStringLiteral("no new ID for ") + table;
    return nullptr;
  }
  rs->AddNew();
  rs->SetField(QStringLiteral("ID"), line.ID);
  return rs;
}

}  // namespace

bool AddEditMtl(clsMtl& line) {
  const QString proc = QStringLiteral("AddEditMtl");
  DbTool* db = AccountDb();
  if (!db) return fail(proc, QStringLiteral("没有打开的帐套"));
  QString error;
  core::RecordsetPtr rs = rowForCode(*db, line, QStringLiteral("Pub_CJB"), error);
  if (!rs) return fail(proc, error);
  // Read before Serial overwrites the field. For a stored row with ID 12 and a line with ID -1,
  // Serial puts -1 into the row and the 12 saved here is put back; the line itself keeps -1.
  const QVariant rowId = rs->Field(QStringLiteral("ID"));
  line.Serial(false, *rs);
  // The storage writes the line's ID; an existing goods keeps its own.
  rs->SetField(QStringLiteral("ID"), rowId);
  if (!rs->Update()) return fail(proc, rs->LastError());
  return true;
}

bool AddEditRsMtl(clsMtl& line, const QString& table) {
  const QString proc = QStringLiteral("AddEditRsMtl");
  DbTool* db = AccountDb();
  if (!db) return fail(proc, QStringLiteral("没有打开的帐套"));
  if (!DbTool::IsValidIdentifier(table)) return fail(proc, QStringLiteral("表名无效: ") + table);
  QString error;
  core::RecordsetPtr rs = rowForCode(*db, line, table, error);
  if (!rs) return fail(proc, error);
  auto dec = [](core::Decimal d) { return QVariant::fromValue(d); };
  // ID is left out on purpose of the copy: an existing row keeps its own, and rowForCode has
  // already set it on a new one.
  const std::pair<const char*, QVariant> columns[] = {
      {"CustomerID", line.CustomerID},     {"Code", values::Text(line.Code)},
      {"Name", values::Text(line.name)},   {"ProductArea", values::Text(line.ProductArea)},
      {"XHType", values::Text(line.XHType)}, {"GroupID", line.GroupID},
      {"Unit", values::Text(line.Unit)},   {"BuyPrice", dec(line.BuyPrice)},
      {"SalePrice", dec(line.SalePrice)},  {"CostPrice", dec(line.CostPrice)},
      {"JF", dec(line.JF)},                {"UpAmount", dec(line.UpAmount)},
      {"DefaultCK", values::Text(line.DefaultCK)}, {"Remark", values::Text(line.Remark)},
      {"AgioFlag", line.AgioFlag}};
  for (const auto& [name, value] : columns)
    if (rs->HasField(QLatin1String(name))) rs->SetField(QLatin1String(name), value);
  if (!rs->Update()) return fail(proc, rs->LastError());
  return true;
}

}  // namespace goods::mdlMtl
