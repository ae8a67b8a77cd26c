#pragma once
// Which window a new window belongs with, for where it opens and what it
// stays in front of. Windows are made with the main window as their parent
// wherever they are opened from; the window the user works in when one opens
// (a bill window opened over the main window, say) is the one it belongs
// with: it opens centred over that window and, closed, gives the user back
// to it rather than to the main window.

class QWidget;

namespace core::ui {

// The window `window` was opened from: the active window while it opens
// (never `window` itself or a window of its own), else its parent's window.
// Nothing for a window without a parent (the main window, a window of its
// own) or one that is no window.
QWidget* OpeningWindow(const QWidget* window);

// Moves the window so that it stands centred over `over` and on the screen;
// a window not shown yet is centred again as it shows, at the size its
// layout gives it then.
void CentreOver(QWidget* window, const QWidget* over);

// Makes the window system keep `window` in front of `owner` and hand the
// user back to `owner` when it closes; its parent stays as it is.
void StayInFrontOf(QWidget* window, QWidget* owner);

}  // namespace core::ui
