#pragma once
// The operation log of the account set (Sys_Log): logins, logouts and the
// recorded user actions, with the user and the workstation.

#include <QString>

namespace core {
class DbTool;
}

namespace bills::mdlJxc {

// Adds one row when `force` is not 0 or the setting AutoLog is on. Columns an
// older account set lacks are skipped; any other failure goes to the error
// log and the row is not stored. Never reports to the caller.
void AddLogInfoEx(const QString& billCode, const QString& operation, const QString& action, int force);
void AddLogInfoEx(core::DbTool& db, const QString& billCode, const QString& operation, const QString& action,
                  int force);

// The login row of this run: BillCode is the login time.
void AddLoginLog();

}  // namespace bills::mdlJxc
