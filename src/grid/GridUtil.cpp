/*
 * Answers small questions about a grid model and prepares values for the database.
 * FormatDecimals() sets the rounding in TotalText(), and HasNoTotal() builds on IsPriceKey().
 * BulkChange and StatementBatch tie a begin call to its end by scope, so leaving early still
 * closes the bulk change or rolls back the open transaction.
 */
#include "grid/GridUtil.h"

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "grid/CellText.h"
#include "grid/FlexGridModel.h"

namespace grid {

const core::ModuleLog& GridLog() {
  static const core::ModuleLog log(QStringLiteral("mdlGridEx"));
  return log;
}

bool HasDataRows(const FlexGridModel& g) { return g.Rows() > g.FixedRows(); }

int FirstVisibleCol(const FlexGridModel& g) {
  for (int c = g.FixedCols(); c < g.Cols(); ++c)
    if (!g.ColHidden(c)) return c;
  return 0;
}

bool IsNumericCol(const FlexGridModel& g, int c) {
  const int t = g.ColDataType(c);
  return t == TypeDouble || t == TypeLong;
}

bool IsPriceKey(const QString& key) {
  const QString k = key.toLower();
  return k == QLatin1String("price") || k == QLatin1String("agio") || k == QLatin1String("cjprice") ||
         k == QLatin1String("originprice");
}

bool HasNoTotal(const QString& key) {
  return IsPriceKey(key) || key.compare(QLatin1String("cess"), Qt::CaseInsensitive) == 0;
}

std::vector<int> FieldMap(const FlexGridModel& g, const core::Recordset& rs) {
  // The map is indexed by grid column, fixed ones included, so callers need no offset. The clamp
  // keeps a negative column count from wrapping to a huge size_t.
  std::vector<int> map(size_t(std::max(g.Cols(), 0)), -1);
  for (int c = g.FixedCols(); c < g.Cols(); ++c) {
    const QString key = g.ColKey(c);
    if (!key.isEmpty()) map[size_t(c)] = rs.FieldIndex(key);
  }
  return map;
}

core::Decimal CellDecimalOf(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return {};
  // Decimal is tested before the switch, because a registered type has no constant id to use as a
  // case label.
  if (value.metaType() == QMetaType::fromType<core::Decimal>()) return value.value<core::Decimal>();
  switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Double:
    case QMetaType::Float:
      return core::Decimal::FromVariant(value);
    default:
      return core::Decimal::LeadingNumber(CellTextOf(value));
  }
}

std::optional<int> FormatDecimals(const QString& format) {
  const QString f = format.trimmed().toLower();
  if (f == QLatin1String("standard") || f == QLatin1String("fixed") || f == QLatin1String("currency")) return 2;
  if (f == QLatin1String("percent")) return 4;
  const QString section = f.section(QLatin1Char(';'), 0, 0);
  // A format without a digit placeholder says nothing about decimals, which differs from "0",
  // where the answer is 0.
  if (!section.contains(QLatin1Char('0')) && !section.contains(QLatin1Char('#'))) return std::nullopt;
  int n = 0;
  const int dot = section.indexOf(QLatin1Char('.'));
  // Counting stops at the first other character: "0.0#%;-0.0%" uses the section "0.0#%", counts 2
  // and ends at 4 with the percent step.
  for (int i = dot + 1; dot >= 0 && i < section.size() && (section[i] == QLatin1Char('0') || section[i] == QLatin1Char('#')); ++i)
    ++n;
  // A percentage shows the value times 100.
  if (section.contains(QLatin1Char('%'))) n += 2;
  return n;
}

QString TotalText(core::Decimal sum, const QString& format) {
  const std::optional<int> decimals = FormatDecimals(format);
  // The test asks whether a count exists, so a count of 0 still rounds to a whole number.
  return decimals ? sum.round(*decimals).toString() : sum.toString();
}

QString SqlName(const QString& name) {
  return core::DbTool::IsValidIdentifier(name) ? core::DbTool::QuoteIdentifier(name) : QString();
}

BulkChange::BulkChange(FlexGridModel& g) : g_(g) { g_.BeginBulk(); }

BulkChange::~BulkChange() { g_.EndBulk(); }

StatementBatch::StatementBatch(core::DbTool& db) : db_(db) { active_ = db_.BeginTrans(); }

StatementBatch::~StatementBatch() {
  if (active_) db_.RollbackTrans();
}

bool StatementBatch::Run(const QString& sql, const QVariantList& params) {
  if (!active_) {
    // Without an open transaction the statement runs directly, with no savepoint around it.
    if (db_.Execute(sql, params)) return true;
    lastError_ = db_.LastError();
    return false;
  }
  if (!db_.BeginTrans()) return false;
  if (db_.Execute(sql, params)) return db_.CommitTrans();
  // The reason is taken before the rollback, which is another database call and could replace it.
  lastError_ = db_.LastError();
  db_.RollbackTrans();
  return false;
}

bool StatementBatch::Commit() {
  if (!active_) return true;
  // Cleared first, so the destructor leaves the transaction alone whatever CommitTrans() returns.
  active_ = false;
  return db_.CommitTrans();
}

}  // namespace grid
