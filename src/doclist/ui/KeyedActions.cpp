/*
 * Fills a toolbar with text buttons in the order given, all reporting to one callback.
 */
#include "doclist/ui/KeyedActions.h"

#include <QAction>
#include <QToolBar>

namespace doclist {

void AddKeyedActions(QToolBar* bar, const QList<std::pair<QString, QString>>& keyAndCaption,
                     const std::function<void(const QString&)>& pressed) {
  for (const auto& [key, caption] : keyAndCaption) {
    QAction* a = bar->addAction(caption);
    a->setObjectName(key);
    // The lambda keeps copies, as it runs after this call has returned.
    QObject::connect(a, &QAction::triggered, bar, [pressed, key = key] { pressed(key); });
  }
}

}  // namespace doclist
