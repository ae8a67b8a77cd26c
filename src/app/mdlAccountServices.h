#pragma once
// What the account-set windows of core need from the layers above it, wired
// for the program: the system lock, the administrator right and the user
// globals of params, the code-and-name prompt of finder, the active document
// window of the main window; and the opening of the account set after the
// selection.

namespace app::mdlAccount {

// Installs the services and the opening handler (once per run; safe again).
void InstallAccountServices();

// The opening after the selection until the main window brings its own
// OpenFile (soft ID 0 becomes gSoftID): in the single-user edition the
// account-set file and its login, then the main window's caption.
bool OpenFileSeed(int& softID);

}  // namespace app::mdlAccount
