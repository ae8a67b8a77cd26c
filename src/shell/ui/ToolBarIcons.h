#pragma once
// Pictures and captions of the toolbars of other windows: every action whose
// object name is one of the shared button keys ("Save", "AddNew", "Find",
// "Audit" …) gets that key's picture, then the toolbar's language captions
// are applied under the code "ToolBar".

#include <QIcon>
#include <QStringList>

class QToolBar;

namespace shell::mdlSystem {

// The 64 keys of the shared toolbar pictures.
const QStringList& ToolbarIconKeys();
// The picture of a key; a null icon for an unknown key.
QIcon ToolbarIcon(const QString& key);

void InitToolBarIcons(QToolBar* toolbar);

}  // namespace shell::mdlSystem
