#pragma once
// The system lock of an account set (parameter SysLock, 1 = locked): the
// command that toggles it, and the test the login runs so that a locked
// account set admits only users holding the system-lock right (operation 1
// of command 1906). Original names: SysLock the lock parameter, Proc a
// command's procedure.

#include <QString>

namespace core {
class DbTool;
}

namespace params::mdlSystem {

// Command 1906 (after the dispatcher's own right check): asks, then locks or
// unlocks; says it is done only when the parameter was written, and why not
// otherwise.
void ProcSysLock();

// Shown by the login window when IsLoginLockedFor refuses a user.
QString LoginLockedMessage();

// True when `db` is locked and the user (a Sys_Users.ID) may not enter it:
// its rights holder, resolved as the login will resolve it, lacks operation
// 1 of 1906 in the function tree of `roleStrIndex`. Read straight from the
// database, since the login runs before the set's parameters are loaded.
bool IsLoginLockedFor(core::DbTool& db, int userID, int softID, const QString& roleStrIndex, int dbVer);

}  // namespace params::mdlSystem
