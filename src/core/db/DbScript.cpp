// Running schema scripts and loading shipped rows (DbTool::ExecuteScript,
// DbTool::LoadCsvRows).

#include <optional>

#include <QRegularExpression>
#include <QSet>

#include "core/Decimal.h"
#include "core/db/CsvReader.h"
#include "core/db/DateFuncs.h"
#include "core/db/DbSession.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"

namespace core {

namespace {

struct ScriptStatement {
  QString text;
  int line = 0;
};

// Statements end with ";" at the end of a line; "--" lines are comments.
QList<ScriptStatement> splitScript(const QString& script) {
  QList<ScriptStatement> out;
  QString current;
  int startLine = 0;
  const QStringList lines = script.split('\n');
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith('\r')) line.chop(1);
    const QString trimmed = line.trimmed();
    if (current.isEmpty() && (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))) continue;
    if (current.isEmpty()) startLine = i + 1;
    current += line + '\n';
    if (trimmed.endsWith(';')) {
      current = current.trimmed();
      current.chop(1);
      out.push_back({current, startLine});
      current.clear();
    }
  }
  if (!current.trimmed().isEmpty()) out.push_back({current.trimmed(), startLine});
  return out;
}

// "CREATE TEXT INDEX ix ON T (col)": an index that serves matches anywhere
// in a text (Like '%x%', a typed search). PostgreSQL answers them from a
// trigram index (pg_trgm) when the server offers the extension and lets
// the user add it to the database; otherwise, and on SQLite, whose LIKE no
// index serves, there is nothing to make and the statement does nothing.
// Empty: nothing to run; no value: not such a statement.
std::optional<QString> textIndexStatement(DbTool& db, const QString& statement, bool* failed) {
  static const QRegularExpression form(
      QStringLiteral(R"(^CREATE\s+TEXT\s+INDEX\s+(\w+)\s+ON\s+(\w+)\s*\(\s*(\w+)\s*\)$)"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = form.match(statement.simplified());
  if (!m.hasMatch()) return std::nullopt;
  *failed = false;
  if (db.DbType() != 1) return QString();
  const QVariant offered =
      db.Scalar(QStringLiteral("SELECT count(*) FROM pg_available_extensions WHERE name = 'pg_trgm'"));
  if (!offered.isValid()) {
    *failed = true;
    return QString();
  }
  if (offered.toInt() == 0) return QString();
  // A server that will not let this user add it (an older server, no right
  // to create in the database) leaves the script going without the index.
  ScopedTransaction extension(db);
  if (!extension.ok() || !db.Execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"))) return QString();
  if (!extension.Commit()) return QString();
  return QStringLiteral("CREATE INDEX %1 ON %2 USING gin (%3 gin_trgm_ops)").arg(m.captured(1), m.captured(2), m.captured(3));
}

}  // namespace

bool DbTool::ExecuteScript(const QString& script) {
  const QList<ScriptStatement> statements = splitScript(script);
  ScopedTransaction tx(*this);
  if (!tx.ok()) return false;
  for (const ScriptStatement& s : statements) {
    bool failed = false;
    const std::optional<QString> textIndex = textIndexStatement(*this, s.text, &failed);
    if (failed || (textIndex ? !textIndex->isEmpty() && !Execute(*textIndex) : !Execute(s.text))) {
      const QString e = QStringLiteral("script line %1: %2").arg(s.line).arg(LastError());
      tx.Rollback();
      session_->lastError = e;
      return false;
    }
  }
  return tx.Commit();
}

bool DbTool::LoadCsvRows(const QString& table, const QString& csvPath) {
  QString error;
  const auto csv = ReadCsv(csvPath, &error);
  if (!csv) {
    session_->lastError = error;
    return false;
  }
  if (!IsValidIdentifier(table)) {
    session_->lastError = QStringLiteral("invalid table name: ") + table;
    return false;
  }
  if (!IsOpen()) return Execute(QStringLiteral("SELECT 1"));  // sets the error
  const DbSession::TableInfo info = session_->tableInfo(table);
  if (!info.exists) {
    session_->lastError = QStringLiteral("table %1 does not exist").arg(table);
    return false;
  }
  // Values are converted by the kind of their column, so that a date written
  // "2026-01-05" is stored in the one date form and a price exactly.
  QStringList cols;
  for (const QString& h : csv->header) {
    if (!IsValidIdentifier(h)) {
      session_->lastError = QStringLiteral("invalid column name in %1: %2").arg(csvPath, h);
      return false;
    }
    cols << QuoteIdentifier(h);
  }
  RecordsetPtr shape = OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(cols.join(QStringLiteral(", ")), QuoteIdentifier(table)));
  if (!shape) return false;
  const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(QuoteIdentifier(table), cols.join(QStringLiteral(", ")),
                               QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
  ScopedTransaction tx(*this);
  if (!tx.ok()) return false;
  int line = 1;
  for (const QVariantList& row : csv->rows) {
    ++line;
    if (row.size() != cols.size()) {
      tx.Rollback();
      session_->lastError = QStringLiteral("%1 row %2: %3 fields, expected %4").arg(csvPath).arg(line).arg(row.size()).arg(cols.size());
      return false;
    }
    QVariantList values;
    for (int c = 0; c < row.size(); ++c) {
      const QVariant& v = row[c];
      if (!v.isValid()) {
        values << QVariant();
        continue;
      }
      const QString s = v.toString();
      QVariant typed = s;
      switch (shape->FieldKind(c)) {
        case dbvalue::Kind::DateTime: {
          const QDateTime dt = datefn::Parse(s);
          if (dt.isValid()) typed = dt;
          break;
        }
        case dbvalue::Kind::Decimal:
          if (auto d = Decimal::Parse(s)) typed = QVariant::fromValue(*d);
          break;
        case dbvalue::Kind::Integer: {
          bool ok = false;
          const qlonglong x = s.trimmed().toLongLong(&ok);
          if (ok) typed = x;
          break;
        }
        case dbvalue::Kind::Double: {
          bool ok = false;
          const double x = s.trimmed().toDouble(&ok);
          if (ok) typed = x;
          break;
        }
        default: break;
      }
      values << typed;
    }
    if (!Execute(sql, values)) {
      const QString e = QStringLiteral("%1 row %2: %3").arg(csvPath).arg(line).arg(LastError());
      tx.Rollback();
      session_->lastError = e;
      return false;
    }
  }
  // Rows with their own numbers leave a PostgreSQL identity behind; move it on.
  if (engine() == Engine::Postgres && info.keyAuto) {
    const QString key = QuoteIdentifier(Dialect::FoldName(info.key));
    const QString tbl = QuoteIdentifier(Dialect::FoldName(table));
    const QString fix = QStringLiteral(
                            "SELECT setval(pg_get_serial_sequence(?, ?), coalesce((SELECT max(%1) FROM %2), 0) + 1, false)")
                            .arg(key, tbl);
    if (!session_->runNative(fix, {tbl, Dialect::FoldName(info.key)}, nullptr)) {
      const QString e = LastError();
      tx.Rollback();
      session_->lastError = e;
      return false;
    }
  }
  if (!tx.Commit()) return false;
  session_->rowsAffected = int(csv->rows.size());
  return true;
}

}  // namespace core
