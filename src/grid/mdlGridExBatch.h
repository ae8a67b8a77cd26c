#pragma once
// Setting one field to one value on every selected row: records of a table
// (one bound update per record, all or nothing) or goods lines of a bill
// grid (cells and lines only; the bill is saved later).

#include <functional>

#include <QString>

namespace core {
class DbTool;
}

namespace grid {
class FlexGridModel;
}

namespace grid::mdlGridEx {

// Asks for the field and value (the batch-change prompt, remembered per the
// grid's Tag) and updates the records behind the selected rows (ID column)
// on the account set `db`, then their cells. Coded fields (GroupID, ObjID,
// MtlType …) store the chosen entry's number in a numeric column. A field
// that is no column of the table, or an update the database refuses,
// changes nothing (logged; the refusal is also shown).
// Columns `computed` answers true for (totals other rows make) are neither
// offered nor written.
void GridBatchEdit(FlexGridModel& grid, core::DbTool& db, const QString& table, const QString& groupTable,
                   const std::function<bool(const QString& column)>& computed = {});
// The same on goods lines: each selected row's cell, read back into its line
// (by the goods module's line services; a message names them when missing).
void GridBatchEditMtl(FlexGridModel& grid, int gridType);

}  // namespace grid::mdlGridEx
