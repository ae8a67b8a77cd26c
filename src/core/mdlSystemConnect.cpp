/*
 * Opens database connections from a set of connect values and empties tables on them. The
 * one-argument DBAdoConnect takes a snapshot of the globals and passes it to the other, which does
 * the work.
 */
#include "core/mdlSystemConnect.h"

#include "core/db/DbPasswords.h"
#include "platform/PromptService.h"

namespace core::mdlSystem {

ConnectSettings CurrentConnectSettings() { return {gDBType, gDBSource, gDBName, gDBUser, gDBPwd}; }

bool DBAdoConnect(DbToolPtr& conn) { return DBAdoConnect(conn, CurrentConnectSettings()); }

bool DBAdoConnect(DbToolPtr& conn, const ConnectSettings& settings) {
  conn = std::make_shared<DbTool>();
  conn->SetDbType(settings.type);
  conn->SetFileName(settings.source);
  conn->SetDBName(settings.name);
  conn->SetUserName(settings.user);
  // The type has to be set before this line, since DbType() decides which password is used.
  conn->SetPassword(conn->DbType() == 0 ? AccountSetDbPassword() : settings.password);
  const bool ok = conn->Open();
  if (ok || conn->DbType() != 0) return ok;
  platform::MsgBox(conn->LastError() + QStringLiteral("连接失败！"), platform::Buttons::Ok, platform::Icon::None);
  conn->Close();
  conn.reset();
  return false;
}

void DBAdoDelTable(DbToolPtr& conn, const QString& table) {
  // A table name cannot be bound as a parameter and is joined into the statement, hence the
  // identifier check.
  if (!conn || !DbTool::IsValidIdentifier(table)) return;
  conn->Execute(conn->DbType() == 0 ? QStringLiteral("Delete * From ") + table : QStringLiteral("Delete  From ") + table);
}

}  // namespace core::mdlSystem
