#pragma once
// The bill-grid interface over the program's grid control: the bill window
// hands its fee, voucher and detail grids to the postings through it. A row's
// fee line travels as the row data (a shared clsFee in a QVariant).

#include "bills/BillGridAccess.h"

namespace grid {
class FlexGrid;
}

namespace bills {

class FlexBillGrid final : public BillGridAccess {
 public:
  explicit FlexBillGrid(grid::FlexGrid& grid) : g_(grid) {}

  int Rows() const override;
  void setRows(int n) override;
  int FixedRows() const override;
  int FixedCols() const override;
  int Cols() const override;
  QString ColKey(int c) const override;
  int ColIndex(const QString& key) const override;
  QString TextMatrix(int r, int c) const override;
  void setTextMatrix(int r, int c, const QString& text) override;
  core::Decimal DecimalMatrix(int r, int c) const override;
  FeePtr RowFee(int r) const override;
  void setRowFee(int r, FeePtr fee) override;

 private:
  bool inside(int r, int c) const { return r >= 0 && r < Rows() && c >= 0 && c < Cols(); }
  grid::FlexGrid& g_;
};

}  // namespace bills
