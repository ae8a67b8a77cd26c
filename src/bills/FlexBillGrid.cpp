/*
 * Passes bill-grid calls on to a grid control it refers to but does not own, so the grid must
 * outlive it. Reads outside the grid give empty values and writes there are dropped, before the
 * control is asked.
 */
#include "bills/FlexBillGrid.h"

#include "grid/ui/FlexGrid.h"

namespace bills {

int FlexBillGrid::Rows() const { return g_.Rows(); }
void FlexBillGrid::setRows(int n) { g_.setRows(n); }
int FlexBillGrid::FixedRows() const { return g_.FixedRows(); }
int FlexBillGrid::FixedCols() const { return g_.FixedCols(); }
int FlexBillGrid::Cols() const { return g_.Cols(); }
QString FlexBillGrid::ColKey(int c) const { return c >= 0 && c < Cols() ? g_.ColKey(c) : QString(); }
int FlexBillGrid::ColIndex(const QString& key) const { return g_.ColIndex(key); }

QString FlexBillGrid::TextMatrix(int r, int c) const { return inside(r, c) ? g_.TextMatrix(r, c) : QString(); }

void FlexBillGrid::setTextMatrix(int r, int c, const QString& text) {
  if (inside(r, c)) g_.setTextMatrix(r, c, text);
}

core::Decimal FlexBillGrid::DecimalMatrix(int r, int c) const {
  return inside(r, c) ? g_.DecimalMatrix(r, c) : core::Decimal();
}

FeePtr FlexBillGrid::RowFee(int r) const {
  if (r < 0 || r >= Rows()) return {};
  const QVariant v = g_.RowData(r);
  // A row without data, or with data of another type, counts as having no fee line.
  return v.canConvert<FeePtr>() ? v.value<FeePtr>() : FeePtr();
}

void FlexBillGrid::setRowFee(int r, FeePtr fee) {
  // A null fee is stored too, and RowFee then returns null.
  if (r >= 0 && r < Rows()) g_.setRowData(r, QVariant::fromValue(fee));
}

}  // namespace bills
