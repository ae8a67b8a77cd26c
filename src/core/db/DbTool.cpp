/*
 * Drives one database connection by handing statements, batches, transactions and catalogue
 * questions to a DbSession that is held in a shared pointer. The session pointer is set from
 * construction on, so the accessors work on a closed tool as well. Open and CreateNew close the
 * old session and put a new one in its place, then record in openedAs_ the properties that worked,
 * which lets a later Open see that it has nothing to do. Recordsets get a share of the session
 * they came from. Errors are read from the session, so a failure found here or on a temporary
 * connection is written into its lastError.
 */
#include "core/db/DbTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/db/DbSession.h"
#include "core/db/PgServer.h"
#include "core/db/Recordset.h"
#include "platform/Paths.h"

namespace core {

DbTool::DbTool() : session_(std::make_shared<DbSession>(Engine::Sqlite)) {}

DbTool::~DbTool() { Close(); }

QString DbTool::ConnectString() const { return session_->isOpen() ? session_->connectString : QString(); }
QString DbTool::LastError() const { return session_->lastError; }
int DbTool::RowsAffected() const { return session_->rowsAffected; }
QString DbTool::LastSql() const { return session_->lastSql; }
bool DbTool::IsOpen() const { return session_->isOpen(); }
int DbTool::TransDepth() const { return session_->depth(); }
qint64 DbTool::StatementCount() const { return session_->statements; }
qint64 DbTool::RoundTrips() const { return session_->pg() ? session_->roundTrips : session_->statements; }
QVariant DbTool::Note(const QString& key) const { return session_->notes.value(key); }
void DbTool::SetNote(const QString& key, const QVariant& value) { session_->notes.insert(key, value); }
QString DbTool::LastErrorState() const {
  const DbSession& s = *session_;
  // The state counts only while the error it was recorded with is still the current one. An error
  // set by this class, such as "invalid table name", replaces lastError alone, so the older state
  // no longer matches and an empty string comes back.
  return s.pg() && !s.lastError.isEmpty() && s.lastError == s.lastStateOf ? s.lastState : QString();
}

QString DbTool::QuoteIdentifier(const QString& name) { return Dialect::QuoteIdentifier(name); }
bool DbTool::IsValidIdentifier(const QString& name) { return Dialect::IsValidIdentifier(name); }

bool DbTool::sameTarget() const {
  // The list must have the same five entries in the same order as those stored by Open and
  // CreateNew. A changed password alone makes it differ, and Open then reconnects.
  return IsOpen() && openedAs_ == QStringList{QString::number(dbType_), fileName_, dbName_, userName_, password_};
}

bool DbTool::Open() {
  if (sameTarget()) {
    // The session stays as it is, with its notes, counters and any transaction in progress; only
    // an error left by an earlier statement is cleared, since this call succeeded.
    session_->lastError.clear();
    return true;
  }
  // Closed explicitly because recordsets may still share the old session, so replacing the pointer
  // alone need not end it. The new session takes its engine from the present DbType, which may
  // have changed since the last one was made.
  Close();
  session_ = std::make_shared<DbSession>(engine());
  bool ok;
  if (engine() == Engine::Sqlite) {
    ok = session_->openSqlite(fileName_, false);
  } else {
    const pgserver::Address s = pgserver::Parse(fileName_);
    ok = session_->openPostgres(s.host, s.port, pgserver::DatabaseName(dbName_), userName_, password_);
  }
  // Recorded only on success. After a failure the list stays empty from Close, and the next Open
  // tries again.
  if (ok) openedAs_ = QStringList{QString::number(dbType_), fileName_, dbName_, userName_, password_};
  return ok;
}

bool DbTool::CreateNew(const QString& templateDb) {
  Close();
  session_ = std::make_shared<DbSession>(engine());
  if (engine() == Engine::Sqlite) {
    const QFileInfo fi(fileName_);
    if (fileName_.isEmpty() || fi.exists()) return session_->openSqlite(fileName_, true);  // reports why
    // The result is not looked at here: if the folder could not be made, opening the file below
    // fails and reports it.
    QDir().mkpath(fi.absolutePath());
    // An empty file is an empty database; made private before SQLite adds its
    // journal files, which take the database file's mode.
    QFile f(fi.absoluteFilePath());
    // NewOnly makes the open fail if a file of that name has appeared since the check above, so
    // existing data is not truncated.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !platform::MakePrivate(fi.absoluteFilePath())) {
      session_->lastError = QStringLiteral("无法创建数据库文件：%1，").arg(fileName_);
      return false;
    }
    f.close();
    if (!session_->openSqlite(fileName_, false)) {
      // Removes the empty file made a moment ago; left in place, it would make the next CreateNew
      // fail because the file exists.
      QFile::remove(fi.absoluteFilePath());
      return false;
    }
    openedAs_ = QStringList{QString::number(dbType_), fileName_, dbName_, userName_, password_};
    return true;
  }
  // CREATE DATABASE runs from the server's maintenance database.
  const pgserver::Address s = pgserver::Parse(fileName_);
  const QString name = pgserver::DatabaseName(dbName_);
  // A name that maps to the maintenance database cannot be created, so it is refused before any
  // connection is made.
  if (name == QLatin1String("postgres")) {
    session_->lastError = QStringLiteral("no database name given");
    return false;
  }
  {
    DbSession admin(Engine::Postgres);
    if (!admin.openPostgres(s.host, s.port, QStringLiteral("postgres"), userName_, password_)) {
      // LastError() reads session_, and admin ends with this block, so its message has to be
      // copied across.
      session_->lastError = admin.lastError;
      return false;
    }
    // A database name cannot be bound as a parameter, so it goes into the text as a quoted
    // identifier. PostgreSQL also refuses CREATE DATABASE inside a transaction block, so none is
    // begun here.
    QString sql = QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8'").arg(Dialect::QuoteIdentifier(name));
    if (!templateDb.isEmpty())
      sql += QStringLiteral(" TEMPLATE %1").arg(Dialect::QuoteIdentifier(pgserver::DatabaseName(templateDb)));
    if (!admin.runNative(sql, {}, nullptr)) {
      session_->lastError = admin.lastError;
      return false;
    }
  }
  return Open();
}

