#pragma once
// Adding a record as a new grid row, and removing rows from a grid alone or
// with their records, after a question.

#include <optional>

#include <QString>
#include <QVariant>
#include <QVector>

namespace core {
class DbTool;
}

namespace grid {
class FlexGridModel;
}

namespace grid::mdlGridEx {

// Adds a record (new ID, OrderNo = anchor + 1, `field` = value) and shows it
// as a node in a relation (2, 3, 6) to the anchor row (0 = the current row),
// or as the first data row when there is no current data row. Returns the
// new row; -1 when the record could not be written (the grid is then left
// as it was).
int GridAddNewRecord(FlexGridModel& grid, int currentRow, int relation, core::DbTool& db, const QString& table,
                     const QString& field, const QVariant& value, int anchor = 0);
// The same with several fields set on the new record (columns the table
// lacks are left out).
int GridAddNewRecordEx(FlexGridModel& grid, int currentRow, int relation, core::DbTool& db, const QString& table,
                       const QList<QPair<QString, QVariant>>& fields, int anchor = 0);
// The three steps of that, for a window that shows a new row first and
// writes it when the user confirms it: the record (a new ID, its OrderNo and
// the fields; the ID, or nothing when it could not be written), the empty
// row placed as above, and the written record shown in that row.
std::optional<qint64> InsertNewRecord(core::DbTool& db, const QString& table, int orderNo,
                                      const QList<QPair<QString, QVariant>>& fields);
int AddNewRecordRow(FlexGridModel& grid, int currentRow, int relation, int anchor = 0);
void ShowNewRecord(FlexGridModel& grid, int row, core::DbTool& db, const QString& table, qint64 id);
// The selected rows' descendants join (or leave) the selection.
void GridSelChildRows(FlexGridModel& grid, bool selected);
void GridSelNodeChildren(FlexGridModel& grid, int row, bool selected);
// The question before removing rows from a grid: at most eight of the
// selected rows (`column` 0 lists whole rows) under the caption.
QString DelRowsQuestion(const FlexGridModel& grid, const QString& caption, int column);
// Removes the selected rows (and the sub-rows of selected nodes).
void RemoveSelectedRows(FlexGridModel& grid);
// The question before deleting records; on Yes the selected rows in
// selection order. `caption` receives the list of rows.
bool ShowDelMsg(const FlexGridModel& grid, QString& caption, QVector<int>& rows);
// Deletes the selected rows' records by their ID column, then the rows, and
// renumbers OrderNo. System rows (IsSys true) stop the deletion unless
// allowed. All deletions are one unit: when the database refuses one,
// nothing is deleted and the grid stays as it was.
void GridDelFromDB(FlexGridModel& grid, core::DbTool& db, const QString& table, bool allowSysRows = false,
                   bool refreshTotalRow = false, int gridType = 0);
// The same, also deleting each record's detail rows (ObjID = its ID).
void GridDelFromDBEx(FlexGridModel& grid, core::DbTool& db, const QString& table, const QString& detailTable,
                     bool allowSysRows = false);

}  // namespace grid::mdlGridEx
