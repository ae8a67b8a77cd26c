#include "grid/mdlGridExRows.h"

#include "grid/ColorCode.h"
#include "grid/FlexGrid.h"
#include "grid/GridUtil.h"

namespace grid::mdlGridEx {

namespace {

bool IsPinned(const FlexGrid& g, int row) {
  bool ok = false;
  const quint32 code = ColorCodeFromVariant(g.Cell(CellBackColor, row, 1, row, g.Cols() - 1), &ok);
  return ok && code == kPinnedRowColor;
}

int HeightToCopy(const FlexGrid& g) { return g.Row() <= 0 ? 0 : g.RowHeight(g.Row()); }

}  // namespace

int GridAddRow(FlexGrid* grid, bool after) {
  if (!grid) return 0;
  FlexGrid& g = *grid;
  if (g.Row() < 0 && g.Rows() > 0) g.setRow(0);
  const int height = HeightToCopy(g);
  int pos;
  if (!HasDataRows(g) || g.Row() < g.FixedRows()) {
    pos = g.FixedRows();
    if (HasDataRows(g) && IsPinned(g, pos)) ++pos;
  } else {
    pos = after ? g.Row() + 1 : g.Row();
  }
  g.InsertRow(pos);
  g.setRow(pos);
  if (height != 0) g.setRowHeight(pos, height);
  return pos;
}

int GridAddNode(FlexGrid& g, int relation, int anchor) {
  if (g.Row() < 0 && HasDataRows(g)) g.setRow(g.FixedRows());
  if (anchor == 0) anchor = g.Row();
  const int height = HeightToCopy(g);
  int row;
  if (HasDataRows(g) && g.Row() >= g.FixedRows()) {
    row = g.AddNode(anchor, relation);
  } else {
    row = g.InsertSubtotalRow(g.FixedRows(), 0);
  }
  if (height != 0 && row >= 0) g.setRowHeight(row, height);
  return row;
}

void GridSetColHidden(FlexGrid& g, const QString& key, bool hidden) {
  const int c = g.ColIndex(key);
  if (c > 0) g.setColHidden(c, hidden);
}

}  // namespace grid::mdlGridEx
