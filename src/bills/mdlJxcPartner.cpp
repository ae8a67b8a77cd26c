// Partner totals: the net business, the settled amount and the open amount of
// a vendor or customer: recomputed from all of the partner's bills, or moved
// by what one bill's save changed.

#include <map>

#include "bills/BillsContext.h"
#include "bills/OrderTypes.h"
#include "bills/mdlJxcOrder.h"
#include "core/db/Recordset.h"
#include "core/db/UnitOfWork.h"
#include "goods/GoodsLogs.h"

namespace bills::mdlJxc {

namespace {

// The kinds of a partner's bills: goods bills (in the JXC_IOCK headers) and
// the money bill that settles them (JXC_SFB).
struct PartnerKinds {
  QList<int> goods;
  int money;
  bool has(int t) const { return goods.contains(t) || t == money; }
  QString goodsList() const {
    QStringList l;
    for (const int k : goods) l << QString::number(k);
    return l.join(QLatin1Char(','));
  }
};
const PartnerKinds& kindsOf(bool vendor) {
  static const PartnerKinds vendors{{Code(OrderType::PurchaseReceipt), Code(OrderType::PurchaseReturn)},
                                    Code(OrderType::Payment)};
  static const PartnerKinds customers{
      {Code(OrderType::SalesDelivery), Code(OrderType::CustomerSale), Code(OrderType::SalesReturn)}, Code(OrderType::Receipt)};
  return vendor ? vendors : customers;
}
bool vendorKind(int t) { return kindsOf(true).has(t); }
bool moneyKind(int t) { return t == kindsOf(true).money || t == kindsOf(false).money; }

}  // namespace

bool HasPartnerTotals(int orderType) { return kindsOf(true).has(orderType) || kindsOf(false).has(orderType); }

namespace {

// The one statement of a partner's totals: the rows of his bills, each with
// what it adds. His goods bills add to the business (what came in from a
// vendor, what went out to a customer: the sign makes both a positive net
// amount), his payments or receipts to what is settled. `where` (with its
// values, bound once per part) picks the rows: all of one partner's for his
// totals, one bill's for its share. `kind` other than 0 takes only the part
// that holds that kind.
QString partnerRows(bool vendor, const QString& where, const QVariantList& whereValues, QVariantList& values, int kind = 0) {
  const QString name = vendor ? QStringLiteral("Vender") : QStringLiteral("Customer");
  const QString live = SumsLeaveOutVoid() ? QStringLiteral(" And FlagE>-1") : QString();
  const PartnerKinds& kinds = kindsOf(vendor);
  QStringList parts;
  if (kind == 0 || !moneyKind(kind)) {
    parts << QStringLiteral("Select CustomerCode As PartnerCode, %1 As Partner, %2*TotalPrice*InOutType As Business, "
                            "0 As Settled From JXC_IOCK Where OrderType In (%3)%4 And %5")
                 .arg(name, vendor ? QStringLiteral("1") : QStringLiteral("-1"), kinds.goodsList(), live, where);
    values << whereValues;
  }
  if (kind == 0 || moneyKind(kind)) {
    parts << QStringLiteral("Select CustomerCode As PartnerCode, %1 As Partner, 0 As Business, TotalPrice As Settled "
                            "From JXC_SFB Where OrderType In (%2)%3 And %4")
                 .arg(name, QString::number(kinds.money), live, where);
    values << whereValues;
  }
  return parts.join(QStringLiteral(" Union All "));
}

}  // namespace

bool UpdatePartnerTotals(core::DbTool& db, bool vendor, const QString& code, const QString& name) {
  QVariantList values;
  const QString rows = partnerRows(vendor, QStringLiteral("CustomerCode=? And %1=?").arg(vendor ? QStringLiteral("Vender") : QStringLiteral("Customer")),
                                   {code, name}, values);
  const QString table = vendor ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer");
  // Part of the caller's unit (a bill whose totals fail is not saved); under
  // the partner's row lock, so another workstation's move of his totals
  // waits for this one and the sums count what it committed before.
  return core::RunJoined(db, true, [&] {
    if (!core::LockRows(db, table, QStringLiteral("Code"), {code})) return false;
    const auto sums = SumsOf(db, QStringLiteral("Select Sum(Business), Sum(Settled) From (%1) t").arg(rows), values, 2);
    if (!sums) return false;
    const core::Decimal j = sums->at(0), p = sums->at(1);
    return db.Execute(QStringLiteral("Update %1 Set TotalJE=?,TotalYSFMoney=?,TotalWSFMoney=? Where Code=? And Name=?").arg(table),
                      {QVariant::fromValue(j), QVariant::fromValue(p), QVariant::fromValue(j - p), code, name});
  });
}

bool RecomputeAllPartnerTotals(core::DbTool& db) {
  return core::RunJoined(db, true, [&] {
    for (const bool vendor : {true, false}) {
      const QString table = vendor ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer");
      if (!db.TableExists(table)) continue;
      QVariantList values;
      const QString rows = partnerRows(vendor, QStringLiteral("1=1"), {}, values);
      core::RecordsetPtr rs = db.OpenRecordset(
          QStringLiteral("Select PartnerCode, Partner, Sum(Business) As Business, Sum(Settled) As Settled From (%1) t "
                         "Group By PartnerCode, Partner")
              .arg(rows),
          values);
      if (!rs) return false;
      std::map<std::pair<QString, QString>, std::pair<core::Decimal, core::Decimal>> sums;
      for (; !rs->Eof(); rs->MoveNext())
        sums[{rs->Text(QStringLiteral("PartnerCode")), rs->Text(QStringLiteral("Partner"))}] = {
            rs->Dec(QStringLiteral("Business")), rs->Dec(QStringLiteral("Settled"))};
      core::RecordsetPtr p =
          db.OpenRecordset(QStringLiteral("Select Code, Name, TotalJE, TotalYSFMoney, TotalWSFMoney From %1").arg(table));
      if (!p) return false;
      QList<QVariantList> changed;
      for (; !p->Eof(); p->MoveNext()) {
        const std::pair<QString, QString> key{p->Text(QStringLiteral("Code")), p->Text(QStringLiteral("Name"))};
        const auto found = sums.find(key);
        const core::Decimal j = found == sums.end() ? core::Decimal() : found->second.first;
        const core::Decimal paid = found == sums.end() ? core::Decimal() : found->second.second;
        if (j != p->Dec(QStringLiteral("TotalJE")) || paid != p->Dec(QStringLiteral("TotalYSFMoney")) ||
            j - paid != p->Dec(QStringLiteral("TotalWSFMoney")))
          changed << QVariantList{QVariant::fromValue(j), QVariant::fromValue(paid), QVariant::fromValue(j - paid), key.first,
                                  key.second};
      }
      for (const QVariantList& c : changed)
        if (!db.Execute(QStringLiteral("Update %1 Set TotalJE=?,TotalYSFMoney=?,TotalWSFMoney=? Where Code=? And Name=?").arg(table), c))
          return false;
    }
    return true;
  });
}

std::optional<PartnerShare> StoredPartnerShare(core::DbTool& db, int orderType, const QString& code) {
  if (!HasPartnerTotals(orderType)) return PartnerShare{};
  PartnerShare share;
  share.vendor = vendorKind(orderType);
  QVariantList values;
  const QString rows = partnerRows(share.vendor, QStringLiteral("Code=? And OrderType=?"), {code, orderType}, values, orderType);
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select PartnerCode, Partner, Business, Settled From (%1) t").arg(rows), values);
  if (!rs) return std::nullopt;
  // No row: no such bill, or a void one where the sums leave those out.
  if (rs->Eof()) return share;
  share.code = rs->Text(QStringLiteral("PartnerCode"));
  share.name = rs->Text(QStringLiteral("Partner"));
  share.business = rs->Dec(QStringLiteral("Business"));
  share.settled = rs->Dec(QStringLiteral("Settled"));
  share.counts = true;
  return share;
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
