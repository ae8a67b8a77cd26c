#include "app/mdlMain.h"

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QTimer>

#include "app/frmSplash.h"
#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "app/mdlSystemInit.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/ProgramEnd.h"
#include "core/ShippedInstall.h"
#include "core/mdlFile.h"
#include "core/mdlMain.h"
#include "core/mdlSoftParm.h"
#include "core/mdlSystemSysDb.h"
#include "core/ui/mdlSystemWzd.h"
#include "core/ui/TopWindow.h"
#include "platform/Paths.h"
#include "platform/PromptService.h"
#include "platform/SingleInstance.h"
#include "shell/ui/frmMain.h"

namespace app::mdlMain {

namespace {
RoadResult ended(RoadResult r) {
  r.ended = true;
  r.exitCode = core::ProgramExitCode();
  return r;
}

// A program folder without a Data folder gets the shipped files first.
void installIfFresh(const QString& shippedFolder) {
  const QString from = shippedFolder.isEmpty() ? QCoreApplication::applicationDirPath() : shippedFolder;
  const core::ShippedInstall::Result r = core::ShippedInstall::InstallIfFresh(platform::ProgramFolder(), from);
  if (!r.ok)
    core::mdlFile::WriteErrorLog(QStringLiteral("mdlMain"), QStringLiteral("Main"), platform::ProgramFolder(), r.error);
}

void releaseAll() {
  shell::frmMain::Unload();
  CloseSession();
  core::CloseSharedConnections();
}
}  // namespace

RoadResult RunStartup(const RoadOptions& options) {
  RoadResult r;
  InstallServices();
  core::mdlSoftParm::InitSoftInfo();

  auto splash = std::make_unique<frmSplash>();
  splash->show();
  QCoreApplication::processEvents();

  installIfFresh(options.shippedFolder);
  const bool initialised = mdlSystem::InitSysInfo();
  QCoreApplication::processEvents();
  if (!initialised || core::ProgramEnded()) return ended(r);
  InstallReportTemplates();
  InstallSkins();

  shell::frmMain* main = shell::frmMain::Load();
  // A user who takes over the workstation acts in the open account set
  // under his own name (the session's user: makers, approvers, logs).
  QObject::connect(main, &shell::frmMain::userSwitched, main, [] { SessionUserChanged(); });
  splash.reset();
  QCoreApplication::processEvents();

  r.cmdLineFile = core::mdlMain::GetCmdLineFile(options.commandLine);
  main->show();
  if (r.cmdLineFile.isEmpty()) {
    core::mdlSystem::ShowWzdFile(0);
    r.selectionShown = true;
  }
  QCoreApplication::processEvents();
  if (core::ProgramEnded()) return ended(r);
  return r;
}

int Main() {
  // The second-start message below already needs a prompt service.
  InstallPlatform();

  platform::SingleInstance instance;
  if (!instance.acquire()) {
    platform::MsgBox(core::mdlMain::AlreadyRunningMessage(), platform::Buttons::Ok, platform::Icon::Critical,
                     core::gAppTitle);
    instance.notifyRunning();
    return 0;
  }
  QObject::connect(&instance, &platform::SingleInstance::raiseRequested, &core::mdlMain::RaiseTopWindow);

  QStringList args = QApplication::arguments();
  if (!args.isEmpty()) args.removeFirst();
  const RoadResult road = RunStartup({args.join(' '), QString()});
  if (road.ended) {
    releaseAll();
    return road.exitCode;
  }

  const int holdMs = qEnvironmentVariableIntValue("TVBATH_TEST_HOLD_MS");
  if (holdMs > 0) {
    std::fprintf(stderr, "tvbath: running (account-set selection %s), holding for %d ms\n",
                 road.selectionShown ? "reached" : "skipped", holdMs);
    std::fflush(stderr);
    // exit() rather than quit(): quit() would first ask the main window to
    // close, and its closing question waits for an answer nobody gives.
    QTimer::singleShot(holdMs, qApp, [] { QCoreApplication::exit(0); });
  }
  core::SetMessageLoopRunning(true);
  const int code = QApplication::exec();
  core::SetMessageLoopRunning(false);
  releaseAll();
  return core::ProgramEnded() ? core::ProgramExitCode() : code;
}

}  // namespace app::mdlMain
