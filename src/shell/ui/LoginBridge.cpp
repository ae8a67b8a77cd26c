#include "shell/ui/LoginBridge.h"

#include "core/DbGlobals.h"
#include "core/ui/mdlSystemWzd.h"

namespace shell {

std::optional<LoginResult> RunLogin(QWidget* owner) {
  if (!core::gDbAdo) return std::nullopt;
  const std::optional<core::LoginUser> user = core::mdlSystem::ShowLogin(*core::gDbAdo, owner);
  if (!user) return std::nullopt;
  // The typed password is not kept: passwords are checked against their hash.
  return LoginResult{user->name, QString(), user->loginID};
}

void RunAccountSetWindow(int mode, QWidget* owner) { core::mdlSystem::ShowWzdFile(mode, owner); }

bool RunOpenSetAgain(QWidget* owner) { return core::mdlSystem::OpenSetAgain(owner); }

}  // namespace shell
