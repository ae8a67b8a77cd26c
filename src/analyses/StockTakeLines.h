#pragma once
// A stock-take bill fills itself with the book stock of its warehouse: one
// goods line per goods, colour and size with stock movements there, the
// counted quantity preset to the book quantity, so the operator corrects
// only the goods whose count differs.

#include <QDateTime>

#include "core/db/DbTool.h"
#include "goods/LineGrid.h"

namespace analyses {

struct StockTakeFill {
  bool ok = false;
  QString error;  // kNoStockTakeWarehouse when none is chosen
  int lines = 0;
};

// Replaces the grid's lines by the book stock of `warehouse` before `now`:
// each line new (ID -1), quantity 0, list and deal price at the goods' cost,
// QMAmount and PDAmount the book quantity. Without a warehouse, or when the
// book stock cannot be read, the grid keeps its lines.
StockTakeFill FillStockTakeLines(core::DbTool& db, goods::LineGrid& grid, const QString& warehouse, const QDateTime& now);

}  // namespace analyses
