#pragma once
// Filling a configured grid from an SQL text or a recordset: every
// non-fixed column whose key names a field (letter case ignored) gets the
// field's value as stored cell text; other columns stay empty. Format,
// alignment and hiding come from the column layout.

#include <QString>
#include <QVariantList>

namespace core {
class DbTool;
class Recordset;
}  // namespace core

namespace grid {
class FlexGridModel;
}

namespace grid::mdlGridEx {

// Opens the SQL (values bound to its "?") and loads it through
// LoadGridByRs. A statement that cannot be opened leaves the grid untouched
// and logs "[数据库应该升级]" + the SQL.
void LoadGridBySQL(FlexGridModel& grid, core::DbTool& db, const QString& sql, bool clear = true, int outlineLevel = 0,
                   bool subtotal = false, const QVariantList& params = {});

// One row per record from the recordset's first record: appended (insert
// mode 0) or inserted below the current row `currentRow` (insert mode 1,
// each new row becoming the current one). Column 0 numbers the data rows
// from 1; every row gets the subtotal flag and outline level given.
// Top-level loads (subtotal false) drive the progress display. A page size
// above 0 loads only that page (1-based page number). Returns the last row
// loaded (the new current row of insert mode 1); -1 when none.
int LoadGridByRs(FlexGridModel& grid, core::Recordset& rs, bool clear = true, int outlineLevel = 0,
                 bool subtotal = false, int insertMode = 0, int pageNo = 0, int pageSize = 0, int currentRow = -1);

// One row per distinct value of the first data column's field, from the
// recordset's current record; column 0 holds the grid row index. The
// recordset is moved back to its first record.
void LoadGridByRsEx(FlexGridModel& grid, core::Recordset& rs, bool clear = true);

}  // namespace grid::mdlGridEx
