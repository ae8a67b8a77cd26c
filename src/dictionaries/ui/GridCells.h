#pragma once
// What the editors' grids hand to the cell writers, and how a fresh editor
// window is shown.

#include "dictionaries/CellWrite.h"

class QDialog;

namespace grid {
class FlexGrid;
}

namespace dictionaries::ui {

// The edit of cell (row, col) as the grid's editor holds it: the row's ID,
// the column's key and kind, the edit text, and the item number of a
// drop-down list of numbered items.
CellEdit GridCellEdit(const grid::FlexGrid& g, int row, int col);

// Shows a window that has loaded (Load() true): modal, or modeless in front.
// A window that refused to load is deleted.
void OpenLoaded(QDialog* window, bool loaded, bool modal);

}  // namespace dictionaries::ui
