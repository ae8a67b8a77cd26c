#pragma once
// Drop-down lists of grid columns by column key: a few fields have a list
// of their own, every other column takes the dictionary (Pub_TypeList)
// whose code is its key, which replaces a list of the system.

namespace grid {
class FlexGridModel;
}

namespace grid::mdlGridEx {

// Gives every data column with a list its combo list (open to typing,
// except "mtltype"); with addEditItem each list ends with "      编辑...".
// Dictionary lists are read once per run (params' gComboDict).
void InitGridComboList(FlexGridModel& grid, int gridType = 0, bool addEditItem = false);

}  // namespace grid::mdlGridEx
