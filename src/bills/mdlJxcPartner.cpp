// Partner totals: the net business, the settled amount and the open amount of
// a vendor or customer: recomputed from all of the partner's bills, or moved
// by what one bill's save changed.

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

namespace {

bool moneyKind(int t) { return t == OrderType::Payment || t == OrderType::Receipt; }

// A bill's share from its header's values (`direction` its InOutType).
PartnerShare shareOf(int orderType, const QString& code, const QString& name, const core::Decimal& total, int direction,
                     int flagE) {
  PartnerShare share;
  if (!HasPartnerTotals(orderType)) return share;
  share.vendor = vendorKind(orderType);
  if (SumsLeaveOutVoid() && flagE <= -1) return share;
  share.code = code;
  share.name = name;
  // Purchase receipts come in and sales go out: the sign makes both sides
  // a positive net amount (as the full sums do).
  if (moneyKind(orderType))
    share.settled = total;
  else
    share.business = share.vendor ? total * core::Decimal(direction) : -(total * core::Decimal(direction));
  share.counts = true;
  return share;
}

}  // namespace

std::optional<PartnerShare> StoredPartnerShare(core::DbTool& db, int orderType, const QString& code) {
  if (!HasPartnerTotals(orderType)) return PartnerShare{};
  const bool vendor = vendorKind(orderType), money = moneyKind(orderType);
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select CustomerCode, %1 As Partner, TotalPrice, %2 As Direction, FlagE From %3 "
                     "Where Code=? And OrderType=?")
          .arg(vendor ? QStringLiteral("Vender") : QStringLiteral("Customer"),
               money ? QStringLiteral("1") : QStringLiteral("InOutType"),
               money ? QStringLiteral("JXC_SFB") : QStringLiteral("JXC_IOCK")),
      {code, orderType});
  if (!rs) return std::nullopt;
  if (rs->Eof()) {
    PartnerShare none;
    none.vendor = vendor;
    return none;
  }
  return shareOf(orderType, rs->Text(QStringLiteral("CustomerCode")), rs->Text(QStringLiteral("Partner")),
                 rs->Dec(QStringLiteral("TotalPrice")), int(rs->Int(QStringLiteral("Direction"))),
                 int(rs->Int(QStringLiteral("FlagE"))));
}

PartnerShare WrittenPartnerShare(const clsOrder& order) {
  const int t = order.OrderType();
  return shareOf(t, order.CustomerCode, vendorKind(t) ? order.Vender : order.Customer, order.TotalPrice,
                 moneyKind(t) ? 1 : order.InOutType, order.FlagE);
}

bool MovePartnerTotals(core::DbTool& db, const PartnerShare& before, const PartnerShare& after) {
  const auto move = [&](const PartnerShare& s, int sign) {
    if (!s.counts) return true;
    const core::Decimal business = s.business * core::Decimal(sign), settled = s.settled * core::Decimal(sign);
    if (business.isZero() && settled.isZero()) return true;
    return db.Execute(QStringLiteral("Update %1 Set TotalJE=Coalesce(TotalJE,0)+?, TotalYSFMoney=Coalesce(TotalYSFMoney,0)+?, "
                                     "TotalWSFMoney=Coalesce(TotalWSFMoney,0)+? Where Code=? And Name=?")
                          .arg(s.vendor ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer")),
                      {QVariant::fromValue(business), QVariant::fromValue(settled),
                       QVariant::fromValue(business - settled), s.code, s.name});
  };
  return core::RunJoined(db, true, [&] { return move(before, -1) && move(after, 1); });
}

bool AddStoredPartnerShare(core::DbTool& db, int orderType, const QString& code) {
  const std::optional<PartnerShare> share = StoredPartnerShare(db, orderType, code);
  return share && MovePartnerTotals(db, {}, *share);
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
