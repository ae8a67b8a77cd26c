// The main window on the program's road: a fresh program folder, the start,
// the login as Admin, what the window shows, the login and logout records,
// the closing question, and the forced log-off that waits for a running
// operation.

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/ProgramEnd.h"
#include "core/db/DbTool.h"
#include "core/mdlReg.h"
#include "helpers/ShellFixture.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "shell/BusyGuard.h"
#include "shell/ui/dlgCustomize.h"
#include "shell/ui/frmMain.h"
#include "support/FakeClock.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "params/ParmSet.h"

using shelltest::ShellFixture;
using testsupport::ScriptedPrompter;

namespace {
QString panel(int n) {
  return shell::frmMain::Instance()->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(n))->text();
}

// Captions of a bar in order, "|" standing for a separator.
QStringList captions(QWidget* bar) {
  QStringList out;
  for (QAction* a : bar->actions()) {
    if (a->isSeparator()) out << QStringLiteral("|");
    else if (a->isVisible()) out << a->text();
  }
  return out;
}

// Opens the menu of the menu bar with a click on its title and clicks the
// entry of that caption. False when the menu did not open or has no such
// visible entry.
bool ClickMenuEntry(QMenuBar* bar, const QString& menu, const QString& entry) {
  for (QAction* top : bar->actions()) {
    if (top->text() != menu || !top->menu()) continue;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QMenu* m = top->menu();
    if (!m->isVisible()) return false;
    for (QAction* a : m->actions())
      if (a->isVisible() && a->text() == entry) {
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
        return true;
      }
    m->hide();
  }
  return false;
}

int logRows(const QString& where, const QVariantList& params = {}) {
  return ShellFixture::scalar(QStringLiteral("Select Count(*) From Sys_Log Where ") + where, params).toInt();
}
}  // namespace

class TestMainRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void loginShowsTheWindowAndClosingLogsOut();
  void cancelledClosingWritesNothing();
  void cancelledLoginEndsTheProgram();
  void forcedLogOffWaitsForARunningOperation_data();
  void forcedLogOffWaitsForARunningOperation();
  void reminderTickOpensTheHomePageOnceADay_data();
  void reminderTickOpensTheHomePageOnceADay();
  void accountSetsAndTheLockFromTheFileMenu();
};

void TestMainRoad::loginShowsTheWindowAndClosingLogsOut() {
  ShellFixture f;
  testsupport::FakeClock clock;
  ScriptedPrompter prompter;
  testsupport::FakeShell desktop;
  QVERIFY(f.start());
  shell::frmMain* w = shell::frmMain::Instance();
  QVERIFY(w->isVisible());
  QCOMPARE(panel(1), QStringLiteral("F5结账"));
  QCOMPARE(panel(5), QStringLiteral("当前用户："));

  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  QVERIFY(w->IsLoggedIn());

  // Menus as the table has them after the start-up adjustments.
  QCOMPARE(captions(w->menuBar()), (QStringList{"文件(&F)", "编辑(&E)", "视图(&V)", "操作", "工具(&T)", "窗口(&W)",
                                                "帮助(&H)"}));
  QMenu* oper = w->menuBar()->actions().at(3)->menu();
  QCOMPARE(captions(oper), (QStringList{"增加分组", "增加子分组", "删除分组", "重命名分组", "|", "分组上移", "分组下移",
                                        "生成拼音码", "系统日志"}));
  QMenu* tools = w->menuBar()->actions().at(4)->menu();
  // 万年历 stays in the menu but is always hidden.
  QCOMPARE(captions(tools), (QStringList{"计算器", "|", "记事本", "单位资料", "系统选项", "|", "物资管理"}));
  // The edition's toolbar.
  QCOMPARE(captions(w->StandardToolBar()),
           (QStringList{"系统选项", "类别维护", "公司资料", "技师设置", "客房设置", "包房设置", "手牌设置", "|",
                        "计费设置", "商品管理", "会员管理", "统计报表", "交班管理", "|", "预订管理", "宾客结账",
                        "宾客开单", "|", "修改登记", "增加消费", "|", "挂帐管理", "关于"}));

  QCOMPARE(panel(3), QStringLiteral("单机版"));
  QCOMPARE(panel(4), core::gDftPathWork + QStringLiteral("/tvbathData.sys"));
  QCOMPARE(panel(5), QStringLiteral("当前用户：Admin"));
  QCOMPARE(w->windowTitle(), QStringLiteral("Tivasko洗浴管理系统"));
  QVERIFY(w->UpdateTimerActive());
  QCOMPARE(core::gDbAdo->FileName(), core::gDftPathWork + QStringLiteral("/tvbathData.sys"));
  QCOMPARE(logRows(QStringLiteral("BillCode=? And Action='Login' And Operation='登陆' And LoginUserName='Admin' And "
                                  "Resultion='1' And FlagL=1"),
                   {QStringLiteral("2026-01-15 09:00:00")}),
           1);

  // Closing asks first, then marks the login ended and writes the logout row.
  prompter.answerMessage(platform::Ok);
  QVERIFY(w->close());
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("确定要退出系统吗？")});
  QCOMPARE(prompter.asked().first().buttons, platform::Buttons::OkCancel);
  QCOMPARE(prompter.asked().first().icon, platform::Icon::Question);
  QCOMPARE(w->UnLoadMe(), 1);
  QCOMPARE(logRows(QStringLiteral("BillCode=? And Resultion='0'"), {QStringLiteral("2026-01-15 09:00:00")}), 1);
  QCOMPARE(logRows(QStringLiteral("BillCode='LoginOut' And Operation='退出登陆' And Action='退出' And "
                                  "LoginUserName='Admin'")),
           1);
  // The toolbar layout is kept for the next start.
  QCOMPARE(platform::Profile::Read(f.prog() + QStringLiteral("/SysInfo.ini"), QStringLiteral("ToolBar"),
                                   QStringLiteral("ToolBarCount"))
               .value_or(QString()),
           QStringLiteral("19"));
  QCOMPARE(platform::Profile::Read(f.prog() + QStringLiteral("/SysInfo.ini"), QStringLiteral("ToolBar"),
                                   QStringLiteral("ToolBar6"))
               .value_or(QString()),
           QStringLiteral("1176|0_1{包房设置"));
}

