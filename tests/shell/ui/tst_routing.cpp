// Command routing of the main window: the right check before every command,
// the message for a command nobody serves, the registered openers, the
// front-desk board with the chosen control's caption, the pass-on to the
// active document list window, and the commands the window serves itself.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTableView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

#include "core/Globals.h"
#include "core/mdlReg.h"
#include "grid/GridTypes.h"
#include "grid/ui/FlexGrid.h"
#include "helpers/ShellFixture.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "shell/CommandRegistry.h"
#include "shell/WinCmdTarget.h"
#include "shell/ui/ModuleHooks.h"
#include "shell/ui/frmMain.h"
#include "support/FakeClock.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

using shelltest::ShellFixture;
using testsupport::ScriptedPrompter;

namespace {
struct Received {
  int id;
  QString wParam;
};

class FakeBoard final : public QWidget, public shell::WinCmdTarget {
 public:
  FakeBoard() { setObjectName(QStringLiteral("frmHotel")); }
  void WinCmdMsg(int id, const QString& wParam, const QString&) override { got << Received{id, wParam}; }
  QList<Received> got;
};

class FakeDocument final : public QWidget, public shell::DocumentWindow {
 public:
  explicit FakeDocument(int soft) : soft_(soft) { setObjectName(QStringLiteral("frmDocument")); }
  void WinCmdMsg(int id, const QString&, const QString&) override { got << id; }
  int SoftID() const override { return soft_; }
  int GetMsgID() const override { return 1189; }
  int GetAuthState() const override { return 0; }
  QList<int> got;

 private:
  int soft_;
};

QString denied(const QString& user) {
  return QStringLiteral("用户") + user + QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\n\n") +
         QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

QAction* toolButton(const QString& caption) {
  for (QAction* a : shell::frmMain::Instance()->StandardToolBar()->actions())
    if (a->text() == caption) return a;
  return nullptr;
}
}  // namespace

class TestRouting : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void rightIsCheckedBeforeEveryCommand_data();
  void rightIsCheckedBeforeEveryCommand();
  void frontDeskGetsTheCaptionOfTheChosenControl();
  void activeDocumentWindowGetsWhatIsPassedOn();
  void windowCommands();
  void switchingUserWithABoardOpen();
  void secondOpeningKeepsOneBoard();
  void documentModuleOpensOneWindow();
  void editCommandsWorkOnTheFocusedGrid();

 private:
  std::unique_ptr<ShellFixture> f_;
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<testsupport::FakeShell> desktop_;
};

void TestRouting::init() {
  clock_ = std::make_unique<testsupport::FakeClock>();
  desktop_ = std::make_unique<testsupport::FakeShell>();
  f_ = std::make_unique<ShellFixture>();
}

void TestRouting::cleanup() {
  f_.reset();
  desktop_.reset();
  clock_.reset();
}

void TestRouting::rightIsCheckedBeforeEveryCommand_data() {
  QTest::addColumn<QString>("user");
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("message");  // "" = none; "denied" / "missing" stand for the two messages
  QTest::addColumn<bool>("handlerRuns");
  // A user without rights of its own gets the tree's templates: settings are closed.
  QTest::newRow("options refused") << "cashier" << 1029 << "系统选项" << "denied" << false;
  QTest::newRow("options allowed") << "Admin" << 1029 << "系统选项" << "" << true;
  // The permission window needs operation 1 of 1249 as well.
  QTest::newRow("permissions without 1249") << "cashier" << 1073 << "用户设置" << "denied" << false;
  QTest::newRow("permissions") << "Admin" << 1073 << "用户设置" << "" << true;
  QTest::newRow("equipment tests") << "Admin" << 1207 << "设备试验" << "" << true;
  // Allowed, but no window serves it without the board.
  QTest::newRow("open bill without board") << "cashier" << 1162 << "宾客开单" << "missing" << false;
}

void TestRouting::rightIsCheckedBeforeEveryCommand() {
  QFETCH(QString, user);
  QFETCH(int, id);
  QFETCH(QString, caption);
  QFETCH(QString, message);
  QFETCH(bool, handlerRuns);
  ScriptedPrompter prompter;
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  if (user != QLatin1String("Admin")) {
    QVERIFY(ShellFixture::addUser(3, user, QStringLiteral("pw")));
    // Operation 1 of 1073 of its own, none of 1249.
    QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (3, "
                                              "102, 'AAAAAAAXAAXXXXX')")));
    // Switching the user without a child window logs in anew.
    ShellFixture::answerLogin(user, QStringLiteral("pw"));
    shell::frmMain::Instance()->Execute(1078, QStringLiteral("用户登录"));
    QCOMPARE(params::gUserName, user);
  }
  QList<shell::CommandContext> ran;
  if (id != 1162)
    shell::CommandRegistry::Register(id, [&](const shell::CommandContext& c) {
      ran << c;
      return false;
    });
  prompter.clear();
  shell::frmMain::Instance()->Execute(id, caption);
  if (message.isEmpty()) QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  else if (message == QLatin1String("denied")) QCOMPARE(prompter.messageTexts(), QStringList{denied(user)});
  else QCOMPARE(prompter.messageTexts(), QStringList{shell::CommandRegistry::NotAvailableMessage(id, caption)});
  QCOMPARE(ran.size(), handlerRuns ? 1 : 0);
  if (handlerRuns) QCOMPARE(ran.first().caption, caption);
}

