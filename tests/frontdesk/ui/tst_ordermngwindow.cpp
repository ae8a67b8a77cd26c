// The bill manager on the program's road: the main window's commands open
// the one manager on the settled bills, the on-account bills and the
// bookings; today through tomorrow listed with totals and the current row's
// lines; a typed filter; a settled bill of two tiles deleted whole; a line
// edit refused without the right keeps its cell; a row opened in the bill
// window; bookings kept from a cashier without their rights; and a picture of the settled-bill list
// (test-artifacts/order_manager.png).

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPointer>
#include <QSplitter>
#include <QToolBar>
#include <QtTest>

#include "app/InstallServices.h"
#include "frontdesk/ui/dlgOrderMng.h"
#include "frontdesk/ui/frmHotel.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "rooms/mdlHotelOps.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using shelltest::ShellFixture;

namespace {

QString managerArtifact(const QString& name) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + name;
}

// Today (the fake clock's 2026-01-15): S1 settled A01 (bill K1, two lines)
// and A02 (K2); S2 left 40 of A03's bill K3 on account, after its deposit
// of 60. S0 is two days old. Each bill's lines make up its settlement.
bool addManagerBills() {
  struct Bill {
    const char* code;
    const char* tile;
    const char* settlement;
    int deposit;
  };
  const Bill bills[] = {{"K1", "A01", "S1", 0}, {"K2", "A02", "S1", 0}, {"K3", "A03", "S2", 60}, {"K0", "A04", "S0", 0}};
  int id = 1;
  for (const Bill& b : bills) {
    if (!ShellFixture::exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState, RelBillCode, Customer, "
                                           "YJMoney) Values (?, ?, ?, '已经离店', ?, 'O''Brien', ?)"),
                            {id++, b.code, b.tile, b.settlement, b.deposit}))
      return false;
  }
  if (!ShellFixture::exec(QStringLiteral("Insert Into Hotel_YJGL (ID, BillCode, RelBillCode, TotalPrice, SKMode, BillDate) "
                                         "Values (1, 'YJ1', 'K3', 60, '现金', '2026-01-16 08:00:00')")))
    return false;
  // The items the lines sell are on file.
  if (!ShellFixture::fileGoods(QStringLiteral("101"), QStringLiteral("项目")) ||
      !ShellFixture::fileGoods(QStringLiteral("102"), QStringLiteral("项目")))
    return false;
  const char* lines[][4] = {{"1", "K1", "101", "30"},
                            {"2", "K1", "102", "60"},
                            {"3", "K2", "101", "65.5"},
                            {"4", "K3", "101", "100"},
                            {"5", "K0", "101", "70"}};
  for (const auto& l : lines)
    if (!ShellFixture::exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, Amount, "
                                           "Price, OriginPrice, SumP) Values (?, ?, ?, ?, '项目', 1, ?, ?, ?)"),
                            {l[0], l[1], l[0], l[2], l[3], l[3], l[3]}))
      return false;
  struct Settlement {
    int id;
    const char* code;
    const char* tile;
    const char* total;
    const char* state;
    const char* date;
  };
  const Settlement settlements[] = {{1, "S1", "A01", "155.5", "已结账", "2026-01-15 10:00:00"},
                                    {2, "S2", "A03", "100", "挂账", "2026-01-16 09:00:00"},
                                    {3, "S0", "A04", "70", "已结账", "2026-01-13 09:00:00"}};
  for (const Settlement& s : settlements)
    if (!ShellFixture::exec(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, Code, TotalPrice, TotalSumHK, YJMoney, "
                                           "SSMoney, JSState, BillDate, Customer) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, 'O''Brien')"),
                            {s.id, s.code, s.tile, s.total, s.total, s.id == 2 ? 60 : 0, s.id == 2 ? "0" : s.total,
                             s.state, s.date}))
      return false;
  return true;
}

