#include "app/mdlSystemInit.h"

#include <memory>

#include "core/DbPositionStore.h"
#include "core/card/mdlICCard.h"
#include "core/Globals.h"
#include "core/ProgramEnd.h"
#include "core/mdlFile.h"
#include "core/mdlMachine.h"
#include "core/mdlReg.h"
#include "core/mdlSystemIni.h"
#include "core/mdlSystemSysDb.h"
#include "grid/mdlGridExCache.h"
#include "grid/mdlGridExImpExp.h"
#include "params/mdlSoftParm.h"
#include "params/mdlSysSetting.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/PromptService.h"

namespace app::mdlSystem {

namespace {
// The window places of this run, over the system database.
std::unique_ptr<core::DbPositionStore> gPositions;

// Going on without the settings a later step needs would leave the program
// without its system database; say so and end instead.
bool stopWith(const QString& error) {
  core::mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("InitSysInfo"), QString(), error);
  platform::Error(QStringLiteral("系统初始化失败，程序将退出！\n") + error);
  core::EndProgram(1);
  return false;
}
}  // namespace

bool InitSysInfo() {
  using namespace core;
  gAuditWord = QStringLiteral("审核");
  gUnAuditWord = QStringLiteral("反审");
  mdlReg::InitSettingPaths(QStringLiteral("SOFTWARE\\Orvasoft\\") + platform::ExeName(), QStringLiteral("Postion"),
                           QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
  mdlReg::UseIniSettings(mdlFile::JoinPath(platform::ProgramFolder(), QStringLiteral("Config.ini")));
  if (!core::mdlSystem::InitIniInfo()) return false;

  QString error;
  if (!core::mdlSystem::LoadDBSettings(&error)) return stopWith(error);
  params::mdlSystem::LoadSysSetting();
  if (!core::mdlSystem::InitDbSys()) return false;

  // The system database stays open to the program's end; what start-up
  // builds on it is handed it here.
  DbTool& sys = *gDbSys;
  gPositions = std::make_unique<DbPositionStore>(sys);
  mdlReg::UseDatabasePositions(gPositions.get());

  if (!params::mdlSoftParm::InitSoftParm(&sys)) return false;
  core::mdlSystem::DBSysInit(sys, &grid::mdlGridEx::GridDispImpExpSingle);
  grid::mdlGridEx::InitGridDispFromDB(&sys);

  gLocalIP = mdlMachine::GetLocalIP(QString());
  gComputerName = mdlMachine::GetComputerName();
  gWinUser = mdlMachine::GetWinUserName();
  gLoginTime = platform::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // The member-card reader: its key, then the reader when one is set up
  // (PC/SC or the simulated one); a reader that does not answer is not
  // asked again this run.
  mdlICCard::InitCardKey();
  if (mdlICCard::HasCardReader()) mdlICCard::OpenCardReader();
  return true;
}

}  // namespace app::mdlSystem
