// tvbath: the program's entry. The start-up road lives in core; this file only
// makes the application object and hands over.

#include <QApplication>
#include <QStringList>

#include "core/mdlMain.h"
#include "platform/PromptService.h"
#include "platform/SingleInstance.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tvbath"));

  platform::SingleInstance instance;
  if (!instance.acquire()) {
    platform::MsgBox(core::mdlMain::AlreadyRunningMessage(), platform::Buttons::Ok, platform::Icon::Critical);
    instance.notifyRunning();
    return 0;
  }

  QStringList args = QApplication::arguments();
  args.removeFirst();
  const QString cmdFile = core::mdlMain::GetCmdLineFile(args.join(' '));
  Q_UNUSED(cmdFile);
  return 0;
}
