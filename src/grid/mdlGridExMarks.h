#pragma once
// Row marks: a record flagged in the column MarkF of its table (1 = marked)
// shows the mark picture in column 0 of its row. Loading a list shows no
// pictures; moving between marks looks only at the pictures.

#include <QString>

namespace core {
class DbTool;
}

namespace grid {
class FlexGridModel;
}

namespace grid::mdlGridEx {

// Toggles MarkF of the records behind the selected rows (ID column) and
// shows or removes their pictures. An empty table name takes the grid's Tag.
// A table without MarkF changes nothing.
void GridToggleMark(FlexGridModel& grid, core::DbTool& db, const QString& table = {});
// Removes every picture and the mark of every record of the table.
void GridClearMarks(FlexGridModel& grid, core::DbTool& db, const QString& table = {});
// The previous (1) or next (2) row with a mark picture from the current
// row; -1 when there is none.
int FindMarkRow(const FlexGridModel& grid, int currentRow, int direction);

}  // namespace grid::mdlGridEx
