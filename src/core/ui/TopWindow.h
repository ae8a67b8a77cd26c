#pragma once
// Raising this instance's window when a second start asks for it.

namespace core::mdlMain {

// Brings the window of this instance to the front (the modal dialog when one
// is open, else the login or main window), restored from minimised.
void RaiseTopWindow();

}  // namespace core::mdlMain
