// One door per rule on the desk's roads, through the windows as a cashier
// takes them, on both engines with the books checked after each case: a
// consumption line changed on any road moves its stock and its bill's
// totals, and a settled bill's line keeps what it was settled at; an
// operation started by the follow-on after a bill's OK asks its right as
// the board does; a checkout's credits never exceed what is owed.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include "core/PasswordHash.h"
#include "frontdesk/ui/helpers/DeskWindows.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "rooms/mdlHotelOps.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;
using desktest::lineRow;
using desktest::typeOver;
using testsupport::D;

namespace {

const char* const kDoorsJuiceLine = "Select %1 From Hotel_XFMX Where BillCode='SPKD-DEMO-01' And CLCode='0511'";

// Three coconut juices added to A001's bill through 增加消费.
bool threeJuices(desktest::DeskWindows& r) {
  dlgOrder* add = r.board(1164, QStringLiteral("A001"));
  if (!add || add->InsertMtl(desktest::Juice(3), true) != fields::PickAnswer::Done || !r.pressOK()) return false;
  return QTest::qWaitFor([&] { return !r.bill || !r.bill->isVisible(); });
}

// A payment-kind box clicked on its indicator, as the cashier clicks it.
void tick(QCheckBox* box) {
  QVERIFY(box && box->isVisible());
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// A cashier (user 91) refused operation 2 of the command, logged in until
// the guard goes; the rights read afresh for the next test.
struct RefusedCashier {
  RefusedCashier(desktest::DeskWindows& r, int command) {
    ok = r.b.insert("Sys_Users", {{"ID", 91}, {"Code", "91"}, {"Name", "收银员"}, {"ParentID", 1}}) &&
         r.b.exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Select 91, ID, "
                                 "'AXXXXXXXXXXXXXX' From Sys_Roles Where Code=?"),
                  {QString::number(command)});
    params::gLoginID = 91;
    params::mdlSystem::InitUserPermAll(0);
  }
  ~RefusedCashier() {
    params::gLoginID = login;
    params::mdlSystem::ClearUserPermissions();
  }
  const int login = params::gLoginID;
  bool ok = false;
};

}  // namespace

class TestDeskDoors : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void lineTypedOverMovesItsStockOnEveryRoad_data();
  void lineTypedOverMovesItsStockOnEveryRoad();
  void settledLineKeepsWhatItWasSettledAt_data();
  void settledLineKeepsWhatItWasSettledAt();
  void followOnAsksItsRight_data();
  void followOnAsksItsRight();
  void checkoutCreditsNeverExceedWhatIsOwed_data();
  void checkoutCreditsNeverExceedWhatIsOwed();
};

void TestDeskDoors::lineTypedOverMovesItsStockOnEveryRoad_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("operation");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "增加消费") << engine << 1164;
    QTest::newRow(e + "结账") << engine << 1166;
  }
}

// 3 juices typed down to 1 in the checkout window (F7): the line and the
// settlement said 1, the bar's stock row still said 3 out and the bill's
// totals 30, as only the adding window's save moved them.
void TestDeskDoors::lineTypedOverMovesItsStockOnEveryRoad() {
  DESK_OPEN(r);
  QFETCH(int, operation);
  testsupport::ScriptedPrompter prompter;
  const desktest::BarStock bar;
  QVERIFY2(threeJuices(r), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.dec(desktest::kBarJuice), D("-3"));
  dlgOrder* w = r.board(operation, QStringLiteral("A001"));
  QVERIFY(w);
  grid::FlexGrid& lines = *w->LineGrid();
  const int row = lineRow(*w, QStringLiteral("椰汁"));
  QVERIFY(row > 0);
  QVERIFY(testsupport::TypeIntoCell(lines, row, lines.ColIndex(QStringLiteral("Amount")), QStringLiteral("1")));
  QVERIFY(r.pressOK());
  QTRY_VERIFY2(!r.bill || !r.bill->isVisible(), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.dec(QString::fromLatin1(kDoorsJuiceLine).arg(QStringLiteral("Amount"))), D("1"));
  QCOMPARE(r.b.dec(QString::fromLatin1(kDoorsJuiceLine).arg(QStringLiteral("SumP"))), D("10"));
  QCOMPARE(r.b.dec(desktest::kBarJuice), D("-1"));
  const core::Decimal lineSum = r.b.dec("Select Sum(SumP) From Hotel_XFMX Where BillCode='SPKD-DEMO-01'");
  QCOMPARE(r.b.dec("Select TotalPrice From Hotel_BKKD Where BillCode='SPKD-DEMO-01'"), lineSum);
  if (operation == 1166) QCOMPARE(r.b.dec("Select TotalPrice From Hotel_SFB Where Code='A001'"), lineSum);
}

