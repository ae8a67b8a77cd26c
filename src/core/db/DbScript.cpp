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
#include "core/db/Dialect.h"
#include "core/db/RowAsRead.h"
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

// "CREATE ROW VERSION ON T": T's whole-number column RowVer (added when
// missing, 0 for the rows there) is raised by the database whenever a row
// of T changes, whoever writes it; a write that sets it lower (a stale copy
// of the row written back) cannot take it back.
// "CREATE ROW VERSION ON T (k) FROM C (ck) WHEN (c1, c2, ...)": a row of C
// added, deleted, or changed in one of the columns listed (or in ck) raises
// the version of the row of T whose k equals its ck: a guest bill's version
// moves with its lines. PostgreSQL keeps it with triggers (a row trigger on
// T, statement triggers on C, one update of T a statement); SQLite with
// row triggers. Running it again replaces the triggers.
// False with the reason when not such a statement's place.
std::optional<bool> rowVersionStatement(DbTool& db, DbSession& session, const QString& statement) {
  static const QRegularExpression own(QStringLiteral(R"(^CREATE\s+ROW\s+VERSION\s+ON\s+(\w+)$)"),
                                      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression child(
      QStringLiteral(R"(^CREATE\s+ROW\s+VERSION\s+ON\s+(\w+)\s*\(\s*(\w+)\s*\)\s+FROM\s+(\w+)\s*\(\s*(\w+)\s*\)\s+WHEN\s*\(([\w\s,]+)\)$)"),
      QRegularExpression::CaseInsensitiveOption);
  const QString text = statement.simplified();
  const QRegularExpressionMatch m = own.match(text);
  const QRegularExpressionMatch c = m.hasMatch() ? QRegularExpressionMatch() : child.match(text);
  if (!m.hasMatch() && !c.hasMatch()) return std::nullopt;
  const bool pg = db.engine() == Engine::Postgres;
  // Native statements: a server's names are folded.
  const auto nq = [pg](const QString& name) { return DbTool::QuoteIdentifier(pg ? Dialect::FoldName(name) : name); };
  const QString table = m.hasMatch() ? m.captured(1) : c.captured(1);
  const QString q = nq(table);
  const QString ver = kRowVersion;
  // The column, for a table made before versions were kept.
  if (!db.TableColumns(table).contains(ver, Qt::CaseInsensitive) &&
      !db.Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 INTEGER NOT NULL DEFAULT 0")
                      .arg(DbTool::QuoteIdentifier(table), ver)))
    return false;
  const auto native = [&](const QString& sql) {
    if (session.runNative(sql, {}, nullptr)) return true;
    session.lastError = sql.left(60) + QStringLiteral("...: ") + session.lastError;
    return false;
  };
  const QString folded = Dialect::FoldName(table);
  if (m.hasMatch()) {
    if (pg) {
      // One function serves every table: the column has one name.
      return native(QStringLiteral(
                 "CREATE OR REPLACE FUNCTION tv_rowver() RETURNS trigger LANGUAGE plpgsql AS $tv$ BEGIN "
                 "IF NEW.rowver > OLD.rowver THEN RETURN NEW; END IF; "
                 "NEW.rowver := OLD.rowver; "
                 "IF NEW IS DISTINCT FROM OLD THEN NEW.rowver := OLD.rowver + 1; END IF; "
                 "RETURN NEW; END $tv$")) &&
             native(QStringLiteral("DROP TRIGGER IF EXISTS tv_rowver ON %1").arg(q)) &&
             native(QStringLiteral("CREATE TRIGGER tv_rowver BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION tv_rowver()")
                        .arg(q));
    }
    QStringList changed;
    for (const QString& col : db.TableColumns(table))
      if (col.compare(ver, Qt::CaseInsensitive) != 0)
        changed << QStringLiteral("NEW.%1 IS NOT OLD.%1").arg(nq(col));
    const QString name = QStringLiteral("tv_rowver_%1").arg(folded);
    return native(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name)) &&
           native(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 FOR EACH ROW WHEN NEW.%3 <= OLD.%3 AND "
                                 "(NEW.%3 IS NOT OLD.%3 OR %4) BEGIN UPDATE %2 SET %3 = OLD.%3 + "
                                 "(CASE WHEN %4 THEN 1 ELSE 0 END) WHERE rowid = NEW.rowid; END")
                      .arg(name, q, ver, changed.join(QStringLiteral(" OR "))));
  }
  const QString parentKey = c.captured(2), childTable = c.captured(3), childKey = c.captured(4);
  QStringList watched{childKey};
  for (const QString& w : c.captured(5).split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!watched.contains(w.trimmed(), Qt::CaseInsensitive)) watched << w.trimmed();
  const QString qc = nq(childTable);
  const QString pk = nq(parentKey), ck = nq(childKey);
  const QString name = QStringLiteral("tv_rowver_%1_%2").arg(Dialect::FoldName(childTable), folded);
  if (pg) {
    const QString key = session.tableInfo(childTable).key;
    if (key.isEmpty()) {
      session.lastError = QStringLiteral("CREATE ROW VERSION: %1 has no key").arg(childTable);
      return false;
    }
    const QString id = nq(key);
    QStringList n, o;
    for (const QString& w : watched) {
      n << QStringLiteral("n.") + nq(w);
      o << QStringLiteral("o.") + nq(w);
    }
    const QString bump = QStringLiteral("UPDATE %1 SET rowver = rowver + 1 WHERE %2 IN ").arg(q, pk);
    const QString body =
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $tv$ BEGIN "
            "IF TG_OP = 'INSERT' THEN %2(SELECT %3 FROM tv_new); "
            "ELSIF TG_OP = 'DELETE' THEN %2(SELECT %3 FROM tv_old); "
            "ELSE %2(SELECT n.%3 FROM tv_new n LEFT JOIN tv_old o ON o.%4 = n.%4 "
            "WHERE o.%4 IS NULL OR (%5) IS DISTINCT FROM (%6) "
            "UNION SELECT o.%3 FROM tv_old o LEFT JOIN tv_new n ON n.%4 = o.%4 "
            "WHERE n.%4 IS NULL OR n.%3 IS DISTINCT FROM o.%3); "
            "END IF; RETURN NULL; END $tv$")
            .arg(name, bump, ck, id, n.join(QStringLiteral(", ")), o.join(QStringLiteral(", ")));
    if (!native(body)) return false;
    const QList<std::pair<QString, QString>> events{{QStringLiteral("INSERT"), QStringLiteral("NEW TABLE AS tv_new")},
                                                    {QStringLiteral("UPDATE"),
                                                     QStringLiteral("OLD TABLE AS tv_old NEW TABLE AS tv_new")},
                                                    {QStringLiteral("DELETE"), QStringLiteral("OLD TABLE AS tv_old")}};
    for (const auto& [event, tables] : events) {
      const QString trigger = name + QLatin1Char('_') + event.left(3).toLower();
      if (!native(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(trigger, qc)) ||
          !native(QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 REFERENCING %4 FOR EACH STATEMENT EXECUTE FUNCTION %5()")
                      .arg(trigger, event, qc, tables, name)))
        return false;
    }
    return true;
  }
  QStringList changed;
  for (const QString& w : watched) changed << QStringLiteral("NEW.%1 IS NOT OLD.%1").arg(nq(w));
  const QString bump = QStringLiteral("UPDATE %1 SET %2 = %2 + 1 WHERE %3").arg(q, ver, pk);
  const QList<std::pair<QString, QString>> sqlite{
      {QStringLiteral("ins"), QStringLiteral("AFTER INSERT ON %1 BEGIN %2 = NEW.%3; END").arg(qc, bump, ck)},
      {QStringLiteral("del"), QStringLiteral("AFTER DELETE ON %1 BEGIN %2 = OLD.%3; END").arg(qc, bump, ck)},
      {QStringLiteral("upd"), QStringLiteral("AFTER UPDATE ON %1 FOR EACH ROW WHEN %2 BEGIN %3 IN (NEW.%4, OLD.%4); END")
                                  .arg(qc, changed.join(QStringLiteral(" OR ")), bump, ck)}};
  for (const auto& [event, rest] : sqlite) {
    const QString trigger = name + QLatin1Char('_') + event;
    if (!native(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger)) ||
        !native(QStringLiteral("CREATE TRIGGER %1 %2").arg(trigger, rest)))
      return false;
  }
  return true;
}

}  // namespace

bool DbTool::ExecuteScript(const QString& script) {
  const QList<ScriptStatement> statements = splitScript(script);
  ScopedTransaction tx(*this);
  if (!tx.ok()) return false;
  for (const ScriptStatement& s : statements) {
    bool failed = false;
    const std::optional<bool> version = rowVersionStatement(*this, *session_, s.text);
    const std::optional<QString> textIndex = version ? std::nullopt : textIndexStatement(*this, s.text, &failed);
    if (version ? !*version
                : failed || (textIndex ? !textIndex->isEmpty() && !Execute(*textIndex) : !Execute(s.text))) {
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
