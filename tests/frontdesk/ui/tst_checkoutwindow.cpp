// The checkout's money through the bill window as the board opens it on the
// demo bath house, on both engines: what the payment boxes propose and
// refuse, the lines a checkout window adds, and what the books and the
// shift handover hold afterwards.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "app/InstallServices.h"
#include "core/ui/ModalDialog.h"

#include "core/db/Recordset.h"
#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/mdlReg.h"
#include "frontdesk/Handover.h"
#include "frontdesk/OrderMng.h"
#include "frontdesk/ui/dlgHotel.h"
#include "frontdesk/ui/dlgOrderMng.h"
#include "goods/GoodsContext.h"
#include "frontdesk/ui/helpers/DeskWindows.h"
#include "goods/clsMtl.h"
#include "grid/ui/FlexGrid.h"
#include "params/mdlSysSetting.h"
#include "reports/templates/SheetPainter.h"
#include "rooms/mdlHotelOps.h"
#include "support/ReportTarget.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;
using testsupport::D;

namespace {

using desktest::BarStock;
using desktest::kBarJuice;
using desktest::lineRow;
using desktest::Manager;
using desktest::typeOver;

QDateTime roadAt(int hour, int minute = 0) { return QDateTime(QDate(2026, 12, 14), QTime(hour, minute)); }

// A header box of the window by its field.
QLineEdit* headerBox(dlgOrder& w, const QString& field) {
  for (QLineEdit* box : w.findChild<QWidget*>(QStringLiteral("frameFields"))->findChildren<QLineEdit*>())
    if (box->objectName().endsWith(field, Qt::CaseInsensitive) && box->isVisible()) return box;
  return nullptr;
}

// The header's payment mode.
QComboBox* payMode(dlgOrder& w) {
  for (QComboBox* box : w.findChild<QWidget*>(QStringLiteral("frameFields"))->findChildren<QComboBox*>())
    if (box->objectName().endsWith(QStringLiteral("skmode"), Qt::CaseInsensitive)) return box;
  return nullptr;
}

// The hand card opened through its windows: the opening, then `count`
// coconut juices at 10 added, then a cash deposit.
bool openCard(desktest::DeskWindows& r, const QString& code, int count, const QString& deposit) {
  if (!r.board(1162, code) || !r.pressOK()) return false;
  dlgOrder* add = r.board(1164, code);
  if (!add) return false;
  const goods::clsMtl juice = desktest::Juice(count);
  if (add->InsertMtl(juice, true) != fields::PickAnswer::Done || !r.pressOK()) return false;
  if (deposit.isEmpty()) return true;
  dlgOrder* pay = r.board(1165, code);
  QLineEdit* box = pay ? headerBox(*pay, QStringLiteral("yjmoney")) : nullptr;
  if (!box) return false;
  typeOver(box, deposit);
  return r.pressOK();
}

// The line's pop-up entry 消费退单, as the right click on the line shows it;
// null when the pop-up has none.
QAction* refundEntry(dlgOrder& w, const QString& name) {
  grid::FlexGrid& g = *w.LineGrid();
  const int row = lineRow(w, name), col = g.ColIndex(QStringLiteral("CLCode"));
  if (row < 0 || !testsupport::ClickCell(g, row, col) || !testsupport::RightClickCell(g, row, col) || !w.PopupMenu())
    return nullptr;
  for (QAction* a : w.PopupMenu()->actions())
    if (a->text() == QStringLiteral("消费退单")) return a;
  return nullptr;
}

// The line refunded from its pop-up.
bool refundByMenu(dlgOrder& w, const QString& name) {
  QAction* refund = refundEntry(w, name);
  if (!refund || !refund->isEnabled()) return false;
  refund->trigger();
  w.PopupMenu()->close();
  return true;
}

// The shift that ends now starts after a handover at that time.
bool handOver(desktest::DeskWindows& r, const QDateTime& at) {
  const int id = r.b.count("Select Count(*) From Hotel_JBGL") + 1;
  return r.b.insert("Hotel_JBGL", {{"ID", id}, {"BillDate", at}, {"BeginDate", at}, {"JBMan", "张三"},
                                   {"BillMan", "李四"}, {"JJMoney", 0}, {"OutDepartMent", ""}});
}

// The settled list's 修改账单 on a settlement: the row it opens, in the bill
// window the manager opens.
bool reopenFromHistory(desktest::DeskWindows& r, const QString& settlement) {
  rooms::HotelPtr row;
  {
    const goods::SessionScope scope(*r.session);
    row = frontdesk::SettlementToReopen(r.b.db(), settlement);
  }
  if (!row) return false;
  r.windows.openBill(row, rooms::mdlHotel::GetOrderTypeByCmd(1166, row->IsHotel), 1166);
  return r.bill && r.bill->isVisible();
}

// 删除当前开单 on the tile, a manager with the right to delete signing for it.
bool deleteOpenBill(desktest::DeskWindows& r, testsupport::ScriptedPrompter& prompter, const QString& code) {
  if (!r.b.insert("Sys_Users", {{"ID", 55}, {"Code", "55"}, {"Name", "manager"}, {"ParentID", 1},
                                {"Pwd", core::PasswordHash::Make(QStringLiteral("pw"), 1000)}}) ||
      !r.b.insert("Sys_Permission", {{"UserID", 55}, {"RoleID", 162}, {"PermString", "AAAAXXXXXXXXXXX"}}))
    return false;
  r.windows.askAuthoriser = [](const QString&) {
    return std::make_optional(std::pair{QStringLiteral("manager"), QStringLiteral("pw")});
  };
  prompter.answerMessage(platform::Yes);
  frontdesk::OpContext context;
  context.tile = frontdesk::LoadTileRecord(*r.session, frontdesk::kOwnPage, code);
  return frontdesk::DeleteOpenBill(*r.session, context, r.windows);
}

// The checkout window with 退单 ticked and a reason typed, then OK.
bool cancelAtCheckout(desktest::DeskWindows& r, const QString& code) {
  dlgOrder* w = r.board(1166, code);
  if (!w) return false;
  auto* cancel = w->findChild<QCheckBox*>(QStringLiteral("chkFkType3"));
  QLineEdit* remark = headerBox(*w, QStringLiteral("remark"));
  if (!cancel || cancel->text() != QStringLiteral("退单") || !remark) return false;
  QTest::mouseClick(cancel, Qt::LeftButton);
  typeOver(remark, QStringLiteral("complaint"));
  if (!r.pressOK()) return false;
  return QTest::qWaitFor([&] { return !r.bill || !r.bill->isVisible(); });
}

// In a shift from 13:59, the hand card A003 (26 juices, 260) with a cash
// deposit of 60, checked out at 14:30 with the member 8001's card read: 100
// put on account, the rest (100) from the card; the shift handed over at
// 17:00, the clock at 18:00. Its settlement code; empty when a step failed.
QString PartByCardRestOnAccount(desktest::DeskWindows& r) {
  if (!handOver(r, roadAt(13, 59)) || !openCard(r, QStringLiteral("A003"), 26, QStringLiteral("60"))) return {};
  r.b.clock().set(roadAt(14, 30));
  dlgOrder* w = r.board(1166, QStringLiteral("A003"));
  if (!w || !w->UpdateByCustomerCode(QStringLiteral("8001"))) return {};
  QTest::mouseClick(w->findChild<QCheckBox*>(QStringLiteral("chkFkType1")), Qt::LeftButton);
  typeOver(w->findChild<QLineEdit*>(QStringLiteral("txtGZMoney")), QStringLiteral("100"));
  QComboBox* mode = payMode(*w);
  if (headerBox(*w, QStringLiteral("bkzfmoney"))->text() != QStringLiteral("100") || !mode ||
      mode->findText(QStringLiteral("储值卡扣除")) < 0)
    return {};
  mode->setCurrentIndex(mode->findText(QStringLiteral("储值卡扣除")));
  if (!r.pressOK() || !QTest::qWaitFor([&] { return !r.bill || !r.bill->isVisible(); })) return {};
  if (!handOver(r, roadAt(17))) return {};
  r.b.clock().set(roadAt(18));
  return r.b.scalar("Select BillCode From Hotel_SFB Where Code='A003'").toString();
}

}  // namespace

class TestCheckoutWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void partPaidOnAccountTakesTheRestTendered_data() { testsupport::AddEngineRows(); }
  void partPaidOnAccountTakesTheRestTendered();
  void linesAddedAtCheckoutAreStoredAndPrinted_data() { testsupport::AddEngineRows(); }
  void linesAddedAtCheckoutAreStoredAndPrinted();
  void cancelledBillFreesTechniciansAndStock_data();
  void cancelledBillFreesTechniciansAndStock();
  void roomTakenAsALineIsFreedWithItsCard_data();
  void roomTakenAsALineIsFreedWithItsCard();
  void cardBillSettledAgainInCashCreditsTheCard_data() { testsupport::AddEngineRows(); }
  void cardBillSettledAgainInCashCreditsTheCard();
  void memberCardShowsTheMemberAndHisBalanceBeforeOK_data() { testsupport::AddEngineRows(); }
  void memberCardShowsTheMemberAndHisBalanceBeforeOK();
  void onAccountBillCorrectedFromTheHistoryCollectsWhatIsOwed_data() { testsupport::AddEngineRows(); }
  void onAccountBillCorrectedFromTheHistoryCollectsWhatIsOwed();
  void settledBillDeletedFromTheHistoryHandsTheDepositBack_data() { testsupport::AddEngineRows(); }
  void settledBillDeletedFromTheHistoryHandsTheDepositBack();
  void partPaidOnAccountSettledLaterCountsEachShiftOnce_data();
  void partPaidOnAccountSettledLaterCountsEachShiftOnce();
  void refundedLineIsStoredAsRefunded_data();
  void refundedLineIsStoredAsRefunded();
  void cardPartOfAnOnAccountBillStaysPaidWhenTheRestIsSettled_data();
  void cardPartOfAnOnAccountBillStaysPaidWhenTheRestIsSettled();
  void payModeChosenFirstStaysWithThePaymentKinds_data();
  void payModeChosenFirstStaysWithThePaymentKinds();
  void signForNeedsARealUserWithHisPassword_data() { testsupport::AddEngineRows(); }
  void signForNeedsARealUserWithHisPassword();
  void depositFromTheCardIsRefused_data();
  void depositFromTheCardIsRefused();
  void freeOrCancelledAgainHandsTheCardPartBackToTheCard_data();
  void freeOrCancelledAgainHandsTheCardPartBackToTheCard();
  void freeGroupHandsEachBillItsOwnDeposit_data() { testsupport::AddEngineRows(); }
  void freeGroupHandsEachBillItsOwnDeposit();
  void freeOrCancelledSettledAgainChargesWhatItsBillsHold_data();
  void freeOrCancelledSettledAgainChargesWhatItsBillsHold();

 private:
  QTemporaryDir dir_;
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

// Lines added in the checkout window (a drink typed in after Insert, the
// copy of a refund from the pop-up) used to be charged but never written:
// the settlement took 116 of the window while the bill's lines stored 114.
void TestCheckoutWindow::linesAddedAtCheckoutAreStoredAndPrinted() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  testsupport::ReportTarget target;
  target.answerWindow(testsupport::ReportTarget::WindowAnswer::Print);
  core::mdlReg::WriteAppSetting(QStringLiteral("chkRelOper1166"), 1);
  dlgOrder* w = r.board(1166, QStringLiteral("A001"));
  QVERIFY(w);
  QCOMPARE(w->editor().Room()->TotalPrice, D("114"));
  grid::FlexGrid& g = *w->LineGrid();
  const int code = g.ColIndex(QStringLiteral("CLCode")), name = g.ColIndex(QStringLiteral("CLName"));
  // The soda refunded from the line's pop-up.
  QVERIFY(refundByMenu(*w, QStringLiteral("苏打水")));
  // A coconut juice typed in after Insert.
  testsupport::PressGridKey(g, Qt::Key_Insert);
  QCOMPARE(g.Rows(), g.FixedRows() + 5);
  const int added = lineRow(*w, QString());
  QVERIFY(added > 0);
  // The code is taken and the next cell opens for typing: Escape leaves it.
  testsupport::TypeIntoCell(g, added, code, QStringLiteral("0511"));
  QVERIFY(g.IsEditing() && g.Col() != code);
  for (QWidget* e : g.view()->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (e->isVisible()) QTest::keyClick(e, Qt::Key_Escape);
  QVERIFY(!g.IsEditing());
  QCOMPARE(g.TextMatrix(added, name), QStringLiteral("椰汁"));
  QCOMPARE(w->editor().Room()->TotalPrice, D("116"));
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  const QString settlement = r.b.scalar("Select BillCode From Hotel_SFB Where Code='A001'").toString();
  QVERIFY2(!settlement.isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.dec("Select TotalPrice From Hotel_SFB Where BillCode=?", {settlement}), D("116"));
  QCOMPARE(r.b.dec("Select Sum(SumP) From Hotel_XFMX Where BillCode='SPKD-DEMO-01'"), D("116"));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode='SPKD-DEMO-01' And StopJS<>1"), 0);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode='SPKD-DEMO-01' And CLCode='0511'"), 1);
  // The receipt shows the drink with the bill.
  QVERIFY2(target.printed().size() == 1, qPrintable(prompter.messageTexts().join(u'|')));
  const QString pdf = dir_.filePath(QStringLiteral("added-%1.pdf").arg(QTest::currentDataTag()));
  QString error;
  QVERIFY2(reports::WritePdf(*target.printed().first().report, *target.printed().first().pagination, pdf, &error),
           qPrintable(error));
  const QString text = desktest::PdfText(pdf);
  for (const QString& expected : {QStringLiteral("椰汁"), QStringLiteral("苏打水"), QStringLiteral("116.00")})
    QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
}

void TestCheckoutWindow::cancelledBillFreesTechniciansAndStock_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("deleted");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "退单 checkout") << engine << false;
    QTest::newRow(e + "删除当前开单") << engine << true;
  }
}

// A 退单 checkout deleted the bill's lines before its technicians were
// freed, so they stayed 忙 for good; neither it nor 删除当前开单 brought the
// stock cache back, so the drinks sold stayed off the shelf.
void TestCheckoutWindow::cancelledBillFreesTechniciansAndStock() {
  DESK_OPEN(r);
  QFETCH(bool, deleted);
  testsupport::ScriptedPrompter prompter;
  const BarStock bar;
  dlgOrder* add = r.board(1164, QStringLiteral("A001"));
  QVERIFY(add);
  const goods::clsMtl juice = desktest::Juice(3);
  QCOMPARE(add->InsertMtl(juice, true), fields::PickAnswer::Done);
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  QCOMPARE(r.b.dec(kBarJuice), D("-3"));
  QCOMPARE(r.b.scalar("Select JSState From YL_JS Where Code='J02'").toString(), QStringLiteral("忙"));
  if (deleted) {
    QVERIFY2(deleteOpenBill(r, prompter, QStringLiteral("A001")), qPrintable(prompter.lastMessage()));
  } else {
    QVERIFY(cancelAtCheckout(r, QStringLiteral("A001")));
    QCOMPARE(r.b.scalar("Select JSState From Hotel_SFB Where Code='A001'").toString(), QStringLiteral("退单"));
  }
  QVERIFY2(r.b.scalar("Select State From YL_SP Where Code='A001'").toInt() == 0, qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode='SPKD-DEMO-01'"), 0);
  QCOMPARE(r.b.scalar("Select JSState From YL_JS Where Code='J02'").toString(), QStringLiteral("闲"));
  QCOMPARE(r.b.dec(kBarJuice), D("0"));
}

void TestCheckoutWindow::roomTakenAsALineIsFreedWithItsCard_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("road");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    for (const char* road : {"结账", "退单", "删除当前开单"}) QTest::newRow(e + road) << engine << QString::fromUtf8(road);
  }
}

