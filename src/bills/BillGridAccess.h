#pragma once
// What the bill postings need of a line grid that is not a goods grid: the
// fee-line grid (each data row holds its clsFee as row data), the voucher
// grid (no row data) and the detail grid of anti-counterfeit codes and
// approval steps. Columns carry keys equal to the column names of the line
// table; column 0 is the row-number column. The names follow the grid
// control's. BillGridTable is the in-memory one, FlexBillGrid the adapter
// over the program's grid control.

#include <QString>

#include "bills/clsFee.h"
#include "core/Decimal.h"

namespace bills {

class BillGridAccess {
 public:
  virtual ~BillGridAccess() = default;

  virtual int Rows() const = 0;
  // Fewer rows drops rows at the end; more appends empty rows.
  virtual void setRows(int n) = 0;
  virtual int FixedRows() const = 0;
  virtual int FixedCols() const { return 1; }
  virtual int Cols() const = 0;
  virtual QString ColKey(int c) const = 0;
  // The column carrying the key (any case); -1 when none does.
  virtual int ColIndex(const QString& key) const = 0;
  // The stored text of a cell (never its formatted display).
  virtual QString TextMatrix(int r, int c) const = 0;
  virtual void setTextMatrix(int r, int c, const QString& text) = 0;
  // The number of a cell: its stored value, else the leading number of its
  // stored text.
  virtual core::Decimal DecimalMatrix(int r, int c) const = 0;
  // The fee line a row holds; null when none.
  virtual FeePtr RowFee(int r) const = 0;
  virtual void setRowFee(int r, FeePtr fee) = 0;
};

}  // namespace bills