int listRows(frontdesk::dlgOrderMng* m) {
  return m->grdLeft()->model()->Rows() - m->grdLeft()->model()->FixedRows();
}

QString listCell(frontdesk::dlgOrderMng* m, int row, const QString& key) {
  const grid::FlexGridModel& g = *m->grdLeft()->model();
  return g.TextMatrix(g.FixedRows() + row, g.ColIndex(key));
}

}  // namespace

class TestOrderMngWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void managerThroughTheMainWindow();
  void managerClosedAndOpenedAgainAtOnceStays();
  void mergedGroupOnAccountShowsEveryTileAndSettlesAsItsKind_data() { testsupport::AddEngineRows(); }
  void mergedGroupOnAccountShowsEveryTileAndSettlesAsItsKind();
};

void TestOrderMngWindow::managerThroughTheMainWindow() {
  ShellFixture f;
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  QVERIFY(f.start());
  app::InstallFrontDesk();
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain* w = shell::frmMain::Instance();
  QVERIFY(qobject_cast<frontdesk::frmHotel*>(w->GetActiveFormByName(QStringLiteral("frmHotel"))));
  QVERIFY(addManagerBills());
  // The bill window is scripted: what the manager opens is recorded.
  rooms::mdlHotel::NextStepWindows& next = rooms::mdlHotel::NextStep();
  const rooms::mdlHotel::NextStepWindows kept = next;
  QStringList opened;
  next.showConsumptionBill = [&](const rooms::HotelPtr& h, int orderType, int cmd) {
    opened << QStringLiteral("%1 %2 %3 %4 %5").arg(h->BillCode).arg(orderType).arg(cmd).arg(h->FlagF).arg(h->YJMoney.toString());
  };
  next.unloadDlg = nullptr;

  w->Execute(1195, QStringLiteral("历史明细"));
  frontdesk::dlgOrderMng* m = frontdesk::dlgOrderMng::Instance();
  QVERIFY(m && m->isVisible());
  QCOMPARE(m->windowTitle(), QStringLiteral("历史明细"));
  QCOMPARE(m->VisibleButtons().join(QLatin1Char(' ')), QStringLiteral("Find orderedit Exit"));
  // The shared pictures: none on the settled bills' list, on the others.
  auto pictured = [m] {
    auto* bar = m->findChild<QToolBar*>(QStringLiteral("tbrGroup"));
    QAction* find = bar ? bar->findChild<QAction*>(QStringLiteral("Find")) : nullptr;
    return find && !find->icon().isNull() && bar->toolButtonStyle() == Qt::ToolButtonTextUnderIcon;
  };
  QVERIFY(!pictured());
  QCOMPARE(m->dtpStart()->dateTime(), QDateTime(QDate(2026, 1, 15), QTime(0, 0)));
  QCOMPARE(m->dtpEnd()->date(), QDate(2026, 1, 16));
  // Today through tomorrow, both whole days, newest first.
  QCOMPARE(listRows(m), 2);
  QCOMPARE(listCell(m, 0, QStringLiteral("BillCode")), QStringLiteral("S2"));
  QCOMPARE(listCell(m, 1, QStringLiteral("KDBillCode")), QStringLiteral("K1"));
  const grid::FlexGridModel& sum = *m->grdSum()->model();
  auto total = [&](const char* key) {
    return core::Decimal::LeadingNumber(sum.TextMatrix(sum.Rows() - 1, sum.ColIndex(QLatin1String(key)))).toString();
  };
  QCOMPARE(total("TotalPrice"), core::Decimal::LeadingNumber(QStringLiteral("255.5")).toString());
  // Only the on-account bill owes: 100 less its deposit of 60.
  QCOMPARE(total("GZMoney"), core::Decimal(40).toString());
  // S1 settled A01 and A02 together: the lines of both bills.
  m->SelectRow(m->grdLeft()->model()->FixedRows() + 1);
  QCOMPARE(m->grdPage()->model()->Rows() - m->grdPage()->model()->FixedRows(), 3);
  // A double click on a settled bill opens nothing.
  emit m->grdLeft()->DblClick();
  QVERIFY(opened.isEmpty());

  // A typed filter, bound.
  const int customer = m->cmbField()->findData(QStringLiteral("Customer"));
  QVERIFY(customer >= 0);
  m->cmbField()->setCurrentIndex(customer);
  QVERIFY(m->txtValue()->isVisibleTo(m));
  m->txtValue()->setText(QStringLiteral("O'Brien"));
  m->LoadGridGroup();
  QCOMPARE(listRows(m), 2);
  m->txtValue()->setText(QStringLiteral("O'Hara"));
  m->LoadGridGroup();
  QCOMPARE(listRows(m), 0);
  m->txtValue()->clear();
  m->LoadGridGroup();

  if (QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")))
    m->setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 10));
  m->resize(1200, 640);
  m->SelectRow(m->grdLeft()->model()->FixedRows() + 1);
  QVERIFY(m->grab().toImage().save(managerArtifact(QStringLiteral("order_manager.png"))));

  // A line edit refused without operation 3 of the list's command keeps its cell.
  m->SelectRow(m->grdLeft()->model()->FixedRows() + 1);
  {
    grid::FlexGrid* lines = m->grdPage();
    const int row = lines->model()->FixedRows();
    const int col = lines->model()->ColIndex(QStringLiteral("Remark"));
    QVERIFY(ShellFixture::addUser(91, QStringLiteral("C"), QStringLiteral("c-pass")));
    QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (91, 178, "
                                              "'AAXXAAAXAAXXXXX')")));
    const int admin = params::gLoginID;
    params::gLoginID = 91;
    params::mdlSystem::InitUserPermAll(0);
    lines->setEditText(QStringLiteral("changed"));
    bool cancel = false;
    emit lines->ValidateEdit(row, col, cancel);
    QVERIFY(cancel);
    QVERIFY(ShellFixture::scalar(QStringLiteral("Select Count(*) From Hotel_XFMX Where Remark='changed'")).toInt() == 0);
    params::gLoginID = admin;
    params::mdlSystem::InitUserPermAll(0);
    cancel = false;
    emit lines->ValidateEdit(row, col, cancel);
    QVERIFY(!cancel);
    QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Hotel_XFMX Where Remark='changed'")).toInt(), 1);
  }

  // The settled bill of two tiles goes whole; the list shows it at once.
  prompter.answerMessage(platform::Yes);
  m->SelectRow(m->grdLeft()->model()->FixedRows() + 1);
  m->WinCmdMsg(15);
  QCOMPARE(listRows(m), 1);
  QCOMPARE(listCell(m, 0, QStringLiteral("BillCode")), QStringLiteral("S2"));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Hotel_BKKD Where BillCode In ('K1','K2')")).toInt(), 0);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode In ('K1','K2')")).toInt(), 0);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Hotel_XFMX")).toInt(), 2);

  // The on-account list on the same window, set up anew: a double click
  // settles the rest of what is owed (100 - 40 on account).
  w->Execute(1179, QStringLiteral("挂帐管理"));
  QCOMPARE(frontdesk::dlgOrderMng::Instance(), m);
  QCOMPARE(m->Mode(), frontdesk::ManagerMode::BillsWithLines);
  QCOMPARE(m->VisibleButtons().join(QLatin1Char(' ')), QStringLiteral("Find bkjz Exit"));
  QVERIFY(pictured());
  QCOMPARE(listRows(m), 1);
  m->SelectRow(m->grdLeft()->model()->FixedRows());
  emit m->grdLeft()->DblClick();
  QCOMPARE(opened.size(), 1);
  QVERIFY2(opened.last().startsWith(QStringLiteral("S2 ")) && opened.last().endsWith(QStringLiteral(" 1166 0 60")),
           qPrintable(opened.last()));

  // Bookings: the lines pane goes, and a double click opens the booking to change it.
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Hotel_Order (ID, BillCode, Code, BillDate) Values (1, 'YD1', "
                                            "'A05', '2026-01-15 08:00:00')")));
  w->Execute(1178, QStringLiteral("预订管理"));
  QCOMPARE(m->Mode(), frontdesk::ManagerMode::Bookings);
  QVERIFY(m->grdPage()->isHidden());
  QCOMPARE(listRows(m), 1);
  m->SelectRow(m->grdLeft()->model()->FixedRows());
  emit m->grdLeft()->DblClick();
  QCOMPARE(opened.size(), 2);
  QVERIFY2(opened.last().startsWith(QStringLiteral("YD1 ")) && opened.last().contains(QStringLiteral(" 1163 3 ")),
           qPrintable(opened.last()));
  // The cashier may look at the bookings and at 宾客开单, no more: 删除预订
  // and 开单 are refused, the booking stays and no bill opens (the manager
  // used to delete the booking and open its bill without asking).
  {
    QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Select 91, ID, "
                                              "'AXXXXXXXXXXXXXX' From Sys_Roles Where Code=?"),
                               {1162}));
    const int administrator = params::gLoginID;
    params::gLoginID = 91;
    params::mdlSystem::InitUserPermAll(0);
    prompter.answerMessage(platform::Yes);
    for (const int command : {12, 1162}) {
      const int told = int(prompter.messageTexts().size());
      m->SelectRow(m->grdLeft()->model()->FixedRows());
      m->WinCmdMsg(command);
      QCOMPARE(int(prompter.messageTexts().size()), told + 1);
      QVERIFY2(prompter.lastMessage().contains(QStringLiteral("没有对该操作的权限")), qPrintable(prompter.lastMessage()));
    }
    QCOMPARE(listRows(m), 1);
    QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Hotel_Order Where BillCode='YD1'")).toInt(), 1);
    QCOMPARE(opened.size(), 2);
    params::gLoginID = administrator;
    params::mdlSystem::InitUserPermAll(0);
  }
  m->close();
  QTRY_VERIFY(!frontdesk::dlgOrderMng::Instance());

  // The list's height is kept per line layout when the window closes and
  // comes back with the next window of that list.
  w->Execute(1195, QStringLiteral("历史明细"));
  m = frontdesk::dlgOrderMng::Instance();
  QVERIFY(m);
  auto* panes = m->findChild<QSplitter*>(QStringLiteral("elcMain"));
  QVERIFY(panes);
  const QList<int> before = panes->sizes();
  QCOMPARE(before.size(), 2);
  const int listHeight = qMax(40, (before[0] + before[1]) / 4);
  panes->setSizes({listHeight, before[0] + before[1] - listHeight});
  QCOMPARE(panes->sizes().first(), listHeight);
  m->close();
  QTRY_VERIFY(!frontdesk::dlgOrderMng::Instance());
  w->Execute(1195, QStringLiteral("历史明细"));
  m = frontdesk::dlgOrderMng::Instance();
  QVERIFY(m);
  QCOMPARE(m->findChild<QSplitter*>(QStringLiteral("elcMain"))->sizes().first(), listHeight);

  // Re-settling as the cashier without the administrator's rights: told,
  // the window closes, nothing is opened or changed.
  const int administrator = params::gLoginID;
  params::gLoginID = 91;
  params::mdlSystem::InitUserPermAll(0);
  m->SelectRow(m->grdLeft()->model()->FixedRows());
  m->WinCmdMsg(16);
  QVERIFY2(prompter.lastMessage().startsWith(QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！")),
           qPrintable(prompter.lastMessage()));
  QTRY_VERIFY(!frontdesk::dlgOrderMng::Instance());
  QCOMPARE(opened.size(), 2);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Hotel_SFB Where BillCode='S2'")).toInt(), 1);
  params::gLoginID = administrator;
  params::mdlSystem::InitUserPermAll(0);
  next = kept;
}