// A leisure room taken into a hand card's bill from the pick tree stayed
// 开单 for good: the checkout and 删除当前开单 freed the hand cards only,
// and the editions of hand cards show no leisure room to free it by.
void TestCheckoutWindow::roomTakenAsALineIsFreedWithItsCard() {
  DESK_OPEN(r);
  QFETCH(QString, road);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(r.b.insert("YL_HotelGroup", {{"ID", 1}, {"Name", "包房"}, {"OrderNo", 1}, {"ParentID", 0}}));
  QVERIFY(r.b.insert("YL_Hotel", {{"ID", 1}, {"Code", "K1"}, {"Name", "大包"}, {"ObjID", 1}, {"OrderNo", 1}, {"State", 0}}));
  QVERIFY(r.b.insert("Pub_CJGroup", {{"ID", 4}, {"ParentID", 0}, {"Code", "04"}, {"Name", "包间客房"}, {"OrderNo", 4}, {"IsHide", 0}}));
  QVERIFY(r.b.insert("Pub_CJB", {{"ID", 901}, {"Code", "0601"}, {"Name", "包房费"}, {"Unit", "间"}, {"GroupID", 4},
                                 {"MtlType", 2}, {"SalePrice", 60}, {"HourJF", 1}}));
  app::InstallBillWindow();
  const auto noOpener = qScopeGuard([] { billwindow::ui::SetPickListOpener({}); });

  // 增加消费 on A001: the room item of 包间客房, double-clicked in the tree,
  // opens the free rooms; K1 is double-clicked there, the rate left as it is.
  dlgOrder* add = r.board(1164, QStringLiteral("A001"));
  QVERIFY(add);
  add->keepSession = r.session;
  QTreeWidget* tree = add->PickTreeWidget();
  QTreeWidgetItem* rooms = nullptr;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0).startsWith(QStringLiteral("包间客房"))) rooms = tree->topLevelItem(i);
  QStringList tops;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) tops << tree->topLevelItem(i)->text(0);
  QVERIFY2(rooms, qPrintable(tops.join(u'|')));
  tree->expandItem(rooms);
  QTreeWidgetItem* item = nullptr;
  for (int i = 0; i < rooms->childCount(); ++i)
    if (rooms->child(i)->text(0).contains(QStringLiteral("包房费"))) item = rooms->child(i);
  QVERIFY(item);
  tree->scrollToItem(item);
  const QPoint at = tree->visualItemRect(item).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QCOMPARE(tree->currentItem(), item);
  QStringList met;
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      met << d.objectName();
      auto* picker = qobject_cast<frontdesk::dlgHotel*>(&d);
      if (!picker) return;
      // The group 包房 clicked in the picker's tree, then its one room.
      picker->resize(900, 560);
      QVERIFY(QTest::qWaitForWindowExposed(picker));
      QTreeWidget* groups = picker->Tree();
      QVERIFY(groups->topLevelItemCount() > 0);
      QTreeWidgetItem* group = groups->topLevelItem(0);
      QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, groups->visualItemRect(group).center());
      QVERIFY(testsupport::DoubleClickCell(*picker->TileGrid(), 0, 0));
    });
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  }
  QCOMPARE(met, (QStringList{QStringLiteral("dlgHotel"), QStringLiteral("dlgInput")}));
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode='SPKD-DEMO-01' And CLCode='K1' And MtlType=2"), 1);
  QCOMPARE(r.b.scalar("Select State From YL_Hotel Where Code='K1'").toInt(), 1);
  QCOMPARE(r.b.scalar("Select BillCode From YL_Hotel Where Code='K1'").toString(), QStringLiteral("SPKD-DEMO-01"));

  if (road == QStringLiteral("结账")) {
    QVERIFY(r.board(1166, QStringLiteral("A001")));
    QVERIFY(r.pressOK());
    QTRY_VERIFY(!r.bill || !r.bill->isVisible());
    QCOMPARE(r.b.scalar("Select JSState From Hotel_SFB Where Code='A001'").toString(), QStringLiteral("已结账"));
  } else if (road == QStringLiteral("退单")) {
    QVERIFY(cancelAtCheckout(r, QStringLiteral("A001")));
  } else {
    QVERIFY2(deleteOpenBill(r, prompter, QStringLiteral("A001")), qPrintable(prompter.lastMessage()));
  }
  QVERIFY2(r.b.scalar("Select State From YL_SP Where Code='A001'").toInt() == 0, qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.scalar("Select State From YL_Hotel Where Code='K1'").toInt(), 0);
  QCOMPARE(r.b.scalar("Select BillCode From YL_Hotel Where Code='K1'").toString(), QString());
}

// A member card at checkout (its number typed into 会员卡号, Enter) showed
// neither the member nor his stored value before OK: the checkout shows
// them, locked, beside the amounts.
void TestCheckoutWindow::memberCardShowsTheMemberAndHisBalanceBeforeOK() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  dlgOrder* w = r.board(1166, QStringLiteral("A001"));
  QVERIFY(w);
  QLineEdit* card = headerBox(*w, QStringLiteral("customercode"));
  QLineEdit* member = headerBox(*w, QStringLiteral("customer"));
  QLineEdit* balance = headerBox(*w, QStringLiteral("totalje"));
  QVERIFY(card && member && balance);
  QVERIFY(member->isReadOnly() || !member->isEnabled());
  QVERIFY(balance->isReadOnly() || !balance->isEnabled());
  card->setFocus();
  QTest::keyClicks(card, QStringLiteral("8001"));
  QTest::keyClick(card, Qt::Key_Return);
  QCOMPARE(member->text(), QStringLiteral("王先生"));
  QCOMPARE(core::Decimal::LeadingNumber(balance->text()).toString(), QStringLiteral("2000"));
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join(u'|')));
  w->editor().SetChanged(false);
  w->close();
}

// A card-paid bill settled again in cash without its member used to leave
// the card debited: only the new payer's totals were recomputed.
void TestCheckoutWindow::cardBillSettledAgainInCashCreditsTheCard() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(r.b.exec("Update Mem_Pay Set JFValue=20"));
  QVERIFY(r.b.exec("Update Member Set TotalJE=20, Pwd='' Where Code='8001'"));
  dlgOrder* w = r.board(1166, QStringLiteral("A002"));
  QVERIFY(w);
  // The member's card read at the desk, paid from its stored value.
  QVERIFY(w->UpdateByCustomerCode(QStringLiteral("8001")));
  QComboBox* mode = payMode(*w);
  QVERIFY(mode && mode->findText(QStringLiteral("储值卡扣除")) >= 0);
  mode->setCurrentIndex(mode->findText(QStringLiteral("储值卡扣除")));
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  const QString settlement = r.b.scalar("Select BillCode From Hotel_SFB Where Code='A002'").toString();
  QVERIFY2(!settlement.isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), D("0"));

  // The settled list's 修改账单: cash, and no member.
  QVERIFY(reopenFromHistory(r, settlement));
  mode = payMode(*r.bill);
  QVERIFY(mode);
  mode->setCurrentIndex(mode->findText(QStringLiteral("现金")));
  QLineEdit* member = headerBox(*r.bill, QStringLiteral("customercode"));
  QVERIFY(member);
  member->setFocus();
  member->selectAll();
  QTest::keyClick(member, Qt::Key_Delete);
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  QCOMPARE(r.b.scalar("Select SKMode From Hotel_SFB Where BillCode=?", {settlement}).toString(), QStringLiteral("现金"));
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), D("20"));
}

