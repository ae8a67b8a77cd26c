#pragma once
// The program's save of a new sales delivery, as the benchmarks of the bill
// writers time it: one line of quantity 1 at 10 for each goods code.

#include <vector>

#include <QStringList>

#include "bills/OrderTypes.h"
#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"

namespace bench {

// member: the paying member's ID (his card pays the bill), 0 for none.
inline bool SaveSalesDelivery(billstest::Books& b, int serial, const QString& partnerCode, const QString& partnerName,
                              const QStringList& goodsCodes, int member = 0) {
  bills::clsOrder o =
      billstest::Header(int(bills::OrderType::SalesDelivery), QStringLiteral("XS%1").arg(serial, 6, 10, QChar('0')));
  billstest::SetPartner(o, partnerCode, partnerName);
  o.ObjID = member;
  if (member != 0) o.SKMode = QStringLiteral("储值卡扣除");
  std::vector<goods::MtlPtr> ms;
  for (const QString& code : goodsCodes) ms.push_back(billstest::Line(code, "1", "10"));
  o.TotalPrice = core::Decimal(10 * int(goodsCodes.size()));
  auto grid = billstest::GoodsGrid(ms);
  bills::BillSave s;
  s.order = &o;
  s.isNew = true;
  s.goodsGrid = grid.get();
  s.memberID = member;
  return bills::mdlJxc::SaveOrderPosted(b.session(), s);
}

}  // namespace bench
