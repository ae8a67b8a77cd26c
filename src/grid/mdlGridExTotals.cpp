#include "grid/mdlGridExTotals.h"

#include "core/Decimal.h"
#include "grid/FlexGridModel.h"
#include "grid/GridUtil.h"

namespace grid::mdlGridEx {

namespace {

const QString kTotal = QStringLiteral("合计：");

enum class Filter { All, Marked };

// Steps 3 to 5 of every total row: reset, label, sums of the rows above.
void FillTotalRow(FlexGridModel& g, int target, Filter filter, bool skipPrices, bool reset) {
  const int labelCol = FirstVisibleCol(g);
  std::vector<int> cols;
  for (int c = g.FixedCols(); c < g.Cols(); ++c)
    if (IsNumericCol(g, c)) cols.push_back(c);
  // A price, discount or tax rate has no total: its cell stays empty, where
  // "0" read as if the prices summed to nothing.
  if (reset)
    for (int c : cols)
      g.setTextMatrix(target, c, skipPrices && HasNoTotal(g.ColKey(c)) ? QString() : QStringLiteral("0"));
  g.setTextMatrix(target, labelCol, kTotal);
  for (int c : cols) {
    if (skipPrices && HasNoTotal(g.ColKey(c))) continue;
    core::Decimal sum;
    bool summed = false;
    for (int r = g.FixedRows(); r < target; ++r) {
      if (filter == Filter::Marked && g.RowData(r).toInt() != 1) continue;
      sum += g.DecimalMatrix(r, c);
      summed = true;
    }
    // A numeric first visible column shows its sum in place of the label.
    if (summed) g.setTextMatrix(target, c, TotalText(sum, g.ColFormat(c)));
  }
}

}  // namespace

void GridAddTotalRowByRs(FlexGridModel& g, core::Recordset* /*rs*/, bool markedOnly) {
  const int row = g.Rows();
  g.setRows(row + 1);
  FillTotalRow(g, row, markedOnly ? Filter::Marked : Filter::All, false, false);
}

void GridAddTotalRow(FlexGridModel& g, bool markedOnly, bool append) {
  if (append) g.setRows(g.Rows() + 1);
  if (g.Rows() <= 0) return;
  FillTotalRow(g, g.Rows() - 1, markedOnly ? Filter::Marked : Filter::All, true, true);
}

void GridRefreshTotalRow(FlexGridModel& g) {
  if (!HasDataRows(g)) return;
  int target = g.Rows() - 1;
  if (g.TextMatrix(target, FirstVisibleCol(g)) != kTotal) {
    g.setRows(g.Rows() + 1);
    target = g.Rows() - 1;
  }
  FillTotalRow(g, target, Filter::All, true, true);
  g.setIsSubtotal(target, true);
}

void GridUpdateFooterTotal(FlexGridModel& g, FlexGridModel& footer) {
  if (footer.Rows() < 1) return;
  const int last = std::min(g.Cols(), footer.Cols());
  // Totals stand only under number columns that sum; a text, price,
  // discount or tax rate column's cell stays empty.
  for (int c = g.FixedCols(); c < last; ++c)
    footer.setTextMatrix(0, c, IsNumericCol(g, c) && !HasNoTotal(g.ColKey(c)) ? QStringLiteral("0") : QString());
  if (HasDataRows(g)) {
    const int labelCol = FirstVisibleCol(g);
    if (labelCol != 0 && labelCol < footer.Cols()) footer.setTextMatrix(0, labelCol, kTotal);
    for (int c = g.FixedCols(); c < last; ++c) {
      if (!IsNumericCol(g, c) || HasNoTotal(g.ColKey(c))) continue;
      core::Decimal sum = core::Decimal::LeadingNumber(footer.TextMatrix(0, c));
      for (int r = g.FixedRows(); r < g.Rows(); ++r) sum += g.DecimalMatrix(r, c);
      footer.setTextMatrix(0, c, TotalText(sum, g.ColFormat(c)));
    }
    const int rate = footer.ColIndex(QStringLiteral("SumLRRate"));
    if (rate > 0) {
      auto value = [&footer](const char* key) {
        const int c = footer.ColIndex(QString::fromLatin1(key));
        return c > 0 ? footer.DecimalMatrix(0, c) : core::Decimal();
      };
      const core::Decimal cost = value("SumCost");
      if (!cost.isZero())
        footer.setTextMatrix(0, rate, TotalText(value("SumLR") * core::Decimal(100) / cost, footer.ColFormat(rate)));
    }
  }
  footer.setColWidth(0, g.ColWidth(0));
}

}  // namespace grid::mdlGridEx