// 修改账单 of the settled list on a bill left on account used to reopen it
// as a settled bill: the whole bill asked again under the first checkout's
// date, so the shift that collected counted nothing. It opens now as the
// on-account list opens it: the owed amount, dated when it is collected.
void TestCheckoutWindow::onAccountBillCorrectedFromTheHistoryCollectsWhatIsOwed() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(openCard(r, QStringLiteral("A003"), 26, QStringLiteral("60")), qPrintable(prompter.lastMessage()));
  // 260 with 60 deposited: the 200 left go on account.
  dlgOrder* w = r.board(1166, QStringLiteral("A003"));
  QVERIFY(w);
  QTest::mouseClick(w->findChild<QCheckBox*>(QStringLiteral("chkFkType1")), Qt::LeftButton);
  QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("txtGZMoney"))->text(), QStringLiteral("200"));
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  const QString settlement = r.b.scalar("Select BillCode From Hotel_SFB Where Code='A003'").toString();
  QVERIFY2(!settlement.isEmpty(), qPrintable(prompter.lastMessage()));
  QVERIFY(handOver(r, roadAt(17)));

  // 18:00 the guest pays what he owes; the cashier finds the bill in 历史明细.
  r.b.clock().set(roadAt(18));
  QVERIFY(reopenFromHistory(r, settlement));
  QCOMPARE(r.bill->FlagLabel()->text(), QStringLiteral("结账单号：") + settlement);
  QLineEdit* tendered = headerBox(*r.bill, QStringLiteral("bkzfmoney"));
  QVERIFY(tendered);
  QCOMPARE(tendered->text(), QStringLiteral("200"));
  typeOver(tendered, QStringLiteral("199"));
  QVERIFY(r.pressOK());
  QCOMPARE(prompter.lastMessage(), QStringLiteral("付款金额不足!"));
  typeOver(tendered, QStringLiteral("200"));
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB Where Code='A003'"), 1);
  QCOMPARE(r.b.scalar("Select JSState From Hotel_SFB Where BillCode=?", {settlement}).toString(), QStringLiteral("已结账"));
  QCOMPARE(r.b.dec("Select SSMoney From Hotel_SFB Where BillCode=?", {settlement}), D("200"));
  // The shift that collected counts it.
  const std::optional<frontdesk::ShiftFigures> shift = frontdesk::LoadShift(r.b.db(), QString(), r.b.clock().now());
  QVERIFY(shift);
  QCOMPARE(shift->settlements, D("200"));
}

// 删除账单 of the settled list used to delete the bill's deposit rows with
// it, so the deposit the drawer took vanished from the books, and left the
// stock cache counting the drinks sold. The deposit rows stay and the
// deposit is handed back in cash, as deleting an open bill does; the bar's
// stock comes back.
void TestCheckoutWindow::settledBillDeletedFromTheHistoryHandsTheDepositBack() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  const BarStock bar;
  QVERIFY2(openCard(r, QStringLiteral("A003"), 26, QStringLiteral("60")), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.dec(kBarJuice), D("-26"));
  dlgOrder* w = r.board(1166, QStringLiteral("A003"));
  QVERIFY(w);
  QCOMPARE(headerBox(*w, QStringLiteral("bkzfmoney"))->text(), QStringLiteral("200"));
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  const QString settlement = r.b.scalar("Select BillCode From Hotel_SFB Where Code='A003'").toString();
  QVERIFY2(!settlement.isEmpty(), qPrintable(prompter.lastMessage()));
  const QString bill = r.b.scalar("Select KDBillCode From v_HotelSFB Where BillCode=?", {settlement}).toString();
  QVERIFY(!bill.isEmpty());

  // 历史明细: a right click on the settlement's row, 删除账单, Yes.
  r.b.clock().set(roadAt(15));
  const std::optional<frontdesk::ShiftFigures> before = frontdesk::LoadShift(r.b.db(), QString(), r.b.clock().now());
  QVERIFY(before);
  Manager m(r, 1195);
  QVERIFY(m.window && m.window->isVisible());
  QVERIFY(m.remove(prompter, settlement));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("确信要删除账单[") + settlement +
                                       QStringLiteral("],删除账单后将强制删除该账单消费的明细及结账信息！"));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB Where BillCode=?", {settlement}), 0);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_BKKD Where BillCode=?", {bill}), 0);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}), 0);
  // The deposit row stays; the refund, in cash, hands it back.
  QCOMPARE(r.b.count("Select Count(*) From Hotel_YJGL Where RelBillCode=?", {bill}), 2);
  QCOMPARE(r.b.dec("Select TotalPrice From Hotel_YJGL Where RelBillCode=? And Remark='删除单据退押金'", {bill}), D("-60"));
  QCOMPARE(r.b.dec(kBarJuice), D("0"));
  // The shift hands over what the drawer holds: the deposit went back.
  const std::optional<frontdesk::ShiftFigures> shift = frontdesk::LoadShift(r.b.db(), QString(), r.b.clock().now());
  QVERIFY(shift);
  // 60 fewer deposits; the settlement's 200 and the deposit it took in are gone.
  QCOMPARE(shift->deposits, before->deposits - D("60"));
  QCOMPARE(shift->settlements, before->settlements - D("260"));
}

void TestCheckoutWindow::partPaidOnAccountSettledLaterCountsEachShiftOnce_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("command");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "挂帐管理") << engine << 1179;
    QTest::newRow(e + "历史明细 修改账单") << engine << 1195;
  }
}

// A bill part-paid at its on-account checkout (260: 60 deposit, 100 paid,
// 100 owed) and settled in a later shift: the settlement row is replaced,
// dated when the rest is collected. What the first checkout received used
// to live on only as the new row's deposit, with no deposit row of its own:
// the books did not balance and the first shift's takings were gone. It is
// kept as a deposit row of the bill, dated and booked when it was taken.
void TestCheckoutWindow::partPaidOnAccountSettledLaterCountsEachShiftOnce() {
  DESK_OPEN(r);
  QFETCH(int, command);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(handOver(r, roadAt(13, 59)));
  QVERIFY2(openCard(r, QStringLiteral("A003"), 26, QStringLiteral("60")), qPrintable(prompter.lastMessage()));
  r.b.clock().set(roadAt(14, 30));
  dlgOrder* w = r.board(1166, QStringLiteral("A003"));
  QVERIFY(w);
  QTest::mouseClick(w->findChild<QCheckBox*>(QStringLiteral("chkFkType1")), Qt::LeftButton);
  typeOver(w->findChild<QLineEdit*>(QStringLiteral("txtGZMoney")), QStringLiteral("100"));
  QCOMPARE(headerBox(*w, QStringLiteral("bkzfmoney"))->text(), QStringLiteral("100"));
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  const QString settlement = r.b.scalar("Select BillCode From Hotel_SFB Where Code='A003'").toString();
  QVERIFY2(!settlement.isEmpty(), qPrintable(prompter.lastMessage()));
  const QString bill = r.b.scalar("Select KDBillCode From v_HotelSFB Where BillCode=?", {settlement}).toString();
  std::optional<frontdesk::ShiftFigures> shift = frontdesk::LoadShift(r.b.db(), QString(), roadAt(17));
  QVERIFY(shift);
  QCOMPARE(shift->settlements, D("160"));
  QVERIFY(handOver(r, roadAt(17)));

  // 18:00 the guest pays the 100 he owes.
  r.b.clock().set(roadAt(18));
  Manager m(r, command);
  QVERIFY(m.window && m.window->isVisible());
  QVERIFY(m.settle(prompter, settlement));
  QVERIFY2(r.bill && r.bill->isVisible(), qPrintable(prompter.lastMessage()));
  QLineEdit* tendered = headerBox(*r.bill, QStringLiteral("bkzfmoney"));
  QVERIFY(tendered);
  QCOMPARE(tendered->text(), QStringLiteral("100"));
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB Where Code='A003'"), 1);
  QCOMPARE(r.b.scalar("Select JSState From Hotel_SFB Where BillCode=?", {settlement}).toString(), QStringLiteral("已结账"));
  QCOMPARE(r.b.dec("Select SSMoney From Hotel_SFB Where BillCode=?", {settlement}), D("100"));
  QCOMPARE(r.b.dec("Select YJMoney From Hotel_SFB Where BillCode=?", {settlement}), D("160"));
  // The first checkout's 100 is a deposit row of the bill, taken at 14:30 in cash.
  QCOMPARE(r.b.dec("Select YJMoney From Hotel_BKKD Where BillCode=?", {bill}), D("160"));
  QCOMPARE(r.b.dec("Select TotalPrice From Hotel_YJGL Where RelBillCode=? And BillDate=?", {bill, roadAt(14, 30)}), D("100"));
  QCOMPARE(r.b.scalar("Select SKMode From Hotel_YJGL Where RelBillCode=? And BillDate=?", {bill, roadAt(14, 30)}).toString(),
           QStringLiteral("现金"));
  // Each shift counts what it took, once: the first 160 (deposits), the second 100.
  QCOMPARE(r.b.dec("Select Sum(TotalPrice) From Hotel_YJGL Where BillDate>? And BillDate<=?", {roadAt(13, 59), roadAt(17)}),
           D("160"));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB Where BillDate>? And BillDate<=?", {roadAt(13, 59), roadAt(17)}), 0);
  shift = frontdesk::LoadShift(r.b.db(), QString(), r.b.clock().now());
  QVERIFY(shift);
  QCOMPARE(shift->deposits, D("0"));
  QCOMPARE(shift->settlements, D("100"));
}

