/*
 * Turns the formulas of a grid, given as one text separated by semicolons, into Update statements
 * for a single record. Split cuts the text, Refusal judges the form of one formula, and UpdateSql
 * builds the statement only if the table name and the formula pass. RunFuncList executes the
 * statements, while CheckFuncList has them explained without changing data. Both return one line
 * per failed formula, so an empty list means success, and CheckVerdict turns such a list into the
 * message for the user.
 */
#include "grid/GridFormula.h"


#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "grid/GridUtil.h"

namespace grid::GridFormula {

namespace {

// The formulas run for the field rules: their lines say so.
const core::ModuleLog kControlLog(QStringLiteral("mdlControl"));

// Position of the word "where" outside quotes, -1 when none.
int WherePos(const QString& f) {
  // A null quote means outside quotes. A doubled quote closes and reopens at once, so the text
  // after it still counts as quoted.
  QChar quote;
  for (int i = 0; i < f.size(); ++i) {
    const QChar ch = f[i];
    if (!quote.isNull()) {
      if (ch == quote) quote = QChar();
      continue;
    }
    if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
      quote = ch;
      continue;
    }
    if (f.mid(i, 5).compare(QLatin1String("where"), Qt::CaseInsensitive) != 0) continue;
    // Only the whole word counts: "somewhere" and "where_x" do not match.
    const bool startOk = i == 0 || !(f[i - 1].isLetterOrNumber() || f[i - 1] == QLatin1Char('_'));
    const bool endOk = i + 5 >= f.size() || !(f[i + 5].isLetterOrNumber() || f[i + 5] == QLatin1Char('_'));
    if (startOk && endOk) return i;
  }
  return -1;
}

}  // namespace

// Cuts at every semicolon, inside quotes too, and drops blank parts, so a trailing semicolon adds
// no formula.
QStringList Split(const QString& funcList) {
  QStringList out;
  for (const QString& part : funcList.split(QLatin1Char(';')))
    if (!part.trimmed().isEmpty()) out << part.trimmed();
  return out;
}

// Returns the reason a formula is refused, or an empty string when it may be used. Semicolons and
// comment marks are refused even inside quotes, as they are looked for before quotes are followed.
QString Refusal(const QString& formula) {
  if (formula.contains(QLatin1Char(';'))) return QStringLiteral("公式不能含有语句分隔符“;”");
  if (formula.contains(QLatin1String("--")) || formula.contains(QLatin1String("/*")) ||
      formula.contains(QLatin1String("*/")))
    return QStringLiteral("公式不能含有注释符号");
  QChar quote;
  int depth = 0;
  for (const QChar ch : formula) {
    if (!quote.isNull()) {
      if (ch == quote) quote = QChar();
      continue;
    }
    if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) quote = ch;
    else if (ch == QLatin1Char('(')) ++depth;
    else if (ch == QLatin1Char(')') && --depth < 0) return QStringLiteral("公式的括号不配对");
  }
  if (!quote.isNull()) return QStringLiteral("公式的引号不配对");
  if (depth != 0) return QStringLiteral("公式的括号不配对");
  const int w = WherePos(formula);
  // Refuses a formula with nothing before its "where" or nothing after it.
  if (w == 0 || (w > 0 && formula.mid(w + 5).trimmed().isEmpty())) return QStringLiteral("公式的条件不完整");
  return {};
}

std::optional<QString> UpdateSql(const QString& table, const QString& formula) {
  // The table name is joined into the statement as text and cannot be bound as a value, so it must
  // be a valid identifier.
  if (!core::DbTool::IsValidIdentifier(table) || !Refusal(formula).isEmpty()) return std::nullopt;
  const QString head = QStringLiteral("Update ") + table + QStringLiteral(" Set ");
  // For table T, "a=1 where b=2 or c=3" becomes "Update T Set a=1 Where (b=2 or c=3) And ID=?".
  const int w = WherePos(formula);
  if (w < 0) return head + formula + QStringLiteral(" Where ID=?");
  // The condition in parentheses: an "or" inside cannot widen the record test.
  return head + formula.left(w).trimmed() + QStringLiteral(" Where (") + formula.mid(w + 5).trimmed() +
         QStringLiteral(") And ID=?");
}

QStringList RunFuncList(core::DbTool& db, const QString& table, qint64 id, const QString& funcList) {
  QStringList failures;
  StatementBatch batch(db);
  for (const QString& f : Split(funcList)) {
    const std::optional<QString> sql = UpdateSql(table, f);
    if (!sql) {
      // UpdateSql gives no reason, so it is found again here, with the table name tested first as
      // it is there.
      const QString why = core::DbTool::IsValidIdentifier(table) ? Refusal(f) : QStringLiteral("无效的表名 ") + table;
      failures << f + QLatin1Char(' ') + why;
      continue;
    }
    // Each formula in a savepoint of its own, so one failure spares the rest.
    if (batch.Run(*sql, {id})) continue;
    kControlLog.Error(QStringLiteral("UpdateGridFunc"), *sql,
                                 batch.LastError());
    failures << *sql + QLatin1Char(' ') + batch.LastError();
  }
  // Reached after failures too, so the formulas that worked are kept.
  batch.Commit();
  return failures;
}

QStringList CheckFuncList(core::DbTool& db, const QString& table, const QString& funcList) {
  QStringList failures;
  for (const QString& f : Split(funcList)) {
    std::optional<QString> sql = UpdateSql(table, f);
    if (!sql) {
      const QString why = core::DbTool::IsValidIdentifier(table) ? Refusal(f) : QStringLiteral("无效的表名 ") + table;
      failures << f + QLatin1Char(' ') + why;
      continue;
    }
    // EXPLAIN compiles the statement (names, functions, types) and plans it;
    // neither engine runs it.
    sql->replace(QStringLiteral("ID=?"), QStringLiteral("ID=-1"));
    if (!db.OpenRecordset(QStringLiteral("EXPLAIN ") + *sql)) failures << *sql + QLatin1Char(' ') + db.LastError();
  }
  return failures;
}

QString FormulaTable(core::DbTool& sys, const QString& gridTable) {
  if (gridTable.trimmed().isEmpty()) return gridTable;
  const QString stored =
      sys.Scalar(QStringLiteral("Select tblName From DBTblList Where Lower(TableView)=Lower(?) Order By ID"),
                 {gridTable.trimmed()})
          .toString()
          .trimmed();
  // A name without an entry is taken to be the table itself and returned as it came.
  return stored.isEmpty() ? gridTable : stored;
}

QString CheckVerdict(const QStringList& failures, const QString& funcList) {
  // A list without formulas gets no message at all, rather than being reported as correct.
  if (Split(funcList).isEmpty()) return {};
  if (failures.isEmpty()) return QStringLiteral("公式完全正确");
  return QStringLiteral("公式有错误：请仔细检查") + QLatin1Char('\n') + failures.join(QLatin1Char('\n'));
}

}  // namespace grid::GridFormula
