// The shift handed over in a locked account set, through the program's
// main window: 系统锁定 from the file menu, then 交班管理 to a cashier
// without the lock right (refused, as his login would be, and nobody
// switches) and to a deputy who holds it through his template user; on both
// engines.

#include <QPushButton>
#include <QtTest>

#include "app/InstallServices.h"
#include "core/ui/ModalDialog.h"
#include "frontdesk/ui/dlgHotelJBGL.h"
#include "params/ParamGlobals.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using shelltest::ShellFixture;

namespace {

// 交班管理 from the main window, handed to `name`; the dialog's 开始交班 pressed.
void HandOverTo(shell::frmMain& main, const QString& name, const QString& password, int& shown) {
  core::Modal::ScopedHandler answer([&](QDialog& dialog) {
    auto* handover = qobject_cast<frontdesk::dlgHotelJBGL*>(&dialog);
    if (!handover) return;
    ++shown;
    handover->cmbUserID()->setEditText(name);
    handover->txtPwd()->setText(password);
    QPushButton* start = nullptr;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("开始交班")) start = b;
    QVERIFY(start);
    QTest::mouseClick(start, Qt::LeftButton);
  });
  main.Execute(1172, QStringLiteral("交班管理"));
}

int Handovers() { return ShellFixture::scalar(QStringLiteral("Select Count(*) From Hotel_JBGL")).toInt(); }

}  // namespace

class TestHandoverRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void lockedSetGoesOnlyToTheLockRight_data() { testsupport::AddEngineRows(); }
  void lockedSetGoesOnlyToTheLockRight();
};

// Used to go wrong: in a set locked by 系统锁定 the handover gave the shift
// to a cashier whom the login refuses; he then worked in the locked set.
void TestHandoverRoad::lockedSetGoesOnlyToTheLockRight() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(22, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start(engine));
  app::InstallFrontDesk();
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain* main = shell::frmMain::Instance();
  QVERIFY(main);
  QVERIFY(ShellFixture::addUser(90, QStringLiteral("夜班"), QStringLiteral("night")));
  QVERIFY(ShellFixture::addUser(91, QStringLiteral("副班"), QStringLiteral("deputy")));
  // The deputy holds the rights of his template user, Admin.
  QVERIFY(ShellFixture::exec(QStringLiteral("Update Sys_Users Set UserAuthID=2 Where ID=91")));

  prompter.answerMessage(platform::Ok);
  main->Execute(1906, QStringLiteral("系统锁定"));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("系统已锁定！"));

  int shown = 0;
  prompter.clear();
  HandOverTo(*main, QStringLiteral("夜班"), QStringLiteral("night"), shown);
  QCOMPARE(shown, 1);
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("当前帐套已经锁定，只有具有系统锁定功能的人才能进入帐套！")});
  QCOMPARE(Handovers(), 0);
  QCOMPARE(params::gUserName, QStringLiteral("Admin"));

  prompter.clear();
  HandOverTo(*main, QStringLiteral("副班"), QStringLiteral("deputy"), shown);
  QCOMPARE(shown, 2);
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("交班成功！当前当班人员为[副班]")});
  QCOMPARE(Handovers(), 1);
  QCOMPARE(params::gUserName, QStringLiteral("副班"));
  QCOMPARE(params::gLoginID, 91);
}

TV_TEST_MAIN(TestHandoverRoad)
#include "tst_handoverroad.moc"
