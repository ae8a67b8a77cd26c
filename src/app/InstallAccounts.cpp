// The account-set services: the windows' hooks into params, finder and the
// main window, the opening of a set (which builds its session), and the
// template the system parameters are refilled from.

#include <memory>

#include "app/InstallServices.h"
#include "app/mdlAccountServices.h"
#include "core/DbGlobals.h"
#include "core/db/DbPasswords.h"
#include "core/db/DbTool.h"
#include "core/mdlSystemServer.h"
#include "core/mdlWzdFile.h"
#include "params/ParmSet.h"

namespace app {

namespace {
// The template of new account sets, opened for each refill: the template
// file of the single-user edition, the template database on the server.
core::DbTool* openParmTemplate() {
  static std::unique_ptr<core::DbTool> tmp;
  tmp = std::make_unique<core::DbTool>();
  if (core::gDBType == 0) {
    tmp->SetDbType(0);
    tmp->SetFileName(core::mdlWzdFile::TemplateFile());
    tmp->SetPassword(core::AccountSetDbPassword());
  } else {
    tmp->SetDbType(1);
    tmp->SetFileName(core::gDBSource);
    tmp->SetUserName(core::gDBUser);
    tmp->SetPassword(core::gDBPwd);
    tmp->SetDBName(core::mdlSystem::ServerTemplateName());
  }
  return tmp->Open() ? tmp.get() : nullptr;
}
}  // namespace

void InstallAccounts() {
  mdlAccount::InstallAccountServices();
  params::mdlSystem::SetParmTemplateSource(params::mdlSystem::ParmTemplateFromDb(&openParmTemplate));
}

}  // namespace app
