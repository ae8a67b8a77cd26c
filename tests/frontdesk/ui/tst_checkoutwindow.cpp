// The checkout's money through the bill window as the board opens it on the
// demo bath house, on both engines: what the payment boxes propose and
// refuse, the lines a checkout window adds, and what the books and the
// shift handover hold afterwards.

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

#include "core/db/Recordset.h"
#include "frontdesk/Handover.h"
#include "frontdesk/ui/helpers/DeskWindows.h"
#include "goods/clsMtl.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using billwindow::ui::dlgOrder;
using testsupport::D;

namespace {

QDateTime roadAt(int hour, int minute = 0) { return QDateTime(QDate(2026, 12, 14), QTime(hour, minute)); }

// A header box of the window by its field.
QLineEdit* headerBox(dlgOrder& w, const QString& field) {
  for (QLineEdit* box : w.findChild<QWidget*>(QStringLiteral("frameFields"))->findChildren<QLineEdit*>())
    if (box->objectName().endsWith(field, Qt::CaseInsensitive) && box->isVisible()) return box;
  return nullptr;
}

// Types over a box's text as the operator does.
void typeOver(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, text);
}

// The hand card opened through its windows: the opening, then `count`
// coconut juices at 10 added, then a cash deposit.
bool openCard(desktest::DeskWindows& r, const QString& code, int count, const QString& deposit) {
  if (!r.board(1162, code) || !r.pressOK()) return false;
  dlgOrder* add = r.board(1164, code);
  if (!add) return false;
  goods::clsMtl juice;
  juice.Code = QStringLiteral("0511");
  juice.name = QStringLiteral("椰汁");
  juice.SalePrice = 10;
  juice.SetOriginPrice(10);
  juice.SetAmount(count);
  if (add->InsertMtl(juice, true) != fields::PickAnswer::Done || !r.pressOK()) return false;
  if (deposit.isEmpty()) return true;
  dlgOrder* pay = r.board(1165, code);
  QLineEdit* box = pay ? headerBox(*pay, QStringLiteral("yjmoney")) : nullptr;
  if (!box) return false;
  typeOver(box, deposit);
  return r.pressOK();
}

// The shift that ends now starts after a handover at that time.
bool handOver(desktest::DeskWindows& r, const QDateTime& at) {
  const int id = r.b.count("Select Count(*) From Hotel_JBGL") + 1;
  return r.b.insert("Hotel_JBGL", {{"ID", id}, {"BillDate", at}, {"BeginDate", at}, {"JBMan", "张三"},
                                   {"BillMan", "李四"}, {"JJMoney", 0}, {"OutDepartMent", ""}});
}

}  // namespace

class TestCheckoutWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void partPaidOnAccountTakesTheRestTendered_data() { testsupport::AddEngineRows(); }
  void partPaidOnAccountTakesTheRestTendered();
};

// A checkout put partly on account used to be accepted with nothing
// tendered: the check counted the on-account amount twice and typing it
// proposed no rest, so the settlement booked cash the drawer never got.
void TestCheckoutWindow::partPaidOnAccountTakesTheRestTendered() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(handOver(r, roadAt(13, 59)));
  QVERIFY2(openCard(r, QStringLiteral("A003"), 26, QStringLiteral("60")), qPrintable(prompter.lastMessage()));
  dlgOrder* w = r.board(1166, QStringLiteral("A003"));
  QVERIFY(w);
  QCOMPARE(w->editor().Room()->TotalPrice, D("260"));
  QCOMPARE(w->editor().Room()->YJMoney, D("60"));
  auto* onAccount = w->findChild<QCheckBox*>(QStringLiteral("chkFkType1"));
  QVERIFY(onAccount && onAccount->text() == QStringLiteral("挂账"));
  QTest::mouseClick(onAccount, Qt::LeftButton);
  auto* owed = w->findChild<QLineEdit*>(QStringLiteral("txtGZMoney"));
  QVERIFY(owed && owed->isVisible());
  QCOMPARE(owed->text(), QStringLiteral("200"));
  QLineEdit* tendered = headerBox(*w, QStringLiteral("bkzfmoney"));
  QVERIFY(tendered);
  QCOMPARE(tendered->text(), QStringLiteral("0"));
  // 100 of it on account: the rest is proposed as tendered.
  typeOver(owed, QStringLiteral("100"));
  QCOMPARE(tendered->text(), QStringLiteral("100"));
  // Nothing tendered: refused, nothing written.
  typeOver(tendered, QStringLiteral("0"));
  QVERIFY(r.pressOK());
  QCOMPARE(prompter.lastMessage(), QStringLiteral("付款金额不足!"));
  QVERIFY(r.bill && r.bill->isVisible());
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB Where Code='A003'"), 0);
  typeOver(tendered, QStringLiteral("100"));
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  const QString settlement = r.b.scalar("Select BillCode From Hotel_SFB Where Code='A003'").toString();
  QVERIFY2(!settlement.isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.scalar("Select JSState From Hotel_SFB Where BillCode=?", {settlement}).toString(), QStringLiteral("挂账"));
  QCOMPARE(r.b.dec("Select SSMoney From Hotel_SFB Where BillCode=?", {settlement}), D("100"));
  QCOMPARE(r.b.dec("Select GZMoney From v_HotelSFB Where BillCode=?", {settlement}), D("100"));
  // The drawer holds the deposit and the 100 tendered.
  const std::optional<frontdesk::ShiftFigures> shift = frontdesk::LoadShift(r.b.db(), QString(), r.b.clock().now());
  QVERIFY(shift);
  QCOMPARE(shift->deposits, D("60"));
  QCOMPARE(shift->settlements, D("160"));
}

TV_TEST_MAIN(TestCheckoutWindow)
#include "tst_checkoutwindow.moc"
