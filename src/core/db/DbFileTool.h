#pragma once
// File-level maintenance of a SQLite database: compaction (VACUUM) in place,
// and the single-user edition's backup and restore. A backup is a consistent
// copy taken while the database stays open; a restore checks the copy and
// then takes the database's place in one rename, so neither can leave a
// half-written file where a good one was.

#include <QString>
#include <QStringList>

namespace core {

class DbTool;

// "不是一个有效的帐套数据库（缺少表 …）" for the first of `tables` that `db`
// lacks; empty when it has them all. A restore checks its copy with it.
QString MissingTablesMessage(DbTool& db, const QStringList& tables);

class DbFileTool {
 public:
  int DbType = 0;
  QString FileName;
  QString Password;  // unused: SQLite files carry none

  // Rewrites the file compactly in place. The caller closes its own
  // connection first. `inPlace` is accepted for the classic call and always
  // true here. False when the file cannot be opened or vacuumed.
  bool CompactDatabase(const QString& path, bool inPlace = true);

  // Copies the database behind `db` (open, or opened here for the copy) to
  // `target`, replacing a file there. `db` stays open and usable.
  bool BackupTo(DbTool& db, const QString& target);
  // Replaces the database file `target` with the copy `source`, once the copy
  // has been checked (and holds every one of `requiredTables`). The caller
  // has closed its connections to `target`.
  bool RestoreFrom(const QString& source, const QString& target, const QStringList& requiredTables = {});

  // Copies the SQLite database file `source` to `target` (replacing a file
  // there), read-only and through SQLite itself: a database this program
  // holds open keeps its locks (a plain open and close of the file would
  // drop them: POSIX locks belong to the process), and the copy holds what
  // the database's write-ahead log holds. False for a file that is no
  // database.
  bool CopyDatabase(const QString& source, const QString& target);
  // The file is a SQLite database, asked of SQLite (see CopyDatabase).
  static bool IsDatabaseFile(const QString& path);

  // Moves `from` onto `to` in one step, replacing a file there (same file system).
  static bool ReplaceFile(const QString& from, const QString& to, QString* error = nullptr);
  // Deletes the journal files SQLite keeps beside the database `path`.
  static void RemoveJournalFiles(const QString& path);

  QString LastError() const { return lastError_; }

 private:
  bool fail(const QString& message);
  QString lastError_;
};

}  // namespace core
