#pragma once
// A bill grid held in memory: keyed columns, cells with a stored text and an
// optional value, a fee line per row. Serves the postings without a window.

#include <vector>

#include <QStringList>
#include <QVariant>

#include "bills/BillGridAccess.h"

namespace bills {

class BillGridTable final : public BillGridAccess {
 public:
  // Column 0 is the row-number column; keys name columns 1 … n.
  explicit BillGridTable(const QStringList& keys, int fixedRows = 1);

  int Rows() const override { return int(rows_.size()); }
  void setRows(int n) override;
  int FixedRows() const override { return fixedRows_; }
  int Cols() const override { return int(keys_.size()); }
  QString ColKey(int c) const override { return keys_.value(c); }
  int ColIndex(const QString& key) const override;
  QString TextMatrix(int r, int c) const override;
  void setTextMatrix(int r, int c, const QString& text) override;
  core::Decimal DecimalMatrix(int r, int c) const override;
  FeePtr RowFee(int r) const override;
  void setRowFee(int r, FeePtr fee) override;

  // A value with the text the grid shows for it (its display format).
  void setValueMatrix(int r, int c, const QVariant& value, const QString& shown);
  // Appends a data row; returns its index.
  int AddRow();
  // Sets cells of row r by key (unknown keys are ignored): a number, date or
  // QString value.
  void setRowValues(int r, const QVariantMap& values);

 private:
  struct Cell {
    QString text;
    QVariant value;
  };
  struct Row {
    std::vector<Cell> cells;
    FeePtr fee;
  };
  bool inside(int r, int c) const { return r >= 0 && r < Rows() && c >= 0 && c < Cols(); }

  QStringList keys_;
  int fixedRows_ = 1;
  std::vector<Row> rows_;
};

}  // namespace bills
