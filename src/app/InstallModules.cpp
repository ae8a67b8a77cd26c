// The equipment, contract and payroll modules: the payroll period window in
// month-end mode from the module pages (command 1308).

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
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
}

}  // namespace app
