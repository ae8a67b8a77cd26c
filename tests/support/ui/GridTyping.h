#pragma once
// Typing into a configured grid as a user does: a click on the cell, the
// editor opened by a double-click (or F2), the text typed key by key and
// Enter. The grid's own rules decide whether an editor opens at all, so a
// grid that refuses typing makes these return false.

#include <QString>

namespace grid {
class FlexGrid;
}
class QWidget;

namespace testsupport {

enum class OpenEditor { DoubleClick, F2, Typing };

// The first data row whose cell in the column keyed `key` shows `text`; -1 when none.
int RowWithText(const grid::FlexGrid& grid, const QString& key, const QString& text);
// Makes (row, col) the current cell by a click on it.
bool ClickCell(grid::FlexGrid& grid, int row, int col);
bool DoubleClickCell(grid::FlexGrid& grid, int row, int col);
// A right click on the cell (the grid's pop-up menu).
bool RightClickCell(grid::FlexGrid& grid, int row, int col);
// Opens the cell's editor; the open editor, or nullptr when the grid refused.
QWidget* OpenCellEditor(grid::FlexGrid& grid, int row, int col, OpenEditor how = OpenEditor::DoubleClick);
// Types `text` over the cell's content and presses Enter. For a drop-down
// cell the text names the item to choose (its shown text). False when no
// editor opened or the editor stayed open on the cell (the grid refused the
// value); an editor Enter opened on another cell is no refusal.
bool TypeIntoCell(grid::FlexGrid& grid, int row, int col, const QString& text,
                  OpenEditor how = OpenEditor::DoubleClick);
// The editor open on the grid's current cell (nullptr when none).
QWidget* CurrentEditor(grid::FlexGrid& grid);
// Types and then presses Escape instead of Enter.
bool TypeAndCancel(grid::FlexGrid& grid, int row, int col, const QString& text);
// Clicks the check box of a Boolean cell. False when the cell did not change.
bool TickCell(grid::FlexGrid& grid, int row, int col);
// Clicks the button of a cell that has one ("..." pick button).
bool ClickCellButton(grid::FlexGrid& grid, int row, int col);
// A key pressed on the grid's view (Insert, Delete, Down, Return ...).
void PressGridKey(grid::FlexGrid& grid, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace testsupport
