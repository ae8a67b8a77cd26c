#pragma once
// Start-up state read everywhere: the product identity, the SysInfo.ini
// values, the machine data and the default folders. Each global is set by its
// loader once at start-up; the rest of the system only reads it.

#include <array>

#include <QString>

#include "core/clsIniFile.h"

namespace core {

// Program version shown in the splash window and written into every error-log line.
inline constexpr int kVerMajor = TV_VERSION_MAJOR;
inline constexpr int kVerMinor = TV_VERSION_MINOR;
inline constexpr int kVerRevision = TV_VERSION_REVISION;
// "3.7.2"
QString AppVersion();

// Identity (mdlSoftParm::InitSoftInfo).
extern QString gAppTitle;  // "Tivasko洗浴管理系统": message boxes, main caption, error log
extern int gSoftID;
extern QString gSoftName;
extern QString gSoftCorp;
extern QString gSoftCorpName;
extern QString gSoftCorpFolder;
extern int gUseYLStockView;
extern std::array<int, 3> gEditionFlags;

// SysInfo.ini, section SysInfo (read by the system initialisation).
extern QString gAuditWord;
extern QString gUnAuditWord;
extern QString gSupportTel;
extern QString gSupportMobile;
extern QString gSupportQQ;
extern QString gSupportMail;
extern QString gHomeURL;
extern QString gURLBuy;
extern QString gURLAdv;
extern int gRunInfo;
extern int gShowDebug;
extern int gFirstRun;
extern int gHTProjName;
extern int gAnitCodeMode;
extern std::array<QString, 5> gExternExe;
// Compared with 1 and not rounded, so kept as read.
extern double gLanMul;
extern double gLanDebug;
extern double gLanKind;

// The one access object of SysInfo.ini; every reader and writer of that file uses it.
extern clsIniFile gSysIni;

// Machine data and the start of this run (system initialisation).
extern QString gLocalIP;
extern QString gComputerName;
extern QString gWinUser;
extern QString gLoginTime;  // "yyyy-MM-dd HH:mm:ss"

// Default folders of the user settings; the user-settings loader fills them.
// The file dialogs take their starting folders from here.
extern QString gDftPathWork;
extern QString gDftPathOutput;
extern QString gDftPathRpt;
extern QString gDftPathBackup;
extern QString gDftPathMtl;
extern QString gDftPathPhoto;
extern QString gDftPathLog;

}  // namespace core
