#pragma once
// Ticking a check column on every row, and the sum of a column.

#include <QString>

#include "core/Decimal.h"

namespace grid {
class FlexGridModel;
}

namespace grid::mdlGridEx {

// "selall" ticks, "unselall" unticks, "unsel" inverts the check column of
// every data row (any letter case). False (logged) when the key is no column
// or a cell reads as no Boolean.
bool SelectGridByCol(FlexGridModel& grid, const QString& mode, const QString& key);
// Sum of a column's cells over the data rows, without or with the subtotal
// rows; 0 for a key no column has.
core::Decimal GridColSumNoSubtotal(const FlexGridModel& grid, const QString& key);
core::Decimal GridColSum(const FlexGridModel& grid, const QString& key);

}  // namespace grid::mdlGridEx