void TestCheckoutWindow::refundedLineIsStoredAsRefunded_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("operation");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "增加消费") << engine << 1164;
    QTest::newRow(e + "结账") << engine << 1166;
  }
}

// 消费退单 on a stored line wrote its negative copy but never the refunded
// line's own mark (TDFlag 1, "已退单"): the stock and the sales, which leave
// refunded lines out, counted the drinks as sold with the copy left out; the
// refunded massage ran on with its technician busy; and the next window
// offered the same line for refunding again.
void TestCheckoutWindow::refundedLineIsStoredAsRefunded() {
  DESK_OPEN(r);
  QFETCH(int, operation);
  testsupport::ScriptedPrompter prompter;
  const BarStock bar;
  dlgOrder* add = r.board(1164, QStringLiteral("A001"));
  QVERIFY(add);
  const goods::clsMtl juice = desktest::Juice(3);
  QCOMPARE(add->InsertMtl(juice, true), fields::PickAnswer::Done);
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  QCOMPARE(r.b.dec(kBarJuice), D("-3"));
  QCOMPARE(r.b.scalar("Select JSState From YL_JS Where Code='J02'").toString(), QStringLiteral("忙"));

  // The juice and the massage refunded from their pop-up, then OK.
  dlgOrder* w = r.board(operation, QStringLiteral("A001"));
  QVERIFY(w);
  QVERIFY(refundByMenu(*w, QStringLiteral("椰汁")));
  QVERIFY(refundByMenu(*w, QStringLiteral("头部按摩")));
  QVERIFY(r.pressOK());
  QTRY_VERIFY2(!r.bill || !r.bill->isVisible(), qPrintable(prompter.lastMessage()));
  const char* const lines = "Select Count(*) From Hotel_XFMX Where BillCode='SPKD-DEMO-01' And CLCode=? And TDFlag=1 And Remark=?";
  for (const char* code : {"0511", "0210"}) {
    QCOMPARE(r.b.count(lines, {code, QStringLiteral("已退单")}), 1);
    QCOMPARE(r.b.count(lines, {code, QStringLiteral("退单")}), 1);
  }
  QCOMPARE(r.b.dec("Select Sum(SumP) From Hotel_XFMX Where BillCode='SPKD-DEMO-01'"), D("46"));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode='SPKD-DEMO-01' And CLCode='0210' And StopJS<>1"), 0);
  QCOMPARE(r.b.scalar("Select JSState From YL_JS Where Code='J02'").toString(), QStringLiteral("闲"));
  // The juices are back on the bar's shelf and sold none.
  QCOMPARE(r.b.dec(kBarJuice), D("0"));
  QCOMPARE(r.b.count("Select Count(*) From v_cjSaleYL Where BillCode='SPKD-DEMO-01' And CLCode='0511'"), 0);
  if (operation == 1166) {
    QCOMPARE(r.b.dec("Select TotalPrice From Hotel_SFB Where Code='A001'"), D("46"));
    return;
  }
  // The next window offers neither refunded line, nor its copy, for refunding again.
  QCOMPARE(r.b.dec("Select TotalPrice From Hotel_BKKD Where BillCode='SPKD-DEMO-01'"), D("46"));
  w = r.board(1164, QStringLiteral("A001"));
  QVERIFY(w);
  for (const QString& name : {QStringLiteral("椰汁"), QStringLiteral("头部按摩")}) {
    QAction* again = refundEntry(*w, name);
    QVERIFY(again);
    QVERIFY2(!again->isEnabled(), qPrintable(name));
    w->PopupMenu()->close();
  }
}

void TestCheckoutWindow::cardPartOfAnOnAccountBillStaysPaidWhenTheRestIsSettled_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("command");
  QTest::addColumn<QString>("restMode");
  QTest::addColumn<QString>("balance");
  QTest::addColumn<QString>("byCard");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    for (int command : {1179, 1195}) {
      const QByteArray c = command == 1179 ? "挂帐管理 " : "历史明细 ";
      QTest::newRow(e + c + "rest in cash") << engine << command << QStringLiteral("现金") << QStringLiteral("1900")
                                            << QStringLiteral("100");
      QTest::newRow(e + c + "rest by card") << engine << command << QStringLiteral("储值卡扣除") << QStringLiteral("1800")
                                            << QStringLiteral("200");
    }
  }
}

