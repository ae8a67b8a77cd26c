#pragma once
// The appearance choices of this workstation (skin, command-bar look,
// control font class) as the settings store keeps them, and the five
// command-bar looks.

#include <QString>
#include <QStringList>

namespace admin {

struct AppearanceChoice {
  int skinType = 2;  // 0 the program's skins, 1 the platform's themes, 2 none
  int skinFile = -1; // position in the skin list; -1 none chosen
  QString skinColor;
  QString skinFontSize;
  QString sysFontSize;  // "NormalSize", "MiddleSize", "LargeSize"
  int frameSkin = 1;    // the three apply boxes, 0 or 1
  int metrics = 1;
  int colors = 1;
  int saveToolBar = 0;
  int visualTheme = -1;  // 0..4; -1 none chosen (not written)
};

// "Office 2000", "Office XP", "Office 2003", "Native WinXP", "Whidbey".
QStringList VisualThemeNames();
// The style sheet of the menu bar and toolbars for a look (empty outside 0..4).
QString CommandBarStyleSheet(int theme);
// The control font classes offered.
QStringList SysFontSizes();

// Writes every choice as a setting and reads the settings back into their
// globals, so windows opened from now on use them.
void SaveAppearance(const AppearanceChoice& choice);

}  // namespace admin
