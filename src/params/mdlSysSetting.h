#pragma once
// The user settings of this workstation: reminders, grid keyboard, appearance,
// default folders, printers and business defaults, read from the settings
// store into program-wide globals. The default folders are created when
// missing. The folder globals themselves (gDftPathWork …) live in core, where
// the file dialogs read them.

#include <QString>

namespace params {

// Reminders (names end in the software number: ShowRemind27 …).
extern int gShowRemind;
extern int gShowRemindMinutesFlag;
extern int gRemindMinutes;
// Keyboard in the goods grids.
extern int gKeyEnter;
extern int gKeyDownAppend;
// Appearance.
extern int gSkinType;
extern int gSkinFile;
extern QString gSkinColor;
extern QString gSkinFontSize;
extern QString gSysFontSize;
extern QString gSkinSaveToolBar;
extern int gVisualTheme;
extern int gShowIconSize;
extern int gShowSysIcon;
// Reports and printing.
extern int gShowHideRpt;
extern int gPrintByType;
extern int gPrintAfter;
extern QString gPrinterDftNamePre;
extern QString gPrinterDftNameAfter;
// Business defaults.
extern int gAutoLog;
extern QString gDftCK;
extern QString gCurDept;
extern int gAutoCKTip;
extern int gAutoCalcCMtlAmount;
extern int gDftPriceType;
extern int gUseFZUnit;
extern int gHourMinutes;
extern QString gImgBrowMode;

namespace mdlSystem {

// The maker's folder: the classic program put it at the root of the program's
// drive; here the program folder is the writable root, so it lies inside it.
QString MakerFolder();

// Reads every setting (a number that does not convert leaves its global as it
// was), creates the default folders one level at a time, and writes one
// error-log entry when anything failed. Called at start-up and after the
// options windows have saved.
void LoadSysSetting();

}  // namespace mdlSystem
}  // namespace params
