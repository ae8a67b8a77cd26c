#pragma once
// The settings file SysInfo.ini (section SysInfo into the start-up globals,
// section DBSet into the connection settings), web.ini, and the set-up repair
// that ends the program when the installation is damaged.

#include <QString>

namespace core::mdlSystem {

// Texts the user sees at these steps.
QString SysInfoMissingMessage();   // "系统文件 SysInfo.ini 丢失,程序将不能正常运行!"
QString FirstRunMessage();
QString SetupDamagedMessage();

QString SysInfoPath();             // <program folder>/SysInfo.ini
QString WebIniPath();

// Binds gSysIni to SysInfo.ini and reads section SysInfo into the globals
// (missing file: the warning, an empty file, every default). Performs the
// first-run reset (the program then ends) and makes web.ini. False when the
// program ends; a file that cannot be read or made runs the set-up repair.
bool InitIniInfo();

// Reads section DBSet into gDBSource, gDBType, gDBUser, gDBPwd (decoded) and
// gDBProj. False with the reason in `error` when DBType is no number; the
// caller decides what happens then.
bool LoadDBSettings(QString* error = nullptr);

// The classic repair ran batch files and antivirus advice; a Linux
// installation has nothing to repair, so it counts the run in RegTimes, logs
// the reason, tells the user the installation is damaged and ends the program.
void RunSetupRepair(const QString& reason = {});

}  // namespace core::mdlSystem