// The manager closed with 退出 and opened again before the event loop turned
// used to set up the closing window, which was then deleted under the user
// (the program went down in the list's totals).
void TestOrderMngWindow::managerClosedAndOpenedAgainAtOnceStays() {
  ShellFixture f;
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  QVERIFY(f.start());
  app::InstallFrontDesk();
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain* w = shell::frmMain::Instance();
  QVERIFY(addManagerBills());
  w->Execute(1195, QStringLiteral("历史明细"));
  QPointer<frontdesk::dlgOrderMng> first = frontdesk::dlgOrderMng::Instance();
  QVERIFY(first && first->isVisible());
  QAction* exit = first->findChild<QAction*>(QStringLiteral("Exit"));
  QVERIFY(exit);
  exit->trigger();
  w->Execute(1179, QStringLiteral("挂帐管理"));
  QPointer<frontdesk::dlgOrderMng> second = frontdesk::dlgOrderMng::Instance();
  QVERIFY(second);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(!first);
  QVERIFY(second && second->isVisible());
  QCOMPARE(frontdesk::dlgOrderMng::Instance(), second.data());
  QCOMPARE(second->Mode(), frontdesk::ManagerMode::BillsWithLines);
  QCOMPARE(listRows(second), 1);
  // And once more from the window that stands open: the same window, set up anew.
  w->Execute(1179, QStringLiteral("挂帐管理"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(frontdesk::dlgOrderMng::Instance(), second.data());
  QCOMPARE(listRows(second), 1);
  second->close();
}

// A merged group left on account showed only its main tile's lines in
// 挂帐管理, where its settling window shows every tile's; and a guest room's
// bill left there was settled as a hand card's (手牌结账).
void TestOrderMngWindow::mergedGroupOnAccountShowsEveryTileAndSettlesAsItsKind() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  ShellFixture f;
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  QVERIFY(f.start(engine));
  app::InstallFrontDesk();
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain* w = shell::frmMain::Instance();
  QVERIFY(addManagerBills());
  // Room 205's bill was merged into 203's (A03's settlement S2) and left on account with it.
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState, RelBillCode, IsHotel) "
                                            "Values (5, 'K5', 'A05', '已经离店', 'S2', 1)")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, Amount, Price, "
                                            "OriginPrice, SumP) Values (6, 'K5', 1, '102', '项目', 1, 45, 45, 45)")));
  QVERIFY(ShellFixture::exec(
      QStringLiteral("Update Hotel_SFB Set IsHotel=1, TotalPrice=145, TotalSumHK=145 Where BillCode='S2'")));
  rooms::mdlHotel::NextStepWindows& next = rooms::mdlHotel::NextStep();
  const rooms::mdlHotel::NextStepWindows kept = next;
  QList<int> kinds;
  next.showConsumptionBill = [&](const rooms::HotelPtr&, int orderType, int) { kinds << orderType; };
  next.unloadDlg = nullptr;

  w->Execute(1179, QStringLiteral("挂帐管理"));
  frontdesk::dlgOrderMng* m = frontdesk::dlgOrderMng::Instance();
  QVERIFY(m && m->isVisible());
  QCOMPARE(listRows(m), 1);
  m->SelectRow(m->grdLeft()->model()->FixedRows());
  const grid::FlexGridModel& lines = *m->grdPage()->model();
  QStringList codes;
  for (int r = lines.FixedRows(); r < lines.Rows(); ++r) codes << lines.TextMatrix(r, lines.ColIndex(QStringLiteral("CLCode")));
  // K3's line, then K5's: bill after bill, as the settling window lists them.
  QCOMPARE(codes, (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
  emit m->grdLeft()->DblClick();
  QCOMPARE(kinds, QList<int>{2105});
  m->close();
  next = kept;
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join(u'|')));
}

TV_TEST_MAIN(TestOrderMngWindow)
#include "tst_ordermngwindow.moc"
