/*
 * Turns rows of a list grid into RecordRow values. SelectedRows walks the rows below the fixed
 * ones and hands each selected one to RowAt, which reads its cells through CellId and CellText. A
 * missing column or an invalid row gives 0 or an empty text, not an error.
 */
#include "records/GridRows.h"

#include "grid/FlexGridModel.h"

namespace records {

qint64 CellId(const grid::FlexGridModel& grid, int row, const QString& key) {
  const int col = grid.ColIndex(key);
  // Column 0 is accepted here, while CellText refuses it.
  if (col < 0 || !grid.IsValidRow(row)) return 0;
  bool ok = false;
  // Read as a double and cut toward zero: "12.7" gives 12.
  const double value = grid.TextMatrix(row, col).trimmed().toDouble(&ok);
  return ok ? qint64(value) : 0;
}

QString CellText(const grid::FlexGridModel& grid, int row, const QString& key) {
  const int col = grid.ColIndex(key);
  if (col < 1 || !grid.IsValidRow(row)) return {};
  return grid.TextMatrix(row, col);
}

bool IsDataRow(const grid::FlexGridModel& grid, int row) { return row >= grid.FixedRows() && grid.IsValidRow(row); }

RecordRow RowAt(const grid::FlexGridModel& grid, int row) {
  return {row, CellId(grid, row, QStringLiteral("ID")), CellText(grid, row, QStringLiteral("Code")),
          CellText(grid, row, QStringLiteral("Name"))};
}

QList<RecordRow> SelectedRows(const grid::FlexGridModel& grid) {
  QList<RecordRow> out;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
    if (grid.IsSelected(r)) out << RowAt(grid, r);
  return out;
}

}  // namespace records
