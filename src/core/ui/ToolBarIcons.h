#pragma once
// Pictures and captions of the toolbars of other windows: every action whose
// object name is one of the shared button keys ("Save", "AddNew", "Find",
// "Audit" …) gets that key's picture (a bar built for captions alone then
// shows pictures above the captions), then the toolbar's language captions
// are applied under the code "ToolBar". Called by every window with such a
// toolbar when it is built.

#include <QIcon>
#include <QStringList>

class QAbstractButton;
class QToolBar;

namespace core::mdlSystem {

// The 64 keys of the shared toolbar pictures.
const QStringList& ToolbarIconKeys();
// The picture of a key (any case); a null icon for an unknown key.
QIcon ToolbarIcon(const QString& key);

void InitToolBarIcons(QToolBar* toolbar);
// The same picture for a button a window lays out on its own instead of on a
// toolbar; `key` is the toolbar key the button stands for.
void SetButtonPicture(QAbstractButton* button, const QString& key);

}  // namespace core::mdlSystem
