/*
 * Fills grid rows from a recordset through a map that holds a field index per grid column,
 * negative where a column has no field. LoadGridBySQL opens the statement and passes the result to
 * LoadGridByRs, which appends or inserts one row per record. LoadGridByRsEx instead skips records
 * whose key value it has already seen. Both loaders build their rows with RowTexts and hold a
 * BulkChange while adding them.
 */
#include "grid/mdlGridExLoad.h"

#include <cmath>

#include <QSet>

#include "core/Progress.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "grid/CellText.h"
#include "grid/FlexGridModel.h"
#include "grid/GridUtil.h"
#include "grid/mdlGridExRows.h"
#include "grid/mdlGridExSetup.h"

namespace grid::mdlGridEx {

namespace {

// The texts of one record's row: column 0 first, loaded columns by field.
std::vector<QString> RowTexts(const core::Recordset& rs, const std::vector<int>& map, const QString& rowNo) {
  std::vector<QString> t(map.size());
  for (size_t c = 0; c < map.size(); ++c)
    if (map[c] >= 0) t[c] = CellTextOf(rs.Field(map[c]));
  // Written after the fields, so the row number wins in column 0.
  if (!t.empty()) t[0] = rowNo;
  return t;
}

}  // namespace

void LoadGridBySQL(FlexGridModel& grid, core::DbTool& db, const QString& sql, bool clear, int outlineLevel, bool subtotal,
                   const QVariantList& params) {
  const core::RecordsetPtr rs = db.OpenRecordset(sql, params);
  if (!rs) {
    GridLog().Error(QStringLiteral("LoadGridBySQL"), QStringLiteral("[数据库应该升级]") + sql,
                                 db.LastError());
    return;
  }
  LoadGridByRs(grid, *rs, clear, outlineLevel, subtotal, 0, 0, 0);
  rs->Close();
}

int LoadGridByRs(FlexGridModel& grid, core::Recordset& rs, bool clear, int outlineLevel, bool subtotal, int insertMode,
                 int pageNo, int pageSize, int currentRow) {
  if (!subtotal) core::Progress::On(QStringLiteral("开始加载数据"));
  const int count = rs.RecordCount();
  // Clearing comes before the count check, so an empty recordset still empties the grid.
  if (clear) grid.setRows(grid.FixedRows());
  if (count < 1) {
    if (!subtotal) core::Progress::Off();
    return -1;
  }
  if (pageSize == 0) {
    rs.MoveFirst();
  } else {
    rs.SetPageSize(pageSize);
    rs.SetAbsolutePage(pageNo);
  }
  const std::vector<int> map = FieldMap(grid, rs);
  BulkChange quiet(grid);
  // Reserves no more than one page: 1000 records with a page size of 50 reserve 50 further rows.
  // The last page may hold fewer.
  if (insertMode <= 0) grid.ReserveRows(grid.Rows() + std::min(count, pageSize > 0 ? pageSize : count));
  int done = 0, shown = -1, row = -1;
  while (!rs.Eof() && (pageSize <= 0 || done < pageSize)) {
    if (insertMode >= 1) {
      // The new row becomes the current one, so the next record lands below it and the records
      // keep their order.
      row = currentRow = GridAddRow(grid, currentRow, true);
      const std::vector<QString> texts = RowTexts(rs, map, QString::number(row - grid.FixedRows() + 1));
      for (size_t c = 0; c < texts.size(); ++c)
        if (!texts[c].isEmpty()) grid.setTextMatrix(row, int(c), texts[c]);
    } else {
      row = grid.Rows();
      grid.AppendRowTexts(RowTexts(rs, map, QString::number(row - grid.FixedRows() + 1)));
    }
    if (subtotal) grid.setIsSubtotal(row, true);
    if (outlineLevel != 0) grid.setRowOutlineLevel(row, outlineLevel);
    ++done;
    if (!subtotal) {
      const int pct = int(std::lround(done * 100.0 / count));
      // Reported only when the whole percentage changes: 1000 records give 101 calls, for 0 to
      // 100, instead of 1000.
      if (pct != shown) core::Progress::Value(shown = pct);
    }
    rs.MoveNext();
  }
  SetRowNoColWidth(grid);
  if (!subtotal) core::Progress::Off();
  return row;
}

void LoadGridByRsEx(FlexGridModel& grid, core::Recordset& rs, bool clear) {
  if (clear) grid.setRows(grid.FixedRows());
  const std::vector<int> map = FieldMap(grid, rs);
  // The first non-fixed column decides what counts as a repeat. If it has no field, each record
  // gets the same key "K", and only the first one is loaded.
  const int distinct = grid.FixedCols() < grid.Cols() ? map[size_t(grid.FixedCols())] : -1;
  QSet<QString> seen;
  {
    BulkChange quiet(grid);
    for (; !rs.Eof(); rs.MoveNext()) {
      const QString key = (distinct >= 0 ? CellTextOf(rs.Field(distinct)) : QString()) + QLatin1Char('K');
      if (seen.contains(key)) continue;
      seen.insert(key);
      grid.AppendRowTexts(RowTexts(rs, map, QString::number(grid.Rows())));
    }
  }
  rs.MoveFirst();
}

}  // namespace grid::mdlGridEx
