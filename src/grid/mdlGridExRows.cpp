/*
 * Inserts empty rows or outline nodes relative to a current row and hides columns by key. The
 * height of the current row is read before an insert, because the insert can shift that row, and
 * is given to the new row afterwards.
 */
#include "grid/mdlGridExRows.h"

#include "grid/ColorCode.h"
#include "grid/FlexGridModel.h"
#include "grid/GridUtil.h"

namespace grid::mdlGridEx {

namespace {

bool IsPinned(const FlexGridModel& g, int row) {
  bool ok = false;
  const quint32 code = ColorCodeFromVariant(g.Cell(CellBackColor, row, 1, row, g.Cols() - 1), &ok);
  return ok && code == kPinnedRowColor;
}

// The stored height of the current row (0: the grid's default height).
int HeightToCopy(const FlexGridModel& g, int current) {
  // Row 0 counts as having no height to copy.
  if (current <= 0 || !g.IsValidRow(current)) return 0;
  return std::max(g.RowHeight(current), 0);
}

}  // namespace

int GridAddRow(FlexGridModel& g, int current, bool after) {
  if (current < 0 && g.Rows() > 0) current = 0;
  const int height = HeightToCopy(g, current);
  int pos;
  if (!HasDataRows(g) || current < g.FixedRows()) {
    pos = g.FixedRows();
    // With one header row and a pinned row 1 the new row lands at 2, so the pinned row stays
    // first.
    if (HasDataRows(g) && IsPinned(g, pos)) ++pos;
  } else {
    pos = after ? current + 1 : current;
  }
  g.InsertRow(pos);
  if (height != 0) g.setRowHeight(pos, height);
  return pos;
}

int GridAddNode(FlexGridModel& g, int current, int relation, int anchor) {
  // No current row means the first data row, which then also serves as the default anchor.
  if (current < 0 && HasDataRows(g)) current = g.FixedRows();
  if (anchor == 0) anchor = current;
  const int height = HeightToCopy(g, current);
  int row;
  if (HasDataRows(g) && current >= g.FixedRows()) {
    row = g.AddNode(anchor, relation);
  } else {
    row = g.InsertSubtotalRow(g.FixedRows(), 0);
  }
  if (height != 0 && row >= 0) g.setRowHeight(row, height);
  return row;
}

void GridSetColHidden(FlexGridModel& g, const QString& key, bool hidden) {
  const int c = g.ColIndex(key);
  // Excludes both a key that is not found (-1) and column 0.
  if (c > 0) g.setColHidden(c, hidden);
}

}  // namespace grid::mdlGridEx
