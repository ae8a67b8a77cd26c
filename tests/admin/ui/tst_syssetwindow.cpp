// The system options window on the program's road: opened by the main
// window's command and the module page's, its page tree, Apply through the
// window (and a mistyped charging time refused on its page), and no window
// for a user who is no administrator.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include "admin/AdminRights.h"
#include "admin/ui/dlgSysSet.h"
#include "app/AccountSessions.h"
#include "params/ParamGlobals.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "grid/ui/FlexGrid.h"
#include "params/mdlSoftParm.h"
#include "shell/mdlColor.h"
#include "support/PgCluster.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using admin::ui::dlgSysSet;
using shelltest::ShellFixture;

namespace {

// Saves a picture of the widget under the build directory, creating the folder when needed. A
// failed save marks the test as failed but returns only from this helper, so the caller goes on.
void SaveShot(QWidget& w, const QString& name) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  QVERIFY(w.grab().save(dir + QLatin1Char('/') + name));
}

// Reads the stored option from the database, so a test can compare it with what the window shows
// and what the program holds in memory.
QString Parm(const QString& code) {
  return ShellFixture::scalar(QStringLiteral("Select Value From Pub_ParmSet Where Code=?"), {code}).toString();
}

// Replaces the whole text of the box by its object name. setText sends textChanged but not
// textEdited, so this is not the same as typing by key. With a missing box the test fails, yet the
// caller continues.
void Type(dlgSysSet& w, const QString& box, const QString& text) {
  auto* e = w.findChild<QLineEdit*>(box);
  QVERIFY2(e, qPrintable(box));
  e->setText(text);
}

}  // namespace

// QtTest calls init and cleanup around each test, and around each data row, so every run gets a
// new shell with Admin logged in. The tests then open the window by a command, fetch it through
// dlgSysSet::Current(), and compare up to three places: the window, the stored rows and the values
// in memory.
class TestSysSetWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void optionsThroughCommand();
  void mistypedChargingTimeRefusedOnItsPage();
  void versionPageNamesItsEngines();
  void modulePageOpensAtStockOptions();
  void noWindowForOtherUsers();
  // Supplies the engine column that the test fetches, so the test runs once for each row.
  void failedColourSaveIsNoSuccess_data() { testsupport::AddEngineRows(); }
  void failedColourSaveIsNoSuccess();

 private:
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<testsupport::ScriptedPrompter> prompter_;
  std::unique_ptr<ShellFixture> f_;
};

void TestSysSetWindow::init() {
  // The clock and the prompter come before the shell, so that start and login already run with
  // both in place.
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
  prompter_ = std::make_unique<testsupport::ScriptedPrompter>();
  f_ = std::make_unique<ShellFixture>();
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
}

void TestSysSetWindow::cleanup() {
  // A test that failed half-way leaves its window open; it is closed here while the shell it
  // belongs to still exists.
  if (dlgSysSet* w = dlgSysSet::Current()) {
    w->close();
    QCoreApplication::processEvents();
  }
  // The reverse of the order in init: the shell goes before the prompter and the clock.
  f_.reset();
  prompter_.reset();
  clock_.reset();
}

