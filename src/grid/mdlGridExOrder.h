#pragma once
// Moving rows, writing the display order (OrderNo) back to their table,
// renumbering the row-number column, sorting a table's rows by a field and
// refreshing one grid row from a record.

#include <QString>

namespace core {
class DbTool;
class Recordset;
}  // namespace core

namespace grid {
class FlexGrid;
}

namespace grid::mdlGridEx {

// Moves the current node among its siblings (2 up, 3 down, 4 first, 5 last)
// and renumbers the rows between its old and new place (in the table too
// when updateTable). Other codes, and moves that cannot be made, change
// nothing.
void ProcGridMove(FlexGrid& grid, int moveCode, bool updateTable, core::DbTool* db, const QString& table);
// Writes the row index of rows first..last (0 = first data row / last row;
// the defaults are written back) into column 0 and, with updateTable, into
// OrderNo of the record behind each row (row object, row data id, or the ID
// column). An empty table name takes the cell data of row 1, column 1.
void RefreshOrderNo(FlexGrid& grid, int& firstRow, int& lastRow, bool updateTable, core::DbTool* db,
                    QString table);
// Moves the current row ("first"/"top", "pre"/"up", "next"/"down",
// "last"/"bottom") and rewrites the OrderNo cell and column of every row.
// False when the grid has no ID column or a step failed.
bool GridGotoPos(FlexGrid& grid, const QString& moveWord, core::DbTool& db, const QString& table);
// The same move inside the grid only, then GridRefreshRowNo.
bool GridMoveRow(FlexGrid& grid, const QString& moveWord);
// 1, 2, 3 … in column 0 of the data rows.
void GridRefreshRowNo(FlexGrid& grid);
// OrderNo 1, 2, 3 … of the records behind the data rows (ID column), in the
// order of a field, on the open account set. The grid is not changed; the
// caller reloads it on true.
bool UpdateOrderByField(FlexGrid* grid, const QString& table, const QString& field);
bool UpdateOrderByField(FlexGrid* grid, core::DbTool& db, const QString& table, const QString& field);
// The recordset's current record into one grid row, by column key (a
// Boolean column gets the number the field's text begins with).
void RefreshGridRowByRs(FlexGrid* grid, core::Recordset& rs, int row);

}  // namespace grid::mdlGridEx
