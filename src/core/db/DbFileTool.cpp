/*
 * Backs up, restores, copies and compacts SQLite database files. Backup, copy and restore share
 * one path: the new content is written under a random side name next to the target, and one rename
 * puts it in place once it is complete. A failure before that rename deletes the side file.
 * Restore builds on the plain copy, then adds an integrity and table check before it touches the
 * target. Methods that can fail report through a bool and lastError_, which a later success
 * clears.
 */
#include "core/db/DbFileTool.h"

#include <filesystem>
#include <system_error>

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sqlite3.h>

#include "core/db/DbSession.h"
#include "core/db/DbTool.h"
#include "platform/Paths.h"

namespace core {

namespace {
// A name beside the target, so the final rename stays on one file system.
QString sideName(const QString& target) {
  // The name gets 12 hex digits, so "a.db" becomes something like "a.db.3f09c1d27a4e.tmp", and two
  // runs for one target do not share a side file.
  return target + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
}

// Journal files go too, because SQLite may have made some while the side file was being written or
// checked.
void removeDatabaseFiles(const QString& path) {
  QFile::remove(path);
  DbFileTool::RemoveJournalFiles(path);
}

// The copy opens as a SQLite database, passes the quick check and holds the table.
bool checkDatabase(const QString& path, const QStringList& requiredTables, QString* error) {
  // A DbTool of its own opens the copy, so the check leaves the caller's connection alone.
  DbTool db;
  db.SetDbType(0);
  db.SetFileName(path);
  RowSet r;
  // quick_check answers a single row "ok" for a sound file and rows describing the damage
  // otherwise. The row count is tested before the first cell is read.
  bool ok = db.Open() && db.session()->runNative(QStringLiteral("PRAGMA quick_check"), {}, &r) && r.rows() > 0 &&
            r.at(0, 0).toString() == QLatin1String("ok");
  if (!ok)
    *error = db.LastError().isEmpty() ? QStringLiteral("数据库文件已损坏") : db.LastError();
  else if (const QString missing = MissingTablesMessage(db, requiredTables); !missing.isEmpty()) {
    ok = false;
    *error = missing;
  }
  // The connection has to be gone before the caller renames or deletes the file.
  db.Close();
  return ok;
}
}  // namespace

bool DbFileTool::ReplaceFile(const QString& from, const QString& to, QString* error) {
  std::error_code ec;
  // A rename within one file system swaps the directory entry, so a reader sees the old file or
  // the new one. Across file systems it fails and is reported here.
  std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), ec);
  if (ec && error) *error = QString::fromLocal8Bit(ec.message().c_str());
  return !ec;
}

void DbFileTool::RemoveJournalFiles(const QString& path) {
  // Results are ignored because a journal that does not exist is the normal case.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

// Returns false so that a caller can record the reason and leave in one statement.
bool DbFileTool::fail(const QString& message) {
  lastError_ = message;
  return false;
}

bool DbFileTool::CompactDatabase(const QString& path, bool) {
  DbTool db;
  db.SetDbType(0);
  // An empty path means the file named by the FileName member.
  db.SetFileName(path.isEmpty() ? FileName : path);
  // With a write-ahead log, VACUUM writes the compacted pages into the log first. The truncating
  // checkpoint moves them into the main file and cuts the log to zero bytes, which is when the
  // file itself shrinks.
  if (!db.Open() || !db.Execute(QStringLiteral("VACUUM")) ||
      !db.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"))) {
    lastError_ = db.LastError();
    return false;
  }
  lastError_.clear();
  return true;
}

bool DbFileTool::BackupTo(DbTool& db, const QString& target) {
  if (db.DbType() != 0) return fail(QStringLiteral("not a database file"));
  if (target.isEmpty()) return fail(QStringLiteral("no backup file given"));
  // A connection opened here is left open for the caller.
  if (!db.IsOpen() && !db.Open()) return fail(db.LastError());
  // SQLite refuses VACUUM inside a transaction, so this is caught early with a clear message.
  if (db.TransDepth() > 0) return fail(QStringLiteral("a transaction is open"));
  // VACUUM INTO does not accept a file that already has content. The new name meets that, and an
  // earlier backup at the target survives until the rename.
  const QString part = sideName(target);
  // VACUUM INTO writes a consistent snapshot without closing or locking out
  // the connection that keeps working on the account set.
  if (!db.session()->runNative(QStringLiteral("VACUUM INTO ?"), {part}, nullptr)) {
    const QString err = db.LastError();
    removeDatabaseFiles(part);
    return fail(err);
  }
  QString err;
  if (!ReplaceFile(part, target, &err)) {
    removeDatabaseFiles(part);
    return fail(err);
  }
  platform::MakePrivate(target);
  lastError_.clear();
  return true;
}

namespace {
// A read-only connection of SQLite's own to the file; closed with the holder.
struct ReadOnlyFile {
  sqlite3* db = nullptr;
  explicit ReadOnlyFile(const QString& path) {
    // SQLite usually hands back a handle even when opening fails, and it must still be closed.
    // Setting db to null afterwards marks the failure for error() and readable().
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      db = nullptr;
    }
  }
  ~ReadOnlyFile() { sqlite3_close(db); }
  QString error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("无法打开文件"); }
  // Reading the schema proves the file is a database.
  bool readable() const {
    // Opening alone reads nothing, so a text file would open without complaint. The first query
    // makes SQLite read the header and reject it.
    return db && sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
};
}  // namespace