void TestSysSetWindow::optionsThroughCommand() {
  shell::frmMain::Instance()->Execute(1029, QStringLiteral("系统选项"));
  dlgSysSet* w = dlgSysSet::Current();
  QVERIFY(w && w->isVisible());
  QCOMPARE(w->windowTitle(), QStringLiteral("系统选项"));
  // The roots change nothing; a page node shows its page under its title.
  QVERIFY(w->ShowPage(QStringLiteral("05K")));
  QCOMPARE(w->PageTitle(), QStringLiteral("计费设置"));
  QVERIFY(w->ShowPage(QStringLiteral("0K")));
  QCOMPARE(w->PageTitle(), QStringLiteral("计费设置"));
  QCOMPARE(w->mstrCurSysKey, QStringLiteral("05K"));
  QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("txtJF0"))->text(), QStringLiteral("06:00"));
  // The two stock-warning boxes are one setting.
  auto* tip0 = w->findChild<QCheckBox*>(QStringLiteral("chkAutoCKTip0"));
  auto* tip1 = w->findChild<QCheckBox*>(QStringLiteral("chkAutoCKTip1"));
  // Setting the opposite of the other box forces a real change. If tip0 is checked, tip1 becomes
  // unchecked, and tip0 must then read unchecked too.
  tip1->setChecked(!tip0->isChecked());
  QCOMPARE(tip0->isChecked(), tip1->isChecked());

  Type(*w, QStringLiteral("txtJF8"), QStringLiteral("15"));
  Type(*w, QStringLiteral("txtMoneyDecimalLen"), QStringLiteral("3"));
  w->show();
  QCoreApplication::processEvents();
  SaveShot(*w, QStringLiteral("dlgSysSet-charging.png"));
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdApply")), Qt::LeftButton);
  QVERIFY2(prompter_->asked().isEmpty(), qPrintable(prompter_->lastMessage()));
  // ModalResult is 1 after an Apply that went through and stays 0 after a refused one. The window
  // remains open either way.
  QCOMPARE(w->ModalResult, 1);
  // Each option is checked in its row and in memory. The box txtMoneyDecimalLen is stored under
  // another code, MoneyLen, and goes from 2 to 3.
  QCOMPARE(Parm(QStringLiteral("txtJF8")), QStringLiteral("15"));
  QCOMPARE(Parm(QStringLiteral("MoneyLen")), QStringLiteral("3"));
  QCOMPARE(app::CurrentSession()->charging().txtJF[8], QStringLiteral("15"));
  QCOMPARE(params::gMoneyLen, 3);
  // The page is remembered for the next opening.
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
  QCoreApplication::processEvents();
  QVERIFY(!dlgSysSet::Current());
  // A second opening, so the window has to be fetched again through Current(); the old pointer is
  // not used past this point.
  shell::frmMain::Instance()->Execute(1029, QStringLiteral("系统选项"));
  QVERIFY(dlgSysSet::Current());
  QCOMPARE(dlgSysSet::Current()->PageTitle(), QStringLiteral("计费设置"));
}

void TestSysSetWindow::mistypedChargingTimeRefusedOnItsPage() {
  shell::frmMain::Instance()->Execute(1029, QStringLiteral("系统选项"));
  dlgSysSet* w = dlgSysSet::Current();
  QVERIFY(w);
  // Starts on another page on purpose, so that the title check after the refusal shows that Apply
  // switched to the page with the wrong box.
  QVERIFY(w->ShowPage(QStringLiteral("01K")));
  Type(*w, QStringLiteral("txtJF0"), QStringLiteral("7点"));
  // A valid value next to the mistyped one: MoneyLen must still be 2 afterwards, which shows that
  // a refused Apply stores nothing of the rest.
  Type(*w, QStringLiteral("txtMoneyDecimalLen"), QStringLiteral("4"));
  QVERIFY(!w->Apply());
  QCOMPARE(prompter_->messageTexts().size(), 1);
  QVERIFY(prompter_->lastMessage().contains(QStringLiteral("客人开房时间在")));
  QCOMPARE(w->PageTitle(), QStringLiteral("计费设置"));
  QCOMPARE(Parm(QStringLiteral("txtJF0")), QStringLiteral("06:00"));
  QCOMPARE(Parm(QStringLiteral("MoneyLen")), QStringLiteral("2"));
  QCOMPARE(w->ModalResult, 0);
}

// The version page names the engines the two editions run on.
void TestSysSetWindow::versionPageNamesItsEngines() {
  shell::frmMain::Instance()->Execute(1029, QStringLiteral("系统选项"));
  dlgSysSet* w = dlgSysSet::Current();
  QVERIFY(w);
  QVERIFY(w->ShowPage(QStringLiteral("07K")));
  QCOMPARE(w->findChild<QRadioButton*>(QStringLiteral("optVersion0"))->text(), QStringLiteral("单机版(SQLite)"));
  QCOMPARE(w->findChild<QRadioButton*>(QStringLiteral("optVersion1"))->text(), QStringLiteral("网络版(PostgreSQL)"));
}

void TestSysSetWindow::modulePageOpensAtStockOptions() {
  // No ShowPage call follows, so the command itself must have chosen the page.
  shell::mdlNav::WinCmdMsg(1266, QString(), QString());
  dlgSysSet* w = dlgSysSet::Current();
  QVERIFY(w);
  QCOMPARE(w->PageTitle(), QStringLiteral("进销存设置"));
  QCOMPARE(w->mstrCurSysKey, QStringLiteral("01K"));
}