void TestRouting::frontDeskGetsTheCaptionOfTheChosenControl() {
  ScriptedPrompter prompter;
  QVERIFY(f_->start());
  FakeBoard* board = nullptr;
  shell::Hooks().newFrontDesk = [&] { return board = new FakeBoard; };
  int rateLists = 0;
  shell::Hooks().initRateList = [&] { ++rateLists; };
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(board);
  QCOMPARE(rateLists, 1);
  shell::frmMain* w = shell::frmMain::Instance();
  QCOMPARE(w->GetActiveFormByName(QStringLiteral("frmHotel")), board);
  QVERIFY(!w->GetActiveFormByName(QStringLiteral("frmhotel")));

  // The two 1176 buttons reach the board apart; F4 brings the library caption.
  toolButton(QStringLiteral("包房设置"))->trigger();
  toolButton(QStringLiteral("客房设置"))->trigger();
  QApplication::setActiveWindow(w);
  QVERIFY(QTest::qWaitForWindowActive(w));
  QTest::keyClick(w, Qt::Key_F4);
  QTest::keyClick(w, Qt::Key_F3);  // 1161 is not the board's: the quick-find list opens
  QCOMPARE(board->got.size(), 3);
  QCOMPARE(board->got[0].id, 1176);
  QCOMPARE(board->got[0].wParam, QStringLiteral("包房设置"));
  QCOMPARE(board->got[1].wParam, QStringLiteral("客房设置"));
  QCOMPARE(board->got[2].id, 1162);
  QCOMPARE(board->got[2].wParam, QStringLiteral("宾客开单"));
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
  QWidget* quickFind = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("dlgCustomer") && top->isVisible()) quickFind = top;
  QVERIFY(quickFind);
  quickFind->close();
}

void TestRouting::activeDocumentWindowGetsWhatIsPassedOn() {
  ScriptedPrompter prompter;
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  shell::frmMain* w = shell::frmMain::Instance();
  auto* doc = new FakeDocument(3);
  w->ShowMdiChild(doc);
  w->Workspace()->setActiveSubWindow(w->Workspace()->subWindowList().first());
  QCOMPARE(w->GetActiveDoc(), doc);
  QCOMPARE(w->GetActiveDocEx(3, 0, 0), doc);
  QVERIFY(!w->GetActiveDocEx(27, 0, 0));
  QCOMPARE(w->GetActiveDocEx(27, 1189, 0), doc);

  int opened = 0;
  shell::CommandRegistry::Register(1189, [&](const shell::CommandContext&) { return ++opened, false; });
  shell::CommandRegistry::Register(1029, [&](const shell::CommandContext&) { return ++opened, false; });
  w->Execute(1035, QStringLiteral("增加分组"));  // no own case: only passed on
  w->Execute(1029, QStringLiteral("系统选项"));  // own case, then passed on
  w->Execute(1189, QStringLiteral("会员管理"));  // own case that ends
  QCOMPARE(doc->got, (QList<int>{1035, 1029}));
  QCOMPARE(opened, 2);
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
}

void TestRouting::windowCommands() {
  ScriptedPrompter prompter;
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  shell::frmMain* w = shell::frmMain::Instance();
  w->Execute(1097, QStringLiteral("显示大图标"));
  QCOMPARE(params::gShowIconSize, 2);
  QCOMPARE(w->StandardToolBar()->iconSize(), QSize(32, 32));
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("ShowIconSize"), 0).toString(), QStringLiteral("2"));
  QVERIFY(w->CommandActions(1097).first()->isChecked());
  QVERIFY(!w->CommandActions(1103).first()->isChecked());
  w->Execute(1103, QStringLiteral("显示小图标"));
  QCOMPARE(w->StandardToolBar()->iconSize(), QSize(16, 16));

  w->Execute(59393, QStringLiteral("状态条"));
  QVERIFY(w->statusBar()->isHidden());
  QVERIFY(!w->CommandActions(59393).first()->isChecked());
  // The progress service shows the status bar again.
  w->SetProgressOn(QString());
  QVERIFY(!w->statusBar()->isHidden());
  w->SetProgressValue(95);
  w->SetProgressStep(10);
  QCOMPARE(w->GetProgressValue(), 100);
  w->SetProgressValue(40);
  w->SetProgressValue(-5);
  QCOMPARE(w->GetProgressValue(), 40);
  w->SetProgressOff(QStringLiteral("不用"));

  // 1078 reads "用户登录" while no child window is open.
  QCOMPARE(w->CommandActions(1078).first()->text(), QStringLiteral("用户登录"));
  w->Execute(1021, QStringLiteral("访问主页"));
  w->Execute(1020, QStringLiteral("给我Email"));
  QCOMPARE(desktop_->opened, (QList<QUrl>{QUrl(core::gHomeURL), QUrl(core::gSupportMail)}));
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  // The tool program is not installed.
  w->Execute(1104, QStringLiteral("邮编查询"));
  QCOMPARE(prompter.lastMessage(),
           QStringLiteral("文件[") + f_->prog() + QStringLiteral("/TvTool]丢失，请重装或者修复后再运行！"));
}

