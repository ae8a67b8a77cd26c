/*
 * Runs the stock balance analysis for one warehouse and turns each row of its recordset into an
 * unsaved goods line; when the analysis fails, its error is passed on and no lines are made.
 */
#include "analyses/StockTakeLines.h"

#include "analyses/mdlRptStock.h"
#include "core/db/Recordset.h"

namespace analyses {

StockTakeBook StockTakeBookLines(core::DbTool& db, const QString& warehouse, const QDateTime& now) {
  StockTakeBook out;
  const mdlRpt::AnlyResult book = mdlRpt::AnlyPDCKCJB(db, warehouse, now);
  if (!book.ok) {
    out.error = book.error;
    return out;
  }
  core::Recordset& rs = *book.rows;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    auto line = std::make_shared<goods::clsMtl>();
    line->Serial(true, rs);
    const core::Decimal quantity = rs.Dec(QStringLiteral("QMAmount"));
    line->SetAmount(core::Decimal());
    line->SetOriginPrice(rs.Dec(QStringLiteral("CostPrice")));
    // Reads back the price set just above, so these two calls must keep their order.
    line->SetCJPrice(line->OriginPrice());
    line->ID = -1;
    line->IsSaved = false;
    line->QMAmount = quantity;
    line->PDAmount = quantity;
    out.lines.append(line);
  }
  out.ok = true;
  return out;
}

}  // namespace analyses
