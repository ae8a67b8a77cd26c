/*
 * Brings the stock cache and, for some purchase-like bills, the goods' cost price into line with a
 * bill's lines. The entry points for one line, a list or a grid all come down to UpdateLinesStock,
 * which asks lineWarehouses where to refresh. It then either alternates stock refresh and cost
 * calculation line by line, or passes the full list to one refresh per warehouse. The first
 * failure stops the work and returns false, so a surrounding unit of work is needed to undo the
 * steps already done.
 */
#include "bills/mdlJxcStock.h"

#include "bills/BillsContext.h"
#include "bills/OrderTypes.h"
#include "bills/mdlJxcOrderInfo.h"
#include "core/db/Recordset.h"
#include "dictionaries/mdlIndex.h"
#include "goods/GoodsContext.h"
#include "goods/GoodsLogs.h"
#include "goods/mdlMtlStock.h"
#include "params/ParamGlobals.h"

namespace bills::mdlJxc {

using core::Decimal;

namespace {

// The warehouses a line of the bill moves stock in, in the order they are
// recomputed.
QStringList lineWarehouses(const clsOrder& order) {
  switch (OrderType(order.OrderType())) {
    case OrderType::PurchaseReceipt:
    case OrderType::OtherReceipt:
    case OrderType::CashPurchase:
    case OrderType::SalesReturn:
    case OrderType::Overage:
    case OrderType::StockTake:
    case OrderType::Acceptance: return {order.InCK};
    case OrderType::PurchaseReturn:
    case OrderType::SalesDelivery:
    case OrderType::OtherIssue:
    case OrderType::CashSale:
    case OrderType::PointsAward:
    case OrderType::UsageIssue: return {order.OutCK};
    // A transfer touches both sides, the receiving warehouse first; both must be refreshed or one
    // cache keeps the old quantity.
    case OrderType::Transfer: return {order.InCK, order.OutCK};
    // One bill of this type moves stock on one side only, and ZZCXType chooses which: 0 gives
    // InCK, anything else OutCK.
    case OrderType::AssemblyDisassembly: return {order.ZZCXType != 0 ? order.OutCK : order.InCK};
    // Other order types use whichever warehouses the bill names. With neither set the list is
    // empty, so no cache is refreshed and that counts as success.
    default: {
      QStringList cks;
      if (!order.InCK.isEmpty()) cks << order.InCK;
      if (!order.OutCK.isEmpty()) cks << order.OutCK;
      return cks;
    }
  }
}

// Purchase-like bills recompute the goods' cost price after each line.
bool costsEachLine(const clsOrder& order) {
  const OrderType t = OrderType(order.OrderType());
  return SysParams().GoodsPriceCalcType != 0 &&
         (t == OrderType::PurchaseReceipt || t == OrderType::PurchaseReturn || t == OrderType::Acceptance);
}

}  // namespace

bool StockInOneStep(const clsOrder& order) { return !costsEachLine(order); }

bool UpdateLinesStock(const clsOrder& order, const std::vector<goods::clsMtl*>& lines, const QString& writtenBill) {
  const QStringList cks = lineWarehouses(order);
  if (costsEachLine(order)) {
    // The cost of each line averages the stock as it stands after that line.
    const bool costFirst = OrderType(order.OrderType()) == OrderType::Acceptance;
    for (goods::clsMtl* line : lines) {
      if (!line) return false;
      // For an acceptance the price is worked out before the line's cache is refreshed; the other
      // two order types do it afterwards.
      if (costFirst && !CalcMtlCostPrice(order, *line)) return false;
      for (const QString& ck : cks)
        if (!goods::mdlMtl::RefreshStockCache(ck, *line)) return false;
      if (!costFirst && !CalcMtlCostPrice(order, *line)) return false;
    }
    return true;
  }
  // The null check covers the whole list before the first refresh, so a null line fails the call
  // with no warehouse touched. In the loop above, lines ahead of a null one have already been
  // posted.
  for (const goods::clsMtl* line : lines)
    if (!line) return false;
  for (const QString& ck : cks)
    if (!goods::mdlMtl::RefreshStockCaches(ck, lines, writtenBill)) return false;
  return true;
}

bool UpdateLineStock(const clsOrder& order, goods::clsMtl& line) { return UpdateLinesStock(order, {&line}, {}); }

bool UpdateOrderLinesStock(const clsOrder& order, const std::vector<goods::MtlPtr>& lines) {
  core::DbTool* db = AccountDb();
  if (!db) return false;
  goods::ProgressOn(QStringLiteral("开始删除数据"));
  std::vector<goods::clsMtl*> raw;
  raw.reserve(lines.size());
  for (const goods::MtlPtr& m : lines) raw.push_back(m.get());
  // One unit spans all lines: if the last one fails, the refreshes of the earlier ones are undone
  // with it.
  const bool ok = RunUnit(*db, [&] { return UpdateLinesStock(order, raw, {}); });
  if (ok) goods::ProgressValue(100);
  goods::ProgressOff(QString());
  if (!ok) goods::kJxcLog.Error(QStringLiteral("UpdateOrderLinesStock"), QStringLiteral("cMtl"), db->LastError());
  return ok;
}

// Unlike GridLines, a row without a line is not filled from its cells. It goes in as null, which
// makes UpdateLinesStock fail, so each data row must already carry its line.
bool UpdateOrderLinesStock(const clsOrder& order, const goods::LineGrid& grid) {
  std::vector<goods::MtlPtr> lines;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) lines.push_back(grid.RowMtl(r));
  return UpdateOrderLinesStock(order, lines);
}

