/*
 * Loads the workstation settings into globals, with a default for each one. LoadSysSetting runs
 * through them in groups, and readFolders in the middle also creates folders on disk. The readers
 * differ in how they treat bad text: readWhole keeps the old value and notes a failure,
 * readLeading takes whatever number the text starts with, and readText accepts the text as it is.
 * Failures are gathered in one local record and logged once near the end. core::gSoftID and the
 * folder names in core must be set first, because setting names and default paths are built from
 * them.
 */
#include "params/mdlSysSetting.h"

#include <QDir>
#include <QFileInfo>

#include "core/Decimal.h"
#include "core/Globals.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "platform/Paths.h"
#include "platform/Printers.h"

namespace params {

int gShowRemind = 0;
int gShowRemindMinutesFlag = 0;
int gRemindMinutes = 0;
int gKeyEnter = 0;
int gKeyDownAppend = 0;
int gSkinType = 0;
int gSkinFile = 0;
QString gSkinColor;
QString gSkinFontSize;
QString gSysFontSize;
QString gSkinSaveToolBar;
int gVisualTheme = 0;
int gShowIconSize = 0;
int gShowSysIcon = 0;
int gShowHideRpt = 0;
int gPrintByType = 0;
int gPrintAfter = 0;
QString gPrinterDftNamePre;
QString gPrinterDftNameAfter;
int gAutoLog = 0;
QString gDftCK;
QString gCurDept;
int gAutoCKTip = 0;
int gAutoCalcCMtlAmount = 0;
int gDftPriceType = 0;
int gUseFZUnit = 0;
int gHourMinutes = 0;
QString gImgBrowMode;

namespace mdlSystem {

namespace {
using core::mdlFile::ErrorInfo;
using core::mdlFile::JoinPath;

// The last failure of this load; one log entry is written for the lot.
struct Failures {
  bool any = false;
  ErrorInfo last;
  // Each call overwrites the one before, so the log entry describes the last failure of the load,
  // not the first.
  void note(int number, const QString& description) {
    any = true;
    last = {number, description};
  }
};

QVariant setting(const QString& name, const QVariant& dft) { return core::mdlReg::ReadAppSetting(name, dft); }

QString readText(const QString& name, const QString& dft) { return setting(name, dft).toString(); }

// A setting that must convert as a whole: a number text (rounded) or a stored
// yes/no; anything else leaves the global unchanged.
void readWhole(const QString& name, int dft, int& global, Failures& f) {
  const QVariant v = setting(name, dft);
  // A value already held as an int, such as the default passed in, needs no conversion.
  if (v.typeId() == QMetaType::Int) {
    global = v.toInt();
    return;
  }
  const QString text = v.toString().trimmed();
  if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
    // A stored yes becomes -1, not 1, so code that reads such a global should test for nonzero.
    global = -1;
  } else if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
    global = 0;
  } else if (const std::optional<core::Decimal> n = core::Decimal::Parse(text)) {
    // Halves round to the even neighbour: "2.5" is stored as 2, "3.5" as 4.
    global = int(n->round(0, core::Decimal::Rounding::HalfEven).toInt64());
  } else {
    f.note(13, QStringLiteral("类型不匹配"));
  }
}

// A setting read as the number at the start of its text (0 when none).
int readLeading(const QString& name, int dft) {
  // Unlike readWhole this can't fail: "15 min" gives 15, and text without a leading number gives 0
  // instead of keeping the old value.
  const QVariant v = setting(name, dft);
  if (v.typeId() == QMetaType::Int) return v.toInt();
  return int(core::Decimal::LeadingNumber(v.toString()).round(0, core::Decimal::Rounding::HalfEven).toInt64());
}

// One level only: a folder whose parent is missing is not made.
void ensureFolder(const QString& path, Failures& f) {
  // An empty path is skipped without a failure, and so is a folder that already exists.
  if (path.isEmpty() || QFileInfo(path).isDir()) return;
  if (!QDir().mkdir(path)) f.note(76, QStringLiteral("路径未找到: ") + path);
}

QString defaultPrinterName() { return platform::DefaultPrinterName(); }

void readFolders(Failures& f) {
  using namespace core;
  const QString maker = MakerFolder();
  const QString corp = readText(QStringLiteral("DftPathCorp"), maker);
  if (!QFileInfo(corp).isDir()) {
    ensureFolder(corp, f);
    // On a repeated load gDftPathWork still holds the earlier work folder. If that folder exists
    // it is written back to the settings before the read below, so the read finds it again.
    if (!gDftPathWork.isEmpty() && QFileInfo(gDftPathWork).isDir())
      mdlReg::WriteAppSetting(QStringLiteral("DftPathWork"), gDftPathWork);
  }
  // Must come before the work folder, whose default lies directly inside this one; mkdir makes a
  // single level and would fail without the parent.
  ensureFolder(maker, f);

  // The work folder is settled first because the default photo, price, output and backup folders
  // are built from it. With a work folder of /a/w, the photo default is /a/w/Image.
  gDftPathWork = readText(QStringLiteral("DftPathWork"), JoinPath(maker, gAppTitle));
  ensureFolder(gDftPathWork, f);
  ensureFolder(JoinPath(gDftPathWork, QStringLiteral("Data")), f);
  gDftPathPhoto = readText(QStringLiteral("DftPathPhoto"), gDftPathWork + QStringLiteral("/Image"));
  ensureFolder(gDftPathPhoto, f);
  gDftPathMtl = readText(QStringLiteral("DftPathMtl"), gDftPathWork + QStringLiteral("/Price"));
  ensureFolder(gDftPathMtl, f);
  gDftPathOutput = readText(QStringLiteral("DftPathOutput"), gDftPathWork + QStringLiteral("/Output"));
  ensureFolder(gDftPathOutput, f);
  gDftPathBackup = readText(QStringLiteral("DftPathBackup"), gDftPathWork + QStringLiteral("/Backup"));
  ensureFolder(gDftPathBackup, f);

  // The Log folder beside the program is created even when DftPathLog names another place. The log
  // and report paths that were read are only stored, not created.
  const QString log = JoinPath(platform::ProgramFolder(), QStringLiteral("Log"));
  ensureFolder(log, f);
  gDftPathLog = readText(QStringLiteral("DftPathLog"), log);
  gDftPathRpt = readText(QStringLiteral("DftPathRpt"), JoinPath(platform::ProgramFolder(), QStringLiteral("Report")));
}
}  // namespace

