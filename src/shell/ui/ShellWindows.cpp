#include "shell/ui/ShellWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "shell/mdlNav.h"
#include "shell/ui/dlgCommand.h"
#include "shell/ui/frmMain.h"

namespace shell {

namespace {

// The first open command page comes to the front when its caption is the
// same (page numbers are not compared); otherwise a new page opens.
void ShowCommandPage(int page, const QString& caption) {
  frmMain* main = frmMain::Instance();
  if (!main) return;
  if (QWidget* open = main->GetActiveFormByName(QStringLiteral("dlgCommand"))) {
    if (open->windowTitle() == caption) {
      main->Workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(open->parentWidget()));
      return;
    }
  }
  auto* w = new dlgCommand;
  w->Init(page, 1, caption);
  main->ShowMdiChild(w);
}

}  // namespace

void InstallShellWindows() {
  mdlNav::Services().showCommandPage = &ShowCommandPage;
}

}  // namespace shell
