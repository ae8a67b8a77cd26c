// The goods catalogue: the goods command of the main window and the module
// pages opens the shared catalogue with the command's rights id; its record
// commands run the record editor in the program's session.

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "catalogue/GoodsRights.h"
#include "catalogue/ui/frmGoods.h"
#include "shell/CommandRegistry.h"

namespace app {

void InstallCatalogue() {
  using shell::CommandContext;
  using shell::CommandRegistry::Register;
  const auto open = [](const CommandContext& c) {
    catalogue::ui::ShowGoodsWindow(c.id);
    return true;
  };
  Register(catalogue::kGoodsCommand, open);
  Register(catalogue::kGoodsCommand, open, shell::CommandRegistry::Space::Module);
  catalogue::ui::SetGoodsSessionSource([] { return CurrentSession(); });
}

}  // namespace app
