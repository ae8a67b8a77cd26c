#include "core/mdlBackRestore.h"

#include <QFileInfo>
#include <QSet>

#include "core/DbGlobals.h"
#include "core/WaitCursor.h"
#include "core/db/DbFileTool.h"
#include "core/db/DbServerTool.h"
#include "core/db/DbTool.h"
#include "core/db/PgServer.h"
#include "core/mdlFile.h"
#include "core/mdlSystemServer.h"
#include "core/mdlWzdFile.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/PromptService.h"

namespace core::mdlSystem {

QString DBBackupDatabase(const QString& filePath, const QString& database, DbTool& conn, bool) {
  DbServerTool server = DbServerTool::For(conn);
  if (server.Backup(database, filePath)) return {};
  mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("DBBackupDatabase"), server.LastError(), QString());
  return server.LastError();
}

QStringList AccountSetTables() {
  return {QStringLiteral("Sys_Info"), QStringLiteral("Sys_DBInfo"), QStringLiteral("Sys_Users")};
}

QString DBRestoreDatabase(const QString& backupFile, const QString& database, const QString&, int, bool replace) {
  DbServerTool server(gDBSource, gDBUser, gDBPwd);
  if (!replace && server.Exists(database)) return QStringLiteral("数据库已经存在!");
  if (server.Restore(backupFile, database, AccountSetTables())) return {};
  mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("DBRestoreDatabase"), backupFile,
                         server.LastError());
  return server.LastError();
}

}  // namespace core::mdlSystem

namespace core::mdlBackRestore {

namespace {
const QString kSource = QStringLiteral("dlgBackRestore.");

// A failed restore gives the set back: the file road closed it, the server
// road may have ended its session on the server.
void reopen(DbTool& conn) {
  conn.Close();
  if (!conn.Open())
    mdlFile::WriteErrorLog(kSource, QStringLiteral("cmdRestore_Click"), conn.ConnectString(), conn.LastError());
}

// The server's account sets: the databases that exist and that the
// management database lists (the open set among them), never the template
// every new set is made from nor the management database itself.
QStringList serverAccountSets(DbTool& conn) {
  using pgserver::DatabaseName;
  QSet<QString> listed{DatabaseName(conn.DBName())};
  QSet<QString> never{DatabaseName(mdlSystem::ServerTemplateName()), QStringLiteral("postgres")};
  if (gDbMng && gDbMng->DbType() == 1) {
    never.insert(DatabaseName(gDbMng->DBName()));
    if (gDbMng->IsOpen())
      for (const mdlWzdFile::DbListRow& row : mdlWzdFile::LoadDbList(*gDbMng)) listed.insert(DatabaseName(row.DBName));
  }
  QStringList sets;
  for (const QString& database : DbServerTool::For(conn).Databases())
    if (listed.contains(database) && !never.contains(database)) sets << database;
  return sets;
}

QString restoredMessage(const QString& databaseText) {
  return QStringLiteral("数据库") + databaseText + QStringLiteral("恢复成功！请重新启动系统 使恢复的数据生效！");
}
}  // namespace

QStringList DatabaseList(DbTool& conn) {
  if (conn.DbType() == 0) return {conn.FileName()};
  return serverAccountSets(conn);
}

QString SuggestedFileName(const QString& databaseText) {
  const QString name = databaseText.mid(databaseText.lastIndexOf(QLatin1Char('/')) + 1);
  return name + platform::Now().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".bak");
}

bool Backup(DbTool& conn, const QString& folder, const QString& fileName, const QString& databaseText) {
  WaitCursor busy;
  const QString target = mdlFile::JoinPath(folder, fileName);
  QString error;
  if (conn.DbType() == 0) {
    if (!QFileInfo(databaseText).isFile()) {
      platform::Error(QStringLiteral("所选择的库不存在，请重新选择！"));
      return false;
    }
    if (QFileInfo::exists(target)) {
      if (platform::MsgBox(QStringLiteral("文件[") + target + QStringLiteral("] 已经存在，确实要覆盖吗？"),
                           platform::Buttons::YesNo, platform::Icon::Question) != platform::Yes)
        return false;
      platform::ResetFileAttributes(target);
    }
    DbFileTool files;
    if (!files.BackupTo(conn, target)) error = files.LastError().isEmpty() ? QStringLiteral("?") : files.LastError();
  } else {
    error = mdlSystem::DBBackupDatabase(target, conn.DBName(), conn, false);
  }
  if (!error.isEmpty()) {
    mdlFile::WriteErrorLog(kSource, QStringLiteral("cmdBackup_Click"), target, error);
    platform::Error(QStringLiteral("数据库备份失败！"));
    return false;
  }
  platform::Info(QStringLiteral("数据库") + (conn.DbType() == 0 ? databaseText : conn.DBName()) +
                 QStringLiteral("备份成功！"));
  return true;
}

bool Restore(DbTool& conn, const QString& backupFile, const QString& databaseText) {
  WaitCursor busy;
  // However it fails, the set is open again afterwards (the restore command
  // closed it before its window opened).
  struct GiveBack {
    DbTool& conn;
    bool restored = false;
    ~GiveBack() {
      if (!restored && !conn.IsOpen()) reopen(conn);
    }
  } giveBack{conn};
  if (conn.DbType() == 0) {
    if (backupFile.isEmpty()) {
      platform::Warn(QStringLiteral("请选需要恢复的库！"));
      return false;
    }
    if (!QFileInfo(backupFile).isFile()) {
      platform::Warn(QStringLiteral("所选择的库不存在，请重新选择！"));
      return false;
    }
    const QString target = conn.FileName();
    conn.Close();
    DbFileTool files;
    if (!files.RestoreFrom(backupFile, target, mdlSystem::AccountSetTables())) {
      mdlFile::WriteErrorLog(kSource, QStringLiteral("cmdRestore_Click"), backupFile, files.LastError());
      reopen(conn);
      platform::Warn(QStringLiteral("数据库恢复失败！") + QLatin1Char('\n') + files.LastError());
      return false;
    }
    giveBack.restored = true;
    platform::Info(restoredMessage(databaseText));
    return true;
  }
  if (!QFileInfo(backupFile).isFile()) {
    platform::Warn(QStringLiteral("文件【") + backupFile + QStringLiteral("】不存在，请重新选择！"));
    return false;
  }
  // Only an account set is restored over: over the template every later set
  // would carry the restored company's data, over the management database
  // the list of sets would be gone.
  if (!serverAccountSets(conn).contains(pgserver::DatabaseName(databaseText))) {
    platform::Warn(QStringLiteral("只能恢复到帐套数据库，请重新选择！"));
    return false;
  }
  if (const QString error = mdlSystem::DBRestoreDatabase(backupFile, databaseText, QString(), 1, true); !error.isEmpty()) {
    // The server may have ended the set's session on the way: connect anew.
    reopen(conn);
    platform::Warn(QStringLiteral("导入数据库失败 失败原因!\n") + error);
    return false;
  }
  giveBack.restored = true;
  platform::Info(restoredMessage(databaseText));
  return true;
}

}  // namespace core::mdlBackRestore
