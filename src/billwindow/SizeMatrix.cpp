/*
 * Copies a bill's grid lines into a work table and reads them back as the recordset for printing.
 * SizeColumns finds which grid columns hold sizes, and GetSubRsEx maps them by position to M1 to
 * M12. Deleting the bill's old rows, drawing ids and inserting share one transaction; the select
 * runs only after its commit.
 */
#include "billwindow/SizeMatrix.h"

#include "core/ModuleLog.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "goods/LineGrid.h"

namespace billwindow {

namespace {
const core::ModuleLog kSizeMatrixLog("mdlJXC");
}  // namespace

QList<int> SizeColumns(const goods::LineGrid& grid) {
  QList<int> cols;
  if (grid.FixedRows() < 1) return cols;
  int first = -1;
  for (int c = 0; c < grid.Cols(); ++c) {
    // The first caption that matches starts the range, and later columns join whatever their
    // caption says. With captions from column 5 and SizeEx at column 8 the result is 5, 6, 7;
    // without a SizeEx column it runs to the last one.
    if (first < 0 && grid.TextMatrix(0, c).startsWith(QStringLiteral("尺码"))) first = c;
    if (first < 0) continue;
    if (grid.ColKey(c).compare(QLatin1String("SizeEx"), Qt::CaseInsensitive) == 0) break;
    cols << c;
  }
  return cols;
}

core::RecordsetPtr GetSubRsEx(core::DbTool& db, const goods::LineGrid& grid, const QString& billCode, int orderType) {
  const QList<int> sizes = SizeColumns(grid);
  {
    core::ScopedTransaction tx(db);
    bool ok = tx.ok() && db.Execute(QStringLiteral("Delete From JXC_IOCKCJBEx Where BillCode=?"), {billCode});
    const int count = grid.Rows() - grid.FixedRows();
    std::optional<qint64> id;
    if (ok && count > 0) {
      // One id per grid row, rows without goods included, so id and OrderNo both follow from the
      // row position. With a first id of 100 and an empty second row, the lines get 100 and 102,
      // with OrderNo 1 and 3.
      id = core::DrawIds(db, QStringLiteral("JXC_IOCKCJBEx"), QStringLiteral("ID"), count);
      ok = id.has_value();
    }
    QStringList names{"ID", "BillCode", "OrderNo", "CLCode", "CLName", "XHType", "Unit", "Amount", "OriginPrice",
                      "Price", "IOType", "PerJS"};
    for (int m = 1; m <= kSizeMatrixColumns; ++m) names << QStringLiteral("M%1").arg(m);
    const QString insert = QStringLiteral("Insert Into JXC_IOCKCJBEx (%1) Values (%2)")
                               .arg(names.join(QLatin1Char(',')), QStringList(names.size(), QStringLiteral("?")).join(','));
    for (int r = grid.FixedRows(); ok && r < grid.Rows(); ++r) {
      const goods::MtlPtr line = grid.RowMtl(r);
      if (!line) continue;
      QVariantList v{*id + (r - grid.FixedRows()), billCode, r - grid.FixedRows() + 1, line->Code, line->name,
                     line->XHType, line->Unit, line->Amount().toVariant(), line->OriginPrice().toVariant(),
                     line->Price().toVariant(), line->IOType, line->PerJS().toVariant()};
      // The insert always names twelve size fields, so missing sizes are filled with zero.
      for (int m = 0; m < kSizeMatrixColumns; ++m)
        v << (m < sizes.size() ? core::Decimal::LeadingNumber(grid.TextMatrix(r, sizes[m])) : core::Decimal())
                 .toVariant();
      ok = db.Execute(insert, v);
    }
    if (!ok || !tx.Commit()) {
      kSizeMatrixLog.Error(QStringLiteral("GetSubRsEx"), billCode, db.LastError());
      return nullptr;
    }
  }
  QString sql = QStringLiteral(
      "Select J.*, J.OriginPrice*J.Amount As SumHK, V.GroupName From JXC_IOCKCJBEx J Left Join v_PubCJB V On J.CLCode = V.Code "
      "Where J.BillCode=?");
  // The order type narrows only what is read; the table holds every line written above.
  if (orderType == 58) sql += QStringLiteral(" And J.IsZZCX=0");
  if (orderType == 57) sql += QStringLiteral(" And J.IOType<0");
  sql += QStringLiteral(" Order By J.OrderNo");
  core::RecordsetPtr rs = db.OpenRecordset(sql, {billCode});
  if (!rs) kSizeMatrixLog.Error(QStringLiteral("GetSubRsEx"), billCode, db.LastError());
  return rs;
}

}  // namespace billwindow
