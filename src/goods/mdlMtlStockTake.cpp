// Book quantities of stock-take lines.

#include "goods/mdlMtlStock.h"

namespace goods::mdlMtl {

void UpdateCKKC(LineGrid& grid, const QString& ckName, clsMtl& line, int row, const QString& leaveOutBill) {
  core::Decimal stock;
  if (!UpdateCKKCStock(ckName, line.Code, leaveOutBill, stock)) return;
  auto show = [&](const char* key, core::Decimal v) {
    if (const int c = grid.BoundCol(QLatin1String(key)); c > 0) grid.setValueMatrix(row, c, QVariant::fromValue(v));
  };
  if (grid.BoundCol(QStringLiteral("QMAmount")) > 0) {
    line.QMAmount = stock;
    show("QMAmount", stock);
  }
  // A line counted as 0 is taken as counted at the book quantity.
  if (line.PDAmount.isZero()) line.PDAmount = stock;
  show("PDAmount", line.PDAmount);
  line.SetAmount(line.PDAmount - line.QMAmount);
  show("Amount", line.Amount());
}

void UpdateCKKCAll(LineGrid& grid, const QString& ckName) {
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
    if (const MtlPtr line = grid.RowMtl(r)) UpdateCKKC(grid, ckName, *line, r, {});
}

}  // namespace goods::mdlMtl