void TestMainRoad::cancelledClosingWritesNothing() {
  ShellFixture f;
  ScriptedPrompter prompter;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  const int before = logRows(QStringLiteral("1=1"));
  prompter.answerMessage(platform::Cancel);
  shell::frmMain* w = shell::frmMain::Instance();
  QVERIFY(!w->close());
  QVERIFY(w->isVisible());
  QCOMPARE(w->UnLoadMe(), 0);
  QCOMPARE(logRows(QStringLiteral("1=1")), before);
  QCOMPARE(logRows(QStringLiteral("Resultion='0'")), 0);
}

void TestMainRoad::cancelledLoginEndsTheProgram() {
  ShellFixture f;
  ScriptedPrompter prompter;
  QVERIFY(f.start());
  ShellFixture::answerLogin(QString(), QString(), true);
  QVERIFY(!shell::OpenAccountSet(0));
  QVERIFY(core::ProgramEnded());
  QVERIFY(!shell::frmMain::Instance()->IsLoggedIn());
  QCOMPARE(logRows(QStringLiteral("1=1")), 0);
}

void TestMainRoad::forcedLogOffWaitsForARunningOperation_data() {
  QTest::addColumn<bool>("modalDialog");  // else a save holds the busy guard
  QTest::newRow("save running") << false;
  QTest::newRow("modal dialog open") << true;
}

void TestMainRoad::forcedLogOffWaitsForARunningOperation() {
  QFETCH(bool, modalDialog);
  ShellFixture f;
  testsupport::FakeClock clock;
  ScriptedPrompter prompter;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain* w = shell::frmMain::Instance();
  // The check runs in the network edition only; the account set stays the
  // test's file, which answers the same statements.
  core::gDBType = 1;
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Sys_Log (BillCode, Action, Operation, LoginUserName, "
                                            "ComputerIP) Values ('2026-01-15 09:30:00', 'Login', '登陆', 'Admin', "
                                            "'10.0.0.9')")));
  {
    std::unique_ptr<shell::BusyGuard> busy;
    std::unique_ptr<QDialog> dialog;
    if (modalDialog) {
      dialog = std::make_unique<QDialog>(w);
      dialog->setModal(true);
      dialog->show();
    } else {
      busy = std::make_unique<shell::BusyGuard>();
    }
    w->timDog_Timer();
    // Nothing happens while the operation runs: no message, no end, the login stays.
    QVERIFY(!core::ProgramEnded());
    QVERIFY(prompter.asked().isEmpty());
    QCOMPARE(logRows(QStringLiteral("BillCode='2026-01-15 09:00:00' And Resultion='1'")), 1);
  }
  // Once it is over the waiting check runs by itself.
  QTRY_VERIFY_WITH_TIMEOUT(core::ProgramEnded(), 5000);
  QCOMPARE(prompter.messageTexts(),
           QStringList{QStringLiteral("系统检测到用户名【Admin】,在IP=[10.0.0.9]上登录！您将被迫下线！")});
  QCOMPARE(logRows(QStringLiteral("BillCode='2026-01-15 09:00:00' And Resultion='0'")), 1);
  // Ended at once: no closing question, no logout row.
  QVERIFY(w->close());
  QCOMPARE(prompter.asked().size(), 1);
  QCOMPARE(logRows(QStringLiteral("BillCode='LoginOut'")), 0);
}

