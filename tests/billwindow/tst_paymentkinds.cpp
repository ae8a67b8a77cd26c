// The payment kinds of a checkout and the sign-for entry on a guest bill.

#include <QtTest>

#include "billwindow/PaymentKinds.h"
#include "rooms/clsHotel.h"
#include "support/TestRegistry.h"

using billwindow::PaymentKinds;
using billwindow::PayKind;
using core::Decimal;

namespace {

// These tests switch payment kinds on a PaymentKinds object and then read both its answers and the
// bill beneath it. The object works on the caller's bill and does not copy it, so changes pass in
// both directions and the bill must outlive it. Set recalculates at once, while a direct change to
// the bill needs Recompute. GuestBill supplies a fresh cash bill for each case, and AcceptOnly
// stands in for the password check, so neither a database nor an application object is needed.
rooms::clsHotel GuestBill(int total, int deposit) {
  rooms::clsHotel h;
  h.TotalPrice = total;
  h.YJMoney = deposit;
  h.SKMode = QStringLiteral("现金");
  return h;
}

// Exactly one pair is accepted. The row with an empty user can therefore pass only if
// ConfirmSignFor puts in the logged-in user before it calls this.
bool AcceptOnly(const QString& user, const QString& password) {
  return user == QStringLiteral("张三") && password == QStringLiteral("pw");
}

}  // namespace

class TestPaymentKinds : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void onAccountBoxTakesDigitsUpToTheTotal();
  void onAccountProposesTheRestAndDepositRefundCounts();
  void freeOnAndOffRestoresThePaymentMode();
  void cancelledCollectsNothing();
  void signForNeedsTheUsersPassword_data();
  void signForNeedsTheUsersPassword();
  void depositAboveTheBillGivesChange();
  void typedTenderedAmountSurvivesRecomputation();
  void invoiceFlag();
};

void TestPaymentKinds::onAccountProposesTheRestAndDepositRefundCounts() {
  auto bill = GuestBill(300, 100);
  PaymentKinds k(bill);
  QVERIFY(!k.DepositRefundEnabled());
  k.Set(PayKind::OnAccount, true);
  // The proposal is what the deposit leaves open, 300 - 100 = 200, so nothing remains to collect.
  QCOMPARE(k.OnAccountText(), Decimal(200));
  QVERIFY(k.OnAccountFrameShown());
  QCOMPARE(k.ToCollect(), Decimal(0));
  QVERIFY(k.DepositRefundEnabled());
  k.Set(PayKind::DepositRefund, true);
  // A refunded deposit no longer pays for anything: 300 less 200 on account leaves 100 to collect.
  QCOMPARE(k.ToCollect(), Decimal(100));
  QCOMPARE(bill.BKZFMoney, Decimal(100));
  // The refund depends on the account entry and goes with it, which brings the sum back to 300 -
  // 100 = 200.
  k.Set(PayKind::OnAccount, false);
  QVERIFY(!k.Checked(PayKind::DepositRefund));
  QCOMPARE(bill.GZMoney, Decimal(0));
  QCOMPARE(k.ToCollect(), Decimal(200));
}

void TestPaymentKinds::freeOnAndOffRestoresThePaymentMode() {
  auto bill = GuestBill(300, 100);
  PaymentKinds k(bill);
  // On-account is ticked first to show that Free clears it and hides its frame.
  k.Set(PayKind::OnAccount, true);
  k.Set(PayKind::Free, true);
  QVERIFY(!k.Checked(PayKind::OnAccount));
  QVERIFY(!k.OnAccountFrameShown());
  QVERIFY(k.Checked(PayKind::DepositRefund));
  QCOMPARE(bill.JSState, QStringLiteral("免费"));
  // Free overwrites the payment mode in the bill, so the earlier "现金" has to be remembered for
  // when Free is switched off again.
  QCOMPARE(bill.SKMode, QStringLiteral("免费"));
  QCOMPARE(k.ToCollect(), Decimal(0));
  QCOMPARE(bill.BKZFMoney, Decimal(0));
  k.Set(PayKind::Free, false);
  QVERIFY(!k.Checked(PayKind::DepositRefund));
  QVERIFY(bill.JSState.isEmpty());
  QCOMPARE(bill.SKMode, QStringLiteral("现金"));
  QCOMPARE(k.ToCollect(), Decimal(200));
}

