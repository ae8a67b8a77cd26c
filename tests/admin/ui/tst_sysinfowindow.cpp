// The company information window through the main window's command: an
// edited value is stored (a refused one restored), and a user who is no
// administrator gets no window.

#include <QTableView>
#include <QtTest>

#include "grid/ui/FlexGrid.h"

#include "admin/AdminRights.h"
#include "admin/ui/dlgSysInfo.h"
#include "app/AccountSessions.h"
#include "params/ParamGlobals.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

using shelltest::ShellFixture;

// Each slot builds its clock, prompter and shell as locals in that order, so the shell is
// destroyed first, while the other two still exist. The first slot hands its checks to a script
// that runs them on the dialog during the command; the second asks for the window directly and
// looks at what comes back.
class TestSysInfoWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void valueEditedThroughCommand();
  void noWindowForOtherUsers();
};

void TestSysInfoWindow::valueEditedThroughCommand() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  // The row has to be in the table before the window opens, as the check on read-only values looks
  // it up in the grid.
  QVERIFY(ShellFixture::exec("Insert Into Sys_Info (ID, Code, Name, Cont, OrderNo) Values (900, 'ZYLB', '专业类别', 'A', 99)"));
  testsupport::DialogScript script;
  // Registered before Execute, because the checks run while that call is under way. A failing
  // QVERIFY in here returns from the lambda only, so the test goes on after Execute.
  script.on(QStringLiteral("dlgSysInfo"), [&](QDialog& d) {
    auto& w = static_cast<admin::ui::dlgSysInfo&>(d);
    grid::FlexGrid* g = w.Grid();
    const int fax = w.RowOfCode(QStringLiteral("CorpFax")), cont = g->ColIndex(QStringLiteral("Cont"));
    QVERIFY(fax >= g->FixedRows() && cont > 0);
    // The value is stored when its edit closes.
    QVERIFY(testsupport::TypeIntoCell(*g, fax, cont, QStringLiteral("0571-12345678")));
    QCOMPARE(g->TextMatrix(fax, cont), QStringLiteral("0571-12345678"));
    // The ZYLB value and the codes take no typing.
    QVERIFY(!testsupport::OpenCellEditor(*g, w.RowOfCode(QStringLiteral("ZYLB")), cont));
    QVERIFY(!testsupport::OpenCellEditor(*g, fax, g->ColIndex(QStringLiteral("Code"))));
    // IsOrg is shown and takes no typing.
    const int isOrg = g->ColIndex(QStringLiteral("IsOrg"));
    QVERIFY(isOrg > 0);
    QVERIFY(!testsupport::OpenCellEditor(*g, fax, isOrg));
    // The grid's pop-up: 增加参数 asks code and name and lists the new row.
    d.resize(700, 440);
    // The right click below needs a real position on screen, so the dialog is shown and exposed
    // first.
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto* view = g->findChild<QTableView*>();
    QVERIFY(view);
    // Queued before the menu entry is chosen, in the order they are asked: code, then name.
    prompter.answerInput(QStringLiteral("CorpMail"));
    prompter.answerInput(QStringLiteral("电子邮箱"));
    const QRect cell = view->visualRect(view->model()->index(fax, cont));
    QVERIFY(cell.isValid());
    QVERIFY(testsupport::RightClickChoose(view->viewport(), cell.center(), QStringLiteral("增加参数")));
    // The new row must appear in the grid that is already open.
    QVERIFY(w.RowOfCode(QStringLiteral("CorpMail")) >= g->FixedRows());
    w.close();
  });
  shell::frmMain::Instance()->Execute(1191, QStringLiteral("单位资料"));
  // Proves that the dialog came up exactly once; without this, a command that opened nothing would
  // skip the checks above unnoticed.
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgSysInfo")});
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.lastMessage()));
  // Read from the table after the window has closed, since the grid's own text would not show that
  // the value was stored.
  QCOMPARE(ShellFixture::scalar("Select Cont From Sys_Info Where Code='CorpFax'").toString(),
           QStringLiteral("0571-12345678"));
  QCOMPARE(ShellFixture::scalar("Select Name From Sys_Info Where Code='CorpMail'").toString(), QStringLiteral("电子邮箱"));
}

void TestSysInfoWindow::noWindowForOtherUsers() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::addUser(3, QStringLiteral("cashier"), QStringLiteral("pw")));
  // The login answer must be waiting before command 1078 asks for it.
  ShellFixture::answerLogin(QStringLiteral("cashier"), QStringLiteral("pw"));
  shell::frmMain::Instance()->Execute(1078, QStringLiteral("用户登录"));
  // If the login had not gone through, Admin would still be the user and the refusal below would
  // be tested for the wrong person.
  QCOMPARE(params::gUserName, QStringLiteral("cashier"));
  prompter.clear();
  QVERIFY(!admin::ui::dlgSysInfo::Show(app::CurrentSession(), shell::frmMain::Instance(), 1294));
  QCOMPARE(prompter.messageTexts(), QStringList{admin::AdminOnlyMessage()});
}

TV_TEST_MAIN(TestSysInfoWindow)
#include "tst_sysinfowindow.moc"
