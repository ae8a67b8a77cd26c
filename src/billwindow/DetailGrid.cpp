/*
 * Keeps a goods line's amount in step with its code details: an edited amount is first rewritten
 * as a plain number, then the amounts of its code are summed into the matching line. Both grids
 * are passed in and nothing is kept between calls.
 */
#include "billwindow/DetailGrid.h"

#include "billwindow/BillTotals.h"
#include "goods/LineGrid.h"
#include "goods/mdlMtlGrid.h"

namespace billwindow {

namespace {
const QString kCode = QStringLiteral("CLCode");
const QString kAmount = QStringLiteral("Amount");
}  // namespace

int DetailGridTypeOf(int orderType) { return orderType == 9 ? kOpinionLayout : kCodeDetailLayout; }

int DetailMenuKind(int detailGridType) { return detailGridType == kCodeDetailLayout ? 8 : 10; }

void UpdateMtlAmountFromDetail(const goods::LineGrid& detail, goods::LineGrid& lines, const QString& code) {
  const int dCode = detail.BoundCol(kCode), dAmount = detail.BoundCol(kAmount);
  const int lCode = lines.BoundCol(kCode);
  if (dCode < 0 || dAmount < 0 || lCode < 0) return;
  core::Decimal sum;
  // Summed afresh instead of adjusted by the difference: rows A 2, B 4, A 3 give 5 for A.
  for (int r = detail.FixedRows(); r < detail.Rows(); ++r)
    if (detail.TextMatrix(r, dCode) == code) sum += detail.DecimalMatrix(r, dAmount);
  for (int r = lines.FixedRows(); r < lines.Rows(); ++r) {
    if (lines.TextMatrix(r, lCode) != code) continue;
    const goods::MtlPtr line = lines.RowMtl(r);
    // A first match without a goods object ends the search; later rows of the code are not tried.
    if (!line) return;
    line->SetAmount(sum);
    goods::mdlMtl::UpdateMtlToGrid(lines, line, r, true);
    return;
  }
}

void DetailCellEdited(goods::LineGrid& detail, goods::LineGrid& lines, int row, int col) {
  if (!detail.IsDataRow(row) || detail.ColKey(col).compare(kAmount, Qt::CaseInsensitive) != 0) return;
  const core::Decimal v = core::Decimal::LeadingNumber(QString(detail.TextMatrix(row, col)).remove(QLatin1Char(' ')));
  // Must precede the update below, which reads the amounts back from the grid: "1 200" loses its
  // space and counts as 1200.
  detail.setTextMatrix(row, col, NumberText(v));
  const int c = detail.BoundCol(kCode);
  if (c > 0) UpdateMtlAmountFromDetail(detail, lines, detail.TextMatrix(row, c));
}

}  // namespace billwindow
