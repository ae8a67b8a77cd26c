#pragma once
// The main window's own services that the logic of other modules calls:
// the command pages the module dispatcher opens, and the toolbar pictures
// and captions the grid's windows take. The program installs them at
// start-up (src/app).

namespace shell {

void InstallShellWindows();

}  // namespace shell
