/*
 * Writes one edited grid cell to its database row and reports what the grid should show.
 * WriteCell() checks the table and column, has CellValue() turn the text into a value of the
 * cell's kind, and runs a single Update keyed by ID.
 */
#include "dictionaries/CellWrite.h"

#include "core/Decimal.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"

namespace dictionaries {

namespace {
const core::ModuleLog kLog(QStringLiteral("CellWrite"));
}

// Types not listed count as text, so their input is stored as typed.
CellKind KindOfDataType(int dataType) {
  switch (dataType) {
    case 2: case 3: case 4: case 5: case 6: case 14:
      return CellKind::Number;
    case 11:
      return CellKind::Boolean;
    default:
      return CellKind::Text;
  }
}

bool IsTickedText(const QString& text) {
  const QString t = text.trimmed();
  return t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QVariant CellValue(const CellEdit& edit) {
  switch (edit.kind) {
    case CellKind::Boolean:
      return IsTickedText(edit.text) ? 1 : 0;
    // A picked item wins over the text. Otherwise whole numbers are stored as integers: "12.00"
    // becomes 12, while "12.5" stays a decimal.
    case CellKind::Number: {
      if (edit.item) return *edit.item;
      const core::Decimal d = core::Decimal::LeadingNumber(edit.text.trimmed());
      if (d == core::Decimal::FromVariant(QVariant(qlonglong(d.toInt64())))) return qlonglong(d.toInt64());
      return QVariant::fromValue(d);
    }
    case CellKind::Text:
      break;
  }
  return edit.text;
}

bool TableHasColumn(core::DbTool& db, const QString& table, const QString& column) {
  if (table.isEmpty() || column.isEmpty()) return false;
  for (const QString& c : db.TableColumns(table))
    if (c.compare(column, Qt::CaseInsensitive) == 0) return true;
  return false;
}

CellResult WriteCell(core::DbTool& db, const CellEdit& edit, const QList<QPair<QString, QVariant>>& extra,
                     const QString& expected) {
  CellResult r;
  if (!core::DbTool::IsValidIdentifier(edit.table) || !core::DbTool::IsValidIdentifier(edit.column) ||
      !TableHasColumn(db, edit.table, edit.column)) {
    r.message = QStringLiteral("[") + edit.column + QStringLiteral("]不是表[") + edit.table + QStringLiteral("]的字段，无法保存！");
    return r;
  }
  QStringList sets{core::DbTool::QuoteIdentifier(edit.column) + QStringLiteral(" = ?")};
  r.value = CellValue(edit);
  QVariantList values{r.value};
  // Extra columns the table lacks are skipped without an error. Values are appended in the order
  // of their placeholders, with the ID last.
  for (const auto& [column, value] : extra) {
    if (!core::DbTool::IsValidIdentifier(column) || !TableHasColumn(db, edit.table, column)) continue;
    sets << core::DbTool::QuoteIdentifier(column) + QStringLiteral(" = ?");
    values << value;
  }
  values << edit.id;
  // The parentheses keep an Or inside expected from bypassing the ID test.
  const QString sql = QStringLiteral("Update %1 Set %2 Where ID=?")
                          .arg(core::DbTool::QuoteIdentifier(edit.table), sets.join(QStringLiteral(", "))) +
                      (expected.isEmpty() ? QString() : QStringLiteral(" And (") + expected + QLatin1Char(')'));
  if (!db.Execute(sql, values)) {
    kLog.Error(QStringLiteral("WriteCell"), sql, db.LastError());
    r.message = QStringLiteral("保存失败：") + db.LastError();
    return r;
  }
  // No row met the expected condition: written stays false and message empty, which tells this
  // case from a database error.
  if (!expected.isEmpty() && db.RowsAffected() < 1) return r;
  r.written = true;
  // Typed numbers are shown as stored, so "12.00" comes back as "12".
  if (edit.kind == CellKind::Number && !edit.item) r.shown = r.value.toString();
  else r.shown = edit.text;
  return r;
}

}  // namespace dictionaries