void TestRouting::switchingUserWithABoardOpen() {
  ScriptedPrompter prompter;
  QVERIFY(f_->start());
  shell::Hooks().newFrontDesk = [] { return new FakeBoard; };
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::addUser(3, QStringLiteral("cashier"), QStringLiteral("pw")));
  shell::frmMain* w = shell::frmMain::Instance();
  QCOMPARE(w->CommandActions(1078).first()->text(), QStringLiteral("切换用户"));
  ShellFixture::answerLogin(QStringLiteral("cashier"), QStringLiteral("pw"));
  w->Execute(1078, QStringLiteral("切换用户"));
  QCOMPARE(params::gUserName, QStringLiteral("cashier"));
  QCOMPARE(params::gLoginID, 3);
  QCOMPARE(w->findChild<QLabel*>(QStringLiteral("StatusPanel5"))->text(), QStringLiteral("当前用户：cashier"));
  // The board stays; the run's login record is marked ended.
  QCOMPARE(w->Workspace()->subWindowList().size(), 1);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Resultion From Sys_Log Where BillCode='2026-01-15 09:00:00'"))
               .toString(),
           QStringLiteral("0"));
  // The new user's rights apply at once.
  prompter.clear();
  w->Execute(1029, QStringLiteral("系统选项"));
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("用户cashier没有对该操作的权限")));
}

// Opening the front-desk module again made a second board with a clock and
// upkeep of its own beside the first.
void TestRouting::secondOpeningKeepsOneBoard() {
  ScriptedPrompter prompter;
  QVERIFY(f_->start());
  int made = 0;
  shell::Hooks().newFrontDesk = [&] {
    ++made;
    return new FakeBoard;
  };
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QCOMPARE(made, 1);
  shell::frmMain* w = shell::frmMain::Instance();
  w->Execute(1302, QString());
  QCOMPARE(made, 1);
  QCOMPARE(w->Workspace()->subWindowList().size(), 1);
}

void TestRouting::documentModuleOpensOneWindow() {
  ScriptedPrompter prompter;
  QVERIFY(f_->start());
  int made = 0;
  shell::Hooks().newDocument = [&](int soft) {
    ++made;
    return new FakeDocument(soft);
  };
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  shell::frmMain* w = shell::frmMain::Instance();
  QCOMPARE(made, 0);  // the edition opens the board, which is not installed here
  QVERIFY(shell::OpenAccountSet(3));
  QVERIFY(shell::OpenAccountSet(3));  // open already: no second window, but the login is recorded again
  QVERIFY(shell::OpenAccountSet(95)); // a module without a window
  QCOMPARE(made, 1);
  QCOMPARE(w->Workspace()->subWindowList().size(), 1);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Sys_Log Where Action='Login'")).toInt(), 4);
  // With RunInfo 1 an open module window is only brought forward.
  core::gRunInfo = 1;
  QVERIFY(!shell::OpenAccountSet(3));
  core::gRunInfo = 0;
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Sys_Log Where Action='Login'")).toInt(), 4);
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
}

void TestRouting::editCommandsWorkOnTheFocusedGrid() {
  // Cut, copy and paste asked the focused widget for a method by name: on a
  // grid (its view has the focus) they did nothing.
  ScriptedPrompter prompter;
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  shell::frmMain* w = shell::frmMain::Instance();
  auto* g = new grid::FlexGrid;
  g->setCols(3);
  g->AddItem(QStringLiteral("1\t茶\t10"));
  g->AddItem(QStringLiteral("2\t水\t3"));
  g->setEditable(grid::EditKeyboardMouse);
  w->ShowMdiChild(g);
  w->show();
  QVERIFY(QTest::qWaitForWindowActive(w));
  g->setCurrentCell(1, 1);
  g->view()->setFocus();
  QTRY_VERIFY(g->isAncestorOf(QApplication::focusWidget()));
  w->Execute(57634, QStringLiteral("复制(&C)"));
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("茶"));
  w->Execute(57635, QStringLiteral("剪切"));
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("茶"));
  QCOMPARE(g->TextMatrix(1, 1), QString());
  g->setCurrentCell(2, 1);
  QGuiApplication::clipboard()->setText(QStringLiteral("咖啡"));
  w->Execute(57637, QStringLiteral("粘贴(P)"));
  QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("咖啡"));
  w->Execute(1064, QStringLiteral("全选"));
  QCOMPARE(g->SelectedRows(), 2);
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
}

TV_TEST_MAIN(TestRouting)
#include "tst_routing.moc"
