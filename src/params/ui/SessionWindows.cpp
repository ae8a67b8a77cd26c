#include "params/ui/SessionWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

#include "params/AccountSession.h"

namespace params::ui {

void CloseSessionWindow(QWidget* window) {
  if (!window) return;
  // A document window goes with its frame, a list inside a dialog with the
  // dialog; never the main window itself.
  QWidget* frame = window->window();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
    frame = sub;
    // Out of the work area now: the area offers it to nobody any more.
    if (QMdiArea* area = sub->mdiArea()) area->removeSubWindow(sub);
  } else if (frame->objectName() == QLatin1String("frmMain")) {
    frame = window;
  }
  for (QTimer* timer : frame->findChildren<QTimer*>()) timer->stop();
  frame->setEnabled(false);
  frame->hide();
  // A window found by its name (one board per run) is never this one again.
  window->setObjectName(QString());
  frame->deleteLater();
}

void CloseWithSession(QWidget* window, const AccountSession& session) {
  if (!window) return;
  session.changes().OnEnd(window, [window] { CloseSessionWindow(window); });
}

}  // namespace params::ui
