#pragma once
// What the editors' grids hand to the cell writers, and how a fresh editor
// window is shown.

#include "dictionaries/CellWrite.h"

class QDialog;

namespace core {
class DbTool;
}

namespace grid {
class FlexGrid;
}

namespace dictionaries::ui {

// The edit of cell (row, col) as the grid's editor holds it: the row's ID,
// the column's key and kind, the edit text, and the item number of a
// drop-down list of numbered items.
CellEdit GridCellEdit(const grid::FlexGrid& g, int row, int col);

// Moves the current row (2 up, 3 down, 4 first, 5 last), renumbering
// OrderNo in `table`; the moved row stays current.
void MoveGridRow(grid::FlexGrid& g, int moveCode, core::DbTool& db, const QString& table);
// Adds a record after the current row (fields set on it) and makes its row
// current; the new row, or -1 when the record could not be written.
int AddGridRecord(grid::FlexGrid& g, core::DbTool& db, const QString& table,
                  const QList<QPair<QString, QVariant>>& fields);

// Shows a window that has loaded (Load() true): modal, or modeless in front.
// A window that refused to load is deleted.
void OpenLoaded(QDialog* window, bool loaded, bool modal);

}  // namespace dictionaries::ui
