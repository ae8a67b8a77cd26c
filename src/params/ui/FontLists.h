#pragma once
// The font lists of the font combo boxes (the options windows).

class QComboBox;

namespace params::mdlSystem {

// Appends every installed font family and selects "宋体" when present.
void LoadFontNameList(QComboBox* box);
// Appends the 30 Chinese and point sizes with their size in quarter points
// as item data, and selects the twelfth entry ("小五" in an empty box).
void LoadFontSizeList(QComboBox* box);

}  // namespace params::mdlSystem
