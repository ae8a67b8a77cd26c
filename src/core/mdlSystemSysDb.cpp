/*
 * Opens the program's own databases into the shared connections gDbSys, gDbLan and gDbTemp.
 * InitDbSys is the start-up path: it opens the system database, and the language database with it,
 * reads the version numbers and then alters tables by them. DataFolder depends on gRunInfo, so the
 * settings must be read before anything is opened. EndProgram can return, which is why the code
 * after it still returns false and asks ProgramEnded.
 */
#include "core/mdlSystemSysDb.h"

#include <QFileInfo>

#include "core/Decimal.h"
#include "core/Globals.h"
#include "core/ProgramEnd.h"
#include "core/db/DbPasswords.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "platform/Paths.h"
#include "platform/PromptService.h"
#include "platform/ShellService.h"

namespace core {

int gDBSysVer = 0;
int gSysVer = 0;
int gUsePermGroup = 0;

namespace mdlSystem {

namespace {
const QString kSysDbModule = QStringLiteral("mdlSystem");

// ReturnFalse is for the language database, which the program can do without; the others warn and
// end it.
enum class OnMissing { EndProgram, ReturnFalse };

// A new connection into `slot` on a file of the data folder.
bool openDataFile(DbToolPtr& slot, const QString& fileName, const QString& password,
                  OnMissing onMissing, const QString& procedure) {
  const QString path = mdlFile::JoinPath(DataFolder(), fileName);
  // The slot is refilled before any test, so its former connection is gone, and after a failure it
  // holds an unopened DbTool rather than null.
  slot = std::make_unique<DbTool>();
  const bool exists = QFileInfo::exists(path);
  if (exists) platform::ResetFileAttributes(path);
  slot->SetDbType(0);
  slot->SetFileName(path);
  slot->SetPassword(password);
  if (!exists) {
    if (onMissing == OnMissing::EndProgram) {
      platform::Warn(SysFileMissingMessage(path), gAppTitle);
      EndProgram(1);
    }
    return false;
  }
  if (slot->Open()) return true;
  mdlFile::WriteErrorLog(kSysDbModule, procedure, path, slot->LastError());
  return false;
}

int versionOf(DbTool& db, const QString& sql, const QString& field) {
  const RecordsetPtr rs = db.OpenRecordset(sql);
  if (!rs || rs->RecordCount() <= 0) return 0;
  return int(Decimal::LeadingNumber(rs->Text(field)).round(0, Decimal::Rounding::HalfEven).toInt64());
}

void applySchemaPatches(DbTool& db) {
  // The result is not tested: version 0 is not raised here, so the statement runs at every such
  // start and fails once the column exists.
  if (gDBSysVer == 0) {
    db.Execute(QStringLiteral("Alter Table AnlyList Add IsHide int "));
  } else if (gDBSysVer == 1) {
    // The column is added on one start; the start after, whose addition fails
    // because the column is there, fills it and records the new version.
    db.Execute(QStringLiteral("Alter Table GridDisp Add Name Varchar(250) "));
    if (!db.LastError().isEmpty()) {
      db.Execute(QStringLiteral("Update GridDisp Set Name=Caption"));
      db.Execute(QStringLiteral("Update DBInfo Set DBSysVer=2 Where DBVer=(select Max(DBVer) From DBInfo)"));
      gDBSysVer = 2;
    }
  }
  // A newly added column is Null in the existing rows; this gives them 0, at every version.
  db.Execute(QStringLiteral("Update AnlyList Set IsHide=0 Where IsHide Is Null"));
}
}  // namespace

QString DataFolder() {
  const QString base = gRunInfo == 1 ? mdlFile::ParentFolderOf(QString()) : platform::ProgramFolder();
  return mdlFile::JoinPath(base, QStringLiteral("Data"));
}

QString SysFileMissingMessage(const QString& path) {
  return QStringLiteral("系统文件丢失【") + path + QStringLiteral("】，请重新安装软件！");
}

QString InitSysFailedMessage() {
  return QStringLiteral("初始化系统文件失败，请修复系统!可以到软件的安装目录点击强制绿化！");
}

bool OpenDbSys() {
  const bool ok = openDataFile(gDbSys, QStringLiteral("tvcfg.sys"), SystemDbPassword(), OnMissing::EndProgram,
                               QStringLiteral("OpenDbSys"));
  if (ProgramEnded()) return false;
  // The result is dropped: a missing language database does not make the system database count as
  // failed.
  OpenDbLan();
  return ok;
}

bool OpenDbLan() {
  if (gLanMul != 1) return false;
  return openDataFile(gDbLan, QStringLiteral("tvLan.sys"), SystemDbPassword(), OnMissing::ReturnFalse,
                      QStringLiteral("OpenDbLan"));
}

bool OpenDbTemp() {
  return openDataFile(gDbTemp, QStringLiteral("tmptv.sys"), AccountSetDbPassword(), OnMissing::EndProgram,
                      QStringLiteral("OpenDbTemp"));
}

bool InitDbSys() {
  if (!OpenDbSys()) {
    // A missing file has already been reported and ended the program; the message below is for one
    // that is there but does not open.
    if (ProgramEnded()) return false;
    platform::Info(InitSysFailedMessage());
    platform::ShellService::instance().openPath(platform::ProgramFolder());
    EndProgram(1);
    return false;
  }
  // The versions are read before the patches, which choose their statements by gDBSysVer.
  gDBSysVer = GetDBSysVer(*gDbSys);
  gSysVer = GetSysVer(*gDbSys);
  applySchemaPatches(*gDbSys);
  return true;
}

int ReadDBVer(DbTool& db) {
  return versionOf(db, QStringLiteral("Select * From Sys_DBInfo  Where DBVer=(select Max(DBVer) from Sys_DBInfo)"),
                   QStringLiteral("DBVer"));
}

int GetDBVer(DbTool& db) {
  const int v = ReadDBVer(db);
  gDBVer = v;
  if (v >= 15) gUsePermGroup = 1;
  return v;
}

int GetDBSysVer(DbTool& db) {
  return versionOf(db, QStringLiteral("Select * From DBInfo Where DBSysVer=(select Max(DBSysVer) from DBInfo) "),
                   QStringLiteral("DBSysVer"));
}

int GetSysVer(DbTool& db) {
  return versionOf(db, QStringLiteral("Select * From SysVer Where ValueF=(select Max(ValueF) from SysVer) "),
                   QStringLiteral("ValueF"));
}

void CloseSystemDatabases() {
  gDbSys.reset();
  gDbLan.reset();
  gDbTemp.reset();
}

}  // namespace mdlSystem
}  // namespace core
