#pragma once
// State of the opened account set that the main window shows.

#include <QString>

namespace shell {

// Display name of the account set chosen in the account-set window; the main
// caption is the program title followed by it. Empty when the set was opened
// without that window.
inline QString gDBCaption;

}  // namespace shell
