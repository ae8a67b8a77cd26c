#pragma once
// Setting a configured grid up from its cached layout, saving its column
// widths, reloading the layout after its rows changed, the width of the
// row-number column, and hiding cost and protected columns from users
// without the right to see them.

#include <QString>
#include <QStringList>

namespace core {
class DbTool;
}
namespace grid {
class FlexGridModel;
}

namespace grid::mdlGridEx {

// Lays the grid out from the grid type's layout (reading its columns the
// first time), sets the grid's Tag to the grid type and hides cost and
// protected columns. Grid type 0 does nothing. (A grid control also takes
// its language captions: grid/ui/FlexGridOps.h.)
void InitGrid(FlexGridModel& grid, int gridType, bool withCaptions = true, int rightId = 0);
// The keys of the grid type's columns its layout marks read-only
// ("tpRead"): a window that lets the user type into the grid locks them.
QStringList ReadOnlyKeys(int gridType);
// Puts the grid type's layout into the cache when it is not there: from its
// grid list row and columns, else from its columns (GridDisp) alone, as the
// layouts shipped without a grid list row are read. False when the layout
// has no column.
bool CacheLayout(core::DbTool& sysDb, int gridType);
// Writes every non-fixed column's width into GridDisp, then reloads.
void SaveGridColWidth(FlexGridModel* grid, int gridType);
// Replaces the cached layout by a fresh one from the tables and re-applies
// it to the grid by column key.
void ReloadGridDisp(FlexGridModel* grid, int gridType, int rightId = 0);
// Column 0 wide enough for the row numbers: digits of Rows() x 125 + 125 twips.
void SetRowNoColWidth(FlexGridModel& grid);
// Hides `key` and SumCost for users denied operation 6 of right 1245.
void GridHideCostCols(FlexGridModel& grid, const QString& key = QStringLiteral("CostPrice"));
// Hides the columns listed in the parameter "fieldcrypt" + grid type ("A|B|")
// for users denied operation 6 of the right id.
void GridHideCryptCols(FlexGridModel& grid, int gridType, int rightId);

}  // namespace grid::mdlGridEx
