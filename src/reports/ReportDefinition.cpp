/*
 * Loads one report row into an AnlyDefinition and writes single columns of such a row back. The
 * table name is part of the SQL text, where no parameter can be bound, so the load and the shared
 * update both check it with IsReportTable before building a statement. Values and IDs are always
 * bound. The Store functions pick the column, add their own conditions and all end in update.
 */
#include "reports/ReportDefinition.h"

#include "core/Decimal.h"
#include "core/db/Recordset.h"

namespace reports {

bool IsReportTable(const QString& table) {
  return table.compare(QLatin1String("AnlyList"), Qt::CaseInsensitive) == 0 ||
         table.compare(QLatin1String("AnlyListEx"), Qt::CaseInsensitive) == 0;
}

// Worked out from the text on each call, so ChartType itself keeps whatever the row held.
int AnlyDefinition::ChartNumber() const { return int(core::Decimal::LeadingNumber(ChartType.trimmed()).toInt64()); }

std::optional<AnlyDefinition> LoadAnlyDefinition(core::DbTool& sys, const QString& table, int id,
                                                 const AnlyDefinition& base) {
  if (!IsReportTable(table)) return std::nullopt;
  const core::RecordsetPtr rs = sys.OpenRecordset(
      QStringLiteral("Select * From ") + core::DbTool::QuoteIdentifier(table) + QStringLiteral(" Where ID=?"), {id});
  // A failed open and a missing row give the same nullopt; the caller cannot tell them apart.
  if (!rs || rs->Eof()) return std::nullopt;
  // Starting from a copy of base lets a missing column keep the caller's value. A column that
  // exists overwrites it, even with 0 or empty text.
  AnlyDefinition d = base;
  auto text = [&](const char* column, QString& member) {
    if (rs->HasField(QLatin1String(column))) member = rs->Text(QLatin1String(column));
  };
  // Every column reads as text first: a Null is 0.
  auto number = [&](const char* column, int& member) {
    if (rs->HasField(QLatin1String(column)))
      member = int(core::Decimal::LeadingNumber(rs->Text(QLatin1String(column)).trimmed()).toInt64());
  };
  number("ID", d.ID);
  number("ParentID", d.ParentID);
  text("Name", d.Name);
  number("OrderNo", d.OrderNo);
  number("IsHide", d.IsHide);
  number("GridType", d.GridType);
  number("BuildType", d.BuildType);
  text("SqlQuery", d.SqlQuery);
  number("SqlConType", d.SqlConType);
  text("DateCode", d.DateCode);
  text("RptFileName", d.RptFileName);
  text("GroupCode", d.GroupCode);
  text("TblName", d.TblName);
  text("ChartType", d.ChartType);
  number("ShowXJ", d.ShowXJ);
  number("ShowZJ", d.ShowZJ);
  number("IsTip", d.IsTip);
  number("TipDays", d.TipDays);
  return d;
}

namespace {

// The column name is joined into the statement unquoted, so callers pass only literals. The value
// and the ID are bound in the order of the two question marks.
bool update(core::DbTool& sys, const QString& table, const QString& column, int id, const QVariant& value) {
  if (!IsReportTable(table)) return false;
  return sys.Execute(QStringLiteral("Update ") + core::DbTool::QuoteIdentifier(table) + QStringLiteral(" Set ") + column +
                         QStringLiteral(" = ? Where ID=?"),
                     {value, id});
}

}  // namespace

bool StoreShowXJ(core::DbTool& sys, const QString& table, int id, int value) {
  return update(sys, table, QStringLiteral("ShowXJ"), id, value);
}

bool StoreShowZJ(core::DbTool& sys, const QString& table, int id, int value) {
  return update(sys, table, QStringLiteral("ShowZJ"), id, value);
}

bool StoreTipDays(core::DbTool& sys, const QString& table, int id, int days) {
  return update(sys, table, QStringLiteral("TipDays"), id, days);
}

bool StoreSqlQuery(core::DbTool& sys, const QString& table, int id, const QString& sql, bool administrator) {
  if (!administrator) return false;
  return update(sys, table, QStringLiteral("SqlQuery"), id, sql);
}

// The table is fixed, so a row of AnlyListEx cannot be hidden through here. The flag is stored as
// 1 or 0, and HiddenReports selects on that 1.
bool StoreHidden(core::DbTool& sys, int id, bool hidden) {
  return update(sys, QStringLiteral("AnlyList"), QStringLiteral("IsHide"), id, hidden ? 1 : 0);
}

}  // namespace reports
