/*
 * Gates an administrator's action: the session decides, and a refusal shows the shared warning
 * before the caller gets false.
 */
#include "admin/AdminRights.h"

#include "core/SessionServices.h"
#include "platform/PromptService.h"

namespace admin {

QString AdminOnlyMessage() {
  return QStringLiteral(
      "您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！");
}

bool CheckAdministrator() {
  if (core::Session().IsCurrentUserAdministrator()) return true;
  platform::Warn(AdminOnlyMessage());
  return false;
}

}  // namespace admin
