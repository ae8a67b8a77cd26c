#pragma once
// Commands on many lines of a bill at once: batch numbers for every line,
// and one discount for the selected lines.

#include <functional>
#include <optional>

#include <QString>

#include "core/Decimal.h"

namespace core {
class DbTool;
}
namespace goods {
class LineGrid;
}

namespace billwindow {

// The highest batch number among the lines of the other bills of the order
// type, read as numbers: batch numbers that are not whole numbers are passed
// over (their text order would put "9" above "10"). 0 when there is none;
// nullopt when the lines could not be read.
std::optional<qint64> HighestBatchNumber(core::DbTool& db, int orderType, const QString& billCode);

// Numbers every line after `highest` (eight digits, leading zeros), cell and
// line both; lines that had a number are renumbered too. The count numbered.
int NumberBatches(goods::LineGrid& grid, qint64 highest);

// The discount of the selected lines ("打折"). With no line selected the
// warning "请选择要打折的数据行！" and nothing asked; ask() gives the typed
// ratio (nullopt: cancelled or not a number); a ratio of 0 changes nothing.
// True when lines changed (the caller recomputes the totals).
bool DiscountSelectedLines(goods::LineGrid& grid, const std::function<std::optional<core::Decimal>()>& ask);

}  // namespace billwindow
