#pragma once
// The goods-grid interface over the program's grid control: bill windows hand
// their grid::FlexGrid to the goods procedures through this adapter. A row's
// goods line travels as the row data (a shared goods line in a QVariant).

#include "goods/GoodsGridAccess.h"

namespace grid {
class FlexGrid;
}

namespace goods {

class FlexGoodsGrid final : public GoodsGridAccess {
 public:
  explicit FlexGoodsGrid(grid::FlexGrid& grid) : g_(grid) {}

  int Rows() const override;
  void setRows(int n) override;
  int FixedRows() const override;
  int Cols() const override;
  int ColIndex(const QString& key) const override;
  QString TextMatrix(int r, int c) const override;
  void setTextMatrix(int r, int c, const QString& text) override;
  core::Decimal DecimalMatrix(int r, int c) const override;
  void setValueMatrix(int r, int c, const QVariant& value) override;
  MtlPtr RowMtl(int r) const override;
  void setRowMtl(int r, MtlPtr line) override;
  void setCellBackColor(int r1, int c1, int r2, int c2, int colour) override;
  void setRedraw(bool on) override;
  void ShowRow(int r) override;
  bool IsSelected(int r) const override;
  void setIsSelected(int r, bool on) override;
  void RemoveItem(int r) override;

  // The goods line a row-data value holds; null for anything else.
  static MtlPtr LineOf(const QVariant& rowData);
  static QVariant RowDataOf(const MtlPtr& line);

 private:
  bool inside(int r, int c) const { return r >= 0 && r < Rows() && c >= 0 && c < Cols(); }
  grid::FlexGrid& g_;
};

}  // namespace goods

Q_DECLARE_METATYPE(goods::MtlPtr)