void TestDeskDoors::settledLineKeepsWhatItWasSettledAt_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("command");  // the list: 1195 历史明细, 1179 挂帐管理
  QTest::addColumn<QString>("column");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("refused");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "历史明细 数量") << engine << 1195 << QStringLiteral("Amount") << QStringLiteral("1") << true;
    QTest::newRow(e + "历史明细 单价") << engine << 1195 << QStringLiteral("Price") << QStringLiteral("1") << true;
    QTest::newRow(e + "挂帐管理 数量") << engine << 1179 << QStringLiteral("Amount") << QStringLiteral("1") << true;
    QTest::newRow(e + "历史明细 备注") << engine << 1195 << QStringLiteral("Remark") << QStringLiteral("少冰") << false;
  }
}

// 历史明细 on a settled bill, 数量 typed 1 over 3: the line was stored with
// Amount 1 and its sum still 30, the settlement kept 30 and the bar's stock
// row 3 out against 1 moved, and nobody was told. A settled line keeps what
// it is worth; what moves no money (its remark) is still written.
void TestDeskDoors::settledLineKeepsWhatItWasSettledAt() {
  DESK_OPEN(r);
  QFETCH(int, command);
  QFETCH(QString, column);
  QFETCH(QString, typed);
  QFETCH(bool, refused);
  testsupport::ScriptedPrompter prompter;
  const desktest::BarStock bar;
  QVERIFY2(threeJuices(r), qPrintable(prompter.lastMessage()));
  dlgOrder* w = r.board(1166, QStringLiteral("A001"));
  QVERIFY(w);
  if (command == 1179) {
    tick(w->findChild<QCheckBox*>(QStringLiteral("chkFkType1")));
    typeOver(w->findChild<QLineEdit*>(QStringLiteral("txtGZMoney")), QStringLiteral("20"));
  }
  QVERIFY(r.pressOK());
  QTRY_VERIFY2(!r.bill || !r.bill->isVisible(), qPrintable(prompter.lastMessage()));
  const QString settlement = r.b.scalar("Select BillCode From Hotel_SFB Where Code='A001'").toString();
  QVERIFY(!settlement.isEmpty());
  const core::Decimal settled = r.b.dec("Select TotalPrice From Hotel_SFB Where BillCode=?", {settlement});

  desktest::Manager m(r, command);
  QVERIFY(m.window && m.window->isVisible());
  QVERIFY(m.click(settlement) > 0);
  grid::FlexGrid& lines = *m.window->grdPage();
  const int row = testsupport::RowWithText(lines, QStringLiteral("CLCode"), QStringLiteral("0511"));
  QVERIFY(row > 0);
  const int col = lines.ColIndex(column);
  const QString shown = lines.TextMatrix(row, col);
  const int told = int(prompter.messageTexts().size());
  QVERIFY(testsupport::TypeIntoCell(lines, row, col, typed));
  if (refused) {
    // The cell shows what the line holds again.
    QCOMPARE(lines.TextMatrix(row, col), shown);
    QCOMPARE(int(prompter.messageTexts().size()), told + 1);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("该账单已经结账，不能修改消费的数量、单价、金额或项目！"));
    QCOMPARE(r.b.dec(QString::fromLatin1(kDoorsJuiceLine).arg(QStringLiteral("Amount"))), D("3"));
    QCOMPARE(r.b.dec(QString::fromLatin1(kDoorsJuiceLine).arg(QStringLiteral("Price"))), D("10"));
  } else {
    QCOMPARE(lines.TextMatrix(row, col), typed);
    QCOMPARE(int(prompter.messageTexts().size()), told);
    QCOMPARE(r.b.scalar(QString::fromLatin1(kDoorsJuiceLine).arg(column)).toString(), typed);
  }
  QCOMPARE(r.b.dec(QString::fromLatin1(kDoorsJuiceLine).arg(QStringLiteral("SumP"))), D("30"));
  QCOMPARE(r.b.dec("Select TotalPrice From Hotel_SFB Where BillCode=?", {settlement}), settled);
  QCOMPARE(r.b.dec(desktest::kBarJuice), D("-3"));
}

