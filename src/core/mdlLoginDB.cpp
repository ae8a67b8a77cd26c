/*
 * Tests a database server with the values typed into a dialog and stores those values as the
 * program's connection settings. TestConnection works on a connection of its own and reports by
 * message box, leaving the settings alone; SaveSettings writes them to gSysIni and reloads the
 * globals from there. Neither calls the other, so saving does not depend on a passed test.
 */
#include "core/mdlLoginDB.h"

#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/mdlString.h"
#include "core/mdlSystemIni.h"
#include "platform/Paths.h"
#include "platform/PromptService.h"

namespace core::mdlLoginDB {

QString ConnectFailedMessage() {
  return QStringLiteral("连接服务器错误，请确定SQLServer服务器是否开启以及网络连接是否正确!错误信息：");
}

QString ConnectedMessage() { return QStringLiteral("连接服务器和数据库成功!"); }

void TestConnection(const ServerSettings& typed, const QString& found) {
  DbTool db;
  db.SetDbType(1);
  db.SetPassword(typed.password);
  db.SetUserName(typed.user.trimmed());
  db.SetFileName(typed.server);
  // SQL Server always has master, so the server can be reached even when the named database does
  // not exist yet; DBExists then looks for that one.
  db.SetDBName(QStringLiteral("master"));
  if (!db.Open()) {
    platform::MsgBox(ConnectFailedMessage() + db.LastError(), platform::Buttons::Ok, platform::Icon::Warning, gAppTitle);
    return;
  }
  if (db.DBExists(typed.dbName.trimmed()))
    platform::MsgBox(found, platform::Buttons::Ok, platform::Icon::Information, gAppTitle);
  else
    platform::MsgBox(QStringLiteral("连接服务器成功，但是数据库") + typed.dbName +
                         QStringLiteral("并不存在，建议先创建数据库！"),
                     platform::Buttons::Ok, platform::Icon::Information, gAppTitle);
  db.Close();
}

void SaveSettings(const ServerSettings& typed) {
  const QString section = QStringLiteral("DBSet");
  gSysIni.WriteString(section, QStringLiteral("DBSource"), typed.server.trimmed());
  gSysIni.WriteString(section, QStringLiteral("DBUser"), typed.user.trimmed());
  gSysIni.WriteString(section, QStringLiteral("DBPwd"), mdlString::EncodePassword(typed.password.trimmed()));
  gSysIni.WriteString(section, QStringLiteral("DBProj"), typed.dbName.trimmed());
  // The file now holds a (scrambled) server password.
  platform::MakePrivate(gSysIni.path());
  // Has to come after all four writes, or the globals would take up old values.
  mdlSystem::LoadDBSettings();
}

}  // namespace core::mdlLoginDB
