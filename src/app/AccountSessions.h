#pragma once
// The session of the open account set, held by the composition root: the
// open road builds it once the set is open and its user logged in, and the
// root hands it to what it builds (windows, services). Module code is given
// the session; it does not reach for this one.
//
// The session has a lifetime: opening another set, compacting, clearing or
// restoring ends it (EndSession), and every window and timer built on it
// goes before its connection is closed or replaced.

#include "params/AccountSession.h"

namespace app {

// Builds the session of the open account set for the logged-in user and makes it
// the current one; nullptr (and the old one dropped) when no set is open.
params::AccountSessionPtr OpenSession();
// The current session, built on first use when a set is open; nullptr
// while none is.
params::AccountSessionPtr CurrentSession();
// After another user logged in on the open set.
void SessionUserChanged();
// Ends the current session: it tells the windows built on it, and the main
// window's document windows and the windows beside it close, their timers
// stopped at once. The connection is left to the caller.
void EndSession();
// At the program's end: drops the session without touching windows.
void CloseSession();

}  // namespace app