void TestDeskDoors::followOnAsksItsRight_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("first");    // the operation confirmed
  QTest::addColumn<QString>("tile");
  QTest::addColumn<int>("refused");  // the follow-on the cashier may not run; 0: all allowed
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "增加消费 → 结账, refused") << engine << 1164 << QStringLiteral("A001") << 1166;
    QTest::newRow(e + "宾客开单 → 增加消费, refused") << engine << 1162 << QStringLiteral("A006") << 1164;
    QTest::newRow(e + "增加消费 → 结账") << engine << 1164 << QStringLiteral("A001") << 0;
    QTest::newRow(e + "宾客开单 → 增加消费") << engine << 1162 << QStringLiteral("A006") << 0;
  }
}

// A cashier refused 宾客结账 was refused at F7 but settled the bill through
// 增加消费 → 结账, and one refused 增加消费 added drinks through the opening's
// 开单后立即增加消费: the window's follow-on opened the next window itself.
void TestDeskDoors::followOnAsksItsRight() {
  DESK_OPEN(r);
  QFETCH(int, first);
  QFETCH(QString, tile);
  QFETCH(int, refused);
  testsupport::ScriptedPrompter prompter;
  // The next window is the fixture's, as the board's is.
  rooms::mdlHotel::NextStepWindows& next = rooms::mdlHotel::NextStep();
  const rooms::mdlHotel::NextStepWindows kept = next;
  const auto restore = qScopeGuard([&] { rooms::mdlHotel::NextStep() = kept; });
  next.unloadDlg = nullptr;
  next.showConsumptionBill = [&r](const rooms::HotelPtr& h, int orderType, int op) { r.windows.openBill(h, orderType, op); };
  std::optional<RefusedCashier> cashier;
  if (refused) {
    cashier.emplace(r, refused);
    QVERIFY(cashier->ok);
  }
  const int following = first == 1162 ? 1164 : 1166;
  QPointer<dlgOrder> w = r.board(first, tile);
  QVERIFY(w);
  if (first == 1164) {
    QCOMPARE(w->InsertMtl(desktest::Juice(1), true), fields::PickAnswer::Done);
    QAction* checkout = w->Action(QStringLiteral("JZ"));
    QVERIFY(checkout && checkout->isVisible() && checkout->text() == QStringLiteral("结账"));
    checkout->trigger();
  } else {
    auto* chain = w->findChild<QCheckBox*>(QStringLiteral("chkRelOper"));
    QVERIFY(chain && chain->isVisible() && chain->text() == QStringLiteral("开单后立即增加消费"));
    if (!chain->isChecked()) QTest::mouseClick(chain, Qt::LeftButton);
    QVERIFY(r.pressOK());
  }
  // The bill confirmed is saved either way.
  QTRY_VERIFY2(!w || !w->isVisible(), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_BKKD B Join YL_SP T On T.BillCode=B.BillCode Where T.Code=? And "
                     "B.RZState='正在消费'",
                     {tile}),
           1);
  if (refused) {
    QVERIFY2(prompter.lastMessage().contains(QStringLiteral("没有对该操作的权限")), qPrintable(prompter.lastMessage()));
    QVERIFY(!r.bill || !r.bill->isVisible());
  } else {
    QTRY_VERIFY(r.bill && r.bill->isVisible());
    QCOMPARE(r.bill->GetMsgID(), following);
    r.bill->close();
  }
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB"), 0);
}

