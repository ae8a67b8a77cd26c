#pragma once
// Reading the records of a list grid by column key: the row's ID, code and
// name as the record operations use them.

#include <QList>
#include <QString>

namespace grid {
class FlexGridModel;
}

namespace records {

struct RecordRow {
  int gridRow = -1;
  qint64 id = 0;
  QString code;
  QString name;
};

// The whole number a cell holds; 0 for an empty or non-numeric text.
qint64 CellId(const grid::FlexGridModel& grid, int row, const QString& key);
// The cell of the column keyed `key`; empty when the grid has no such column
// beyond the first one.
QString CellText(const grid::FlexGridModel& grid, int row, const QString& key);
// True for a row below the fixed rows.
bool IsDataRow(const grid::FlexGridModel& grid, int row);
RecordRow RowAt(const grid::FlexGridModel& grid, int row);
// The selected data rows in row order.
QList<RecordRow> SelectedRows(const grid::FlexGridModel& grid);

}  // namespace records