void DbTool::Close() {
  session_->close();
  openedAs_.clear();
}

RecordsetPtr DbTool::OpenRecordset(const QString& sql, const QVariantList& params) {
  RowSet rows;
  if (!session_->run(sql, params, &rows)) return nullptr;
  const auto t = Dialect::Translate(sql, engine());
  // The rows are moved into the recordset, which also gets the session and the table name that
  // Translate found in the statement.
  return std::make_shared<Recordset>(session_, std::move(rows), t->table);
}

bool DbTool::Execute(const QString& sql, const QVariantList& params) { return session_->run(sql, params, nullptr); }

namespace {

std::vector<DbSession::Together> sessionBatch(const std::vector<DbTool::Together>& batch) {
  // Only the inputs are copied. Entry i of the result belongs to entry i of the batch, and
  // takeAnswers relies on that pairing.
  std::vector<DbSession::Together> out(batch.size());
  for (size_t i = 0; i < batch.size(); ++i) {
    out[i].sql = batch[i].sql;
    out[i].params = batch[i].params;
    out[i].query = batch[i].query;
  }
  return out;
}

void takeAnswers(const std::shared_ptr<DbSession>& session, std::vector<DbSession::Together>& from,
                 std::vector<DbTool::Together>& to) {
  for (size_t i = 0; i < to.size(); ++i) {
    DbSession::Together& a = from[i];
    to[i].error = a.error;
    to[i].affected = a.affected;
    // A result without column names counts as no result, while a query that found no rows but has
    // columns still gets a recordset. If the second of three queries fails, the first has rows,
    // the second an error, and the third neither.
    to[i].rows = to[i].query && a.error.isEmpty() && !a.rows.names.isEmpty()
                     ? std::make_shared<Recordset>(session, std::move(a.rows), a.table)
                     : nullptr;
  }
}

}  // namespace

bool DbTool::RunTogether(std::vector<Together>& batch) {
  std::vector<DbSession::Together> work = sessionBatch(batch);
  const bool ok = session_->runTogether(work);
  // Done on failure too, so the caller can find the statement that carries the error.
  takeAnswers(session_, work, batch);
  return ok;
}

bool DbTool::CommitTransThen(std::vector<Together>& after) {
  std::vector<DbSession::Together> work = sessionBatch(after);
  const bool ok = session_->commitThen(work);
  takeAnswers(session_, work, after);
  return ok;
}

void DbTool::KeepPlansFrom(std::vector<Together>& batch) const {
  // The setting travels as an ordinary entry of the batch and shifts what follows. Added to an
  // empty batch, it puts the caller's first statement at index 1 on PostgreSQL but at index 0 on
  // SQLite, so take indexes from batch.size().
  if (engine() == Engine::Postgres) batch.emplace_back(QStringLiteral("Set plan_cache_mode To force_generic_plan"));
}