// A bill paid partly from a member's card and partly left on account (260:
// 60 deposit, 100 by card, 100 owed): settling the rest later replaced the
// settlement row, and the card's 100 went with it, so the card got its 100
// back (or paid the rest with the first 100 forgotten). The card part stays
// paid, counted once; the later settlement collects only what is owed.
void TestCheckoutWindow::cardPartOfAnOnAccountBillStaysPaidWhenTheRestIsSettled() {
  DESK_OPEN(r);
  QFETCH(int, command);
  QFETCH(QString, restMode);
  QFETCH(QString, balance);
  QFETCH(QString, byCard);
  testsupport::ScriptedPrompter prompter;
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), D("2000"));
  const core::Decimal spentBefore = r.b.dec("Select TotalXF From Member Where Code='8001'");
  const QString settlement = PartByCardRestOnAccount(r);
  QVERIFY2(!settlement.isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.scalar("Select SKMode From Hotel_SFB Where BillCode=?", {settlement}).toString(), QStringLiteral("储值卡扣除"));
  QCOMPARE(r.b.dec("Select SSMoney From Hotel_SFB Where BillCode=?", {settlement}), D("100"));
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), D("1900"));
  QCOMPARE(r.b.dec("Select TotalXFCZK From Member Where Code='8001'"), D("100"));

  // 18:00 the guest settles the 100 he owes.
  Manager m(r, command);
  QVERIFY(m.window && m.window->isVisible());
  QVERIFY(m.settle(prompter, settlement));
  QVERIFY2(r.bill && r.bill->isVisible(), qPrintable(prompter.lastMessage()));
  QCOMPARE(headerBox(*r.bill, QStringLiteral("bkzfmoney"))->text(), QStringLiteral("100"));
  QComboBox* mode = payMode(*r.bill);
  QVERIFY(mode && mode->findText(restMode) >= 0);
  mode->setCurrentIndex(mode->findText(restMode));
  QVERIFY(r.pressOK());
  QTRY_VERIFY2(!r.bill || !r.bill->isVisible(), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB Where Code='A003'"), 1);
  QCOMPARE(r.b.scalar("Select JSState From Hotel_SFB Where BillCode=?", {settlement}).toString(), QStringLiteral("已结账"));
  QCOMPARE(r.b.scalar("Select SKMode From Hotel_SFB Where BillCode=?", {settlement}).toString(), restMode);
  QCOMPARE(r.b.dec("Select SSMoney From Hotel_SFB Where BillCode=?", {settlement}), D("100"));
  // The card's first 100 stays paid: the balance falls only by what the card paid now.
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), D(qPrintable(balance)));
  QCOMPARE(r.b.dec("Select TotalXFCZK From Member Where Code='8001'"), D(qPrintable(byCard)));
  QCOMPARE(r.b.dec("Select TotalXF From Member Where Code='8001'"), spentBefore + D("260"));
  // The drawer of neither shift took the card's 100.
  QCOMPARE(r.b.dec("Select Sum(TotalPrice) From Hotel_YJGL Where BillDate>? And BillDate<=? And SKMode='现金'",
                   {roadAt(13, 59), roadAt(17)}),
           D("60"));
  const std::optional<frontdesk::ShiftFigures> shift = frontdesk::LoadShift(r.b.db(), QString(), r.b.clock().now());
  QVERIFY(shift);
  QCOMPARE(shift->deposits, D("0"));
  QCOMPARE(shift->settlements, restMode == QStringLiteral("现金") ? D("100") : D("0"));

  // The bill deleted from 历史明细: the card gets its 100 back, the drawer hands back the 60 it took.
  const QString bill = r.b.scalar("Select KDBillCode From v_HotelSFB Where BillCode=?", {settlement}).toString();
  QVERIFY(!bill.isEmpty());
  Manager history(r, 1195);
  QVERIFY(history.window && history.window->isVisible());
  QVERIFY(history.remove(prompter, settlement));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB Where BillCode=?", {settlement}), 0);
  const char* const handedBack = "Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=? And Remark='删除单据退押金' And SKMode=?";
  QCOMPARE(r.b.dec(handedBack, {bill, QStringLiteral("储值卡扣除")}), D("-100"));
  QCOMPARE(r.b.dec(handedBack, {bill, QStringLiteral("现金")}), D("-60"));
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), D("2000"));
  QCOMPARE(r.b.dec("Select TotalXFCZK From Member Where Code='8001'"), D("0"));
  QCOMPARE(r.b.dec("Select TotalXF From Member Where Code='8001'"), spentBefore);
}

void TestCheckoutWindow::payModeChosenFirstStaysWithThePaymentKinds_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("box");
  QTest::addColumn<QString>("owed");
  QTest::addColumn<QString>("byCard");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "挂账") << engine << 1 << QStringLiteral("100") << QStringLiteral("100");
    QTest::newRow(e + "开发票") << engine << 5 << QString() << QStringLiteral("200");
  }
}

// The payment mode chosen before a payment-kind box was ticked (or the
// on-account amount typed) went back to the bill's own mode when the box
// showed the bill again: the card payment the operator chose was booked as
// cash the drawer never took.
void TestCheckoutWindow::payModeChosenFirstStaysWithThePaymentKinds() {
  DESK_OPEN(r);
  QFETCH(int, box);
  QFETCH(QString, owed);
  QFETCH(QString, byCard);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(openCard(r, QStringLiteral("A003"), 26, QStringLiteral("60")), qPrintable(prompter.lastMessage()));
  dlgOrder* w = r.board(1166, QStringLiteral("A003"));
  QVERIFY(w);
  QVERIFY(w->UpdateByCustomerCode(QStringLiteral("8001")));
  QComboBox* mode = payMode(*w);
  QVERIFY(mode && mode->findText(QStringLiteral("储值卡扣除")) >= 0);
  mode->setCurrentIndex(mode->findText(QStringLiteral("储值卡扣除")));
  QTest::mouseClick(w->findChild<QCheckBox*>(QStringLiteral("chkFkType%1").arg(box)), Qt::LeftButton);
  if (!owed.isEmpty()) typeOver(w->findChild<QLineEdit*>(QStringLiteral("txtGZMoney")), owed);
  QCOMPARE(mode->currentText(), QStringLiteral("储值卡扣除"));
  QCOMPARE(headerBox(*w, QStringLiteral("bkzfmoney"))->text(), byCard);
  QVERIFY(r.pressOK());
  QTRY_VERIFY2(!r.bill || !r.bill->isVisible(), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.scalar("Select SKMode From Hotel_SFB Where Code='A003'").toString(), QStringLiteral("储值卡扣除"));
  QCOMPARE(r.b.dec("Select SSMoney From Hotel_SFB Where Code='A003'"), D(qPrintable(byCard)));
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), D("2000") - D(qPrintable(byCard)));
}

// 签单 at the checkout: who signs is a user of the account set, with his
// own password; the administrators' group row (系统管理员, no password of
// its own) used to sign for anything. The signed amount is left out of what
// is collected, logged with the signer, and the handover shows it apart.
void TestCheckoutWindow::signForNeedsARealUserWithHisPassword() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(handOver(r, roadAt(13, 59)));
  QVERIFY(r.b.insert("Sys_Users", {{"ID", 55}, {"Code", "55"}, {"Name", "manager"}, {"ParentID", 1},
                                   {"Pwd", core::PasswordHash::Make(QStringLiteral("pw"), 1000)}}));
  dlgOrder* w = r.board(1166, QStringLiteral("A002"));
  QVERIFY(w);
  QCOMPARE(w->editor().Room()->TotalPrice, D("20"));
  auto* signFor = w->findChild<QCheckBox*>(QStringLiteral("chkFkType0"));
  QVERIFY(signFor && signFor->text() == QStringLiteral("签单"));
  QTest::mouseClick(signFor, Qt::LeftButton);
  QWidget* frame = w->findChild<QWidget*>(QStringLiteral("frameQD"));
  QVERIFY(frame && frame->isVisible());
  auto* user = frame->findChild<QLineEdit*>(QStringLiteral("txtUser"));
  auto* password = frame->findChild<QLineEdit*>(QStringLiteral("txtPwd"));
  auto* amount = frame->findChild<QLineEdit*>(QStringLiteral("txtQDMoney"));
  auto* ok = frame->findChild<QPushButton*>(QStringLiteral("cmdOK"));
  QVERIFY(user && password && amount && ok);
  const auto sign = [&](const QString& who, const QString& pw) {
    for (auto [box, text] : {std::pair{user, who}, std::pair{password, pw}, std::pair{amount, QStringLiteral("20")}}) {
      box->setFocus();
      box->selectAll();
      QTest::keyClick(box, Qt::Key_Delete);
      // Chinese comes from the input method, committed into the box.
      QInputMethodEvent typed;
      typed.setCommitString(text);
      QCoreApplication::sendEvent(box, &typed);
    }
    QCoreApplication::processEvents();  // the frame shown is laid out
    QTest::mouseClick(ok, Qt::LeftButton);
  };
  // The group row without a password, then a user with a wrong one: refused.
  for (const auto& [who, pw] : {std::pair{QStringLiteral("系统管理员"), QString()},
                                std::pair{QStringLiteral("manager"), QStringLiteral("nope")}}) {
    sign(who, pw);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("用户") + who + QStringLiteral("不存在或者密码错误！请重新输入"));
    QVERIFY(frame->isVisible());
    QCOMPARE(w->editor().Room()->QDMoney, D("0"));
  }
  sign(QStringLiteral("manager"), QStringLiteral("pw"));
  QVERIFY(!frame->isVisible());
  QCOMPARE(w->editor().Room()->QDMoney, D("20"));
  QCOMPARE(headerBox(*w, QStringLiteral("bkzfmoney"))->text(), QStringLiteral("0"));
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  const QString settlement = r.b.scalar("Select BillCode From Hotel_SFB Where Code='A002'").toString();
  QVERIFY2(!settlement.isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.dec("Select QDMoney From Hotel_SFB Where BillCode=?", {settlement}), D("20"));
  QCOMPARE(r.b.dec("Select SSMoney From Hotel_SFB Where BillCode=?", {settlement}), D("0"));
  QCOMPARE(r.b.count("Select Count(*) From Sys_Log Where Operation='签单' And Action=?", {QStringLiteral("manager签单：20")}), 1);
  const std::optional<frontdesk::ShiftFigures> shift = frontdesk::LoadShift(r.b.db(), QString(), r.b.clock().now());
  QVERIFY(shift);
  QCOMPARE(shift->signFor, D("20"));
  QCOMPARE(shift->settlements, D("0"));
}