bool DbFileTool::IsDatabaseFile(const QString& path) {
  // SQLite takes an empty file for an empty database; nobody made one.
  const QFileInfo info(path);
  return info.isFile() && info.size() > 0 && ReadOnlyFile(path).readable();
}

bool DbFileTool::CopyDatabase(const QString& source, const QString& target) {
  if (!QFileInfo(source).isFile()) return fail(QStringLiteral("文件不存在：") + source);
  if (target.isEmpty()) return fail(QStringLiteral("no target file given"));
  const ReadOnlyFile from(source);
  if (!from.readable()) return fail(QStringLiteral("不是有效的数据库文件：") + from.error());
  const QString part = sideName(target);
  bool ok = false;
  QString why;
  {
    sqlite3* to = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(part).constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) == SQLITE_OK) {
      if (sqlite3_backup* b = sqlite3_backup_init(to, "main", from.db, "main")) {
        // A page count of -1 copies all pages in one step. A busy or locked database gives another
        // code than SQLITE_DONE, and the copy counts as failed.
        ok = sqlite3_backup_step(b, -1) == SQLITE_DONE;
        sqlite3_backup_finish(b);
      }
      // The backup leaves its error on the destination connection, so the message is fetched
      // before that connection closes.
      if (!ok) why = QString::fromUtf8(sqlite3_errmsg(to));
    } else {
      why = QStringLiteral("无法写入文件：") + part;
    }
    sqlite3_close(to);
  }
  // When the copy failed, the rename is skipped and why keeps the SQLite message.
  if (!ok || !ReplaceFile(part, target, &why)) {
    removeDatabaseFiles(part);
    return fail(why);
  }
  RemoveJournalFiles(part);
  platform::MakePrivate(target);
  lastError_.clear();
  return true;
}

QString MissingTablesMessage(DbTool& db, const QStringList& tables) {
  // Stops at the first missing table. An empty list asks for nothing and passes.
  for (const QString& t : tables)
    if (!db.TableExists(t)) return QStringLiteral("不是一个有效的帐套数据库（缺少表 %1）").arg(t);
  return {};
}

bool DbFileTool::RestoreFrom(const QString& source, const QString& target, const QStringList& requiredTables) {
  if (!QFileInfo(source).isFile()) return fail(QStringLiteral("文件不存在：") + source);
  if (target.isEmpty()) return fail(QStringLiteral("no account-set file given"));
  const QString part = sideName(target);
  // CopyDatabase fills part through a side file of its own and has already set lastError_ when it
  // fails.
  if (!CopyDatabase(source, part)) {
    removeDatabaseFiles(part);
    return false;
  }
  QString err;
  // Up to here the target is untouched, so a damaged or foreign source costs nothing but the side
  // file.
  if (!checkDatabase(part, requiredTables, &err)) {
    removeDatabaseFiles(part);
    return fail(err);
  }
  // Journal files of the replaced database must not be replayed into the copy.
  RemoveJournalFiles(target);
  if (!ReplaceFile(part, target, &err)) {
    removeDatabaseFiles(part);
    return fail(err);
  }
  lastError_.clear();
  return true;
}

}  // namespace core
