// The equipment, contract and payroll modules: the payroll period window in
// month-end mode from the module pages (command 1308); the list windows'
// load (daily recalculation) and their asset and staff commands.

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "doclist/ListModuleHooks.h"
#include "modules/ui/ListCommands.h"
#include "modules/ui/dlgWzdGZ.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/frmMain.h"

namespace app {

void InstallModules() {
  using shell::CommandContext;
  shell::CommandRegistry::Register(
      1308,
      [](const CommandContext&) {
        modules::ui::dlgWzdGZ::ShowMonthEnd(CurrentSession(), shell::frmMain::Instance());
        return true;
      },
      shell::CommandRegistry::Space::Module);
  doclist::ListModuleHooks hooks;
  hooks.load = [](const doclist::ListModuleCall& c) {
    if (c.session) modules::ui::RunListLoad(*c.session, c.table);
  };
  hooks.command = [](int id, const doclist::ListModuleCall& c) {
    return c.session && modules::ui::RunListCommand(id, *c.session, c.table, c.currentId);
  };
  doclist::SetListModuleHooks(std::move(hooks));
}

}  // namespace app
