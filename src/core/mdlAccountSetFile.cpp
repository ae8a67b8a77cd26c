/*
 * Picks the database file the single-user edition opens and builds it when it is absent. The
 * globals gRunInfo, gDftPathWork and gDbMng steer the choice, so they must be set before these
 * functions run. NoteOpenedSetFile writes the setting that StartAccountSetFile reads back at the
 * next start, with AccountSetFile as the fallback. EnsureAccountSetFile copies the template,
 * initialises the copy and, when asked, fills it with demo rows.
 */
#include "core/mdlAccountSetFile.h"

#include <QFileInfo>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/ShippedData.h"
#include "core/WaitCursor.h"
#include "core/db/DbPasswords.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "core/mdlSystemInitMtl.h"
#include "core/mdlSystemServer.h"
#include "core/mdlSystemSysDb.h"
#include "core/mdlWzdFile.h"
#include "platform/Paths.h"
#include "platform/PromptService.h"

namespace core::mdlSystem {

QString AccountSetFile() {
  if (gRunInfo == 1) return mdlFile::JoinPath(DataFolder(), QStringLiteral("tmptv.sys"));
  return mdlFile::JoinPath(gDftPathWork, platform::ExeName() + QStringLiteral("Data.sys"));
}

namespace {
// The named setting that remembers the set opened last.
const QString kLastSetFile = QStringLiteral("LastAccountSet");
}  // namespace

QString StartAccountSetFile() {
  const QString standard = AccountSetFile();
  if (gRunInfo == 1 || !gDbMng || !gDbMng->IsOpen()) return standard;
  const QString last = mdlReg::SettingText(mdlReg::ReadAppSetting(kLastSetFile, QString())).trimmed();
  // A remembered path counts only while its file exists and RowOfFile still finds it; a set
  // deleted or taken off the list falls back to the standard one.
  if (last.isEmpty() || !QFileInfo(last).isFile() || !mdlWzdFile::RowOfFile(*gDbMng, last)) return standard;
  return last;
}

void NoteOpenedSetFile(const QString& file) {
  // Every row opens the template itself with RunInfo 1.
  if (gDBType != 0 || gRunInfo == 1 || file.isEmpty()) return;
  // Listing goes with remembering: StartAccountSetFile ignores a remembered path that has no row.
  if (gDbMng && gDbMng->IsOpen()) mdlWzdFile::ListSetFile(*gDbMng, file);
  mdlReg::WriteAppSetting(kLastSetFile, file);
}

namespace {
// The demo bath house in a new account-set file; a failure leaves the set
// empty and is logged.
void loadDemo(const QString& path) {
  DbTool db;
  db.SetDbType(0);
  db.SetFileName(path);
  db.SetPassword(AccountSetDbPassword());
  QString error;
  // When Open fails, LoadDemoRows is not run and error stays empty, so the log takes the
  // connection's own LastError.
  if (!db.Open() || !ShippedData::LoadDemoRows(db, &error))
    mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("EnsureAccountSetFile"), path,
                           error.isEmpty() ? db.LastError() : error);
}
}  // namespace

bool EnsureAccountSetFile(const QString& path) {
  // An existing file returns at once, so initialisation and demo rows only ever touch a fresh
  // copy.
  if (QFileInfo::exists(path)) return true;
  const QString templ = mdlWzdFile::TemplateFile();
  if (!QFileInfo(templ).isFile()) {
    platform::Warn(QStringLiteral("模板文件[") + templ + QStringLiteral("]不存在!请修复之后再运行！"));
    return false;
  }
  WaitCursor busy;
  QString error;
  mdlFile::CreateFolderTree(mdlFile::ParentFolderOf(path));
  if (!CopyDatabaseFile(templ, path, &error)) {
    mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("OpenFile"), path, error);
    platform::Warn(QStringLiteral("帐套") + path + QStringLiteral("未成功增加!错误原因:") + error);
    return false;
  }
  DBInitMtl(path, QStringLiteral("sa"), QString());
  if (platform::DemoRequested()) loadDemo(path);
  return true;
}

}  // namespace core::mdlSystem
