#pragma once
// Who may administer: the user allowed operation 1 of the permission
// window's two commands. The options, company information and permission
// windows refuse everybody else with one text.

#include <QString>

namespace admin {

inline constexpr int kUserRightsCommand = 1073;     // 用户设置
inline constexpr int kOperatorsRightCommand = 1249;  // 操作员管理

QString AdminOnlyMessage();
// The logged-in user of the open set is an administrator; otherwise the
// warning is shown and false returned.
bool CheckAdministrator();

}  // namespace admin
