#pragma once
// A stock-take bill fills itself with the book stock of its warehouse: one
// goods line per goods, colour and size with stock movements there, the
// counted quantity preset to the book quantity, so the operator corrects
// only the goods whose count differs. The bill window writes the lines.

#include <QDateTime>
#include <QList>

#include "core/db/DbTool.h"
#include "goods/clsMtl.h"

namespace analyses {

struct StockTakeBook {
  bool ok = false;
  QString error;  // kNoStockTakeWarehouse when none is chosen
  QList<goods::MtlPtr> lines;
};

// The book stock of `warehouse` before `now` as bill lines: each new (ID -1),
// quantity 0, list and deal price at the goods' cost, QMAmount and PDAmount
// the book quantity.
StockTakeBook StockTakeBookLines(core::DbTool& db, const QString& warehouse, const QDateTime& now);

}  // namespace analyses
