#pragma once
// The payment kinds of a checkout (签单 signed for, 挂账 on account, 免费 free,
// 退单 cancelled, 退押金 deposit refunded, 开发票 invoice) and the sign-for
// entry, on the guest bill. The window shows the boxes; this keeps them
// consistent with the bill: checking or clearing one box may clear or check
// others, exactly as clicks on them would.

#include <array>
#include <functional>

#include <QString>

#include "core/Decimal.h"

namespace rooms {
class clsHotel;
}
namespace core {
class DbTool;
}

namespace billwindow {

enum class PayKind : int { SignFor = 0, OnAccount = 1, Free = 2, Cancelled = 3, DepositRefund = 4, Invoice = 5 };

class PaymentKinds {
 public:
  using Decimal = core::Decimal;
  explicit PaymentKinds(rooms::clsHotel& bill);

  bool Checked(PayKind k) const { return boxes_[size_t(k)]; }
  // The deposit-refund box is usable only while a settlement word is set.
  bool DepositRefundEnabled() const;
  // A settlement made again (a bill left on account settled now) cannot go
  // on account again: its box is off and clicks on it change nothing.
  void SetOnAccountEnabled(bool enabled) { onAccountEnabled_ = enabled; }
  bool OnAccountEnabled() const { return onAccountEnabled_; }
  bool SignForFrameShown() const { return signFrame_; }
  bool OnAccountFrameShown() const { return onAccountFrame_; }

  // A click that changes the box (nothing happens when it already has the value).
  void Set(PayKind k, bool checked);

  // The on-account amount set by a box click.
  void SetOnAccount(Decimal amount);
  // The on-account amount typed into its box: the tendered amount proposed
  // is the rest of the bill, which the guest still pays now.
  void TypeOnAccount(Decimal amount);
  Decimal OnAccountText() const { return onAccount_; }
  // The amount the guest tendered, as typed: kept over later recomputation.
  void SetTendered(Decimal amount);
  // After the bill's total changed: the tendered amount follows the amount
  // to collect (0 when deposit and credits exceed the bill) unless the
  // operator typed one; the change (ZLMoney) follows.
  void Recompute();

  Decimal ToCollect() const;
  // What goes back to the guest: the tendered amount above the amount to
  // collect; for a bill made free or cancelled with its deposit refunded,
  // the deposit.
  Decimal Change() const;

  // Confirms the sign-for frame: the user (empty = the logged-in user) and
  // password must match a stored user; `verify` answers that. Refused:
  // nothing changes and false. Accepted: the signed amount is taken, `note`
  // receives "<user>签单：<amount>" for the log, and true.
  using VerifyFn = std::function<bool(const QString& user, const QString& password)>;
  bool ConfirmSignFor(const QString& user, const QString& password, Decimal amount, const QString& loggedInUser,
                      const VerifyFn& verify, QString* note = nullptr);
  void CancelSignFor() { signFrame_ = false; }

 private:
  void SetBox(PayKind k, bool checked);
  void Handle(PayKind k, bool checked);
  bool refundsDeposit() const;

  rooms::clsHotel& bill_;
  std::array<bool, 6> boxes_{};
  bool signFrame_ = false;
  bool onAccountFrame_ = false;
  bool tenderedTyped_ = false;
  bool onAccountEnabled_ = true;
  Decimal onAccount_;
  QString payModeBeforeFree_;
};

// The on-account box's key filter: the key the box takes for a typed key
// (Backspace 8 always; digits and "."; any other key 0, dropped). While the
// box already holds more than the bill total the key becomes Backspace.
int OnAccountKey(const QString& boxText, int key, core::Decimal total);

}  // namespace billwindow