void TestCheckoutWindow::depositFromTheCardIsRefused_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("command");  // 1165 续退押金 on an open card, 1162 开单 with its deposit
  QTest::addColumn<QString>("amount");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "续退押金") << engine << 1165 << QStringLiteral("1000");
    QTest::newRow(e + "开单") << engine << 1162 << QStringLiteral("500");
  }
}

// Used to go wrong: a deposit taken by 储值卡扣除 (1000 on a bill of 100, or
// 500 when the card was opened) took nothing from the member's card and
// asked nothing of it, and the checkout then paid out 900 in cash for it.
// The card pays at checkout only: the deposit is refused, nothing is
// written, and the same window takes it in cash.
void TestCheckoutWindow::depositFromTheCardIsRefused() {
  DESK_OPEN(r);
  QFETCH(int, command);
  QFETCH(QString, amount);
  testsupport::ScriptedPrompter prompter;
  const QString card = QStringLiteral("A003");
  if (command == 1165) QVERIFY2(openCard(r, card, 10, QString()), qPrintable(prompter.lastMessage()));
  const core::Decimal balance = r.b.dec("Select TotalJE From Member Where Code='8001'");
  const int deposits = r.b.count("Select Count(*) From Hotel_YJGL");
  dlgOrder* w = r.board(command, card);
  QVERIFY(w);
  QVERIFY(w->UpdateByCustomerCode(QStringLiteral("8001")));
  QLineEdit* box = headerBox(*w, QStringLiteral("yjmoney"));
  QVERIFY(box);
  typeOver(box, amount);
  QComboBox* mode = payMode(*w);
  QVERIFY(mode && mode->findText(QStringLiteral("储值卡扣除")) >= 0);
  mode->setCurrentIndex(mode->findText(QStringLiteral("储值卡扣除")));
  prompter.clear();
  QVERIFY(r.pressOK());
  QCOMPARE(prompter.messageTexts(),
           QStringList{QStringLiteral("押金不能从储值卡扣除，请选择其他付款方式！储值卡在结账时扣除消费金额。")});
  QVERIFY(r.bill && r.bill->isVisible());
  QCOMPARE(r.b.count("Select Count(*) From Hotel_YJGL"), deposits);
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), balance);
  if (command == 1162) QCOMPARE(r.b.count("Select State From YL_SP Where Code=?", {card}), 0);

  // In cash the same window takes it.
  mode->setCurrentIndex(mode->findText(QStringLiteral("现金")));
  QVERIFY(r.pressOK());
  QTRY_VERIFY2(!r.bill || !r.bill->isVisible(), qPrintable(prompter.lastMessage()));
  const QString bill = r.b.scalar("Select BillCode From YL_SP Where Code=?", {card}).toString();
  QVERIFY(!bill.isEmpty());
  QCOMPARE(r.b.dec("Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=? And SKMode='现金'", {bill}),
           D(qPrintable(amount)));
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), balance);
}

void TestCheckoutWindow::freeOrCancelledAgainHandsTheCardPartBackToTheCard_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("command");
  QTest::addColumn<int>("kind");  // the payment-kind box: 2 免费, 3 退单
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    for (int command : {1179, 1195})
      for (int kind : {2, 3})
        QTest::newRow(e + (command == 1179 ? "挂帐管理 " : "历史明细 ") + (kind == 2 ? "免费" : "退单"))
            << engine << command << kind;
  }
}

// Used to go wrong: a bill paid 100 from a member's card, 60 deposited in
// cash and 100 left on account, settled again as free or cancelled with 退押金
// ticked, handed the whole 160 back in cash; the card stayed 100 short and
// the drawer paid out money it never took. The card's 100 goes back to the
// card, the 60 in cash.
void TestCheckoutWindow::freeOrCancelledAgainHandsTheCardPartBackToTheCard() {
  DESK_OPEN(r);
  QFETCH(int, command);
  QFETCH(int, kind);
  testsupport::ScriptedPrompter prompter;
  const QString settlement = PartByCardRestOnAccount(r);
  QVERIFY2(!settlement.isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), D("1900"));

  // 18:00 the bill settled again as free or cancelled, 退押金 ticked.
  Manager m(r, command);
  QVERIFY(m.window && m.window->isVisible());
  QVERIFY(m.settle(prompter, settlement));
  QVERIFY2(r.bill && r.bill->isVisible(), qPrintable(prompter.lastMessage()));
  auto* box = r.bill->findChild<QCheckBox*>(QStringLiteral("chkFkType%1").arg(kind));
  auto* back = r.bill->findChild<QCheckBox*>(QStringLiteral("chkFkType4"));
  QVERIFY(box && back && back->text() == QStringLiteral("退押金"));
  QTest::mouseClick(box, Qt::LeftButton);
  if (!back->isChecked()) QTest::mouseClick(back, Qt::LeftButton);
  QVERIFY(back->isChecked());
  typeOver(headerBox(*r.bill, QStringLiteral("remark")), QStringLiteral("complaint"));
  QVERIFY(r.pressOK());
  QTRY_VERIFY2(!r.bill || !r.bill->isVisible(), qPrintable(prompter.lastMessage()));

  const QString bill = r.b.scalar("Select KDBillCode From v_HotelSFB Where BillCode=?", {settlement}).toString();
  QVERIFY(!bill.isEmpty());
  const char* const handedBack = "Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=? And TotalPrice<0 And SKMode=?";
  QCOMPARE(r.b.dec(handedBack, {bill, QStringLiteral("储值卡扣除")}), D("-100"));
  QCOMPARE(r.b.dec(handedBack, {bill, QStringLiteral("现金")}), D("-60"));
  QCOMPARE(r.b.dec("Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?", {bill}), D("0"));
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), D("2000"));
  QCOMPARE(r.b.dec("Select TotalXFCZK From Member Where Code='8001'"), D("0"));
  // The evening's drawer hands back only the 60 it took.
  const std::optional<frontdesk::ShiftFigures> shift = frontdesk::LoadShift(r.b.db(), QString(), r.b.clock().now());
  QVERIFY(shift);
  QCOMPARE(shift->deposits, D("-60"));
}

