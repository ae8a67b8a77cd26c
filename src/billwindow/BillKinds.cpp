/*
 * Turns a bill kind number into the decisions the window takes from it. The desk rules ask
 * DeskKindOf first, which splits the number into family and step, so a kind outside the four
 * families falls through to the ordinary answer. The functions here keep no state of their own.
 */
#include "billwindow/BillKinds.h"

#include "params/ScopeFilters.h"

namespace billwindow {

// The window's line kinds are the bills' own (rooms apart).
static_assert(int(LineKind::Goods) == int(bills::BillLines::Goods) && int(LineKind::Fees) == int(bills::BillLines::Fees) &&
              int(LineKind::Voucher) == int(bills::BillLines::Voucher) && int(LineKind::None) == int(bills::BillLines::None));

LineKind GetPropType(int t) { return LineKind(int(bills::LinesOfKind(t))); }

// Kind 305 splits into family 3 and step 5, and gives a value only if 3 is one of the four
// families. The step itself is not checked.
std::optional<DeskKind> DeskKindOf(int orderType) {
  if (orderType < 100) return std::nullopt;
  const int family = orderType / 100;
  switch (family) {
    case int(bills::DeskFamily::GuestRoom):
    case int(bills::DeskFamily::Table):
    case int(bills::DeskFamily::LeisureRoom):
    case int(bills::DeskFamily::HandCard):
      return DeskKind{bills::DeskFamily(family), orderType % 100};
    default:
      return std::nullopt;
  }
}

bool AsksBeforeClosing(int orderType) {
  const auto desk = DeskKindOf(orderType);
  if (!desk) return true;
  return !(desk->Is(bills::DeskStep::Checkout) || desk->Is(bills::DeskStep::TakeAway) ||
           desk->Is(bills::DeskStep::ChangeRoom));
}

int ConsumeMenuKind(int orderType) {
  const auto desk = DeskKindOf(orderType);
  if (!desk) return 0;
  if (desk->Is(bills::DeskStep::Checkout)) return 6;
  if (desk->Is(bills::DeskStep::SplitBill)) return 5;
  if (desk->Is(bills::DeskStep::Expense)) return 7;
  return 0;
}

// Step and operation must both match: the same kind opened under another message id gives false.
bool ChecksStockAgainstDefault(int orderType, int msgID) {
  const auto desk = DeskKindOf(orderType);
  // The desk sells from the workstation's warehouse: adding consumption and
  // the quick bill (快餐外卖).
  return desk && ((desk->Is(bills::DeskStep::AddConsume) && msgID == int(bills::DeskCommand::AddConsume)) ||
                  (desk->Is(bills::DeskStep::TakeAway) && msgID == int(bills::DeskCommand::TakeAway)));
}

int WindowMsgID(int givenMsgID, int orderType) {
  return givenMsgID != 0 ? givenMsgID : params::mdlSystem::GetOrderTypeMsgID(orderType);
}

// Text that is not a number leaves ok false, and "2" is out of range, so both give 0.
int InputModeOf(const QString& saved) {
  bool ok = false;
  const int v = saved.trimmed().toInt(&ok);
  return ok && (v == 0 || v == 1) ? v : 0;
}

}  // namespace billwindow
