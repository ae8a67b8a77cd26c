/*
 * Finds the bill a result row stands for and opens it read-only. RowBillOf() reads code and order
 * type out of the row's columns, and SeeOrderOfRow() loads the order from them and hands it to the
 * bill window.
 */
#include "reports/ReportRowBill.h"

#include "bills/clsOrder.h"
#include "bills/mdlJxcNextOrder.h"
#include "bills/mdlJxcOrderInfo.h"
#include "core/Decimal.h"
#include "params/ScopeFilters.h"

namespace reports {

namespace {
int columnOf(const QStringList& keys, const QString& key) {
  for (int i = 0; i < keys.size(); ++i)
    if (keys[i].compare(key, Qt::CaseInsensitive) == 0) return i;
  return -1;
}
}  // namespace

std::optional<RowBill> RowBillOf(const QStringList& keys, const QStringList& texts) {
  // Guards against a row with fewer texts than keys: a missing cell reads as empty.
  auto text = [&](int col) { return col >= 0 && col < texts.size() ? texts[col] : QString(); };
  int codeCol = columnOf(keys, QStringLiteral("Code"));
  // Below 1 covers both no "Code" column and one in first place. Without "BillCode" the result is
  // then -1, and the row names no bill.
  if (codeCol < 1) codeCol = columnOf(keys, QStringLiteral("BillCode"));
  const int typeCol = columnOf(keys, QStringLiteral("OrderType"));
  if (codeCol < 0 || typeCol < 0) return std::nullopt;
  RowBill b;
  b.code = text(codeCol).trimmed();
  if (b.code.isEmpty()) return std::nullopt;
  b.orderType = int(core::Decimal::LeadingNumber(text(typeCol)).toInt64());
  return b;
}

bool SeeOrderOfRow(const QStringList& keys, const QStringList& texts) {
  const std::optional<RowBill> b = RowBillOf(keys, texts);
  if (!b) return false;
  bills::clsOrder order;
  order.Code = b->code;
  order.SetOrderType(b->orderType);
  // A bill that no longer exists still opens, on its code and order type.
  bills::mdlJxc::GetOrderInfo(order, b->orderType);
  // Tested again after the load, so an order left without a code opens no window.
  if (order.Code.isEmpty()) return false;
  bills::OpenBillWindow(order, b->orderType, false, params::mdlSystem::GetOrderTypeMsgID(b->orderType),
                        bills::SeeMode::ReadOnly);
  return true;
}

}  // namespace reports
