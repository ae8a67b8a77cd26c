// Partner totals: the net business, the settled amount and the open amount of
// a vendor or customer, recomputed from all of the partner's bills.

#include "bills/BillsContext.h"
#include "bills/OrderTypes.h"
#include "bills/mdlJxcOrder.h"
#include "core/db/UnitOfWork.h"
#include "goods/GoodsLogs.h"

namespace bills::mdlJxc {

namespace {

bool vendorKind(int t) {
  return t == OrderType::PurchaseReceipt || t == OrderType::PurchaseReturn || t == OrderType::Payment;
}
bool customerKind(int t) {
  return t == OrderType::SalesDelivery || t == OrderType::SalesReturn || t == OrderType::CustomerSale ||
         t == OrderType::Receipt;
}

}  // namespace

bool HasPartnerTotals(int orderType) { return vendorKind(orderType) || customerKind(orderType); }

bool UpdatePartnerTotals(core::DbTool& db, bool vendor, const QString& code, const QString& name) {
  const QString nameColumn = vendor ? QStringLiteral("Vender") : QStringLiteral("Customer");
  const QString stock = vendor ? QStringLiteral("(OrderType = 31 Or OrderType=33)")
                               : QStringLiteral("(OrderType = 41 Or OrderType = 48 Or OrderType=42 )");
  const QString money = vendor ? QStringLiteral("OrderType=71") : QStringLiteral("OrderType=81");
  const QString partner = QStringLiteral(" And CustomerCode=? And %1=?").arg(nameColumn);
  const QString live = SumsLeaveOutVoid() ? QStringLiteral(" And FlagE>-1 ") : QString();
  const QVariantList params{code, name};
  // Part of the caller's unit (a bill whose totals fail is not saved).
  return core::RunJoined(db, true, [&] {
    const auto a = SumOf(db, QStringLiteral("Select Sum(TotalPrice*InOutType) From JXC_IOCK Where ") + stock + partner + live,
                         params);
    const auto p = SumOf(db, QStringLiteral("Select Sum(TotalPrice) From JXC_SFB Where ") + money + partner + live, params);
    if (!a || !p) return false;
    // Purchase receipts come in and sales go out: the sign makes both sides
    // a positive net amount.
    const core::Decimal j = vendor ? *a : -*a;
    return db.Execute(QStringLiteral("Update %1 Set TotalJE=?,TotalYSFMoney=?,TotalWSFMoney=? Where Code=? And Name=?")
                          .arg(vendor ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer")),
                      {QVariant::fromValue(j), QVariant::fromValue(*p), QVariant::fromValue(j - *p), code, name});
  });
}

bool UpdateCrmInfoByOrder(const clsOrder& order) {
  const int t = order.OrderType();
  if (!HasPartnerTotals(t)) return true;
  core::DbTool* db = AccountDb();
  if (!db) return false;
  const bool vendor = vendorKind(t);
  const bool ok = UpdatePartnerTotals(*db, vendor, order.CustomerCode, vendor ? order.Vender : order.Customer);
  if (!ok) goods::kJxcLog.Error(QStringLiteral("UpdateCrmInfoByOrder"), order.Code, db->LastError());
  return ok;
}

bool UpdateVenderCus(const clsOrder& order) {
  if (order.OrderType() != OrderType::PurchaseReceipt && order.OrderType() != OrderType::CashPurchase) return true;
  core::DbTool* db = AccountDb();
  if (!db) return false;
  const bool ok = RunUnit(*db, [&] {
    return db->Execute(QStringLiteral("Update Pub_Vender Set LastRKDate=? Where Name=?"), {order.BillDate, order.Vender});
  });
  if (!ok) goods::kJxcLog.Error(QStringLiteral("UpdateVenderCus"), order.Code + QStringLiteral("SQL:Update Pub_Vender"), db->LastError());
  return ok;
}

}  // namespace bills::mdlJxc
