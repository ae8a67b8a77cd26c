#pragma once
// Which buttons of the bill window's toolbars show and work, from the
// window's modes alone (no widgets): the window applies the result.

#include <QSet>
#include <QString>

namespace billwindow {

struct WindowModes {
  bool hasOrder = false;     // a current bill (a refused new-bill start leaves none)
  bool modal = false;        // opened by a list window, shown modally
  int seeMode = 0;           // 0 normal, 1 view-only, 2 find
  bool consumption = false;  // a front-desk bill
  bool voidInsteadOfDelete = false;  // the DelState parameter
  bool checkoutButtonShown = false;  // the JZ button of the second toolbar
};

struct ToolbarState {
  QSet<QString> hidden;    // button keys hidden
  QSet<QString> disabled;  // button keys disabled
  QString deleteCaption;   // empty: the designed caption
  bool secondBarVisible = true;
  bool Visible(const QString& key) const { return !hidden.contains(key); }
  bool Enabled(const QString& key) const { return !disabled.contains(key); }
};

ToolbarState ToolbarFor(const WindowModes& m);

// The caption prefix of a view mode.
QString SeeModePrefix(int seeMode);

}  // namespace billwindow
