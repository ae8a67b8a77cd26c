/*
 * Forwards each line-grid call to the grid model and puts a range check before the calls that take
 * a cell or an existing row. Outside the grid, reads give an empty result and writes do nothing.
 * The adapter's own state is the bulk flag and the optional callback behind ShowRow; the model is
 * held by reference and must outlive it.
 */
#include "goods/ModelLineGrid.h"

#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"

namespace goods {

int ModelLineGrid::Rows() const { return m_.Rows(); }
void ModelLineGrid::setRows(int n) { m_.setRows(n); }
int ModelLineGrid::FixedRows() const { return m_.FixedRows(); }
int ModelLineGrid::FixedCols() const { return m_.FixedCols(); }
int ModelLineGrid::Cols() const { return m_.Cols(); }
QString ModelLineGrid::ColKey(int c) const { return c >= 0 && c < Cols() ? m_.ColKey(c) : QString(); }
int ModelLineGrid::ColIndex(const QString& key) const { return m_.ColIndex(key); }

QString ModelLineGrid::TextMatrix(int r, int c) const { return inside(r, c) ? m_.TextMatrix(r, c) : QString(); }

void ModelLineGrid::setTextMatrix(int r, int c, const QString& text) {
  if (inside(r, c)) m_.setTextMatrix(r, c, text);
}

core::Decimal ModelLineGrid::DecimalMatrix(int r, int c) const {
  return inside(r, c) ? m_.DecimalMatrix(r, c) : core::Decimal();
}

void ModelLineGrid::setValueMatrix(int r, int c, const QVariant& value) {
  if (inside(r, c)) m_.setValueMatrix(r, c, value);
}

QVariant ModelLineGrid::RowData(int r) const { return r >= 0 && r < Rows() ? m_.RowData(r) : QVariant(); }

void ModelLineGrid::setRowData(int r, const QVariant& data) {
  if (r >= 0 && r < Rows()) m_.setRowData(r, data);
}

void ModelLineGrid::setCellBackColor(int r1, int c1, int r2, int c2, int colour) {
  // One corner outside drops the whole call; the range is not clipped.
  if (!inside(r1, c1) || !inside(r2, c2)) return;
  m_.setCell(grid::CellBackColor, r1, c1, r2, c2, colour);
}

// A bulk change sends one model reset instead of a signal per cell.
void ModelLineGrid::setRedraw(bool on) {
  // Calls that change nothing stop here, so BeginBulk and EndBulk stay paired. Calls do not nest:
  // after two with false, the first with true ends the bulk change.
  if (on == !bulk_) return;
  bulk_ = !on;
  if (bulk_)
    m_.BeginBulk();
  else
    m_.EndBulk();
}

void ModelLineGrid::ShowRow(int r) {
  if (r >= 0 && r < Rows() && showRow_) showRow_(r);
}

bool ModelLineGrid::IsSelected(int r) const { return r >= 0 && r < Rows() && m_.IsSelected(r); }

void ModelLineGrid::setIsSelected(int r, bool on) {
  if (r >= 0 && r < Rows()) m_.setIsSelected(r, on);
}

void ModelLineGrid::RemoveItem(int r) {
  if (r >= 0 && r < Rows()) m_.RemoveItem(r);
}

}  // namespace goods
