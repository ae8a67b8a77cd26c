#pragma once
// Keys and selections many windows share: the Enter key of goods entry
// grids, Backspace / Delete clearing a cell, select-all of any control,
// ticking a check column on every row, and the sum of a column.

#include <QString>

#include "core/Decimal.h"

class QWidget;

namespace grid {
class FlexGrid;
}

namespace grid::mdlGridEx {

// What Enter does in a goods line grid, by the user setting KeyEnter: 0 code
// -> quantity -> next line's code; 1 code -> quantity -> price -> next
// line; 2 one column right; 3 nothing. A new last line gets an empty goods
// line as its row data.
void GridKeyEnter(FlexGrid& grid, int mode);
// Backspace, or Delete without Shift / Ctrl / Alt, opens the cell editor
// with an empty text. keyCode is the virtual-key code (8, 46).
void GridKeyPressEdit(QWidget* control, int keyCode, int shift);

// Selects all data cells of a grid (when it allows big selections) or all
// text of a line or text edit.
void SelectAll(QWidget* control);
// "selall" ticks, "unselall" unticks, "unsel" inverts the check column of
// every data row (any letter case). False (logged) when the key is no column
// or a cell reads as no Boolean.
bool SelectGridByCol(FlexGrid& grid, const QString& mode, const QString& key);
// Sum of a column's cells over the data rows, without or with the subtotal
// rows; 0 for a key no column has.
core::Decimal GridColSumNoSubtotal(const FlexGrid& grid, const QString& key);
core::Decimal GridColSum(const FlexGrid& grid, const QString& key);

}  // namespace grid::mdlGridEx
