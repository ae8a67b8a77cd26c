#include "core/mdlMain.h"

#include <cstdio>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "core/Globals.h"
#include "core/HeadlessPrompter.h"
#include "core/mdlSoftParm.h"
#include "platform/Paths.h"
#include "platform/PromptService.h"
#include "platform/SingleInstance.h"

namespace core::mdlMain {

namespace {
bool isHeadless() {
  const QString p = QGuiApplication::platformName();
  return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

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

int Main() {
  if (isHeadless()) {
    static HeadlessPrompter headless;
    platform::PromptService::setInstance(&headless);
  }

  platform::SingleInstance instance;
  if (!instance.acquire()) {
    platform::MsgBox(AlreadyRunningMessage(), platform::Buttons::Ok, platform::Icon::Critical, gAppTitle);
    instance.notifyRunning();
    return 0;
  }
  QObject::connect(&instance, &platform::SingleInstance::raiseRequested, &RaiseTopWindow);

  mdlSoftParm::InitSoftInfo();

  QStringList args = QApplication::arguments();
  if (!args.isEmpty()) args.removeFirst();
  const QString cmdFile = GetCmdLineFile(args.join(' '));
  Q_UNUSED(cmdFile);

  const int holdMs = qEnvironmentVariableIntValue("TVBATH_TEST_HOLD_MS");
  if (holdMs > 0) {
    std::fprintf(stderr, "tvbath: running, holding for %d ms\n", holdMs);
    std::fflush(stderr);
    QTimer::singleShot(holdMs, qApp, &QCoreApplication::quit);
    return QApplication::exec();
  }
  return 0;
}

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
