#pragma once
// The figures of the detail page: one asset row's derived quantities and
// sums, and the record's total fields from the detail grid's columns.
// Columns are found by their exact key and count only beyond column 0;
// numbers are read by their leading digits and written as plain text.

#include <QString>

#include "core/Decimal.h"

namespace grid {
class FlexGridModel;
}

namespace recordeditor {

class EntryForm;

// The column keyed exactly `key` (letter case counts); -1 when the grid has
// none beyond column 0.
int DetailCol(const grid::FlexGridModel& grid, const QString& key);
// The leading number of the row's cell under `key`; 0 without the column.
core::Decimal DetailNumber(const grid::FlexGridModel& grid, int row, const QString& key);

// The movement the record type makes: "出库", "入库", "直接领用",
// "清查盘点" or empty.
QString EquipAmountMode(int recordType);

// What a movement of `moved` brings in and takes out by its kind: "入库"
// in, "出库" out, "直接领用" both; any other kind neither.
struct MovedInOut {
  core::Decimal in, out;
};
MovedInOut MovementInOut(const QString& kind, core::Decimal moved);

// Recomputes the row's difference, in / out quantities and sums from its
// AmountEx, Amount, Price (and PDAmount for a stock-take). An AmountEx that
// is no number, or a missing AmountEx, Price or PDAmount column, stops it
// where it stands and is logged; false then.
bool CalcEquipAmount(grid::FlexGridModel& grid, int row, int recordType);

// The record's total fields from the column sums of the detail grid, the
// funding split by JFFrom / LYType and, for detail grid type 6051, the
// labour and material sums by MtlType. Fields the form lacks are skipped.
void CalcPropTotal(const grid::FlexGridModel& grid, EntryForm& form, int detailGridType);

}  // namespace recordeditor
