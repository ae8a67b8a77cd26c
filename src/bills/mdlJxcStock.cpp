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

bool UpdateLineStock(const clsOrder& order, goods::clsMtl& line) {
  auto refresh = [&](const QString& ck) { return goods::mdlMtl::RefreshStockCache(ck, line); };
  switch (OrderType(order.OrderType())) {
    case OrderType::PurchaseReceipt: return refresh(order.InCK) && CalcMtlCostPrice(order, line);
    case OrderType::PurchaseReturn: return refresh(order.OutCK) && CalcMtlCostPrice(order, line);
    case OrderType::OtherReceipt:
    case OrderType::CashPurchase:
    case OrderType::SalesReturn:
    case OrderType::Overage:
    case OrderType::StockTake: return refresh(order.InCK);
    case OrderType::SalesDelivery:
    case OrderType::OtherIssue:
    case OrderType::CashSale:
    case OrderType::PointsAward:
    case OrderType::UsageIssue: return refresh(order.OutCK);
    case OrderType::Acceptance: return CalcMtlCostPrice(order, line) && refresh(order.InCK);
    case OrderType::Transfer: return refresh(order.InCK) && refresh(order.OutCK);
    case OrderType::AssemblyDisassembly: return refresh(order.ZZCXType != 0 ? order.OutCK : order.InCK);
    default:
      if (!order.InCK.isEmpty() && !refresh(order.InCK)) return false;
      if (!order.OutCK.isEmpty() && !refresh(order.OutCK)) return false;
      return true;
  }
}

bool UpdateOrderLinesStock(const clsOrder& order, const std::vector<goods::MtlPtr>& lines) {
  core::DbTool* db = AccountDb();
  if (!db) return false;
  goods::ProgressOn(QStringLiteral("开始删除数据"));
  int n = 0;
  const bool ok = RunUnit(*db, [&] {
    for (const goods::MtlPtr& m : lines) {
      if (!m || !UpdateLineStock(order, *m)) return false;
      ++n;
      goods::ProgressValue(Percent(n, int(lines.size())));
    }
    return true;
  });
  goods::ProgressOff(QString());
  if (!ok) goods::kJxcLog.Error(QStringLiteral("UpdateOrderLinesStock"), QStringLiteral("cMtl"), db->LastError());
  return ok;
}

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
      goods::kJxcLog.Error(QStringLiteral("CalcMtlCostPrice"), QStringLiteral("cOrder"), QStringLiteral("商品[%1]不存在").arg(line.Code));
      return true;
    }
    if (ownID == 0) {
      c0 = goodsRow->Dec(QStringLiteral("CostPrice"));
      if (!db->Execute(QStringLiteral("Insert Into JXC_CostBase (ID, BillCode, CLCode, CostPrice) Values (?,?,?,?)"),
                       {dictionaries::mdlIndex::GetNextID(db, QStringLiteral("JXC_CostBase")), order.Code, line.Code,
                        QVariant::fromValue(c0)}))
        return false;
    }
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
    const Decimal cost = stock.isZero() ? c0 : (d * qc + *s * c0) / stock;
    return db->Execute(QStringLiteral("Update Pub_CJB Set CostPrice=? Where Code=?"), {QVariant::fromValue(cost), line.Code});
  });
  if (!ok) goods::kJxcLog.Error(QStringLiteral("CalcMtlCostPrice"), QStringLiteral("cOrder"), db->LastError());
  return ok;
}

}  // namespace bills::mdlJxc