void DbTool::KeepPlansTo(std::vector<Together>& batch) const {
  if (engine() == Engine::Postgres) batch.emplace_back(QStringLiteral("Reset plan_cache_mode"));
}

bool DbTool::ExecuteAtCommit(const QString& sql, const QVariantList& params) { return session_->runAtCommit(sql, params); }

QVariant DbTool::Scalar(const QString& sql, const QVariantList& params) {
  RecordsetPtr rs = OpenRecordset(sql, params);
  if (!rs || rs->RecordCount() == 0 || rs->FieldCount() == 0) return {};
  return rs->Field(0);
}

bool DbTool::ClearTable(const QString& table) {
  // A table name cannot be bound either, so it is checked and then quoted. A refusal here sends
  // nothing to the engine.
  if (!IsValidIdentifier(table)) {
    session_->lastError = QStringLiteral("invalid table name: ") + table;
    return false;
  }
  return Execute(QStringLiteral("DELETE FROM ") + QuoteIdentifier(table));
}

// A table or view of the open database, by name without regard to case.
static bool inCatalogue(DbSession& s, bool view, const QString& name) {
  if (!s.isOpen() || name.isEmpty()) return false;
  RowSet r;
  // PostgreSQL compares exactly, so the name is folded first, and only the current schema is
  // searched. SQLite keeps names as written, hence NOCASE, which ignores case for ASCII letters
  // only.
  const bool ok = s.pg() ? s.runNative(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema()"
                                                      " AND table_type = ? AND table_name = ?"),
                                       {view ? QStringLiteral("VIEW") : QStringLiteral("BASE TABLE"), Dialect::FoldName(name)}, &r)
                         : s.runNative(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE"),
                                       {view ? QStringLiteral("view") : QStringLiteral("table"), name}, &r);
  return ok && r.rows() > 0;
}

bool DbTool::TableExists(const QString& table) { return inCatalogue(*session_, false, table); }

bool DbTool::ViewExists(const QString& view) { return inCatalogue(*session_, true, view); }

bool DbTool::DBExists(const QString& name) {
  if (engine() == Engine::Sqlite) return QFileInfo(name.isEmpty() ? fileName_ : name).isFile();
  const QString db = pgserver::DatabaseName(name.isEmpty() ? dbName_ : name);
  const QString sql = QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?");
  RowSet r;
  // pg_database lists the databases of the whole server, so the open connection can answer
  // whichever database it is on. Otherwise a short-lived session to the maintenance database asks.
  if (IsOpen()) return session_->runNative(sql, {db}, &r) && r.rows() > 0;
  const pgserver::Address s = pgserver::Parse(fileName_);
  DbSession admin(Engine::Postgres);
  if (!admin.openPostgres(s.host, s.port, QStringLiteral("postgres"), userName_, password_)) {
    session_->lastError = admin.lastError;
    return false;
  }
  return admin.runNative(sql, {db}, &r) && r.rows() > 0;
}

QStringList DbTool::TableColumns(const QString& table) {
  if (!IsOpen()) return {};
  return session_->tableInfo(table).columns;
}

QStringList DbTool::TablesWithColumn(const QString& column) {
  if (!IsOpen()) return {};
  const QString sql =
      engine() == Engine::Postgres
          ? QStringLiteral("SELECT c.table_name FROM information_schema.columns c JOIN information_schema.tables t"
                           " ON t.table_schema = c.table_schema AND t.table_name = c.table_name"
                           " WHERE c.table_schema = current_schema() AND t.table_type = 'BASE TABLE'"
                           " AND lower(c.column_name) = lower(?) ORDER BY 1")
          : QStringLiteral("SELECT m.name FROM sqlite_master m, pragma_table_info(m.name) p"
                           " WHERE m.type = 'table' AND lower(p.name) = lower(?) ORDER BY 1");
  RowSet r;
  QStringList tables;
  // A failed query gives the same empty list as no match; LastError() tells them apart.
  if (session_->runNative(sql, {column}, &r))
    for (int row = 0; row < r.rows(); ++row) tables << r.at(row, 0).toString();
  return tables;
}

QStringList DbTool::UniqueColumns(const QString& table) {
  if (!IsOpen()) return {};
  return session_->uniqueColumns(table);
}

bool DbTool::BeginTrans() { return session_->begin(false); }
bool DbTool::BeginWholeTrans() { return session_->begin(true); }
bool DbTool::CommitTrans() { return session_->commit(); }
bool DbTool::RollbackTrans() { return session_->rollback(); }

}  // namespace core
