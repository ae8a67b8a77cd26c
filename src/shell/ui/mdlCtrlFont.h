#pragma once
// Control fonts: the font class the user chose (setting SysFontSize) sets the
// point size of a window's captioned controls, grids, trees, lists, tab
// widgets and menu bar. Text boxes, combo boxes and toolbars keep theirs.

class QWidget;

namespace shell::mdlReg {

// 0 for "NormalSize" (nothing changes), 11 for "MiddleSize", 13 for
// "LargeSize"; any other text gives 0 as well, which changes nothing.
int CtrlFontSize();

// Installed as core::mdlReg::LoadCtrlFont.
void LoadCtrlFont(QWidget* target);

}  // namespace shell::mdlReg
