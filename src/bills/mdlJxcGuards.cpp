/*
 * Finds out whether other bills stand in the way of changing or deleting a bill, and names the
 * first one found. Both checks query through firstBill, whose result keeps a failed query apart
 * from one that found nothing. A failed query is logged and answered with false and an empty
 * message, so a caller cannot tell it from a bill that nothing refers to.
 */
#include "bills/mdlJxcGuards.h"

#include "bills/BillsContext.h"
#include "bills/OrderTypes.h"
#include "core/db/Recordset.h"
#include "goods/GoodsContext.h"
#include "goods/GoodsLogs.h"
#include "params/ParamGlobals.h"

namespace bills::mdlJxc {

namespace {
// "caption:code" of the first row; nullopt when the query failed.
std::optional<QString> firstBill(core::DbTool& db, const QString& sql, const QVariantList& params) {
  // Three outcomes: nullopt stays when the query fails, an empty string means no row, and a found
  // row gives at least the colon. So isEmpty means "none" even for a bill whose caption and code
  // are both blank.
  std::optional<QString> out;
  RunUnit(db, [&] {
    core::RecordsetPtr rs = db.OpenRecordset(sql, params);
    if (!rs) return false;
    out = rs->Eof() ? QString()
                    : rs->Text(QStringLiteral("OrderCaption")) + QLatin1Char(':') + rs->Text(QStringLiteral("Code"));
    return true;
  });
  return out;
}
}  // namespace

bool IsHasYY(const clsOrder& order, QString& message) {
  message.clear();
  core::DbTool* db = AccountDb();
  if (!db) return false;
  auto failed = [&] {
    goods::kJxcLog.Error(QStringLiteral("IsHasYY"), QStringLiteral("cOrder"), db->LastError());
    goods::ProgressOff(QString());
    message.clear();
    return false;
  };
  // Fee lines are searched for these two kinds only. A hit ends the check, and its message is the
  // bill alone, without the instruction that goods lines add.
  if (order.OrderType() == OrderType::PurchaseReceipt || order.OrderType() == OrderType::SalesDelivery) {
    // Void payment and receipt bills reference nothing any more.
    const auto fee = firstBill(*db,
                               QStringLiteral("SELECT S.OrderCaption, S.Code FROM JXC_SFB AS S INNER JOIN JXC_SFDetail AS D "
                                              "ON S.Code = D.BillCode Where D.RelBillCode=?") +
                                   (SumsLeaveOutVoid() ? QStringLiteral(" And S.FlagE>-1") : QString()) +
                                   QStringLiteral(" Order By S.ID"),
                               {order.Code});
    if (!fee) return failed();
    if (!fee->isEmpty()) {
      message = *fee;
      goods::ProgressOff(QString());
      return true;
    }
  }
  // Reached by every kind of bill, and by the two above when no fee line names them. The lowest
  // bill ID decides which one is named.
  const auto line = firstBill(*db,
                              QStringLiteral("Select H.OrderCaption, H.Code From v_cjio AS V INNER JOIN JXC_IOCK AS H "
                                             "ON V.BillCode = H.Code Where V.RelBillCode=? Order By H.ID"),
                              {order.Code});
  if (!line) return failed();
  if (!line->isEmpty())
    message = *line + QLatin1Char('\n') + QStringLiteral("请先删除引用该单据的单据号，然后再试着修改或者删除本单据！");
  goods::ProgressOff(QString());
  // The message was cleared at the start and is filled only by a hit, so it doubles as the result.
  return !message.isEmpty();
}

bool IsHasNextOrder(const clsOrder& order, QString& message) {
  message.clear();
  // These cases are answered without a query: the later bills matter only for an InOutType of 1
  // that is no purchase order, and only with a GoodsPriceCalcType above 0.
  if (order.InOutType != 1 || order.OrderType() == OrderType::PurchaseOrder || SysParams().GoodsPriceCalcType <= 0) return false;
  core::DbTool* db = AccountDb();
  if (!db) return false;
  // Later means a higher ID, not a later date, and neither the kind nor the goods of the other
  // bill are compared. For a bill with ID 40 and stored bills 41 and 45, the message names 41.
  const auto later = firstBill(*db, QStringLiteral("Select OrderCaption, Code From JXC_IOCK Where ID>? Order By ID"),
                               {order.ID});
  goods::ProgressOff(QString());
  if (!later) {
    goods::kJxcLog.Error(QStringLiteral("IsHasNextOrder"), QStringLiteral("cOrder"), db->LastError());
    return false;
  }
  if (later->isEmpty()) return false;
  message = *later + QLatin1Char('\n') +
            QStringLiteral("采用加权平均价计算方法，后面有相关的出入库单号，请先删除后面的出入库单号，才能修改本单的商品出入信息！");
  return true;
}

int GetDftRelOrderType(int orderType) {
  switch (OrderType(orderType)) {
    case OrderType::PurchaseOrder: return 5;
    case OrderType::MaterialNeed:
    case OrderType::PastMaterialNeed:
    case OrderType::UsageIssue:
    case OrderType::GoodsUsage: return 7;
    default: return 0;
  }
}

}  // namespace bills::mdlJxc
