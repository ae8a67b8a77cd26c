#pragma once
// Keys many windows share: the Enter key of goods entry grids, Backspace /
// Delete clearing a cell, and select-all of any control.

class QWidget;

namespace grid {
class FlexGrid;
}

namespace grid::mdlGridEx {

// What Enter does in a goods line grid, by the user setting KeyEnter: 0 code
// -> quantity -> next line's code; 1 code -> quantity -> price -> next
// line; 2 one column right; 3 nothing. A new last line gets an empty goods
// line as its row data (from the goods module's line services; a message
// names them when the program lacks them, and no line is added).
void GridKeyEnter(FlexGrid& grid, int mode);
// Backspace, or Delete without Shift / Ctrl / Alt, opens the cell editor
// with an empty text. keyCode is the virtual-key code (8, 46).
void GridKeyPressEdit(QWidget* control, int keyCode, int shift);
// Selects all data cells of a grid (when it allows big selections) or all
// text of a line or text edit.
void SelectAll(QWidget* control);

}  // namespace grid::mdlGridEx
