/*
 * Finds the check-box column by its key and walks the data rows below the fixed ones. The grid
 * itself is the one state the functions share, and a grid without that column is left untouched.
 */
#include "frontdesk/PickList.h"

#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"

namespace frontdesk {

namespace {

// A cell counts as checked by its text or, when that is blank, "0" or "false", by check state 1.
bool isChecked(const grid::FlexGridModel& g, int r, int c) {
  const QString t = g.TextMatrix(r, c).trimmed();
  if (!t.isEmpty() && t != QLatin1String("0") && t.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0)
    return true;
  return g.Cell(grid::CellChecked, r, c, r, c).toInt() == 1;
}

// Clears the text and the check state together, since isChecked accepts either one.
void uncheck(grid::FlexGridModel& g, int r, int c) {
  g.setTextMatrix(r, c, QStringLiteral("0"));
  g.setCell(grid::CellChecked, r, c, r, c, 2);
}

}  // namespace

void ClearPicks(grid::FlexGridModel& g) {
  const int c = g.ColIndex(kPickColumn);
  if (c < 0) return;
  for (int r = g.FixedRows(); r < g.Rows(); ++r) uncheck(g, r, c);
}

void KeepOnePick(grid::FlexGridModel& g, int row) {
  const int c = g.ColIndex(kPickColumn);
  // Unchecking the edited row leaves the others as they are.
  if (c < 0 || !g.IsValidRow(row) || !isChecked(g, row, c)) return;
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    if (r != row) uncheck(g, r, c);
}

int PickedRow(const grid::FlexGridModel& g) {
  const int c = g.ColIndex(kPickColumn);
  if (c < 0) return -1;
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    if (isChecked(g, r, c)) return r;
  return -1;
}

}  // namespace frontdesk
