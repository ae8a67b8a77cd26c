#include "core/mdlSystemConnect.h"

#include "core/db/DbPasswords.h"
#include "platform/PromptService.h"

namespace core::mdlSystem {

bool DBAdoConnect(DbToolPtr& conn) {
  conn = std::make_shared<DbTool>();
  conn->SetDbType(gDBType);
  conn->SetFileName(gDBSource);
  conn->SetDBName(gDBName);
  conn->SetUserName(gDBUser);
  conn->SetPassword(conn->DbType() == 0 ? AccountSetDbPassword() : gDBPwd);
  const bool ok = conn->Open();
  if (ok || conn->DbType() != 0) return ok;
  platform::MsgBox(conn->LastError() + QStringLiteral("连接失败！"), platform::Buttons::Ok, platform::Icon::None);
  conn->Close();
  conn.reset();
  return false;
}

void DBAdoDelTable(DbToolPtr& conn, const QString& table) {
  if (!conn || !DbTool::IsValidIdentifier(table)) return;
  conn->Execute(conn->DbType() == 0 ? QStringLiteral("Delete * From ") + table : QStringLiteral("Delete  From ") + table);
}

}  // namespace core::mdlSystem
