// The open account set has a lifetime: 打开帐套 of another set, 压缩数据,
// 清空数据 and 恢复 end its session, and the front-desk board built on it goes
// with its clock before the set's connection is closed or replaced; the
// board of the new session runs its clock on the new set.

#include <QDialog>
#include <QListWidget>
#include <QTableWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/ui/dlgWzdFile.h"
#include "frontdesk/ui/frmHotel.h"
#include "helpers/ShellFixture.h"
#include "params/AccountSession.h"
#include "shell/ui/frmMain.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

using shelltest::ShellFixture;

namespace {

frontdesk::frmHotel* Board() {
  return qobject_cast<frontdesk::frmHotel*>(
      shell::frmMain::Instance()->GetActiveFormByName(QStringLiteral("frmHotel")));
}

// Every board of the program, shown or waiting to be deleted.
int BoardCount() {
  int n = 0;
  for (QWidget* w : QApplication::allWidgets())
    if (qobject_cast<frontdesk::frmHotel*>(w)) ++n;
  return n;
}

void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The clocks run a while: the board's ticks up to its upkeep (every 120th
// tick), then every timer of the program for a second.
void RunClocks(testsupport::FakeClock& clock) {
  if (frontdesk::frmHotel* b = Board()) {
    for (int i = 0; i < 121; ++i) {
      clock.advanceSecs(1);
      b->Tick();
    }
  }
  QTest::qWait(1100);
}

}  // namespace

class TestSetLifetime : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void anotherSetOpenedClosesTheBoardOfTheOldOne();
  void compactingClosesTheBoardBeforeTheSetCloses();
  void clearingOpensTheBoardAgainOnANewSession();
};

