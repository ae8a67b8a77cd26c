#pragma once
// Pictures of the command buttons: a coloured tile with the first character
// of the caption, so every button of the toolbar can be told apart at a
// glance at any of the three icon sizes.

#include <QIcon>
#include <QString>

namespace core {

QIcon CommandIcon(int id, const QString& caption);

}  // namespace core
