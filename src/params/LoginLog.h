#pragma once
// The login record of this program run (Sys_Log row whose BillCode is the
// login time) and the on-line check of the network edition: a newer active
// login of the same user from another address forces this one off. Also the
// department lookup of the logged-in user.

#include <QString>

namespace core {
class DbTool;
}

namespace params {

// One login: who, from where, and when (its record's BillCode).
struct LoginSession {
  QString userName;
  QString ip;
  QString loginTime;  // "yyyy-MM-dd HH:mm:ss"
};

// The login of this run (gUserName, core::gLocalIP, core::gLoginTime).
LoginSession CurrentLogin();

}  // namespace params

namespace params::mdlSystem {

// Sets the status ("1" active, "0" ended) of the record of this run; the
// user name is not used. True when the statement ran.
bool UpdateLoginLog(const QString& userName, int status);
bool UpdateLoginLog(core::DbTool& db, const QString& loginTime, int status);

// True = keep running, false = this instance must end. Refreshes the
// record's OccurTime.
bool CheckOnline(core::DbTool& db, const LoginSession& session);

// The main window's 60-second tick in the network edition: the on-line
// check, and on a forced log-off the record set to ended. False when the
// program must end now (without its closing question or a logout entry).
// Without an argument: on the program's open account set.
bool OnlineCheckTick();
bool OnlineCheckTick(core::DbTool& db);

// The login window lets every login through; the on-line check settles a
// second login of the same user.
bool IsLoginAllowed(const QString& userName, const QString& ip);

// gUserDept / gUserDeptCode from the staff row of the user and department
// list 51; gUserBranch copies gUserDept; gUseSysUGruopDept becomes 0.
void InitUserDept(core::DbTool& db, const QString& userName);

}  // namespace params::mdlSystem