void TestSysSetWindow::noWindowForOtherUsers() {
  QVERIFY(ShellFixture::addUser(3, QStringLiteral("cashier"), QStringLiteral("pw")));
  ShellFixture::answerLogin(QStringLiteral("cashier"), QStringLiteral("pw"));
  shell::frmMain::Instance()->Execute(1078, QStringLiteral("用户登录"));
  QCOMPARE(params::gUserName, QStringLiteral("cashier"));
  // Drops what the login may have reported, leaving the refusal as the one expected message.
  prompter_->clear();
  QVERIFY(!dlgSysSet::Show(app::CurrentSession(), shell::frmMain::Instance()));
  QCOMPARE(prompter_->messageTexts(), QStringList{admin::AdminOnlyMessage()});
  // Besides returning nothing, the refused call must not leave a window behind as the current one.
  QVERIFY(!dlgSysSet::Current());
}

// Guards failedColourSaveIsNoSuccess: the colour rows were written without
// looking at the result, so Apply reported success (and the colours in use
// changed) when the colour table had not taken them.
void TestSysSetWindow::failedColourSaveIsNoSuccess() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  // The shell from init goes first, because assigning straight away would build the second one
  // while the first was still alive.
  f_.reset();
  f_ = std::make_unique<ShellFixture>();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  shell::frmMain::Instance()->Execute(1029, QStringLiteral("系统选项"));
  dlgSysSet* w = dlgSysSet::Current();
  QVERIFY(w);
  QVERIFY(w->ShowPage(QStringLiteral("03K")));
  auto* colours = w->findChild<grid::FlexGrid*>(QStringLiteral("grdColor"));
  QVERIFY(colours && colours->Rows() > colours->FixedRows());
  const int row = colours->FixedRows();
  const int id = colours->RowData(row).toInt();
  // The colours in memory sit one place above the id: id 0 is at index 1.
  const qint32 backBefore = shell::gBackColors[id + 1];
  const QString table = params::gTableColor;
  // Queries anew at each call, so the same lambda serves before and after Apply. The table name is
  // put into the text because SQL cannot bind a name; the two ids are bound.
  const auto stored = [&] {
    return ShellFixture::scalar(QStringLiteral("Select BackColor From %1 Where ID=? And ObjID=?").arg(table),
                                {id, params::gColorObjID})
        .toInt();
  };
  const int storedBefore = stored();
  w->show();
  QCoreApplication::processEvents();
  // Renaming makes the colour write fail while the rows themselves stay intact for the later
  // comparison.
  QVERIFY(ShellFixture::exec(QStringLiteral("Alter Table %1 Rename To Sys_Color_Away").arg(table)));
  prompter_->clear();
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdApply")), Qt::LeftButton);
  // The name is put back before any result is checked, since a failing check leaves the function
  // at once, and stored() needs the table as well.
  QVERIFY(ShellFixture::exec(QStringLiteral("Alter Table Sys_Color_Away Rename To %1").arg(table)));
  QCOMPARE(prompter_->messageTexts().size(), 1);
  QVERIFY2(prompter_->lastMessage().startsWith(QStringLiteral("颜色设置保存失败")), qPrintable(prompter_->lastMessage()));
  QVERIFY(w->ModalResult != 1);
  // Neither side may have moved: the colour in use and the stored one are both as before the
  // click.
  QCOMPARE(shell::gBackColors[id + 1], backBefore);
  QCOMPARE(stored(), storedBefore);
  // Once the table takes the rows, Apply goes through.
  prompter_->clear();
  // The same window is used again, so a failed save must leave it able to apply once more.
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdApply")), Qt::LeftButton);
  QVERIFY2(prompter_->asked().isEmpty(), qPrintable(prompter_->lastMessage()));
  QCOMPARE(w->ModalResult, 1);
  // After a successful Apply, memory and table must agree on the colour.
  QCOMPARE(shell::gBackColors[id + 1], qint32(stored()));
}

TV_TEST_MAIN(TestSysSetWindow)
#include "tst_syssetwindow.moc"
