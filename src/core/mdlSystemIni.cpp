/*
 * Reads SysInfo.ini into the start-up globals and ends the program when its files cannot be made
 * or used. InitIniInfo comes first: it makes a lost file again, binds the shared gSysIni to it and
 * fills the globals from section SysInfo. LoadDBSettings reads its own section through the same
 * gSysIni, so it needs that binding. Where a file cannot be made, read or written, InitIniInfo
 * goes through RunSetupRepair and returns false, and its caller must stop there.
 */
#include "core/mdlSystemIni.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/DbGlobals.h"
#include "core/Decimal.h"
#include "core/Globals.h"
#include "core/ProgramEnd.h"
#include "core/ShippedData.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "core/mdlString.h"
#include "platform/Paths.h"
#include "platform/PromptService.h"

namespace core::mdlSystem {

namespace {
const QString kSysInfo = QStringLiteral("SysInfo");
const QString kDBSet = QStringLiteral("DBSet");

QString readText(const QString& section, const QString& key, const QString& dft) {
  return gSysIni.ReadStringEx(section, key, dft).toString();
}

// Numbers of section SysInfo: the number at the start of the text, 0 when none.
Decimal readNumber(const QString& key, const QString& dft) {
  return Decimal::LeadingNumber(readText(kSysInfo, key, dft));
}

// Rounds half to even, so 1.5 and 2.5 both give 2; text without a leading number gives 0 and not
// dft.
int readWhole(const QString& key, const QString& dft) {
  return int(readNumber(key, dft).round(0, Decimal::Rounding::HalfEven).toInt64());
}

// Truncate would wipe a file that is already there, so InitIniInfo calls this only after finding
// none.
bool createEmptyFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  f.close();
  return true;
}

// A lost SysInfo.ini is made again from the shipped one, with the folder
// layout the program runs in: the data folder beside the program (RunInfo
// 0) unless only its parent holds one (1). An empty file would mean RunInfo
// 1 and send the next start to look for the data where it never was.
bool recreateSysInfo(const QString& path) {
  // QSaveFile writes to a temporary file and puts it in place on commit, so a failed or short
  // write leaves no partial SysInfo.ini for the next start to accept.
  QSaveFile f(path);
  const QByteArray text = ShippedData::SysInfoIni();
  if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) return false;
  const QString program = platform::ProgramFolder();
  const bool besideProgram = QFileInfo::exists(mdlFile::JoinPath(program, QStringLiteral("Data")));
  // The parent counts only when its Data folder holds tvcfg.sys, while beside the program the bare
  // folder is enough and wins when both exist.
  const bool inParent =
      QFileInfo::exists(mdlFile::JoinPath(mdlFile::ParentFolderOf(program), QStringLiteral("Data/tvcfg.sys")));
  clsIniFile ini;
  ini.SpecifyIni(path, true);
  return ini.WriteString(kSysInfo, QStringLiteral("RunInfo"), !besideProgram && inParent ? QStringLiteral("1")
                                                                                          : QStringLiteral("0"));
}

// Existence is not enough: a file the user has no right to read exists too, and only opening it
// shows that.
bool isReadable(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly);
}

void readSysInfoSection() {
  gSupportTel = readText(kSysInfo, QStringLiteral("TelePhone"), QStringLiteral("0571-88880000"));
  gSupportMobile = readText(kSysInfo, QStringLiteral("Mobile"), QStringLiteral("13800000000"));
  gSupportQQ = readText(kSysInfo, QStringLiteral("QQ"), QStringLiteral("800000000"));
  gSupportMail = QStringLiteral("mailto:") + readText(kSysInfo, QStringLiteral("Email"), QStringLiteral("support@tivasko.example"));
  gHomeURL = readText(kSysInfo, QStringLiteral("URL"), QStringLiteral("https://www.tivasko.example"));
  gURLBuy = readText(kSysInfo, QStringLiteral("URLBuy"), QStringLiteral("https://www.tivasko.example/buy"));
  gURLAdv = readText(kSysInfo, QStringLiteral("URLAdv"), QStringLiteral("https://www.tivasko.example/notice"));
  gRunInfo = readWhole(QStringLiteral("RunInfo"), QStringLiteral("1"));
  gShowDebug = readWhole(QStringLiteral("ShowDebug"), QStringLiteral("1"));
  gFirstRun = readWhole(QStringLiteral("FirstRun"), QStringLiteral("0"));
  gHTProjName = readWhole(QStringLiteral("HTProjName"), QStringLiteral("0"));
  gAnitCodeMode = readWhole(QStringLiteral("AnitCodeMode"), QStringLiteral("0"));
  // Keys count from 1 and the array from 0, so ExternExe1 fills gExternExe[0].
  for (int i = 0; i < int(gExternExe.size()); ++i)
    gExternExe[i] = readText(kSysInfo, QStringLiteral("ExternExe%1").arg(i + 1), QString());
  // These three stay unrounded: a LanMul of 1.2 fails the tests for exactly 1, where readWhole
  // would have turned it into 1.
  gLanMul = readNumber(QStringLiteral("LanMul"), QStringLiteral("0")).toDouble();
  gLanDebug = readNumber(QStringLiteral("LanDebug"), QStringLiteral("0")).toDouble();
  gLanKind = readNumber(QStringLiteral("LanKind"), QStringLiteral("0")).toDouble();
}

