#pragma once
// The account-set selection at start-up and from the main window's command.

namespace core::mdlSystem {

// Chooses and opens the account set (mode 0 at start-up, -1 from the main
// window). The selection windows are not built yet: until they are, this
// shows nothing and returns, and the main window stays without an account set.
void ShowWzdFile(int mode);

}  // namespace core::mdlSystem
