// Grid, fields and shell: the window services the main window provides, and
// the openers of windows other issues build, which say they are not there
// yet (and so are installed, as every service of the program must be).

#include <optional>

#include "app/InstallServices.h"
#include "grid/GridHooks.h"
#include "grid/ui/GridUiHooks.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/ShellWindows.h"

namespace app {

void InstallUi() {
  shell::InstallShellWindows();
  // The finder's batch-change prompt (the parameter pop-up and the asset
  // recount are installed with the record operations).
  grid::SetBatchEditPrompt([](const grid::BatchEditRequest&) {
    shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("批量修改"));
    return std::optional<grid::BatchEditAnswer>();
  });
}

}  // namespace app