// EndProgram can return to its caller, so the false result is what carries the stop upwards.
bool failAndRepair(const QString& reason) {
  RunSetupRepair(reason);
  return false;
}
}  // namespace

QString SysInfoMissingMessage() {
  return QStringLiteral("系统文件 ") + QStringLiteral("SysInfo.ini") + QStringLiteral(" 丢失,程序将不能正常运行!");
}

QString FirstRunMessage() {
  return QStringLiteral("系统检测到您这是第一次运行系统，将做一些初始化的操作，请稍后重新启动程序！");
}

QString SetupDamagedMessage() { return QStringLiteral("系统安装已损坏，程序无法运行，请重新安装软件！"); }

QString SysInfoPath() { return mdlFile::JoinPath(platform::ProgramFolder(), QStringLiteral("SysInfo.ini")); }
QString WebIniPath() { return mdlFile::JoinPath(platform::ProgramFolder(), QStringLiteral("web.ini")); }

bool InitIniInfo() {
  const QString path = SysInfoPath();
  if (!QFileInfo::exists(path)) {
    platform::Warn(SysInfoMissingMessage());
    if (!recreateSysInfo(path)) return failAndRepair(QStringLiteral("无法创建文件 ") + path);
    // DBPwd will be written here: the file stays the user's own.
    platform::MakePrivate(path);
  }
  platform::ResetFileAttributes(path);
  gSysIni.SpecifyIni(path, true);
  // readSysInfoSection has no way to report failure, so an unreadable file has to be caught before
  // its defaults can pass for real settings.
  if (!isReadable(path)) return failAndRepair(QStringLiteral("无法读取文件 ") + path);

  readSysInfoSection();
  if (gLanMul == 1 && gLanKind == 1) {
    gAuditWord = QStringLiteral("Audit");
    gUnAuditWord = QStringLiteral("UnAudit");
  }

  if (gFirstRun == 1) {
    // The keys go before the flag is cleared: if the program dies in between, FirstRun is still 1
    // and the next start repeats the reset.
    mdlReg::DeleteSettingKey();
    mdlReg::DeletePositionKeys();
    // A flag that cannot be cleared would repeat the reset at every start.
    if (!gSysIni.WriteString(kSysInfo, QStringLiteral("FirstRun"), QStringLiteral("0")))
      return failAndRepair(QStringLiteral("无法写入文件 ") + path);
    platform::Info(FirstRunMessage());
    EndProgram(0);
    return false;
  }

  const QString web = WebIniPath();
  if (!QFileInfo::exists(web) && !createEmptyFile(web)) return failAndRepair(QStringLiteral("无法创建文件 ") + web);
  platform::ResetFileAttributes(web);
  return true;
}

bool LoadDBSettings(QString* error) {
  gDBSource = readText(kDBSet, QStringLiteral("DBSource"), QStringLiteral("127.0.0.1"));
  const QString type = readText(kDBSet, QStringLiteral("DBType"), QStringLiteral("0"));
  // Parse wants the whole text to be a number, unlike LeadingNumber: 1x is refused here, where
  // readWhole would take 1. The refusal comes after gDBSource is set and before the other
  // settings, which keep their old values.
  const std::optional<Decimal> n = Decimal::Parse(type.trimmed());
  if (!n) {
    if (error) *error = QStringLiteral("SysInfo.ini 中 [DBSet] DBType 的值“%1”不是数字").arg(type);
    return false;
  }
  gDBType = int(n->round(0, Decimal::Rounding::HalfEven).toInt64());
  gDBUser = readText(kDBSet, QStringLiteral("DBUser"), QStringLiteral("sa"));
  gDBPwd = mdlString::DecodePassword(readText(kDBSet, QStringLiteral("DBPwd"), QString()));
  gDBProj = readText(kDBSet, QStringLiteral("DBProj"), platform::ExeName() + QStringLiteral("_mgr"));
  return true;
}

void RunSetupRepair(const QString& reason) {
  const int times = gSysIni.ReadInt(kSysInfo, QStringLiteral("RegTimes")) + 1;
  gSysIni.WriteString(kSysInfo, QStringLiteral("RegTimes"), QString::number(times));
  mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("RunSetupRepair"), platform::ProgramFolder(),
                         reason + QStringLiteral(" RegTimes=") + QString::number(times));
  platform::Error(SetupDamagedMessage());
  EndProgram(1);
}

}  // namespace core::mdlSystem
