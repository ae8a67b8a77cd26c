#pragma once
// The check-box rules of the pick-one list on the widget-free grid model:
// the key column "IsSel" holds the check boxes, at most one data row is
// checked, and the pick is the checked row.

#include <QString>

namespace grid {
class FlexGridModel;
}

namespace frontdesk {

inline const QString kPickColumn = QStringLiteral("IsSel");

// Unchecks every data row (after a load).
void ClearPicks(grid::FlexGridModel& grid);
// After row `row` was edited: when it is now checked, every other data row
// is unchecked.
void KeepOnePick(grid::FlexGridModel& grid, int row);
// The checked data row; -1 when none is (or the grid has no IsSel column).
int PickedRow(const grid::FlexGridModel& grid);

}  // namespace frontdesk