void TestMainRoad::reminderTickOpensTheHomePageOnceADay_data() {
  QTest::addColumn<QString>("showDate");
  QTest::addColumn<bool>("opens");
  QTest::newRow("today") << "2026-01-15" << false;
  QTest::newRow("yesterday") << "2026-01-14" << true;
  QTest::newRow("future") << "2026-02-01" << true;
  QTest::newRow("no date") << "x" << true;
}

void TestMainRoad::reminderTickOpensTheHomePageOnceADay() {
  QFETCH(QString, showDate);
  QFETCH(bool, opens);
  ShellFixture f;
  testsupport::FakeClock clock;
  ScriptedPrompter prompter;
  testsupport::FakeShell desktop;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  core::mdlReg::WriteAppSetting(QStringLiteral("ShowDate"), showDate);
  shell::frmMain* w = shell::frmMain::Instance();
  w->timUpdate_Timer();
  w->timUpdate_Timer();
  QVERIFY(desktop.opened.isEmpty());
  w->timUpdate_Timer();  // the third tick
  QCOMPARE(desktop.opened.size(), opens ? 1 : 0);
  if (opens) QCOMPARE(desktop.opened.first(), QUrl(core::gHomeURL));
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("ShowDate"), QString()).toString(),
           opens ? QStringLiteral("2026-01-15") : showDate);
  w->timUpdate_Timer();
  QCOMPARE(desktop.opened.size(), opens ? 1 : 0);
}

// 打开帐套 and 系统锁定 were met only in the function tree: a single-user
// installation could not create, import, delete or switch account sets, and
// the login enforced a lock nobody could set. 打开 is put on the toolbar
// from the command library (File); 系统锁定, which the library does not
// carry, sits on the file menu.
void TestMainRoad::accountSetsAndTheLockFromTheFileMenu() {
  ShellFixture f;
  testsupport::FakeClock clock;
  ScriptedPrompter prompter;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain* w = shell::frmMain::Instance();
  w->activateWindow();
  QCOMPARE(panel(3), QStringLiteral("单机版"));

  // The account-set window, left with its close box.
  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgWzdFile"), [](QDialog& d) { d.reject(); });
  script.on(QStringLiteral("dlgCustomize"), [](QDialog& d) {
    auto& custom = static_cast<shell::dlgCustomize&>(d);
    QVERIFY(custom.SelectCommand(QStringLiteral("File"), 57601));
    QTest::mouseClick(custom.cmdAdd, Qt::LeftButton);
    QTest::mouseClick(custom.cmdClose, Qt::LeftButton);
  });
  w->ShowCustomize();
  QAction* open = w->ToolBarCommands().constLast();
  QCOMPARE(open->text(), QStringLiteral("打开(&O)"));
  QTest::mouseClick(w->StandardToolBar()->widgetForAction(open), Qt::LeftButton);
  QTRY_COMPARE(script.met(), (QStringList{QStringLiteral("dlgCustomize"), QStringLiteral("dlgWzdFile")}));
  // Cancelled, the open set stays and the program runs on.
  QVERIFY(!core::ProgramEnded());
  QVERIFY(core::gDbAdo && core::gDbAdo->IsOpen());
  QVERIFY(w->IsLoggedIn());

  // The lock, then the unlock, each after its question.
  const auto locked = [] { return params::mdlSystem::GetParm(QStringLiteral("SysLock"), QStringLiteral("0")); };
  QCOMPARE(locked(), QStringLiteral("0"));
  prompter.clear();
  prompter.answerMessage(platform::Ok);
  QVERIFY(ClickMenuEntry(w->menuBar(), QStringLiteral("文件(&F)"), QStringLiteral("系统锁定")));
  QTRY_COMPARE(locked(), QStringLiteral("1"));
  QCOMPARE(prompter.messageTexts().last(), QStringLiteral("系统已锁定！"));
  prompter.answerMessage(platform::Ok);
  QVERIFY(ClickMenuEntry(w->menuBar(), QStringLiteral("文件(&F)"), QStringLiteral("系统锁定")));
  QTRY_COMPARE(locked(), QStringLiteral("0"));
  QCOMPARE(prompter.messageTexts().last(), QStringLiteral("系统已解锁！"));
}

TV_TEST_MAIN(TestMainRoad)
#include "tst_mainroad.moc"
