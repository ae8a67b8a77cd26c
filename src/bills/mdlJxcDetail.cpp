/*
 * Stores and reloads the per-row codes and amounts attached to a bill, and lists the approval
 * steps recorded for it. Saving replaces the bill's whole set of rows in one unit of work, so the
 * grid passed in must hold the complete set. Both loaders share one routine that empties the grid,
 * runs their query and adds a row per record, and differ only in the query and the columns they
 * fill. The code rows hang on the bill's code, the approval steps on its ID.
 */
#include "bills/mdlJxcDetail.h"

#include <functional>

#include "bills/BillsContext.h"
#include "core/db/Recordset.h"
#include "dictionaries/mdlIndex.h"
#include "goods/GoodsContext.h"
#include "goods/GoodsLogs.h"
#include "goods/GoodsValues.h"

namespace bills::mdlJxc {

namespace {
QString cell(const goods::LineGrid& g, int r, const char* key) { return g.TextMatrix(r, g.ColIndex(QLatin1String(key))); }
void put(goods::LineGrid& g, int r, const char* key, const QString& text) {
  // A grid without this column is skipped, so callers may show fewer columns; column 0 is never
  // written either.
  const int c = g.ColIndex(QLatin1String(key));
  if (c > 0) g.setTextMatrix(r, c, text);
}
}  // namespace

// A grid with only its fixed rows still runs the delete, which leaves the bill with no rows.
bool SaveDetail(const goods::LineGrid& grid, const clsOrder& order) {
  core::DbTool* db = AccountDb();
  if (!db) return false;
  const bool ok = RunUnit(*db, [&] {
    if (!db->Execute(QStringLiteral("Delete From JXC_IOCKCJBAnti Where BillCode=?"), {order.Code})) return false;
    // The condition is never true: the recordset comes back empty and serves only to append rows.
    core::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select * From JXC_IOCKCJBAnti Where 1=-1"));
    if (!rs) return false;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
      if (!rs->AddNew()) return false;
      const qint32 id = dictionaries::mdlIndex::GetNextID(db, QStringLiteral("JXC_IOCKCJBAnti"));
      // 0 means no number could be drawn; returning false here gives up the earlier delete along
      // with the rows already added.
      if (id == 0) return false;
      rs->SetField(QStringLiteral("ID"), id);
      rs->SetField(QStringLiteral("BillCode"), order.Code);
      rs->SetField(QStringLiteral("CLCode"), cell(grid, r, "CLCode"));
      rs->SetField(QStringLiteral("BarCode"), cell(grid, r, "BarCode"));
      rs->SetField(QStringLiteral("AntiCode"), cell(grid, r, "AntiCode"));
      rs->SetField(QStringLiteral("Amount"), QVariant::fromValue(grid.DecimalMatrix(r, grid.ColIndex(QStringLiteral("Amount")))));
      if (!rs->Update()) return false;
    }
    return true;
  });
  goods::ProgressOff(QString());
  if (!ok) goods::kJxcLog.Error(QStringLiteral("SaveDetail"), QStringLiteral("cOrder"), db->LastError());
  return ok;
}

namespace {

// The rows of a query into the grid, cut back to its fixed rows first: the
// bill's code under "BillCode", then what `fill` writes per record.
bool loadRows(goods::LineGrid& grid, const clsOrder& order, const QString& procedure, const QString& sql,
              const QVariantList& params, const std::function<void(int, const core::Recordset&)>& fill) {
  core::DbTool* db = AccountDb();
  if (!db) return false;
  core::RecordsetPtr rs = db->OpenRecordset(sql, params);
  // Cleared before the result is checked, so a failed query leaves an empty grid, not another
  // bill's rows.
  grid.setRows(grid.FixedRows());
  goods::ProgressOff(QString());
  if (!rs) {
    goods::kJxcLog.Error(procedure, QStringLiteral("cOrder"), db->LastError());
    return false;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    // The old row count is the new row's index: with one fixed row, the first record lands in row
    // 1 and the count becomes 2.
    const int r = grid.Rows();
    grid.setRows(r + 1);
    put(grid, r, "BillCode", order.Code);
    fill(r, *rs);
  }
  return true;
}

}  // namespace

bool LoadDetail(goods::LineGrid& grid, const clsOrder& order) {
  return loadRows(grid, order, QStringLiteral("LoadDetail"),
                  QStringLiteral("Select * From JXC_IOCKCJBAnti Where BillCode=? Order By ID"), {order.Code},
                  [&](int r, const core::Recordset& rs) {
                    put(grid, r, "CLCode", rs.Text(QStringLiteral("CLCode")));
                    put(grid, r, "BarCode", rs.Text(QStringLiteral("BarCode")));
                    put(grid, r, "AntiCode", rs.Text(QStringLiteral("AntiCode")));
                    put(grid, r, "Amount", goods::values::NumberText(rs.Dec(QStringLiteral("Amount"))));
                  });
}

// The order needs its stored ID and FlowID here; its code only fills the BillCode column.
bool LoadOrderAuth(goods::LineGrid& grid, int dbid, const clsOrder& order) {
  return loadRows(grid, order, QStringLiteral("LoadOrderAuth"),
                  QStringLiteral("select * from OA_AuthStep Where  DBID=? And FlowID=? and ObjID=? order by ID"),
                  {dbid, order.FlowID, order.ID}, [&](int r, const core::Recordset& rs) {
                    put(grid, r, "AuthMan", rs.Text(QStringLiteral("AuthMan")));
                    put(grid, r, "AuthTime", goods::values::DateText(rs.Date(QStringLiteral("AuthTime"))));
                    put(grid, r, "AuthCont", rs.Text(QStringLiteral("AuthCont")));
                    put(grid, r, "AuthResult", rs.Text(QStringLiteral("AuthResult")));
                  });
}

}  // namespace bills::mdlJxc
