#pragma once
// Loading one page of records with group subtotals ("小计：") and a grand
// total ("合计："), and reading one page of a query from the database.

#include <QString>
#include <QVariantList>

#include "core/db/DbTool.h"

namespace grid {
class FlexGridModel;
}

namespace grid::mdlGridEx {

// Loads records from the recordset: from its first record, or page pageNo
// (1-based) of pageSize records (0 = all). With `group`, every run of equal
// values of grid column 1's field ends with a subtotal row (row data 1)
// summing the run's numeric columns (data type 5 or 3); with `total`, a last
// row sums the rows above (the subtotal rows when grouping) and derives
// PerSumLR, PerAmount and PerSumPrice. Data rows carry row data 0 and their
// grid row index in column 0. Merge mode 1 merges equal data cells; any
// other value merges header cells only. False when no record was loaded.
bool LoadGridByRsSum(FlexGridModel& grid, core::Recordset& rs, bool group, bool total, bool clear = true,
                     int mergeMode = 0, int pageNo = 1, int pageSize = 0);

// One page of a query read by the database itself: the SQL (one SELECT
// with its ORDER BY, no Top and no ";") followed by " LIMIT ? OFFSET ?".
// pageNo counts from 1; nullptr when the query fails.
core::RecordsetPtr OpenPageBySQL(core::DbTool& db, const QString& sql, const QVariantList& params, int pageNo,
                                 int pageSize);
// The number of records a query returns; -1 when it fails.
qint64 CountBySQL(core::DbTool& db, const QString& sql, const QVariantList& params = {});
// OpenPageBySQL + LoadGridByRsSum: the page loaded as a whole, subtotals
// and total over the page. False when the page is empty or the query fails
// (logged; the grid is then left as it was).
bool LoadGridPageBySQL(FlexGridModel& grid, core::DbTool& db, const QString& sql, const QVariantList& params, int pageNo,
                       int pageSize, bool group, bool total, int mergeMode = 0);

}  // namespace grid::mdlGridEx
