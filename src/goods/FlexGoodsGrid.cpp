/*
 * Forwards goods-grid calls to the wrapped control and keeps no grid state of its own, only a
 * reference, so the control must outlive the adapter. Calls that name a row or cell are checked
 * against the control's current size first: outside it a read gives an empty value and a write
 * does nothing. Goods lines pass through RowDataOf and LineOf, so storing and reading agree on the
 * type held in the row data.
 */
#include "goods/FlexGoodsGrid.h"

#include "grid/ui/FlexGrid.h"
#include "grid/GridTypes.h"

namespace goods {

int FlexGoodsGrid::Rows() const { return g_.Rows(); }
void FlexGoodsGrid::setRows(int n) { g_.setRows(n); }
int FlexGoodsGrid::FixedRows() const { return g_.FixedRows(); }
int FlexGoodsGrid::Cols() const { return g_.Cols(); }
int FlexGoodsGrid::ColIndex(const QString& key) const { return g_.ColIndex(key); }

QString FlexGoodsGrid::TextMatrix(int r, int c) const { return inside(r, c) ? g_.TextMatrix(r, c) : QString(); }

void FlexGoodsGrid::setTextMatrix(int r, int c, const QString& text) {
  if (inside(r, c)) g_.setTextMatrix(r, c, text);
}

core::Decimal FlexGoodsGrid::DecimalMatrix(int r, int c) const {
  return inside(r, c) ? g_.DecimalMatrix(r, c) : core::Decimal();
}

void FlexGoodsGrid::setValueMatrix(int r, int c, const QVariant& value) {
  if (inside(r, c)) g_.setValueMatrix(r, c, value);
}

MtlPtr FlexGoodsGrid::LineOf(const QVariant& rowData) {
  return rowData.canConvert<MtlPtr>() ? rowData.value<MtlPtr>() : MtlPtr();
}

QVariant FlexGoodsGrid::RowDataOf(const MtlPtr& line) { return QVariant::fromValue(line); }

MtlPtr FlexGoodsGrid::RowMtl(int r) const {
  if (r < 0 || r >= Rows()) return {};
  return LineOf(g_.RowData(r));
}

void FlexGoodsGrid::setRowMtl(int r, MtlPtr line) {
  if (r >= 0 && r < Rows()) g_.setRowData(r, RowDataOf(line));
}

void FlexGoodsGrid::setCellBackColor(int r1, int c1, int r2, int c2, int colour) {
  // Both corners must lie inside: a range reaching one row past the end colours nothing, it is not
  // cut to the grid.
  if (!inside(r1, c1) || !inside(r2, c2)) return;
  g_.setCell(grid::CellBackColor, r1, c1, r2, c2, colour);
}

void FlexGoodsGrid::setRedraw(bool on) { g_.setRedraw(on ? 1 : 0); }

void FlexGoodsGrid::ShowRow(int r) {
  if (r < 0 || r >= Rows()) return;
  g_.setRow(r);
  // Without a current column (Col() below 0) column 0 is shown, so ShowCell is not given a
  // negative column.
  g_.ShowCell(r, g_.Col() >= 0 ? g_.Col() : 0);
}

bool FlexGoodsGrid::IsSelected(int r) const { return r >= 0 && r < Rows() && g_.IsSelected(r); }

void FlexGoodsGrid::setIsSelected(int r, bool on) {
  if (r >= 0 && r < Rows()) g_.setIsSelected(r, on);
}

void FlexGoodsGrid::RemoveItem(int r) {
  if (r >= 0 && r < Rows()) g_.RemoveItem(r);
}

}  // namespace goods