void TestDeskDoors::checkoutCreditsNeverExceedWhatIsOwed_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("onAccount");  // typed into 挂账's box; empty: not ticked
  QTest::addColumn<bool>("pasted");        // the on-account amount pasted (Ctrl+V) instead
  QTest::addColumn<QString>("signedFor");  // signed for (签单); empty: none
  QTest::addColumn<QString>("message");    // empty: settled
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    const QString owed = QStringLiteral("不能大于扣除押金后的应收金额[20]，请重新输入！");
    QTest::newRow(e + "挂账 typed") << engine << QStringLiteral("200") << false << QString()
                                    << QStringLiteral("挂账金额[200]") + owed;
    QTest::newRow(e + "挂账 pasted") << engine << QStringLiteral("5000") << true << QString()
                                     << QStringLiteral("挂账金额[5000]") + owed;
    QTest::newRow(e + "签单") << engine << QString() << false << QStringLiteral("50")
                              << QStringLiteral("签单金额[50]") + owed;
    QTest::newRow(e + "签单 and 挂账") << engine << QStringLiteral("10") << false << QStringLiteral("15")
                                       << QStringLiteral("挂账金额[10]、签单金额[15]合计[25]") + owed;
    QTest::newRow(e + "挂账 of all that is owed") << engine << QStringLiteral("20") << false << QString() << QString();
  }
}

// 挂账 ticked and 1000 typed on a bill of 100 stored SSMoney -900 and took
// 900 out of the shift's cash: the box's key filter let one digit past the
// total and Ctrl+V skipped it, and 签单 had no bound at all.
void TestDeskDoors::checkoutCreditsNeverExceedWhatIsOwed() {
  DESK_OPEN(r);
  QFETCH(QString, onAccount);
  QFETCH(bool, pasted);
  QFETCH(QString, signedFor);
  QFETCH(QString, message);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(r.b.insert("Sys_Users", {{"ID", 55}, {"Code", "55"}, {"Name", "manager"}, {"ParentID", 1},
                                   {"Pwd", core::PasswordHash::Make(QStringLiteral("pw"), 1000)}}));
  dlgOrder* w = r.board(1166, QStringLiteral("A002"));
  QVERIFY(w);
  QCOMPARE(w->editor().Room()->TotalPrice, D("20"));
  if (!signedFor.isEmpty()) {
    tick(w->findChild<QCheckBox*>(QStringLiteral("chkFkType0")));
    QWidget* frame = w->findChild<QWidget*>(QStringLiteral("frameQD"));
    QVERIFY(frame && frame->isVisible());
    typeOver(frame->findChild<QLineEdit*>(QStringLiteral("txtUser")), QStringLiteral("manager"));
    typeOver(frame->findChild<QLineEdit*>(QStringLiteral("txtPwd")), QStringLiteral("pw"));
    typeOver(frame->findChild<QLineEdit*>(QStringLiteral("txtQDMoney")), signedFor);
    QTest::mouseClick(frame->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QCOMPARE(w->editor().Room()->QDMoney, testsupport::D(signedFor.toUtf8().constData()));
  }
  if (!onAccount.isEmpty()) {
    tick(w->findChild<QCheckBox*>(QStringLiteral("chkFkType1")));
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtGZMoney"));
    QVERIFY(box && box->isVisible());
    if (pasted) {
      QApplication::clipboard()->setText(onAccount);
      box->setFocus();
      box->selectAll();
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
      typeOver(box, onAccount);
    }
    QCOMPARE(box->text(), onAccount);
  }
  QVERIFY(r.pressOK());
  if (message.isEmpty()) {
    QTRY_VERIFY2(!r.bill || !r.bill->isVisible(), qPrintable(prompter.lastMessage()));
    QCOMPARE(r.b.dec("Select SSMoney From Hotel_SFB Where Code='A002'"), D("0"));
    return;
  }
  QCOMPARE(prompter.lastMessage(), message);
  QVERIFY(r.bill && r.bill->isVisible());
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB"), 0);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_BKKD Where Code='A002' And RZState='正在消费'"), 1);
}

TV_TEST_MAIN(TestDeskDoors)
#include "tst_deskdoors.moc"
