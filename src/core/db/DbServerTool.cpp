/*
 * Manages whole PostgreSQL databases on one server: lists, drops, backs up and restores them. SQL
 * goes through admin(), which opens a short session on the "postgres" database for each call,
 * while dumps and restores run pg_dump and pg_restore through runTool(). A restore fills a
 * database with a temporary name, checks it, and then swaps names with the old one, so the old
 * data stays until the new is in place. Both helpers write lastError_ and clear it on success, so
 * a message needed after a cleanup call must be saved first.
 */
#include "core/db/DbServerTool.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "core/db/DbFileTool.h"
#include "core/db/DbSession.h"
#include "core/db/DbTool.h"
#include "core/db/Dialect.h"
#include "core/db/PgServer.h"
#include "platform/ShellService.h"

namespace core {

namespace {
// A long backup or restore may take its time; the window waits for it.
constexpr int kToolTimeoutMs = 3 * 60 * 60 * 1000;

// Database names cannot be bound as parameters, so they are quoted into the statement text.
QString quoted(const QString& database) { return Dialect::QuoteIdentifier(pgserver::DatabaseName(database)); }
}  // namespace

DbServerTool::DbServerTool(QString server, QString user, QString password)
    : server_(std::move(server)), user_(std::move(user)), password_(std::move(password)) {}

// For a server connection, FileName of the settings holds the server address, just as Restore sets
// it on its checking connection.
DbServerTool DbServerTool::For(const DbTool& settings) {
  return DbServerTool(settings.FileName(), settings.UserName(), settings.Password());
}

bool DbServerTool::fail(const QString& message) {
  lastError_ = message;
  return false;
}

// Values are bound to the "?" marks in order. A caller that passes no firstColumn has the result
// rows ignored.
bool DbServerTool::admin(const QString& sql, const QStringList& values, QStringList* firstColumn) {
  const pgserver::Address a = pgserver::Parse(server_);
  DbSession s(Engine::Postgres);
  // PostgreSQL cannot drop or rename the database a session is connected to, so the work is done
  // from "postgres" and not from the database concerned.
  if (!s.openPostgres(a.host, a.port, QStringLiteral("postgres"), user_, password_)) return fail(s.lastError);
  QVariantList params;
  for (const QString& v : values) params << v;
  RowSet rows;
  if (!s.runNative(sql, params, firstColumn ? &rows : nullptr)) return fail(s.lastError);
  if (firstColumn) {
    firstColumn->clear();
    for (int r = 0; r < rows.rows(); ++r) firstColumn->append(rows.at(r, 0).toString());
  }
  lastError_.clear();
  return true;
}

// A superuser may create databases even without the rolcreatedb flag, so either one counts. False
// also comes back when the query fails; lastError_ is empty when the right is simply lacking.
bool DbServerTool::CanCreateDatabases() {
  QStringList v;
  if (!admin(QStringLiteral("SELECT CASE WHEN rolcreatedb OR rolsuper THEN '1' ELSE '0' END FROM pg_roles "
                            "WHERE rolname = current_user"),
             {}, &v))
    return false;
  return v.value(0) == QLatin1String("1");
}

// A failed query gives an empty list, with the reason in lastError_.
QStringList DbServerTool::Databases() {
  QStringList v;
  admin(QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate ORDER BY datname"), {}, &v);
  return v;
}

// False means either no such database or a failed query; lastError_ is set in the second case.
bool DbServerTool::Exists(const QString& database) {
  QStringList v;
  return admin(QStringLiteral("SELECT datname FROM pg_database WHERE datname = ?"),
               {pgserver::DatabaseName(database)}, &v) &&
         !v.isEmpty();
}

// The session asking is left out, or it would end itself. True says that the query ran, even if
// there was no session to end.
bool DbServerTool::EndSessions(const QString& database) {
  QStringList ended;
  return admin(QStringLiteral("SELECT pg_terminate_backend(pid)::text FROM pg_stat_activity "
                              "WHERE datname = ? AND pid <> pg_backend_pid()"),
               {pgserver::DatabaseName(database)}, &ended);
}

bool DbServerTool::DropDatabase(const QString& database) {
  const QString name = pgserver::DatabaseName(database);
  // "postgres" is refused because admin() needs it for its connections.
  if (name == QLatin1String("postgres") || !Dialect::IsValidIdentifier(name))
    return fail(QStringLiteral("invalid database name: ") + database);
  // DROP DATABASE fails while others are connected, so their sessions end first. A database that
  // does not exist counts as dropped.
  if (!EndSessions(name)) return false;
  return admin(QStringLiteral("DROP DATABASE IF EXISTS ") + quoted(name));
}

QString DbServerTool::ProgramPath(const QString& name) {
  return platform::FindProgram(name, {QStringLiteral("/usr/lib/postgresql/15/bin")});
}

bool DbServerTool::runTool(const QString& name, const QStringList& arguments) {
  const QString program = ProgramPath(name);
  if (program.isEmpty()) return fail(QStringLiteral("找不到程序 ") + name);
  const pgserver::Address a = pgserver::Parse(server_);
  // With --no-password the program fails instead of waiting at a prompt that nobody would answer.
  QStringList args{QStringLiteral("--host"), a.host, QStringLiteral("--port"), QString::number(a.port),
                   QStringLiteral("--username"), user_, QStringLiteral("--no-password")};
  args << arguments;
  // The password travels in the environment, since command-line arguments can show up in the
  // system's process list.
  const platform::ProcessResult r =
      platform::RunProcess(program, args, kToolTimeoutMs, {QStringLiteral("PGPASSWORD=") + password_});
  if (r.exitCode == 0) {
    lastError_.clear();
    return true;
  }
  const QString err = QString::fromLocal8Bit(r.errorOutput).trimmed();
  // The program's own error output comes first, then the reason from running the process, and last
  // a plain text such as "pg_dump failed".
  return fail(err.isEmpty() ? (r.errorText.isEmpty() ? name + QStringLiteral(" failed") : r.errorText) : err);
}

bool DbServerTool::Backup(const QString& database, const QString& file) {
  const QString name = pgserver::DatabaseName(database);
  if (file.isEmpty()) return fail(QStringLiteral("no backup file given"));
  // The dump grows beside the final file, so a failed run leaves an earlier backup as it was. The
  // name is fixed, so a leftover from an interrupted run is removed first.
  const QString part = file + QStringLiteral(".part");
  QFile::remove(part);
  // The custom format is an archive that pg_restore reads, which Restore relies on.
  if (!runTool(QStringLiteral("pg_dump"),
               {QStringLiteral("--format=custom"), QStringLiteral("--file=") + part, QStringLiteral("--dbname=") + name})) {
    QFile::remove(part);
    return false;
  }
  QString err;
  if (!DbFileTool::ReplaceFile(part, file, &err)) {
    QFile::remove(part);
    return fail(err);
  }
  return true;
}

bool DbServerTool::Restore(const QString& file, const QString& database, const QStringList& requiredTables) {
  const QString name = pgserver::DatabaseName(database);
  if (name == QLatin1String("postgres") || !Dialect::IsValidIdentifier(name))
    return fail(QStringLiteral("invalid database name: ") + database);
  if (!QFileInfo(file).isFile()) return fail(QStringLiteral("文件不存在：") + file);

  // 11 characters plus 32 hex digits make 43, well under PostgreSQL's limit of 63 bytes for a
  // name, so nothing is cut off.
  const QString fresh = QStringLiteral("tv_restore_") + QUuid::createUuid().toString(QUuid::Id128);
  // template0: the archive brings every object of its own, functions included.
  if (!admin(QStringLiteral("CREATE DATABASE ") + quoted(fresh) + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'")))
    return false;
  // An absolute path never reads as an option of the program.
  const QString archive = QFileInfo(file).absoluteFilePath();
  // Without --exit-on-error pg_restore carries on past failed statements and could leave a partial
  // copy. Leaving out owners and privileges lets an archive load where the original roles do not
  // exist.
  if (!runTool(QStringLiteral("pg_restore"), {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                                              QStringLiteral("--exit-on-error"), QStringLiteral("--dbname=") + fresh,
                                              archive})) {
    // Saved now, because a successful DROP in the next line clears lastError_.
    const QString err = lastError_;
    admin(QStringLiteral("DROP DATABASE IF EXISTS ") + quoted(fresh));
    return fail(err);
  }
  // Any archive restores; only an account set may take a set's place.
  if (!requiredTables.isEmpty()) {
    // This check connects to the fresh database itself, as admin() sees just "postgres".
    DbTool copy;
    copy.SetDbType(1);
    copy.SetFileName(server_);
    copy.SetUserName(user_);
    copy.SetPassword(password_);
    copy.SetDBName(fresh);
    QString missing = copy.Open() ? MissingTablesMessage(copy, requiredTables) : copy.LastError();
    // An open connection to the fresh database would make its rename below fail.
    copy.Close();
    if (!missing.isEmpty()) {
      admin(QStringLiteral("DROP DATABASE IF EXISTS ") + quoted(fresh));
      return fail(missing);
    }
  }

  // The complete copy takes the old database's place; the old one goes last.
  const QString old = QStringLiteral("tv_replaced_") + QUuid::createUuid().toString(QUuid::Id128);
  const bool existed = Exists(name);
  if (existed) {
    // PostgreSQL will not rename a database while sessions are connected to it.
    EndSessions(name);
    if (!admin(QStringLiteral("ALTER DATABASE ") + quoted(name) + QStringLiteral(" RENAME TO ") + quoted(old))) {
      const QString err = lastError_;
      admin(QStringLiteral("DROP DATABASE IF EXISTS ") + quoted(fresh));
      return fail(err);
    }
  }
  // Between the two renames no database has the target name, so a client connecting at that moment
  // is turned away.
  if (!admin(QStringLiteral("ALTER DATABASE ") + quoted(fresh) + QStringLiteral(" RENAME TO ") + quoted(name))) {
    const QString err = lastError_;
    // The old database gets its name back, so a failed swap ends where it began; then the unused
    // copy is dropped.
    if (existed) admin(QStringLiteral("ALTER DATABASE ") + quoted(old) + QStringLiteral(" RENAME TO ") + quoted(name));
    admin(QStringLiteral("DROP DATABASE IF EXISTS ") + quoted(fresh));
    return fail(err);
  }
  // The restore has already succeeded here, so the result of dropping the old database does not
  // change the answer.
  if (existed) {
    EndSessions(old);
    admin(QStringLiteral("DROP DATABASE IF EXISTS ") + quoted(old));
  }
  // Clears any message the cleanup above may have left, to match the true returned.
  lastError_.clear();
  return true;
}

}  // namespace core
