#pragma once
// A line grid held in memory: rows of cells (stored text and number value),
// one line object per data row, keyed columns. Serves work on bill lines
// without a window (tests, batch jobs, lines built by the postings) and shows
// what a grid adapter must do.

#include <vector>

#include <QHash>
#include <QStringList>
#include <QVariantMap>

#include "goods/LineGrid.h"

namespace goods {

class LineTable final : public LineGrid {
 public:
  // Column 0 is the row-number column; keys name columns 1 … n.
  explicit LineTable(const QStringList& keys, int fixedRows = 1);

  int Rows() const override { return int(rows_.size()); }
  void setRows(int n) override;
  int FixedRows() const override { return fixedRows_; }
  int Cols() const override { return int(keys_.size()); }
  QString ColKey(int c) const override { return keys_.value(c); }
  int ColIndex(const QString& key) const override;
  QString TextMatrix(int r, int c) const override;
  void setTextMatrix(int r, int c, const QString& text) override;
  core::Decimal DecimalMatrix(int r, int c) const override;
  void setValueMatrix(int r, int c, const QVariant& value) override;
  QVariant RowData(int r) const override;
  void setRowData(int r, const QVariant& data) override;
  void setCellBackColor(int r1, int c1, int r2, int c2, int colour) override;
  void setRedraw(bool on) override { redraw_ = on; }
  void ShowRow(int r) override { currentRow_ = r; }
  bool IsSelected(int r) const override;
  void setIsSelected(int r, bool on) override;
  void RemoveItem(int r) override;

  // A value with the text the grid shows for it (its display format).
  void setValueMatrix(int r, int c, const QVariant& value, const QString& shown);
  // Appends a data row; returns its index.
  int AddRow();
  // Sets cells of row r by key (unknown keys are ignored): a number, date or
  // QString value.
  void setRowValues(int r, const QVariantMap& values);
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
    QVariant data;
    bool selected = false;
  };
  const Cell* cell(int r, int c) const;
  Cell* cell(int r, int c);

  QStringList keys_;
  int fixedRows_ = 1;
  QHash<QString, int> index_;          // lower-case key -> column
  mutable QHash<QString, int> asked_;  // key as asked -> column or -1
  std::vector<Row> rows_;
  bool redraw_ = true;
  int currentRow_ = -1;
};

}  // namespace goods
