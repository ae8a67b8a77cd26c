#include "shell/LoginBridge.h"

#include "core/mdlSystemWzd.h"
#include "shell/dlgLoginStandIn.h"

namespace shell {

// MERGE: show core::frmLogin here (Modal 1 = logged in; mstrUserName,
// mstrUserPwd, mlngLoginID as text) once it lands; the stand-in below only
// checks a user of Sys_Users against its password hash.
std::optional<LoginResult> RunLogin(QWidget* owner) {
  dlgLoginStandIn dlg(owner);
  dlg.exec();
  if (dlg.Modal != 1) return std::nullopt;
  return LoginResult{dlg.mstrUserName, dlg.mstrUserPwd, dlg.mlngLoginID.toInt()};
}

// MERGE: core::mdlSystem::ShowWzdFile opens the account set and calls
// frmMain::OpenFile itself once the account-set selection is built.
void RunAccountSetWindow(int mode) { core::mdlSystem::ShowWzdFile(mode); }

}  // namespace shell
