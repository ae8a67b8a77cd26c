#pragma once
// Toolbar buttons named by their key: the list window's page bar and its
// property toolbar are built from (key, caption) pairs.

#include <functional>
#include <utility>

#include <QList>
#include <QString>

class QToolBar;

namespace doclist {

// A button per pair, its object name the key (what tests and settings use),
// each handing its key to `pressed`.
void AddKeyedActions(QToolBar* bar, const QList<std::pair<QString, QString>>& keyAndCaption,
                     const std::function<void(const QString&)>& pressed);

}  // namespace doclist
