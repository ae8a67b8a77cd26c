#pragma once
// Grid types (GridList.GridType) that the code itself compares. The layout
// tables, the cache ("4249K") and the settings stay keyed by the numbers;
// these names only say what a compared number is.

namespace grid {

enum class GridType : int {
  None = 0,
  GoodsPicker = 4,          // goods list of the code pickers (Pub_CJB)
  DictionaryValues = 12,    // dictionary values (Pub_TypeDetail) and their picker
  VendorPicker = 1001,      // Pub_Vender
  CustomerPicker = 2013,    // Pub_Customer
  MemberPicker = 3001,      // Member
  StaffPicker = 7001,       // RS_Employee
  ExecutedGreenList = 4249,    // bill lists whose executed rows (FlagE 1) show green
  ExecutedGreenListEx = 4251,  // the same for a second list
  AttachedAssets = 5106,    // attached assets of an asset (Equip_FS); deleting recounts the asset
};

constexpr int GridTypeCode(GridType t) { return static_cast<int>(t); }

}  // namespace grid
