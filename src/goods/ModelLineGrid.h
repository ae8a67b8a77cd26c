#pragma once
// The line-grid interface over the widget-free grid model (grid::FlexGridModel)
// that the bill windows show: the goods procedures and the postings work on
// the model, the window only draws it. Making a row current needs the view;
// the window passes that step in (without it ShowRow does nothing).

#include <functional>

#include "goods/LineGrid.h"

namespace grid {
class FlexGridModel;
}

namespace goods {

class ModelLineGrid : public LineGrid {
 public:
  explicit ModelLineGrid(grid::FlexGridModel& model, std::function<void(int row)> showRow = {})
      : m_(model), showRow_(std::move(showRow)) {}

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
  void setValueMatrix(int r, int c, const QVariant& value) override;
  QVariant RowData(int r) const override;
  void setRowData(int r, const QVariant& data) override;
  void setCellBackColor(int r1, int c1, int r2, int c2, int colour) override;
  void setRedraw(bool on) override;
  void ShowRow(int r) override;
  bool IsSelected(int r) const override;
  void setIsSelected(int r, bool on) override;
  void RemoveItem(int r) override;

  grid::FlexGridModel& model() const { return m_; }

 private:
  bool inside(int r, int c) const { return r >= 0 && r < Rows() && c >= 0 && c < Cols(); }
  grid::FlexGridModel& m_;
  std::function<void(int row)> showRow_;
  bool bulk_ = false;
};

}  // namespace goods
