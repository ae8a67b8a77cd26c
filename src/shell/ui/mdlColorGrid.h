#pragma once
// The colour page of the options dialog: the state colours shown, edited and
// saved in a grid.

#include <QString>
#include <QtGlobal>

namespace core {
class DbTool;
}

namespace grid {
class FlexGrid;
}

namespace shell::mdlColor {

// The colour grid: column 1 "类别" (key Name1), 2 "名称" (Name2), 3 "前景颜色"
// (ForeColor), 4 "背景颜色" (BackColor), 5 ID hidden; each data row's RowData
// is the row's ID. The grid's own background (behind the cells) is its
// property "BackColorBkg", a colour number. The rows come from the colour
// table of the account set `db`.
void InitSetting(core::DbTool& db, grid::FlexGrid& grid);
// Writes the rows' colours to the colour table in one transaction, then the
// arrays and ObjBackColor9. False with the reason (nothing changed) when the
// table could not be written.
bool SaveColorSetting(core::DbTool& db, grid::FlexGrid& grid, QString* error = nullptr);
// The reset button: the arrays from SysInfo.ini, the grid's background to the
// window colour and every row's text black (the swatches stay as shown).
void LoadIniColor(grid::FlexGrid& grid);
// Lets the user choose the colour of one cell; `colour` keeps its value on cancel.
void PickGridCellColor(grid::FlexGrid& grid, int row, int col, qint32& colour);

}  // namespace shell::mdlColor
