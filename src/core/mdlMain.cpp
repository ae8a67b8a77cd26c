#include "core/mdlMain.h"

#include <QApplication>
#include <QWidget>

#include "platform/Paths.h"

namespace core::mdlMain {

namespace {
QWidget* windowToRaise() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  QWidget* fallback = nullptr;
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

QString GetCmdLineFile(const QString& commandLine) {
  QString s = commandLine.trimmed();
  if (const int tab = s.indexOf('\t'); tab >= 0) s = s.left(tab);
  if (const int slash = s.indexOf('/'); slash >= 0) s = s.left(slash);
  s.remove('"');
  return s.trimmed();
}

QString AlreadyRunningMessage() { return QStringLiteral("程序") + platform::ExeName() + QStringLiteral(" 已经运行！"); }

}  // namespace core::mdlMain