bool CalcMtlCostPrice(const clsOrder& order, const goods::clsMtl& line) {
  if (SysParams().GoodsPriceCalcType == 0) return true;
  core::DbTool* db = AccountDb();
  const QString lines = GetTableProp(order.OrderType());
  if (!db || lines.isEmpty()) return false;
  const bool ok = RunUnit(*db, [&] {
    // Newest first, so the first row read gives lastID and the loop can stop at this bill's own
    // row. That row's CostPrice is the price from before the bill was first posted.
    core::RecordsetPtr base = db->OpenRecordset(
        QStringLiteral("Select ID, BillCode, CostPrice From JXC_CostBase Where CLCode=? Order By ID Desc"), {line.Code});
    if (!base) return false;
    qint64 ownID = 0, lastID = 0;
    Decimal c0;
    for (; !base->Eof(); base->MoveNext()) {
      if (lastID == 0) lastID = base->Int(QStringLiteral("ID"));
      if (base->Text(QStringLiteral("BillCode")) == order.Code) {
        ownID = base->Int(QStringLiteral("ID"));
        c0 = base->Dec(QStringLiteral("CostPrice"));
        break;
      }
    }
    // A later bill has averaged this goods since: its price stands.
    if (ownID != 0 && lastID > ownID) return true;
    core::RecordsetPtr goodsRow =
        db->OpenRecordset(QStringLiteral("Select Code, CostPrice From Pub_CJB Where Code=?"), {line.Code});
    if (!goodsRow) return false;
    if (goodsRow->Eof()) {
      // Goods missing from the master table are logged but count as success, so they do not make
      // the bill's save fail.
      goods::kJxcLog.Error(QStringLiteral("CalcMtlCostPrice"), QStringLiteral("cOrder"), QStringLiteral("商品[%1]不存在").arg(line.Code));
      return true;
    }
    // On the first posting the current price becomes the base and is stored. Later postings find
    // that row and average from the same c0, not from a price that already includes this bill.
    if (ownID == 0) {
      c0 = goodsRow->Dec(QStringLiteral("CostPrice"));
      const qint32 id = dictionaries::mdlIndex::GetNextID(db, QStringLiteral("JXC_CostBase"));
      if (id == 0 || !db->Execute(QStringLiteral("Insert Into JXC_CostBase (ID, BillCode, CLCode, CostPrice) Values (?,?,?,?)"),
                                  {id, order.Code, line.Code, QVariant::fromValue(c0)}))
        return false;
    }
    // Stock from all other bills, signed by IOType. This bill is left out because its share is
    // added separately below.
    const auto s = SumOf(*db, QStringLiteral("Select Sum(Amount*IOType) as SumAmount From v_cjkc Where  CLCode=? And BillCode<>? "),
                         {line.Code, order.Code});
    // The bill's own quantity and its cost, from one read of its lines.
    const auto own = SumsOf(*db,
                            QStringLiteral("Select Sum(Amount), Sum(Amount*CostPrice) From %1 Where BillCode=? And CLCode=? "
                                           "And (EditFlag Is Null Or EditFlag>-1)")
                                .arg(lines),
                            {order.Code, line.Code}, 2);
    if (!s || !own) return false;
    const Decimal q = (*own)[0], qc = (*own)[1];
    const Decimal d(order.InOutType);
    const Decimal stock = *s + d * q;
    // With 10 in stock at c0 5 and a bill bringing in 10 for 70 in total, d is 1 and the cost is
    // (70 + 10*5) / 20 = 6. With d at -1 the bill's quantity and value are subtracted instead.
    // Zero stock would divide by zero, so c0 is kept; with no live lines left q and qc are 0 and
    // the result is c0 again.
    const Decimal cost = stock.isZero() ? c0 : (d * qc + *s * c0) / stock;
    return db->Execute(QStringLiteral("Update Pub_CJB Set CostPrice=? Where Code=?"), {QVariant::fromValue(cost), line.Code});
  });
  if (!ok) goods::kJxcLog.Error(QStringLiteral("CalcMtlCostPrice"), QStringLiteral("cOrder"), db->LastError());
  return ok;
}

}  // namespace bills::mdlJxc
