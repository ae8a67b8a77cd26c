#pragma once
// Backup and restore of an account set, without the window: on a database
// file a consistent copy taken while the set stays open, restored by
// replacing the file only after the copy checked out; on the server a
// pg_dump archive, restored with pg_restore into a fresh database that then
// takes the set's place. A failure is reported as one, never as success.

#include <QString>
#include <QStringList>

namespace core {
class DbTool;
}

namespace core::mdlSystem {

// Server: an archive of `database` (on the server of `conn`) in `filePath`.
// Empty on success, else the error text. An archive holds one backup, so
// `append` has nothing to add to.
QString DBBackupDatabase(const QString& filePath, const QString& database, DbTool& conn, bool append);

// Server: restores the archive into `database` on the server of the
// database settings (gDBSource, gDBUser, gDBPwd). "数据库已经存在!" when
// `replace` is false and it exists; empty on success, else the error text.
// The data folder and backup set are the server's own business here.
QString DBRestoreDatabase(const QString& backupFile, const QString& database, const QString& dataFolder,
                          int backupSet, bool replace);

// What makes a database an account set: a restore refuses a copy without them.
QStringList AccountSetTables();

}  // namespace core::mdlSystem

namespace core::mdlBackRestore {

// The backup window's list of databases: the set's file, or the server's
// account sets (listed in the management database; the open set always;
// never the template nor the management database).
QStringList DatabaseList(DbTool& conn);
// The file part of the database text, the time "yyyyMMddhhmmss", ".bak".
QString SuggestedFileName(const QString& databaseText);

// The backup command: writes the backup and says how it went. True when the
// backup was written. The connection stays open and usable.
bool Backup(DbTool& conn, const QString& folder, const QString& fileName, const QString& databaseText);

// The restore command: replaces the set with the backup (the server road
// restores into the database of `databaseText`, which must be one of the
// server's account sets, "只能恢复到帐套数据库，请重新选择！" otherwise) once the backup proved to
// be an account set, and says how it went. True when the set was replaced;
// the caller then ends the program. After a failure `conn` is open again.
bool Restore(DbTool& conn, const QString& backupFile, const QString& databaseText);

}  // namespace core::mdlBackRestore
