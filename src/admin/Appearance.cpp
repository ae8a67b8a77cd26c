/*
 * Turns appearance choices into stored settings and supplies the names and style sheets of the
 * command-bar looks. A look is known by its position, so the name list, the sheet table and the
 * stored VisualTheme number must keep the same order.
 */
#include "admin/Appearance.h"

#include "core/mdlReg.h"
#include "params/mdlSysSetting.h"

namespace admin {

QStringList VisualThemeNames() {
  return {QStringLiteral("Office 2000"), QStringLiteral("Office XP"), QStringLiteral("Office 2003"),
          QStringLiteral("Native WinXP"), QStringLiteral("Whidbey")};
}

QString CommandBarStyleSheet(int theme) {
  // Small sheets over the current style: flat grey, light with a blue hover,
  // blue gradient, the platform's own (no sheet but a plain frame), and warm.
  static const char* const sheets[5] = {
      "QToolBar{background:#d4d0c8;border:1px solid #808080;}QMenuBar{background:#d4d0c8;}",
      "QToolBar{background:#f0f0f0;border:none;}QToolButton:hover{background:#c1d2ee;border:1px solid #316ac5;}"
      "QMenuBar{background:#f0f0f0;}",
      "QToolBar{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #e3efff,stop:1 #9dbde9);"
      "border:1px solid #6f9dd9;}QToolButton:hover{background:#ffe8a6;border:1px solid #000080;}"
      "QMenuBar{background:#c4daf9;}",
      "QToolBar{border:1px solid palette(mid);}",
      "QToolBar{background:#f5f4ea;border:1px solid #c5c2b2;}QToolButton:hover{background:#ffe7a2;"
      "border:1px solid #e8a317;}QMenuBar{background:#f5f4ea;}"};
  // Position 3, Native WinXP, yields just the plain frame, while -1 or 5 yields an empty string
  // and therefore no sheet.
  return theme >= 0 && theme < 5 ? QString::fromLatin1(sheets[theme]) : QString();
}

QStringList SysFontSizes() {
  return {QStringLiteral("NormalSize"), QStringLiteral("MiddleSize"), QStringLiteral("LargeSize")};
}

void SaveAppearance(const AppearanceChoice& c) {
  using core::mdlReg::WriteAppSetting;
  WriteAppSetting(QStringLiteral("SkinType"), c.skinType);
  WriteAppSetting(QStringLiteral("SkinFile"), c.skinFile);
  WriteAppSetting(QStringLiteral("SkinColor"), c.skinColor);
  WriteAppSetting(QStringLiteral("SkinFontSize"), c.skinFontSize);
  WriteAppSetting(QStringLiteral("SysFontSize"), c.sysFontSize);
  WriteAppSetting(QStringLiteral("SkinOption0"), c.frameSkin);
  WriteAppSetting(QStringLiteral("SkinOption1"), c.metrics);
  WriteAppSetting(QStringLiteral("SkinOption2"), c.colors);
  WriteAppSetting(QStringLiteral("SkinSaveToolBar"), c.saveToolBar);
  // A choice of -1 leaves the setting untouched, so a look stored earlier stays in force.
  if (c.visualTheme >= 0) WriteAppSetting(QStringLiteral("VisualTheme"), c.visualTheme);
  // Must follow the writes, because it reads the store back; placed earlier, the globals would
  // keep the previous values.
  params::mdlSystem::LoadSysSetting();
}

}  // namespace admin
