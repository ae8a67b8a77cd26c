#pragma once
// The stock cache and the cost price after a bill. The cache of each
// warehouse the bill touches is brought up to date for the line's goods
// (inside a bill's save, delete or void it is moved by the bill's own lines
// when the unit ends, see goods::mdlMtl::StockMoves; recomputed from history
// otherwise); purchase-like bills (31, 33, 53) recompute the goods' moving
// cost price when the system parameter GoodsPriceCalcType is not 0.
//
// The cost price is averaged from the price the goods had before the bill
// first posted it (kept in JXC_CostBase), over all of the bill's live lines
// of that goods: saving the bill again gives the same price, and deleting or
// voiding it brings the earlier price back. When a later bill has posted the
// goods' cost since, the price is left as it stands.

#include <vector>

#include "bills/clsOrder.h"
#include "goods/LineGrid.h"
#include "goods/clsMtl.h"

namespace bills::mdlJxc {

// The warehouses of the line by the bill's order type, then the cost price.
// False when a refresh failed (the caller's unit is then undone).
bool UpdateLineStock(const clsOrder& order, goods::clsMtl& line);
// The same for several lines, each goods once per warehouse where the order
// type allows (see StockInOneStep). With `writtenBill` the lines were just
// written under that bill: see goods::mdlMtl::RefreshStockCaches.
bool UpdateLinesStock(const clsOrder& order, const std::vector<goods::clsMtl*>& lines, const QString& writtenBill);
// False when the bill's cost price follows each line's stock in turn, so
// its lines are to be written and posted one at a time.
bool StockInOneStep(const clsOrder& order);
// Every line, with the progress display ("开始删除数据").
bool UpdateOrderLinesStock(const clsOrder& order, const std::vector<goods::MtlPtr>& lines);
bool UpdateOrderLinesStock(const clsOrder& order, const goods::LineGrid& grid);
// The moving weighted cost price of the line's goods after the bill.
bool CalcMtlCostPrice(const clsOrder& order, const goods::clsMtl& line);

}  // namespace bills::mdlJxc
