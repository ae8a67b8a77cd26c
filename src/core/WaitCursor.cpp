/*
 * Pushes a wait cursor on Qt's override stack and pops it on destruction, so nested scopes unwind
 * in pairs.
 */
#include "core/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace core {

WaitCursor::WaitCursor() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    active_ = true;
  }
}

WaitCursor::~WaitCursor() {
  if (active_) QGuiApplication::restoreOverrideCursor();
}

}  // namespace core