QString MakerFolder() { return JoinPath(platform::ProgramFolder(), core::gSoftCorpFolder); }

void LoadSysSetting() {
  Failures f;
  // Reminder settings are kept per software number, so number 27 reads RemindMinutes27; the
  // settings after these three have plain names shared by all numbers.
  const QString no = QString::number(core::gSoftID);
  readWhole(QStringLiteral("RemindMinutes") + no, 10, gRemindMinutes, f);
  readWhole(QStringLiteral("ShowRemind") + no, 0, gShowRemind, f);
  readWhole(QStringLiteral("ShowRemindMinutesFlag") + no, 0, gShowRemindMinutesFlag, f);

  readWhole(QStringLiteral("ShowSysIcon"), 1, gShowSysIcon, f);
  readWhole(QStringLiteral("KeyDownAppend"), 0, gKeyDownAppend, f);
  readWhole(QStringLiteral("KeyEnter"), 0, gKeyEnter, f);

  // A Linux process never runs under WOW64, so the skin default is 0.
  readWhole(QStringLiteral("SkinType"), 0, gSkinType, f);
  readWhole(QStringLiteral("SkinFile"), 2, gSkinFile, f);
  gSkinColor = readText(QStringLiteral("SkinColor"), QStringLiteral("Blue"));
  gSkinFontSize = readText(QStringLiteral("SkinFontSize"), QStringLiteral("NormalSize"));
  gSysFontSize = readText(QStringLiteral("SysFontSize"), QStringLiteral("NormalSize"));
  gSkinSaveToolBar = readText(QStringLiteral("SkinSaveToolBar"), QStringLiteral("0"));
  readWhole(QStringLiteral("VisualTheme"), 2, gVisualTheme, f);
  readWhole(QStringLiteral("ShowIconSize"), 1, gShowIconSize, f);

  readFolders(f);

  readWhole(QStringLiteral("ShowHideRpt"), 0, gShowHideRpt, f);
  readWhole(QStringLiteral("PrintByType"), 0, gPrintByType, f);
  readWhole(QStringLiteral("PrintAfter"), 0, gPrintAfter, f);
  // Asked once and used as the default for both printer settings.
  const QString printer = defaultPrinterName();
  gPrinterDftNamePre = readText(QStringLiteral("PrinterDftNamePre"), printer);
  gPrinterDftNameAfter = readText(QStringLiteral("PrinterDftNameAfter"), printer);

  gAutoLog = readLeading(QStringLiteral("AutoLog"), 1);
  // The demo bath house keeps its drinks at the bar.
  gDftCK = readText(QStringLiteral("DftCK"), platform::DemoRequested() ? QStringLiteral("吧台") : QString());
  gCurDept = readText(QStringLiteral("CurDept"), QString());
  readWhole(QStringLiteral("AutoCKTip"), 1, gAutoCKTip, f);
  gAutoCalcCMtlAmount = readLeading(QStringLiteral("AutoCalcCMtlAmount"), 0);
  gDftPriceType = readLeading(QStringLiteral("DftPriceType"), 0);
  gUseFZUnit = readLeading(QStringLiteral("UseFZUnit"), 0);
  gHourMinutes = readLeading(QStringLiteral("HourMinutes"), 50);

  // Has to follow the last readWhole, or a later failure would go unlogged. The read after it uses
  // readText, which notes nothing.
  if (f.any)
    core::mdlFile::WriteErrorLog(QStringLiteral("mdlMain."), QStringLiteral("LoadSysSetting"), QString(),
                                 f.last.description, f.last);
  gImgBrowMode = readText(QStringLiteral("ImgBrowMode"), QStringLiteral("1"));
}

}  // namespace mdlSystem
}  // namespace params
