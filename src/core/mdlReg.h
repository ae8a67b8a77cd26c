#pragma once
// The settings store: named settings and where window places are kept.
// Start-up switches named settings to Config.ini (one section named by the full
// settings key path) and window places to the system database; before that,
// and for combo-box histories always, the per-user registry serves. The
// window places and combo-box histories themselves take windows: they are in
// core/ui/mdlRegPlaces.h. Original names: Reg registry, Postion (spelled so)
// the window-place key.

#include <QString>
#include <QVariant>

#include "core/PositionStore.h"
#include "core/clsIniFile.h"

namespace core::mdlReg {

// Module state, set at start-up and never reset while the program runs.
extern QString gRegBaseKey;      // "SOFTWARE\Orvasoft\tvbath"
extern QString gRegPostionKey;   // root + "\Postion" (spelled so)
extern QString gRegSettingKey;   // root + "\Setting"
extern QString gRegWzdFileKey;   // built, never used
extern QString gRegRecentFileKey;
extern qint32 gRegUseIni;
extern clsIniFile gRegIni;
extern qint32 gRegUseDb;
extern PositionStore* gRegDb;    // not owned

inline constexpr int kTwipsPerPixel = 15;  // 1440 twips = 96 px

// --- set-up (start-up only) ---
void InitSettingPaths(const QString& root, const QString& positions, const QString& settings, const QString& wizard,
                      const QString& recentFiles);
void UseIniSettings(const QString& iniPath);
// Window places go to `store` from now on (not owned; start-up passes the
// store over RegPostion of the system database).
void UseDatabasePositions(PositionStore* store);
void DeleteSettingKey();
void DeletePositionKeys();
// Deletes a registry key with all its sub-keys; true when the key is gone.
bool DeleteKeyTree(const QString& keyPath);

// --- named settings ---
// INI mode: always a text (the stored text, or the default as text when the
// key is missing or empty). Registry mode: a DWORD as int, a string as text,
// the default unconverted when missing.
QVariant ReadAppSetting(const QString& name, const QVariant& dft);
// INI mode stores the value's text (an invalid QVariant as ""); the registry
// stores whole numbers and booleans (true = -1) as DWORD, reals, dates,
// decimals and texts as strings, and nothing for an invalid value. A null
// value is stored nowhere.
void WriteAppSetting(const QString& name, const QVariant& value);
QVariant ReadSettingValue(const QString& keyPath, const QString& name, const QVariant& dft, bool forceRegistry);
void WriteSettingValue(const QString& keyPath, const QString& name, const QVariant& value, bool forceRegistry);
// A registry DWORD, or `dft` when the value is missing or of another type.
qint32 ReadDwordValue(const QString& keyPath, const QString& name, qint32 dft);
// How a value is written as text: booleans "True"/"False", dates ISO,
// decimals plain. Empty for an invalid value.
QString SettingText(const QVariant& value);

}  // namespace core::mdlReg
