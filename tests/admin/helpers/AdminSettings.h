#pragma once
// The workstation's stores for one test: the settings in a Config.ini and
// SysInfo.ini of a throwaway folder, unbound again afterwards.

#include <QTemporaryDir>

#include "core/Globals.h"
#include "core/mdlReg.h"

namespace admintest {

class WorkstationStores {
 public:
  WorkstationStores() {
    core::mdlReg::InitSettingPaths(QStringLiteral("SOFTWARE\\Orvasoft\\tvbath"), QStringLiteral("Postion"),
                                   QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
    core::mdlReg::UseIniSettings(dir_.path() + QStringLiteral("/Config.ini"));
    core::gSysIni.SpecifyIni(dir_.path() + QStringLiteral("/SysInfo.ini"), true);
  }
  ~WorkstationStores() {
    core::mdlReg::gRegUseIni = 0;
    core::gSysIni.SpecifyIni(QString(), false);
  }
  WorkstationStores(const WorkstationStores&) = delete;
  WorkstationStores& operator=(const WorkstationStores&) = delete;

 private:
  QTemporaryDir dir_;
};

}  // namespace admintest
