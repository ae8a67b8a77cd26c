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
  // The parameter pop-up of record operations, the finder's batch-change
  // prompt (the asset recount is installed with the record operations).
  grid::SetPopParmsHook([](const grid::PopParmsRequest&, const std::function<void(QWidget*)>&) {
    shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("参数编辑"));
    return std::optional<QString>();
  });
  grid::SetBatchEditPrompt([](const grid::BatchEditRequest&) {
    shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("批量修改"));
    return std::optional<grid::BatchEditAnswer>();
  });
}

}  // namespace app
