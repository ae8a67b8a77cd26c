#include "analyses/StockTakeLines.h"

#include "analyses/mdlRptStock.h"
#include "core/db/Recordset.h"
#include "goods/mdlMtlGrid.h"

namespace analyses {

StockTakeFill FillStockTakeLines(core::DbTool& db, goods::LineGrid& grid, const QString& warehouse, const QDateTime& now) {
  StockTakeFill out;
  const mdlRpt::AnlyResult book = mdlRpt::AnlyPDCKCJB(db, warehouse, now);
  if (!book.ok) {
    out.error = book.error;
    return out;
  }
  grid.setRedraw(false);
  grid.setRows(grid.FixedRows());
  core::Recordset& rs = *book.rows;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    auto line = std::make_shared<goods::clsMtl>();
    line->Serial(true, rs);
    const core::Decimal quantity = rs.Dec(QStringLiteral("QMAmount"));
    line->SetAmount(core::Decimal());
    line->SetOriginPrice(rs.Dec(QStringLiteral("CostPrice")));
    line->SetCJPrice(line->OriginPrice());
    line->ID = -1;
    line->IsSaved = false;
    line->QMAmount = quantity;
    line->PDAmount = quantity;
    const int r = grid.Rows();
    grid.setRows(r + 1);
    goods::mdlMtl::UpdateMtlToGrid(grid, line, r, true);
    for (const char* key : {"QMAmount", "PDAmount"})
      if (const int c = grid.BoundCol(QString::fromLatin1(key)); c > 0) grid.setValueMatrix(r, c, quantity.toVariant());
    ++out.lines;
  }
  grid.setRedraw(true);
  out.ok = true;
  return out;
}

}  // namespace analyses