void TestPaymentKinds::cancelledCollectsNothing() {
  auto bill = GuestBill(300, 100);
  PaymentKinds k(bill);
  k.Set(PayKind::Free, true);
  // Free is not switched off beforehand: Cancelled has to displace it, while the deposit refund
  // stays ticked.
  k.Set(PayKind::Cancelled, true);
  QVERIFY(!k.Checked(PayKind::Free));
  QVERIFY(k.Checked(PayKind::DepositRefund));
  QCOMPARE(bill.JSState, QStringLiteral("退单"));
  QCOMPARE(k.ToCollect(), Decimal(0));
}

void TestPaymentKinds::signForNeedsTheUsersPassword_data() {
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("password");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("named user") << "张三" << "pw" << true;
  QTest::newRow("empty user is the logged-in one") << "" << "pw" << true;
  QTest::newRow("wrong password") << "张三" << "bad" << false;
  QTest::newRow("other user") << "李四" << "pw" << false;
}

void TestPaymentKinds::signForNeedsTheUsersPassword() {
  QFETCH(QString, user);
  QFETCH(QString, password);
  QFETCH(bool, accepted);
  auto bill = GuestBill(300, 100);
  PaymentKinds k(bill);
  // Ticking the kind only opens the entry frame; the amount counts after ConfirmSignFor has
  // accepted the password.
  k.Set(PayKind::SignFor, true);
  QVERIFY(k.SignForFrameShown());
  QString note;
  QCOMPARE(k.ConfirmSignFor(user, password, Decimal(50), QStringLiteral("张三"), AcceptOnly, &note), accepted);
  if (accepted) {
    // 300 less the deposit of 100 and the 50 signed for leaves 150.
    QCOMPARE(k.ToCollect(), Decimal(150));
    QCOMPARE(note, QStringLiteral("张三签单：50"));
    QVERIFY(!k.SignForFrameShown());
  } else {
    // A refusal must leave no trace in the bill or the note, and the frame stays open for another
    // attempt.
    QCOMPARE(bill.QDMoney, Decimal(0));
    QCOMPARE(k.ToCollect(), Decimal(200));
    QVERIFY(note.isEmpty());
    QVERIFY(k.SignForFrameShown());
  }
}

void TestPaymentKinds::depositAboveTheBillGivesChange() {
  auto bill = GuestBill(100, 150);
  PaymentKinds k(bill);
  // The deposit exceeds the total, so 150 - 100 = 50 goes back to the guest.
  QCOMPARE(k.Change(), Decimal(50));
}

void TestPaymentKinds::typedTenderedAmountSurvivesRecomputation() {
  auto bill = GuestBill(300, 100);
  PaymentKinds k(bill);
  k.Recompute();
  QCOMPARE(bill.BKZFMoney, Decimal(200));
  // A typed amount takes priority over the computed one. After the total rises to 320, Recompute
  // leaves the 500 alone and the change is 500 + 100 - 320 = 280.
  k.SetTendered(500);
  bill.TotalPrice = 320;
  k.Recompute();
  QCOMPARE(bill.BKZFMoney, Decimal(500));
  QCOMPARE(k.Change(), Decimal(280));
}

void TestPaymentKinds::invoiceFlag() {
  auto bill = GuestBill(10, 0);
  PaymentKinds k(bill);
  k.Set(PayKind::Invoice, true);
  QCOMPARE(bill.InvoiceFlag, QStringLiteral("是"));
  k.Set(PayKind::Invoice, false);
  // Switching the flag off writes "否" and does not clear the field.
  QCOMPARE(bill.InvoiceFlag, QStringLiteral("否"));
}

void TestPaymentKinds::onAccountBoxTakesDigitsUpToTheTotal() {
  QString box;
  for (const char key : {'1', '2', 'a'}) {
    // The function returns the key to let through: 0 swallows it and 8 acts as a backspace. Here 1
    // and 2 pass and the letter is dropped, which leaves "12".
    const int taken = billwindow::OnAccountKey(box, key, core::Decimal(300));
    if (taken == 8) box.chop(1);
    else if (taken != 0) box += QChar(taken);
  }
  QCOMPARE(box, QStringLiteral("12"));
  // The box already exceeds the total of 300, so a further digit is turned into a backspace that
  // removes the last one.
  QCOMPARE(billwindow::OnAccountKey(QStringLiteral("301"), '5', core::Decimal(300)), 8);
  QCOMPARE(billwindow::OnAccountKey(QStringLiteral("30"), '.', core::Decimal(300)), int('.'));
  QCOMPARE(billwindow::OnAccountKey(QStringLiteral("301"), 8, core::Decimal(300)), 8);
}

TV_TEST_APPLESS_MAIN(TestPaymentKinds)
#include "tst_paymentkinds.moc"
