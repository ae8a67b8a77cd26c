#pragma once
// What the account-set windows of core need from the layers above it, wired
// for the program: the system lock, the administrator right and the user
// globals of params, the code-and-name prompt of finder, the active document
// window of the main window; and the opening of the account set after the
// selection.

namespace app::mdlAccount {

// Installs the services, the main window's OpenFile as the opening after the
// selection, and the account-set commands of the main window (once per run;
// safe again).
void InstallAccountServices();

}  // namespace app::mdlAccount
