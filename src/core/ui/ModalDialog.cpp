#include "core/ui/ModalDialog.h"

#include <cstdio>

#include <QDialog>
#include <QGuiApplication>

namespace core::Modal {

namespace {
Handler& current() {
  static Handler h;
  return h;
}

bool headless() {
  const QString p = QGuiApplication::platformName();
  return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}
}  // namespace

int Exec(QDialog& dialog) {
  if (const Handler h = current()) {
    dialog.setModal(true);
    dialog.show();
    h(dialog);
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
  }
  if (headless()) {
    const QByteArray line = QStringLiteral("Dialog[%1][%2]\n").arg(dialog.objectName(), dialog.windowTitle()).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    dialog.reject();
    return dialog.result();
  }
  return dialog.exec();
}

void SetHandler(Handler handler) { current() = std::move(handler); }

ScopedHandler::ScopedHandler(Handler handler) : previous_(current()) { current() = std::move(handler); }
ScopedHandler::~ScopedHandler() { current() = std::move(previous_); }

}  // namespace core::Modal
