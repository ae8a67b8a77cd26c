#pragma once
// A goods grid held in memory: rows of cells (stored text and number value),
// one line per data row, keyed columns. Serves work on goods lines without a
// window (tests, batch jobs) and shows what a grid adapter must do.

#include <vector>

#include <QHash>
#include <QStringList>

#include "goods/GoodsGridAccess.h"

namespace goods {

class GoodsGridTable final : public GoodsGridAccess {
 public:
  // Column 0 is the row-number column; keys name columns 1 … n.
  GoodsGridTable(const QStringList& keys, int fixedRows = 1);

  int Rows() const override { return int(rows_.size()); }
  void setRows(int n) override;
  int FixedRows() const override { return fixedRows_; }
  int Cols() const override { return cols_; }
  int ColIndex(const QString& key) const override;
  QString TextMatrix(int r, int c) const override;
  void setTextMatrix(int r, int c, const QString& text) override;
  core::Decimal DecimalMatrix(int r, int c) const override;
  void setValueMatrix(int r, int c, const QVariant& value) override;
  MtlPtr RowMtl(int r) const override;
  void setRowMtl(int r, MtlPtr line) override;
  void setCellBackColor(int r1, int c1, int r2, int c2, int colour) override;
  void setRedraw(bool on) override { redraw_ = on; }
  void ShowRow(int r) override { currentRow_ = r; }
  bool IsSelected(int r) const override;
  void setIsSelected(int r, bool on) override;
  void RemoveItem(int r) override;

  // A key on column 0 too (a grid layout may put one there).
  void setColKey(int c, const QString& key);
  // Back colour of a cell; 0 when none was set.
  int CellBackColor(int r, int c) const;
  bool Redraw() const { return redraw_; }
  int CurrentRow() const { return currentRow_; }

 private:
  struct Cell {
    QString text;
    QVariant value;
    int back = 0;
  };
  struct Row {
    std::vector<Cell> cells;
    MtlPtr line;
    bool selected = false;
  };
  const Cell* cell(int r, int c) const;
  Cell* cell(int r, int c);

  int cols_ = 1;
  int fixedRows_ = 1;
  QHash<QString, int> keys_;           // lower-case key -> column
  mutable QHash<QString, int> asked_;  // key as asked -> column or -1
  std::vector<Row> rows_;
  bool redraw_ = true;
  int currentRow_ = -1;
};

}  // namespace goods
