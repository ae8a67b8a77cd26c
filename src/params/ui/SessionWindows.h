#pragma once
// Windows built on an account set's session go with it: when the session
// ends (another set opened, the set compacted, cleared or restored) the
// window's timers stop at once and the window closes, before the set's
// connection is closed.

class QWidget;

namespace params {
class AccountSession;
}

namespace params::ui {

// The window of `widget` (a top-level window, a document window inside the
// main window's work area, or the dialog a list is shown in) closes when
// `session` ends.
void CloseWithSession(QWidget* widget, const AccountSession& session);

// Stops every timer of the widget's window (as above) and its children and
// takes the window away. Deleted later, so that a window
// whose own handler ended the session is not freed under it.
void CloseSessionWindow(QWidget* window);

}  // namespace params::ui
