#pragma once
// Row marks: a record flagged in the column MarkF of its table (1 = marked)
// shows the mark picture in column 0 of its row. Loading a list shows no
// pictures; moving between marks looks only at the pictures.

#include <QString>

namespace core {
class DbTool;
}

namespace grid {
class FlexGrid;
}

namespace grid::mdlGridEx {

// Toggles MarkF of the records behind the selected rows (ID column) and
// shows or removes their pictures. An empty table name takes the grid's Tag.
// A table without MarkF changes nothing.
void GridToggleMark(FlexGrid& grid, core::DbTool& db, const QString& table = {});
// Removes every picture and the mark of every record of the table.
void GridClearMarks(FlexGrid& grid, core::DbTool& db, const QString& table = {});
// Makes the previous (1) or next (2) row with a mark picture current.
void GridGotoMark(FlexGrid& grid, int direction);

}  // namespace grid::mdlGridEx
