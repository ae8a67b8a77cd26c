#pragma once
// Adding a record as a new grid row, and removing rows from a grid alone or
// with their records, after a question.

#include <QString>
#include <QVariant>
#include <QVector>

namespace core {
class DbTool;
}

namespace grid {
class FlexGrid;
}

namespace grid::mdlGridEx {

// Adds a record (new ID, OrderNo = anchor + 1, `field` = value) and shows it
// as a node in a relation (2, 3, 6) to the anchor row (0 = current row), or
// as the first data row. Returns the new row; -1 when the record could not
// be written (the grid is then left as it was).
int GridAddNewRecord(FlexGrid& grid, int relation, core::DbTool& db, const QString& table, const QString& field,
                     const QVariant& value, int anchor = 0);
// The same with several fields set on the new record (columns the table
// lacks are left out).
int GridAddNewRecordEx(FlexGrid& grid, int relation, core::DbTool& db, const QString& table,
                       const QList<QPair<QString, QVariant>>& fields, int anchor = 0);
// The selected rows' descendants join (or leave) the selection.
void GridSelChildRows(FlexGrid& grid, bool selected);
void GridSelNodeChildren(FlexGrid& grid, int row, bool selected);
// Removes the selected rows (and the sub-rows of selected nodes) from an
// editable grid after a question listing at most eight of them. `column` 0
// lists whole rows. True when rows were removed.
bool GridDelRows(FlexGrid& grid, const QString& caption = {}, int column = 0);
// The question before deleting records; on Yes the selected rows in
// selection order. `caption` receives the list of rows.
bool ShowDelMsg(FlexGrid& grid, QString& caption, QVector<int>& rows);
// Deletes the selected rows' records by their ID column, then the rows, and
// renumbers OrderNo. System rows (IsSys true) stop the deletion unless
// allowed. All deletions are one unit: when the database refuses one,
// nothing is deleted and the grid stays as it was.
void GridDelFromDB(FlexGrid& grid, core::DbTool& db, const QString& table, bool allowSysRows = false,
                   bool refreshTotalRow = false, int gridType = 0);
// The same, also deleting each record's detail rows (ObjID = its ID).
void GridDelFromDBEx(FlexGrid& grid, core::DbTool& db, const QString& table, const QString& detailTable,
                     bool allowSysRows = false);

}  // namespace grid::mdlGridEx
