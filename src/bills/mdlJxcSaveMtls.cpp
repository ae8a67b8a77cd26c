#include "bills/mdlJxcSaveMtls.h"

#include "bills/BillsContext.h"
#include "bills/OrderTypes.h"
#include "bills/mdlJxcOrderInfo.h"
#include "bills/mdlJxcRelExec.h"
#include "bills/mdlJxcStock.h"
#include "core/db/Recordset.h"
#include "core/db/UnitOfWork.h"
#include "dictionaries/mdlIndex.h"
#include "goods/GoodsContext.h"
#include "goods/GoodsLogs.h"
#include "goods/mdlMtlGrid.h"

namespace bills::mdlJxc {

using core::Decimal;

namespace {

goods::MtlPtr lineOfRow(goods::LineGrid& grid, int r) {
  goods::MtlPtr m = grid.RowMtl(r);
  if (!m) {
    m = std::make_shared<goods::clsMtl>();
    goods::mdlMtl::UpdateGridRowToMtl(grid, r, *m);
    grid.setRowMtl(r, m);
  }
  return m;
}

}  // namespace

std::vector<goods::MtlPtr> GridLines(goods::LineGrid& grid) {
  std::vector<goods::MtlPtr> out;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) out.push_back(lineOfRow(grid, r));
  return out;
}

namespace {

void dropEmptyRows(goods::LineGrid& grid) {
  const bool amountColumn = grid.ColIndex(QStringLiteral("Amount")) > 0;
  for (int r = grid.Rows() - 1; r >= grid.FixedRows(); --r) {
    const goods::MtlPtr m = lineOfRow(grid, r);
    if ((m->Amount().isZero() && amountColumn) || (m->Code.isEmpty() && m->name.isEmpty())) grid.RemoveItem(r);
  }
}

}  // namespace

int LinesDrawingIds(goods::LineGrid& grid) {
  dropEmptyRows(grid);
  const std::vector<goods::MtlPtr> lines = GridLines(grid);
  // The first line without a number draws for itself and every line after it.
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i]->ID <= 0) return int(lines.size() - i);
  return 0;
}

bool SaveMtls(const clsOrder& order, goods::LineGrid& grid, int ioType, const QString& ckName, int& newIDs,
              const DrawnLineIds* drawn) {
  dropEmptyRows(grid);
  return SaveMtlLines(order, GridLines(grid), ioType, ckName, newIDs, drawn);
}

bool SaveMtlLines(const clsOrder& order, const std::vector<goods::MtlPtr>& lines, int ioType, const QString& ckName,
                  int& newIDs, const DrawnLineIds* ahead) {
  core::DbTool* db = AccountDb();
  const int t = order.OrderType();
  const QString table = GetTableProp(t);
  if (!db || table.isEmpty()) return false;
  goods::ProgressOn(QStringLiteral("开始保存属性表数据"));
  QString error;
  int drawn = newIDs;
  // The lines, their stock and the bills they carry out fail or succeed
  // together, as part of the caller's unit: nothing they call opens a
  // savepoint of its own, and neither do they. Unless the
  // cost price follows each line, the lines go in together and their
  // goods' stock is recomputed once for all of them.
  const bool together = !MovesStock(t) || StockInOneStep(order);
  const bool ok = core::RunJoined(*db, true, [&] {
    core::RecordsetPtr rs = core::OpenNewRows(*db, table);
    if (!rs) return false;
    rs->SetBatch(together);
    qint32 nextID = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      goods::clsMtl& m = *lines[i];
      m.OrderNo = int(i) + 1;
      m.PreID = m.ID;
      if (ioType == 1 && t != OrderType::SalesReturn) m.CostPrice = m.Price();
      if (MovesStock(t)) {
        m.IOType = ioType;
        m.CKName = ckName;
      }
      // A line never stored (or stored with no ID) draws one; so does every
      // line once one did, or when the caller asks for new IDs. The first to
      // draw takes the numbers of all the lines after it in one step, once
      // the lines before it, which keep their IDs, are in the table.
      const bool draws = m.ID <= 0 || drawn == 1;
      if (draws && (drawn != 1 || nextID == 0)) {
        if (!rs->UpdateBatch()) {
          error = rs->LastError();
          return false;
        }
        const int wanted = int(lines.size() - i);
        if (ahead && ahead->count == wanted && ahead->first > 0) nextID = qint32(ahead->first);
        else nextID = dictionaries::mdlIndex::GetNextIDs(db, table, QString(), wanted);
        ahead = nullptr;
        if (nextID == 0) return false;
      }
      if (!rs->AddNew()) return false;
      m.AmountExec = Decimal();
      m.Serial(false, *rs);
      if (draws) {
        m.ID = nextID++;
        drawn = 1;
      }
      m.BillCode = order.Code;
      rs->SetField(QStringLiteral("ID"), m.ID);
      rs->SetField(QStringLiteral("BillCode"), order.Code);
      if (!m.RelBillCode.isEmpty()) rs->SetField(QStringLiteral("RelBillCode"), m.RelBillCode);
      if (!rs->Update()) {
        error = rs->LastError();
        return false;
      }
      if (!together && !UpdateLineStock(order, m)) return false;
      goods::ProgressValue(Percent(int(i) + 1, int(lines.size())));
    }
    if (together) {
      if (!rs->UpdateBatch()) {
        error = rs->LastError();
        return false;
      }
      std::vector<goods::clsMtl*> written;
      written.reserve(lines.size());
      for (const goods::MtlPtr& m : lines) written.push_back(m.get());
      if (MovesStock(t) && !UpdateLinesStock(order, written, order.Code)) return false;
    }
    return UpdateRelOrders(order, lines);
  });
  goods::ProgressOff(QString());
  if (ok) newIDs = drawn;
  else goods::kJxcLog.Error(QStringLiteral("SaveMtls"), QStringLiteral("cOrder"), error.isEmpty() ? db->LastError() : error);
  return ok;
}

}  // namespace bills::mdlJxc
