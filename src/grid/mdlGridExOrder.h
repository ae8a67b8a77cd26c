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
class FlexGridModel;
}

namespace grid::mdlGridEx {

// Moves the current node among its siblings (2 up, 3 down, 4 first, 5 last)
// and renumbers the rows between its old and new place (in the table too
// when updateTable). Returns the node's new row, the new current row; -1
// (nothing changed) for other codes and moves that cannot be made.
int ProcGridMove(FlexGridModel& grid, int currentRow, int moveCode, bool updateTable, core::DbTool* db,
                 const QString& table);
// Writes the row index of rows first..last (0 = first data row / last row;
// the defaults are written back) into column 0 and, with updateTable, into
// OrderNo of the record behind each row (row object, row data id, or the ID
// column). An empty table name takes the cell data of row 1, column 1.
void RefreshOrderNo(FlexGridModel& grid, int& firstRow, int& lastRow, bool updateTable, core::DbTool* db,
                    QString table);
// The row a move word ("first"/"top", "pre"/"up", "next"/"down",
// "last"/"bottom") sends the current row to; the current row for others.
int MoveTargetRow(const FlexGridModel& grid, int currentRow, const QString& moveWord);
// Moves the current row by the word and rewrites the OrderNo cell and
// column of every row. Returns the row's new place, the new current row;
// -1 when the grid has no ID column, no current data row, or a step failed.
int GridGotoPos(FlexGridModel& grid, int currentRow, const QString& moveWord, core::DbTool& db,
                const QString& table);
// The same move inside the grid only, then GridRefreshRowNo; -1 without a
// current data row.
int GridMoveRow(FlexGridModel& grid, int currentRow, const QString& moveWord);
// 1, 2, 3 … in column 0 of the data rows.
void GridRefreshRowNo(FlexGridModel& grid);
// OrderNo 1, 2, 3 … of the records behind the data rows (ID column), in the
// order of a field, on the account set `db`. The grid is not changed; the
// caller reloads it on true.
bool UpdateOrderByField(const FlexGridModel* grid, core::DbTool& db, const QString& table, const QString& field);
// The recordset's current record into one grid row, by column key (a
// Boolean column gets the number the field's text begins with).
void RefreshGridRowByRs(FlexGridModel* grid, core::Recordset& rs, int row);

}  // namespace grid::mdlGridEx
