/*
 * Turns book quantities into fresh grid lines and holds the replaceable function that supplies
 * such quantities. FillStockTakeLines does not call that source itself; its caller passes the
 * lines in.
 */
#include "billwindow/StockTake.h"

#include "goods/LineGrid.h"
#include "goods/mdlMtlGrid.h"

namespace billwindow {

namespace {

// The slot is an empty function until one is set, so callers must test it before calling.
StockTakeBookSource& StockTakeSourceSlot() {
  static StockTakeBookSource source;
  return source;
}

}  // namespace

QString NoStockTakeWarehouseMessage() { return QStringLiteral("请选择要盘点的仓库！"); }

QString SortNeedsSaveMessage() { return QStringLiteral("单据已经修改，请先保存后再按编码排序！"); }

void SetStockTakeBookSource(StockTakeBookSource source) { StockTakeSourceSlot() = std::move(source); }

const StockTakeBookSource& GetStockTakeBookSource() { return StockTakeSourceSlot(); }

int FillStockTakeLines(goods::LineGrid& grid, const QList<goods::MtlPtr>& lines) {
  // Old lines go first, so an empty list leaves only the fixed rows and returns 0.
  grid.setRows(grid.FixedRows());
  const int bookCol = grid.ColIndex(QStringLiteral("QMAmount"));
  const int countCol = grid.ColIndex(QStringLiteral("PDAmount"));
  int written = 0;
  for (const goods::MtlPtr& book : lines) {
    if (!book) continue;
    // A copy is changed, which leaves the caller's book lines as they were.
    auto line = std::make_shared<goods::clsMtl>(*book);
    line->ID = -1;
    line->IsSaved = false;
    line->SetAmount(core::Decimal(0));
    line->PDAmount = line->QMAmount;
    const int row = grid.Rows();
    grid.setRows(row + 1);
    goods::mdlMtl::UpdateMtlToGrid(grid, line, row, true);
    if (bookCol >= 0) grid.setTextMatrix(row, bookCol, line->QMAmount.toString());
    if (countCol >= 0) grid.setTextMatrix(row, countCol, line->QMAmount.toString());
    ++written;
  }
  return written;
}

}  // namespace billwindow
