/*
 * Turns the advance amount of an order into a prepayment bill. BuildPrepayOrder copies the order,
 * gives the copy its own type, caption and remark, and does the stored part in one unit of work:
 * earlier prepayments are cleared first, then the code is drawn and the bill, its fee line and its
 * share of the partner totals are written. A step that answers false ends the unit. The `blocked`
 * flag, filled by clearEarlier, tells a standing earlier bill apart from a failed statement.
 */
#include "bills/mdlJxcPrepay.h"

#include "bills/BillsContext.h"
#include "bills/OrderTypes.h"
#include "bills/clsFee.h"
#include "bills/mdlJxcFee.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcOrderInfo.h"
#include "core/db/Recordset.h"
#include "goods/GoodsLogs.h"
#include "goods/GoodsValues.h"
#include "params/OrderCode.h"

namespace bills::mdlJxc {

namespace {

// Removes the earlier prepayments of the order that are still open; false
// when one of them is audited or executed (it stands) or a step failed.
bool clearEarlier(core::DbTool& db, const clsOrder& order, int prepayType, bool& blocked) {
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select * From JXC_SFB Where OldCode=? And OrderType=? Order By ID"), {order.Code, prepayType});
  if (!rs) return false;
  std::vector<clsOrder> earlier;
  for (; !rs->Eof(); rs->MoveNext()) {
    clsOrder prev;
    prev.Serial(true, *rs);
    // Every row is checked before anything is deleted, so one standing bill among several open
    // ones leaves all of them in place.
    if (prev.CheckFlag == 1 || prev.FlagE != 0) {
      blocked = true;
      return false;
    }
    earlier.push_back(prev);
  }
  // Each takes its own share off the partner's totals.
  for (clsOrder& prev : earlier) {
    // The share has to be read while the bill is still stored, since DelOrder removes it.
    const std::optional<PartnerShare> share = StoredPartnerShare(db, prev.OrderType(), prev.Code);
    if (!share || !DelOrder(prev) || !MovePartnerTotals(db, *share, {})) return false;
  }
  return true;
}

}  // namespace

bool BuildPrepayOrder(const clsOrder& order, const QDate& codeDate, bool* blockedByEarlier) {
  if (blockedByEarlier) *blockedByEarlier = false;
  const int t = order.OrderType();
  if (t != OrderType::PurchaseOrder && t != OrderType::SalesOrder) return false;
  core::DbTool* db = AccountDb();
  if (!db) return false;
  const int prepayType = t == OrderType::PurchaseOrder ? 71 : 81;

  clsOrder n = order.Clone();
  n.ID = 0;
  n.TotalPrice = order.YUSFK;
  n.OldCode = order.Code;
  n.RelBillCode = order.Code;
  OrderListInfo info;
  InitOrderInfo(prepayType, info);
  n.SetOrderType(prepayType);
  if (t == OrderType::PurchaseOrder) {
    n.OrderCaption = info.Caption;
    n.FKType = 1;  // "预付款"
    n.Remark = QStringLiteral("采购订单[") + goods::values::DateText(order.BillDate) + QStringLiteral("]转预付款");
  } else {
    n.OrderCaption = QStringLiteral("销售收款单");
    n.SKType = 1;  // "预收款"
    n.Remark = QStringLiteral("销售订单[") + order.Code + QStringLiteral("]转预收款");
  }

  bool blocked = false;
  const bool ok = RunUnit(*db, [&] {
    if (!clearEarlier(*db, order, prepayType, blocked)) return false;
    QString date = codeDate.isValid() ? codeDate.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    // Drawn only after the earlier bills are gone; an invalid codeDate is passed on as an empty
    // date text.
    n.Code = params::mdlSystem::GetOrderCode(*db, prepayType, info.PreCode, QString(), date);
    if (!AddOrder(n)) return false;
    clsFee f;
    f.BCSFMoney = order.YUSFK;
    f.RelBillCode = order.Code;
    if (t == OrderType::SalesOrder) f.RelBillDate = order.BillDate;
    f.Remark = n.Remark;
    if (!AddFee(n.Code, f, prepayType, QStringLiteral("JXC_SFDetail"))) return false;
    return AddStoredPartnerShare(*db, n.OrderType(), n.Code);
  });
  // A blocked build is an expected answer and is not logged; other failures are, with the last
  // database error.
  if (!ok && !blocked) goods::kJxcLog.Error(QStringLiteral("BuildPrepayOrder"), order.Code, db->LastError());
  if (blockedByEarlier) *blockedByEarlier = blocked;
  return ok;
}

}  // namespace bills::mdlJxc