// 打开帐套 of another set with the board open: the board of the old set and
// its clock go, the new set's board runs on the new set, and the caption
// names the set. The old board used to stay, its clock reading a freed
// connection.
void TestSetLifetime::anotherSetOpenedClosesTheBoardOfTheOldOne() {
  ShellFixture f;
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  QVERIFY(f.start());
  app::InstallFrontDesk();
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QPointer<frontdesk::frmHotel> oldBoard = Board();
  QVERIFY(oldBoard);
  QPointer<QTimer> oldClock = oldBoard->findChild<QTimer*>(QStringLiteral("Timer1"));
  QVERIFY(oldClock && oldClock->isActive());
  const params::AccountSessionPtr oldSession = app::CurrentSession();
  QVERIFY(oldSession);
  const QString oldFile = core::gDbAdo->FileName();

  testsupport::DialogScript script;
  // The first start listed no set: the window offers to make one.
  prompter.answerMessage(platform::Ok);
  script.on(QStringLiteral("dlgInputDB"), [](QDialog& d) {
    testsupport::SetText(d, "txtCode", QStringLiteral("branch2"));
    testsupport::SetText(d, "txtName", QStringLiteral("分店"));
    testsupport::Click(d, "cmdOK");
  });
  script.on(QStringLiteral("dlgWzdFile"), [](QDialog& d) {
    auto& wzd = static_cast<core::dlgWzdFile&>(d);
    QCOMPARE(wzd.grid()->rowCount(), 1);
    wzd.grid()->setCurrentCell(0, 0);
    wzd.tbrTop_ButtonClick(QStringLiteral("OK"));
  });
  script.on(QStringLiteral("frmLogin"), [](QDialog& d) { QVERIFY(testsupport::AnswerLogin(d, "Admin", "")); });
  shell::frmMain::Instance()->Execute(57601, QStringLiteral("打开帐套"));
  QStringList met = script.met();
  met.sort();
  QCOMPARE(met, (QStringList{"dlgInputDB", "dlgWzdFile", "frmLogin"}));

  // The old session ended before its connection went; nothing of it is left.
  QVERIFY(oldSession->Ended());
  QVERIFY(!oldSession->db().IsOpen());
  Flush();
  QVERIFY(!oldBoard);
  QVERIFY(!oldClock);
  QVERIFY(core::gDbAdo && core::gDbAdo->IsOpen());
  QVERIFY(core::gDbAdo->FileName() != oldFile);
  QVERIFY(core::gDbAdo->FileName().endsWith(QStringLiteral("branch2.sys")));
  // The new set's board, on the new session, with its own clock.
  frontdesk::frmHotel* board = Board();
  QVERIFY(board);
  QCOMPARE(BoardCount(), 1);
  QVERIFY(app::CurrentSession() && app::CurrentSession() != oldSession);
  QCOMPARE(&app::CurrentSession()->db(), core::gDbAdo.get());
  // The set's name leads the caption; the maximised board follows the title.
  QCOMPARE(shell::frmMain::Instance()->windowTitle(),
           QStringLiteral("分店") + core::gAppTitle + QStringLiteral(" - [营业操作]"));
  RunClocks(clock);
  QCOMPARE(BoardCount(), 1);
  QVERIFY(Board()->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
}

// 压缩数据 with the board open: after the question the board and its clock
// go, then the set is closed and compacted; no timer of the set runs on.
void TestSetLifetime::compactingClosesTheBoardBeforeTheSetCloses() {
  ShellFixture f;
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  QVERIFY(f.start());
  app::InstallFrontDesk();
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QPointer<frontdesk::frmHotel> board = Board();
  QVERIFY(board);
  QPointer<QTimer> boardClock = board->findChild<QTimer*>(QStringLiteral("Timer1"));
  const params::AccountSessionPtr session = app::CurrentSession();
  QVERIFY(session);

  prompter.answerMessage(platform::Yes);  // 压缩数据库必须关闭当前帐套？
  shell::frmMain::Instance()->Execute(1188, QStringLiteral("压缩数据"));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功压缩数据库了！"));
  QVERIFY(session->Ended());
  QVERIFY(!session->db().IsOpen());
  QVERIFY(!core::gDbAdo);
  QVERIFY(!app::CurrentSession());
  Flush();
  QVERIFY(!board);
  QVERIFY(!boardClock);
  QCOMPARE(BoardCount(), 0);
  RunClocks(clock);
  QCOMPARE(BoardCount(), 0);

  // No set is open until the user opens one: a command that needs one is
  // told so, and where (流程设置 opened its window on the closed set and
  // crashed).
  for (int id : {1218, 1188, 1184}) {
    shell::frmMain::Instance()->Execute(id, QString());
    QCOMPARE(prompter.lastMessage(), QStringLiteral("当前没有打开的帐套，请先在【文件】-【用户登录】打开帐套！"));
    QVERIFY(!core::gDbAdo);
  }
  QCOMPARE(BoardCount(), 0);
}

// 清空数据 with the board open: the board showed rows that are gone; it
// opens again on a new session of the same set.
void TestSetLifetime::clearingOpensTheBoardAgainOnANewSession() {
  ShellFixture f;
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  QVERIFY(f.start());
  app::InstallFrontDesk();
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QPointer<frontdesk::frmHotel> oldBoard = Board();
  QVERIFY(oldBoard);
  const params::AccountSessionPtr oldSession = app::CurrentSession();
  const core::DbToolPtr set = core::gDbAdo;

  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgDBClear"), [](QDialog& d) {
    auto* list = d.findChild<QListWidget*>(QStringLiteral("lstTable"));
    QVERIFY(list && list->count() > 0);
    list->item(list->count() - 1)->setCheckState(Qt::Checked);  // 操作日志
    testsupport::Click(d, "cmdOK");
    testsupport::Click(d, "cmdCancel");
  });
  prompter.answerMessage(platform::Ok);  // 确定要删除选中资料吗？
  shell::frmMain::Instance()->Execute(1184, QStringLiteral("清空数据"));
  QCOMPARE(script.met(), QStringList{"dlgDBClear"});
  QCOMPARE(prompter.lastMessage(), QStringLiteral("清除数据成功！"));
  QVERIFY(oldSession->Ended());
  Flush();
  QVERIFY(!oldBoard);
  QCOMPARE(core::gDbAdo, set);
  QVERIFY(set->IsOpen());
  QVERIFY(app::CurrentSession() && app::CurrentSession() != oldSession);
  QVERIFY(Board());
  QCOMPARE(BoardCount(), 1);
  RunClocks(clock);
  QCOMPARE(BoardCount(), 1);
}

TV_TEST_MAIN(TestSetLifetime)
#include "tst_setlifetime.moc"
