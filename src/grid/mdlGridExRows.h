#pragma once
// Inserting empty rows and outline nodes, and hiding a column by key. The
// routines take the grid's current row and hand back the row that becomes
// current; a window's grid control does both itself (grid/ui/FlexGridOps.h).

#include <QString>

namespace grid {
class FlexGridModel;
}

namespace grid::mdlGridEx {

// The system colour a grid paints its pinned first data row with (the
// column-mapping row of imports, the select-all row of permissions).
inline constexpr quint32 kPinnedRowColor = 0x80000018u;

// Inserts an empty row after (or at) the current row, or as the first data
// row when the current row is a header row or there are none (below a
// pinned first row). The new row takes the current row's height. Returns
// its index: the new current row.
int GridAddRow(FlexGridModel& grid, int currentRow, bool after = true);
// Inserts an empty node in a relation (2 first child, 3 last child, 6 next
// sibling) to the anchor row (0 = the current row); without a current data
// row, a top-level node at the first data row. The current row stays.
int GridAddNode(FlexGridModel& grid, int currentRow, int relation, int anchor = 0);
// Hides or shows the column of a key (never column 0).
void GridSetColHidden(FlexGridModel& grid, const QString& key, bool hidden);

}  // namespace grid::mdlGridEx
