#pragma once
// Control fonts: the font class the user chose (setting SysFontSize) sets the
// point size of a window's captioned controls, grids, trees, lists, tab
// widgets and menu bar. Text boxes, combo boxes and toolbars keep theirs.

class QFont;
class QWidget;

namespace shell::mdlReg {

// 0 for "NormalSize" (nothing changes), 11 for "MiddleSize", 13 for
// "LargeSize"; any other text gives 0 as well, which changes nothing.
int CtrlFontSize();

// Installed as core::mdlReg::LoadCtrlFont.
void LoadCtrlFont(QWidget* target);

// The font every pop-up menu draws with: the application's, at the control
// font size when one is chosen (the size the menu bar has then).
QFont MenuFont();

// From now on every pop-up menu takes MenuFont() each time it opens, whatever
// its parent, the platform theme's menu font, a skin or the font class set
// before. Installing it twice is harmless.
void KeepMenusOnAppFont();

}  // namespace shell::mdlReg