// Used to go wrong: A004 (deposit 40) merged into A003 (deposit 60), made
// free from A004 with 退押金 ticked, handed the group's 100 back against
// A004's bill alone: A003's bill kept 60 it no longer held and A004's showed
// -60. Each bill gets its own deposit back.
void TestCheckoutWindow::freeGroupHandsEachBillItsOwnDeposit() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(handOver(r, roadAt(13, 59)));
  QVERIFY2(openCard(r, QStringLiteral("A003"), 2, QStringLiteral("60")), qPrintable(prompter.lastMessage()));
  QVERIFY2(openCard(r, QStringLiteral("A004"), 1, QStringLiteral("40")), qPrintable(prompter.lastMessage()));
  const QString mainBill = r.b.scalar("Select BillCode From YL_SP Where Code='A003'").toString();
  const QString attachedBill = r.b.scalar("Select BillCode From YL_SP Where Code='A004'").toString();
  dlgOrder* merge = r.board(1167, QStringLiteral("A003"));
  QVERIFY(merge);
  grid::FlexGrid& offered = *merge->LeftGrid();
  const int row = testsupport::RowWithText(offered, QStringLiteral("Code"), QStringLiteral("A004"));
  QVERIFY(row > 0);
  QVERIFY(testsupport::ClickCell(offered, row, offered.ColIndex(QStringLiteral("Code"))));
  merge->SelectButton(0)->click();
  prompter.answerMessage(platform::Yes);
  QVERIFY(r.pressOK());
  QTRY_VERIFY2(!r.bill || !r.bill->isVisible(), qPrintable(prompter.lastMessage()));

  r.b.clock().set(roadAt(15));
  dlgOrder* w = r.board(1166, QStringLiteral("A004"));
  QVERIFY(w);
  QCOMPARE(w->editor().Room()->YJMoney, D("100"));
  auto* free = w->findChild<QCheckBox*>(QStringLiteral("chkFkType2"));
  auto* back = w->findChild<QCheckBox*>(QStringLiteral("chkFkType4"));
  QVERIFY(free && back && free->text() == QStringLiteral("免费"));
  QTest::mouseClick(free, Qt::LeftButton);
  if (!back->isChecked()) QTest::mouseClick(back, Qt::LeftButton);
  QVERIFY(back->isChecked());
  typeOver(headerBox(*w, QStringLiteral("remark")), QStringLiteral("opening day"));
  QVERIFY(r.pressOK());
  QTRY_VERIFY2(!r.bill || !r.bill->isVisible(), qPrintable(prompter.lastMessage()));
  const char* const handedBack = "Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=? And TotalPrice<0 And SKMode='现金'";
  QCOMPARE(r.b.dec(handedBack, {mainBill}), D("-60"));
  QCOMPARE(r.b.dec(handedBack, {attachedBill}), D("-40"));
  for (const QString& bill : {mainBill, attachedBill}) {
    QCOMPARE(r.b.dec("Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?", {bill}), D("0"));
    QCOMPARE(r.b.dec("Select YJMoney From Hotel_BKKD Where BillCode=?", {bill}), D("0"));
  }
  const std::optional<frontdesk::ShiftFigures> shift = frontdesk::LoadShift(r.b.db(), QString(), r.b.clock().now());
  QVERIFY(shift);
  QCOMPARE(shift->deposits, D("0"));
}

void TestCheckoutWindow::freeOrCancelledSettledAgainChargesWhatItsBillsHold_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("kind");         // the payment-kind box of the first settlement: 2 免费, 3 退单
  QTest::addColumn<bool>("onAccount");   // put on account first, made free or cancelled in 挂帐管理
  QTest::addColumn<QString>("due");      // what the settlement again in cash collects
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "退单") << engine << 3 << false << QStringLiteral("0");
    QTest::newRow(e + "免费") << engine << 2 << false << QStringLiteral("260");
    QTest::newRow(e + "挂账, 挂帐管理 退单") << engine << 3 << true << QStringLiteral("0");
    QTest::newRow(e + "挂账, 挂帐管理 免费") << engine << 2 << true << QStringLiteral("260");
  }
}

// Used to go wrong: a settlement that made its bill free or cancelled it,
// settled again from 历史明细 in cash, kept the kind's word as its payment
// mode. A free one collected nothing again and was stored settled; a
// cancelled one, whose lines went with it, collected the 260 its lines had
// come to and was stored settled "退单", charging for lines it no longer
// had. The payment mode goes with the kind, and a cancelled bill comes to
// what its bills still hold: nothing.
void TestCheckoutWindow::freeOrCancelledSettledAgainChargesWhatItsBillsHold() {
  DESK_OPEN(r);
  QFETCH(int, kind);
  QFETCH(bool, onAccount);
  QFETCH(QString, due);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(openCard(r, QStringLiteral("A003"), 26, QStringLiteral("60")), qPrintable(prompter.lastMessage()));
  const auto freeOrCancel = [&](dlgOrder& w) {
    QTest::mouseClick(w.findChild<QCheckBox*>(QStringLiteral("chkFkType%1").arg(kind)), Qt::LeftButton);
    // The deposit goes back with the kind.
    auto* back = w.findChild<QCheckBox*>(QStringLiteral("chkFkType4"));
    if (!back->isChecked()) QTest::mouseClick(back, Qt::LeftButton);
    typeOver(headerBox(w, QStringLiteral("remark")), QStringLiteral("complaint"));
    return r.pressOK() && QTest::qWaitFor([&] { return !r.bill || !r.bill->isVisible(); });
  };
  dlgOrder* w = r.board(1166, QStringLiteral("A003"));
  QVERIFY(w);
  if (!onAccount) {
    QVERIFY(freeOrCancel(*w));
  } else {
    QTest::mouseClick(w->findChild<QCheckBox*>(QStringLiteral("chkFkType1")), Qt::LeftButton);
    QVERIFY(r.pressOK());
    QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  }
  const QString settlement = r.b.scalar("Select BillCode From Hotel_SFB Where Code='A003'").toString();
  QVERIFY2(!settlement.isEmpty(), qPrintable(prompter.lastMessage()));
  if (onAccount) {
    Manager owed(r, 1179);
    QVERIFY(owed.window && owed.window->isVisible());
    QVERIFY(owed.settle(prompter, settlement));
    QVERIFY2(r.bill && r.bill->isVisible(), qPrintable(prompter.lastMessage()));
    QVERIFY(freeOrCancel(*r.bill));
  }
  const QString word = kind == 2 ? QStringLiteral("免费") : QStringLiteral("退单");
  QCOMPARE(r.b.scalar("Select JSState From Hotel_SFB Where BillCode=?", {settlement}).toString(), word);
  const QString bill = r.b.scalar("Select KDBillCode From v_HotelSFB Where BillCode=?", {settlement}).toString();
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}) > 0, kind == 2);
  QCOMPARE(r.b.dec("Select YJMoney From Hotel_BKKD Where BillCode=?", {bill}), D("0"));

  // 历史明细 修改账单: no kind ticked, paid in cash.
  r.b.clock().set(roadAt(18));
  Manager history(r, 1195);
  QVERIFY(history.window && history.window->isVisible());
  QVERIFY(history.settle(prompter, settlement));
  QVERIFY2(r.bill && r.bill->isVisible(), qPrintable(prompter.lastMessage()));
  for (int box = 0; box < 4; ++box) QVERIFY(!r.bill->findChild<QCheckBox*>(QStringLiteral("chkFkType%1").arg(box))->isChecked());
  QCOMPARE(headerBox(*r.bill, QStringLiteral("totalprice"))->text(), due);
  QCOMPARE(headerBox(*r.bill, QStringLiteral("bkzfmoney"))->text(), due);
  QVERIFY(r.pressOK());
  QTRY_VERIFY2(!r.bill || !r.bill->isVisible(), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB Where Code='A003'"), 1);
  QCOMPARE(r.b.scalar("Select JSState From Hotel_SFB Where BillCode=?", {settlement}).toString(), QStringLiteral("已结账"));
  QCOMPARE(r.b.scalar("Select SKMode From Hotel_SFB Where BillCode=?", {settlement}).toString(), QStringLiteral("现金"));
  QCOMPARE(r.b.dec("Select TotalPrice From Hotel_SFB Where BillCode=?", {settlement}), D(qPrintable(due)));
  QCOMPARE(r.b.dec("Select SSMoney From Hotel_SFB Where BillCode=?", {settlement}), D(qPrintable(due)));
}

TV_TEST_MAIN(TestCheckoutWindow)
#include "tst_checkoutwindow.moc"
