/*
 * Defines the program-wide start-up values and builds the version text. Apart from the title, they
 * start empty or zero and mean nothing until their loaders have run.
 */
#include "core/Globals.h"

namespace core {

QString AppVersion() { return QStringLiteral("%1.%2.%3").arg(kVerMajor).arg(kVerMinor).arg(kVerRevision); }

// The title is known before anything runs, so even the single-instance message
// of a second start carries it.
QString gAppTitle = QStringLiteral("Tivasko洗浴管理系统");
int gSoftID = 0;
QString gSoftName;
QString gSoftCorp;
QString gSoftCorpName;
QString gSoftCorpFolder;
int gUseYLStockView = 0;
std::array<int, 3> gEditionFlags{};

QString gAuditWord;
QString gUnAuditWord;
QString gSupportTel;
QString gSupportMobile;
QString gSupportQQ;
QString gSupportMail;
QString gHomeURL;
QString gURLBuy;
QString gURLAdv;
int gRunInfo = 0;
int gShowDebug = 0;
int gFirstRun = 0;
int gHTProjName = 0;
int gAnitCodeMode = 0;
std::array<QString, 5> gExternExe;
double gLanMul = 0;
double gLanDebug = 0;
double gLanKind = 0;

// Built before main, in no fixed order against globals of other source files, so their
// initialisers must not use it.
clsIniFile gSysIni;

QString gLocalIP;
QString gComputerName;
QString gWinUser;
QString gLoginTime;

QString gDftPathWork;
QString gDftPathOutput;
QString gDftPathRpt;
QString gDftPathBackup;
QString gDftPathMtl;
QString gDftPathPhoto;
QString gDftPathLog;

}  // namespace core
