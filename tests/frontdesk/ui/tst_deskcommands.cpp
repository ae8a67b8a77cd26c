// The desk's commands that no tile menu carries, on the program's own road:
// the demo bath house, Admin logged in, and a click on the main window's
// toolbar button of each. 快餐外卖 opens the quick bill of the page on the
// bill window in consumption mode, 费用开支 a new expenses bill of the
// page's kind, 客户管理 the customer list; both engines.

#include <QApplication>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <QTabWidget>

#include "app/InstallServices.h"
#include "core/mdlReg.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "billwindow/ui/dlgOrder.h"
#include "doclist/ui/frmDocument.h"
#include "frontdesk/ui/frmHotel.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using billwindow::ui::dlgOrder;
using shelltest::ShellFixture;

namespace {

QAction* toolbarButton(shell::frmMain& main, const QString& caption) {
  for (QAction* a : main.StandardToolBar()->actions())
    if (a->text() == caption && a->isVisible()) return a;
  return nullptr;
}

QList<dlgOrder*> billWindows() {
  QList<dlgOrder*> out;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* bill = qobject_cast<dlgOrder*>(w); bill && bill->isVisible()) out << bill;
  return out;
}

QList<doclist::frmDocument*> listWindows() {
  QList<doclist::frmDocument*> out;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* list = qobject_cast<doclist::frmDocument*>(w); list && list->isVisible()) out << list;
  return out;
}

}  // namespace

class TestDeskCommands : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void toolbarOpensTheCommandsWindow_data();
  void toolbarOpensTheCommandsWindow();
  void pageCommandsNeedTheAdministrator_data() { testsupport::AddEngineRows(); }
  void pageCommandsNeedTheAdministrator();
  void cleanup() { qunsetenv("TVBATH_DEMO"); }
};

void TestDeskCommands::toolbarOpensTheCommandsWindow_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<int>("page");
  // What opens: the bill window's message id and kind, or 0 for a list.
  QTest::addColumn<int>("msgID");
  QTest::addColumn<int>("orderType");
  const struct {
    const char* name;
    const char* caption;
    int page, msgID, orderType;
  } rows[] = {
      {"quick bill of the hand cards", "快餐外卖", frontdesk::kOwnPage, 1180, 2609},
      {"quick bill of the rooms", "快餐外卖", frontdesk::kRoomPage, 1180, 2209},
      {"expenses of the hand cards", "费用开支", frontdesk::kOwnPage, 1194, 2613},
      {"expenses of the rooms", "费用开支", frontdesk::kRoomPage, 1194, 2113},
      {"customers", "客户管理", frontdesk::kOwnPage, 0, 0},
  };
  for (int engine : {0, 1})
    for (const auto& r : rows)
      QTest::newRow(qPrintable(QString::fromLatin1(engine == 0 ? "sqlite " : "pg ") + QString::fromLatin1(r.name)))
          << engine << QString::fromUtf8(r.caption) << r.page << r.msgID << r.orderType;
}

void TestDeskCommands::toolbarOpensTheCommandsWindow() {
  QFETCH(int, engine);
  QFETCH(QString, caption);
  QFETCH(int, page);
  QFETCH(int, msgID);
  QFETCH(int, orderType);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 15), QTime(20, 0)));
  testsupport::ScriptedPrompter prompter;
  qputenv("TVBATH_DEMO", "1");
  ShellFixture f;
  QVERIFY(f.start(engine));
  app::InstallFrontDesk();
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain* main = shell::frmMain::Instance();
  QVERIFY(main);
  // Wide enough for the whole toolbar (a narrower window moves the last
  // buttons into the toolbar's extension menu).
  main->resize(1920, 900);
  main->show();
  QVERIFY(QTest::qWaitForWindowExposed(main));
  auto* board = qobject_cast<frontdesk::frmHotel*>(main->GetActiveFormByName(QStringLiteral("frmHotel")));
  QVERIFY(board);
  board->SetCurrentPage(page);
  QVERIFY(billWindows().isEmpty());
  const int listsBefore = int(listWindows().size());

  // 快餐外卖, 费用开支 and 客户管理 are no buttons of the built toolbar: the
  // user puts them there from the command library (its Hotel commands).
  QVERIFY(!toolbarButton(*main, caption));
  QVERIFY2(ShellFixture::addToToolBar(*main, QStringLiteral("Hotel"), caption), qPrintable(caption));
  QAction* button = toolbarButton(*main, caption);
  QVERIFY2(button, qPrintable(caption));
  QWidget* widget = main->StandardToolBar()->widgetForAction(button);
  QVERIFY(widget);
  QTRY_VERIFY(widget->isVisible());
  QTest::mouseClick(widget, Qt::LeftButton);

  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.lastMessage()));
  if (msgID == 0) {
    QTRY_COMPARE(int(listWindows().size()), listsBefore + 1);
    QVERIFY(billWindows().isEmpty());
    return;
  }
  QTRY_COMPARE(billWindows().size(), 1);
  QPointer<dlgOrder> bill = billWindows().first();
  QCOMPARE(bill->editor().OrderType(), orderType);
  // The quick bill runs in consumption mode under its operation; the
  // expenses are an ordinary bill of the kind.
  QCOMPARE(bill->GetMsgID(), msgID);
  // 结账 is only for adding consumption.
  QVERIFY(!bill->Action(QStringLiteral("JZ"))->isVisible());
  bill->close();
}

// 显示所有面板, 显示第一个面板 and 显示第二个面板 are the administrator's: a
// clerk without 操作员管理 is told so and the board keeps its pages.
void TestDeskCommands::pageCommandsNeedTheAdministrator() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 15), QTime(20, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start(engine));
  app::InstallFrontDesk();
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain* main = shell::frmMain::Instance();
  auto* board = qobject_cast<frontdesk::frmHotel*>(main->GetActiveFormByName(QStringLiteral("frmHotel")));
  QVERIFY(board);
  auto* tabs = board->findChild<QTabWidget*>(QStringLiteral("TabMain"));
  QVERIFY(tabs);
  // The clerk holds no right of 操作员管理 (node 103).
  QVERIFY(ShellFixture::addUser(91, QStringLiteral("clerk"), QStringLiteral("c-pass")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (91, 103, "
                                            "'XXXXXXXXXXXXXXX')")));
  const int admin = params::gLoginID;
  params::gLoginID = 91;
  params::mdlSystem::InitUserPermAll(0);
  const QVariant shown = core::mdlReg::ReadAppSetting(QStringLiteral("ShowTab"), -1);
  for (int id : {6, 7, 8}) {
    board->WinCmdMsg(id, {}, {});
    QCOMPARE(prompter.lastMessage(),
             QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"));
    QCOMPARE(prompter.asked().last().icon, platform::Icon::Warning);
    QVERIFY(tabs->isTabVisible(0) && tabs->isTabVisible(1));
    QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("ShowTab"), -1), shown);
    QVERIFY(board->isVisible());
  }
  // The administrator chooses the second page.
  params::gLoginID = admin;
  params::mdlSystem::InitUserPermAll(0);
  const int asked = int(prompter.asked().size());
  board->WinCmdMsg(8, {}, {});
  QCOMPARE(int(prompter.asked().size()), asked);
  QVERIFY(!tabs->isTabVisible(0));
  QCOMPARE(tabs->currentIndex(), 1);
}

TV_TEST_MAIN(TestDeskCommands)
#include "tst_deskcommands.moc"
