#pragma once
// The stock-take commands of the line menu: the book quantities of the
// header's warehouse as the bill's lines ("自动盘点"), and each line's
// current stock in it ("计算当前库存"). The book quantities come from the
// analyses, through a source installed at start-up; until then the command
// says it is not available.

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "goods/clsMtl.h"

namespace core {
class DbTool;
}
namespace goods {
class LineGrid;
}

namespace billwindow {

// The warning of a stock-take command without a warehouse in the header.
QString NoStockTakeWarehouseMessage();

// One line per goods with movements in the warehouse, its book quantity in
// QMAmount, as of now; nullopt when the analysis failed.
using StockTakeBookSource =
    std::function<std::optional<QList<goods::MtlPtr>>(core::DbTool& db, const QString& warehouse)>;
void SetStockTakeBookSource(StockTakeBookSource source);
const StockTakeBookSource& GetStockTakeBookSource();

// The grid's lines replaced by the book lines: every line unsaved (ID -1),
// quantity 0, the counted quantity preset to the book quantity. Returns
// the number of lines written.
int FillStockTakeLines(goods::LineGrid& grid, const QList<goods::MtlPtr>& lines);

// Renumbering the lines by goods code reads the stored lines again; a bill
// with changes not saved is refused with this warning.
QString SortNeedsSaveMessage();

}  // namespace billwindow
