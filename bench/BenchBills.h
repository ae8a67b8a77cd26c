#pragma once
// The program's save of a new sales delivery, as the benchmarks of the bill
// writers time it: one line of quantity 1 at 10 for each goods code.

#include <memory>
#include <vector>

#include <QStringList>

#include "bills/OrderTypes.h"
#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"

namespace bench {

// A new sales delivery as the bill window holds it when the user saves: its
// header and its lines' grid, made before the save is timed.
struct SalesDelivery {
  bills::clsOrder order;
  std::unique_ptr<goods::LineTable> grid;
  int member = 0;
};

// member: the paying member's ID (his card pays the bill), 0 for none.
inline SalesDelivery MakeSalesDelivery(int serial, const QString& partnerCode, const QString& partnerName,
                                       const QStringList& goodsCodes, int member = 0) {
  SalesDelivery d;
  // A member's bill is of a member kind (his ID in ObjID names him).
  const bills::OrderType kind = member != 0 ? bills::OrderType::PointsAward : bills::OrderType::SalesDelivery;
  d.order = billstest::Header(int(kind), QStringLiteral("XS%1").arg(serial, 6, 10, QChar('0')));
  billstest::SetPartner(d.order, partnerCode, partnerName);
  d.order.ObjID = member;
  if (member != 0) d.order.SKMode = QStringLiteral("储值卡扣除");
  std::vector<goods::MtlPtr> ms;
  for (const QString& code : goodsCodes) ms.push_back(billstest::Line(code, "1", "10"));
  d.order.TotalPrice = core::Decimal(10 * int(goodsCodes.size()));
  d.grid = billstest::GoodsGrid(ms);
  d.member = member;
  return d;
}

// The save itself (SaveOrderPosted), as the window's save button calls it.
inline bool SaveSalesDelivery(billstest::Books& b, SalesDelivery& d) {
  bills::BillSave s;
  s.order = &d.order;
  s.isNew = true;
  s.goodsGrid = d.grid.get();
  return bills::mdlJxc::SaveOrderPosted(b.session(), s);
}

inline bool SaveSalesDelivery(billstest::Books& b, int serial, const QString& partnerCode, const QString& partnerName,
                              const QStringList& goodsCodes, int member = 0) {
  SalesDelivery d = MakeSalesDelivery(serial, partnerCode, partnerName, goodsCodes, member);
  return SaveSalesDelivery(b, d);
}

}  // namespace bench
