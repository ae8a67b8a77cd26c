/*
 * Keeps the payment boxes and the money fields of one guest bill in step. A click enters through
 * Set, which stores the box and runs its handler; a handler may change other boxes through the
 * same path, and the change amount is worked out once at the end. Recompute serves changes of the
 * amounts instead and respects a tendered amount the operator typed. The bill is held by
 * reference, so it must outlive this object, and every result is written straight into it.
 */
#include "billwindow/PaymentKinds.h"

#include "params/SettleWords.h"
#include "rooms/clsHotel.h"

namespace billwindow {

using params::SettleWord;

PaymentKinds::PaymentKinds(rooms::clsHotel& bill) : bill_(bill) {}

bool PaymentKinds::DepositRefundEnabled() const { return !bill_.JSState.isEmpty(); }

void PaymentKinds::SetBox(PayKind k, bool checked) {
  // Ends the cascade: handlers switch each other's boxes, and a box that already has the value
  // does nothing. The new value is stored before Handle runs, so a nested call already sees it.
  if (boxes_[size_t(k)] == checked) return;
  boxes_[size_t(k)] = checked;
  Handle(k, checked);
}

void PaymentKinds::Set(PayKind k, bool checked) {
  if (k == PayKind::OnAccount && !onAccountEnabled_) return;
  SetBox(k, checked);
  bill_.ZLMoney = Change();
}

void PaymentKinds::SetOnAccount(Decimal amount) {
  onAccount_ = amount;
  bill_.GZMoney = amount;
}

void PaymentKinds::TypeOnAccount(Decimal amount) {
  SetOnAccount(amount);
  // A new on-account amount overrides an earlier typed tender; with the flag still set, Recompute
  // would keep the old tender.
  tenderedTyped_ = false;
  Recompute();
}

void PaymentKinds::SetTendered(Decimal amount) {
  bill_.BKZFMoney = amount;
  tenderedTyped_ = true;
}

void PaymentKinds::Recompute() {
  const Decimal toCollect = bill_.SSMoney();
  // Tested first because a refunded deposit goes back whatever the operator typed. The tendered
  // amount is left alone here.
  if (refundsDeposit()) {
    bill_.ZLMoney = Change();
  } else if (tenderedTyped_) {
    bill_.ZLMoney = bill_.GetZLMoney();
  } else if (toCollect >= Decimal(0)) {
    bill_.BKZFMoney = toCollect;
    bill_.ZLMoney = bill_.GetZLMoney().abs();
  } else {
    // Deposit and credits above the bill: nothing to pay, the rest is change.
    bill_.BKZFMoney = 0;
    bill_.ZLMoney = toCollect.abs();
  }
}

PaymentKinds::Decimal PaymentKinds::ToCollect() const { return bill_.SSMoney(); }
// The deposit-refund box alone is not enough; the bill must also be free or cancelled.
bool PaymentKinds::refundsDeposit() const {
  return boxes_[size_t(PayKind::DepositRefund)] &&
         (boxes_[size_t(PayKind::Free)] || boxes_[size_t(PayKind::Cancelled)]);
}

PaymentKinds::Decimal PaymentKinds::Change() const {
  // Nothing is collected from a free or cancelled bill: its deposit goes back whole.
  if (refundsDeposit()) return bill_.BKZFMoney + (bill_.YJMoney > Decimal(0) ? bill_.YJMoney : Decimal());
  return bill_.GetZLMoney();
}

void PaymentKinds::Handle(PayKind k, bool on) {
  // A box click decides the tendered amount afresh.
  tenderedTyped_ = false;
  switch (k) {
    case PayKind::SignFor:
      if (on) {
        signFrame_ = true;
        SetBox(PayKind::Free, false);
        SetBox(PayKind::Cancelled, false);
        // Set after the two boxes are cleared, because their off branches write the amount to
        // collect into this field.
        bill_.BKZFMoney = 0;
      } else {
        signFrame_ = false;
        bill_.JSState.clear();
      }
      break;
    case PayKind::OnAccount:
      if (on) {
        bill_.JSState = params::Word(SettleWord::OnAccount);
        bill_.BKZFMoney = 0;
        // What deposit, signed amount and DJQMoney leave open: a total of 500 less 100, 50 and 0
        // puts 350 on account.
        SetOnAccount(bill_.TotalPrice - bill_.YJMoney - bill_.QDMoney - bill_.DJQMoney);
        onAccountFrame_ = true;
        SetBox(PayKind::Free, false);
        SetBox(PayKind::Cancelled, false);
      } else {
        SetBox(PayKind::DepositRefund, false);
        bill_.JSState.clear();
        SetOnAccount(0);
        onAccountFrame_ = false;
      }
      bill_.BKZFMoney = bill_.SSMoney();
      break;
    case PayKind::Free:
      if (on) {
        // The other boxes go first: their off branches clear JSState and the deposit-refund box,
        // both of which are set just below.
        SetBox(PayKind::OnAccount, false);
        SetBox(PayKind::Cancelled, false);
        SetBox(PayKind::DepositRefund, true);
        bill_.JSState = params::Word(SettleWord::Free);
        // Remembers the payment mode for the off branch. A mode that is already free is not
        // stored, or unchecking would restore free itself.
        if (params::PayModeOf(bill_.SKMode) != params::PayMode::Free) payModeBeforeFree_ = bill_.SKMode;
        bill_.SKMode = params::Word(params::PayMode::Free);
        bill_.BKZFMoney = 0;
      } else {
        SetBox(PayKind::DepositRefund, false);
        bill_.JSState.clear();
        // Free is no payment mode of its own: the bill goes back to how it was paid.
        if (params::PayModeOf(bill_.SKMode) == params::PayMode::Free) bill_.SKMode = payModeBeforeFree_;
        bill_.BKZFMoney = bill_.SSMoney();
      }
      break;
    case PayKind::Cancelled:
      if (on) {
        SetBox(PayKind::OnAccount, false);
        SetBox(PayKind::Free, false);
        SetBox(PayKind::DepositRefund, true);
        bill_.JSState = params::Word(SettleWord::Cancelled);
        // Must follow the deposit-refund box, whose handler sets this field to the amount to
        // collect.
        bill_.BKZFMoney = 0;
      } else {
        SetBox(PayKind::DepositRefund, false);
        bill_.JSState.clear();
        bill_.BKZFMoney = bill_.SSMoney();
      }
      break;
    case PayKind::DepositRefund:
      bill_.mbTYJ = on ? 1 : 0;
      bill_.BKZFMoney = bill_.SSMoney();
      break;
    case PayKind::Invoice:
      bill_.InvoiceFlag = on ? QStringLiteral("是") : QStringLiteral("否");
      break;
  }
}

// A missing verify function counts as a refusal. After a refusal the frame stays open and the bill
// keeps its signed amount, so the user can try again.
bool PaymentKinds::ConfirmSignFor(const QString& user, const QString& password, Decimal amount,
                                  const QString& loggedInUser, const VerifyFn& verify, QString* note) {
  const QString who = user.trimmed().isEmpty() ? loggedInUser : user.trimmed();
  if (!verify || !verify(who, password)) return false;
  signFrame_ = false;
  bill_.QDMoney = amount;
  if (note) *note = who + QStringLiteral("签单：") + amount.toString();
  return true;
}

int OnAccountKey(const QString& boxText, int key, core::Decimal total) {
  constexpr int kBackspace = 8;
  if (key == kBackspace) return key;
  // Judged on the text before the key is added: with a total of 300 and "3000" in the box, a typed
  // 5 comes back as Backspace and shortens the text.
  if (core::Decimal::LeadingNumber(boxText) > total) return kBackspace;
  if ((key >= '0' && key <= '9') || key == '.') return key;
  return 0;
}

}  // namespace billwindow
