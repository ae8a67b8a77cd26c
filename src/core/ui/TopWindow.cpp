/*
 * Chooses one window and brings it forward: an open modal dialog first, then the login window,
 * then a visible or minimised one.
 */
#include "core/ui/TopWindow.h"

#include <QApplication>
#include <QWidget>

namespace core::mdlMain {

namespace {
QWidget* windowToRaise() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  QWidget* fallback = nullptr;
  // The search goes on after a fallback is found, because the login window may come later in the
  // list.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("frmLogin")) return w;
    if (!fallback && (w->isVisible() || w->isMinimized())) fallback = w;
  }
  return fallback;
}
}  // namespace

void RaiseTopWindow() {
  QWidget* w = windowToRaise();
  if (!w) return;
  if (w->isMinimized()) w->showNormal();
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace core::mdlMain
