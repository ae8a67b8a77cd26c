// The payroll period window on the program's road: command 1308 opens it in
// month-end mode, where 导入 reads a month's amounts from a file; in open
// mode it adds, opens and deletes months; the import settings dialog hands
// back its choice to a caller.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QListWidget>
#include <QToolBar>
#include <QtTest>

#include "app/AccountSessions.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "modules/Payroll.h"
#include "modules/ui/dlgImpSet.h"
#include "modules/ui/dlgWzdGZ.h"
#include "shell/CommandRegistry.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

using shelltest::ShellFixture;

namespace {

// The && chain stops at the first insert that fails, so a partial fill reports false. The uneven
// data is deliberate input for the tests: set 1 has two members in GZ_ZTRYB, but its January
// period has a GZ_GZDetail row for employee 1 alone, and set 2 has no period at all. The two
// GZ_ZTDetail rows tie the item names 基本工资 and 岗位工资 to the columns JBGZ and GWGZ.
bool FillPayroll() {
  return ShellFixture::exec("Insert Into GZ_ZTB (ID, Name, OrderNo) Values (1, '月薪', 1)") &&
         ShellFixture::exec("Insert Into GZ_ZTB (ID, Name, OrderNo) Values (2, '计件', 2)") &&
         ShellFixture::exec("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (1, 'E1', '张三', '前厅')") &&
         ShellFixture::exec("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (2, 'E2', '李四', '后厨')") &&
         ShellFixture::exec("Insert Into GZ_ZTRYB (ID, ZTID, EmpID) Values (1, 1, 1)") &&
         ShellFixture::exec("Insert Into GZ_ZTRYB (ID, ZTID, EmpID) Values (2, 1, 2)") &&
         ShellFixture::exec("Insert Into GZ_GZZT (ID, ZTID, Name, GZYear, GZMonth, GZDays, IsDft) "
                            "Values (1, 1, '2024年1月', 2024, 1, 31, 1)") &&
         ShellFixture::exec("Insert Into GZ_GZDetail (ID, ObjID, EmpID, JBGZ) Values (1, 1, 1, 3000)") &&
         ShellFixture::exec("Insert Into GZ_ZTDetail (ID, ObjID, Code, Name, FieldName, TypeF, OrderNo) "
                            "Values (1, 1, '01', '基本工资', 'JBGZ', 0, 1)") &&
         ShellFixture::exec("Insert Into GZ_ZTDetail (ID, ObjID, Code, Name, FieldName, TypeF, OrderNo) "
                            "Values (2, 1, '02', '岗位工资', 'GWGZ', 0, 2)");
}

// Finds a toolbar action by object name and gives null for an unknown key. The window must own a
// toolbar named tbrTop, as the lookup result is used directly.
QAction* Button(QWidget* w, const QString& key) {
  for (QAction* a : w->findChild<QToolBar*>(QStringLiteral("tbrTop"))->actions())
    if (a->objectName() == key) return a;
  return nullptr;
}

// Searches from the first row below the fixed header rows and gives -1 when the name is absent.
// Looking rows up by period name keeps the tests independent of the grid's sort order.
int RowOf(const grid::FlexGridModel& m, const QString& name) {
  const int c = m.ColIndex(QStringLiteral("Name"));
  for (int r = m.FixedRows(); r < m.Rows(); ++r)
    if (m.TextMatrix(r, c) == name) return r;
  return -1;
}

// A failed QVERIFY here marks the running test as failed but returns only from this helper, so the
// calling test carries on.
void Shoot(QWidget* w, const QString& file) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  QVERIFY(w->grab().save(dir + QLatin1Char('/') + file));
}

}  // namespace

// Each test function gets its own freshly filled fixture from init, so months added, imported or
// deleted in one test never reach the next.
class TestPayrollWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() {
    // The old fixture must be gone before the new one is built; assignment alone would construct
    // the second while the first is still alive.
    f_.reset();
    f_ = std::make_unique<ShellFixture>();
    // Order matters: the login needs a started fixture, and the rows are inserted last. A failure
    // here makes QtTest skip the test function.
    QVERIFY(f_->start() && f_->loginAs(QStringLiteral("Admin")) && FillPayroll());
  }
  // init only replaces the previous fixture, so the last one is released here, before the
  // application object goes away.
  void cleanupTestCase() { f_.reset(); }
  void monthEndFromTheModuleCommand();
  void addsOpensAndDeletesMonths();
  void importSettingsHandBackTheChoice();

 private:
  std::unique_ptr<ShellFixture> f_;
};

void TestPayrollWindow::monthEndFromTheModuleCommand() {
  testsupport::ScriptedPrompter prompter;
  // The tools menu's 物资管理 opens the module page; its icon runs 1308.
  shell::frmMain::Instance()->Execute(1826, QStringLiteral("物资管理"));
  // An empty list of prompts shows that the command raised no message; if it did, its text becomes
  // the failure output.
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  QListWidget* nav = nullptr;
  // Scans all widgets, not just top-level ones, so the page is found even when it is embedded in
  // another window.
  for (QWidget* top : QApplication::allWidgets())
    if (top->objectName() == QStringLiteral("dlgCommand") && top->isVisible())
      nav = top->findChild<QListWidget*>(QStringLiteral("lstNav"));
  QVERIFY(nav);
  QStringList keys;
  QListWidgetItem* payroll = nullptr;
  for (int i = 0; i < nav->count(); ++i) {
    keys << nav->item(i)->data(Qt::UserRole).toString();
    if (keys.last() == QStringLiteral("1308K")) payroll = nav->item(i);
  }
  QVERIFY(keys.contains(QStringLiteral("1203K")) && keys.contains(QStringLiteral("1204K")));
  // Emitting the signal stands in for a mouse click on the icon.
  Q_EMIT nav->itemClicked(payroll);
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  modules::ui::dlgWzdGZ* w = nullptr;
  // The command hands back no pointer, so the opened window is picked out of the application's
  // top-level widgets by type.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<modules::ui::dlgWzdGZ*>(top); d && d->isVisible()) w = d;
  QVERIFY(w);
  QCOMPARE(w->windowTitle(), QStringLiteral("月末处理"));
  QCOMPARE(w->isModal(), false);
  // The open-mode actions still exist on the toolbar in this mode and are merely hidden, which is
  // why Button can be dereferenced.
  for (const char* key : {"OK", "Cancel", "Add", "Delete"}) QVERIFY(!Button(w, key)->isVisible());
  for (const char* key : {"Audit", "UnAudit", "Import"}) QVERIFY(Button(w, key)->isVisible());
  QCOMPARE(w->SetList()->count(), 2);
  QCOMPARE(w->mlngZTID, 1);
  grid::FlexGrid* grid = w->Grid();
  const int row = RowOf(*grid->model(), QStringLiteral("2024年1月"));
  // Rejects both the -1 of a missing month and the header row 0.
  QVERIFY(row > 0);
  grid->setRow(row);
  // trigger() runs the connected slots before it returns, so the database can be queried on the
  // next line.
  Button(w, "Audit")->trigger();
  QCOMPARE(ShellFixture::scalar("Select IsJZ From GZ_GZZT Where ID = 1").toInt(), 1);
  // A double-click opens nothing in this mode.
  Q_EMIT grid->DblClick();
  // ModalResult staying 0 tells this apart from open mode, where choosing a month sets it to 1.
  QCOMPARE(w->ModalResult, 0);
  QVERIFY(w->isVisible());
  Shoot(w, QStringLiteral("dlgWzdGZ-monthend.png"));
  // The row is looked up again, so the test does not rely on the grid keeping its order after the
  // audit.
  grid->setRow(RowOf(*grid->model(), QStringLiteral("2024年1月")));
  Button(w, "UnAudit")->trigger();
  QCOMPARE(ShellFixture::scalar("Select IsJZ From GZ_GZZT Where ID = 1").toInt(), 0);
  // 导入 reads the month's amounts from a file chosen by the user (the import
  // settings dialog is opened by no command of this edition).
  QTemporaryDir dir;
  QFile csv(dir.path() + QStringLiteral("/gz.csv"));
  QVERIFY(csv.open(QIODevice::WriteOnly));
  // The headings match the seeded item names and E1 is the seeded employee code, so 3200 should
  // replace the 3000 in JBGZ and 500 should land in GWGZ.
  csv.write(QStringLiteral("工号,基本工资,岗位工资\nE1,3200,500\n").toUtf8());
  csv.close();
  prompter.clear();
  // The file answer has to be queued before the trigger, because the import asks for it while the
  // trigger is running.
  prompter.answerFiles({csv.fileName()});
  grid->setRow(RowOf(*grid->model(), QStringLiteral("2024年1月")));
  Button(w, "Import")->trigger();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("成功导入1条记录！"));
  // Reading by the seeded row's ID shows that the import updated the existing record.
  QCOMPARE(ShellFixture::scalar("Select JBGZ From GZ_GZDetail Where ID = 1").toInt(), 3200);
  QCOMPARE(ShellFixture::scalar("Select GWGZ From GZ_GZDetail Where ID = 1").toInt(), 500);
  // The same command raises the open window.
  shell::mdlNav::WinCmdMsg(1308);
  int shown = 0;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (qobject_cast<modules::ui::dlgWzdGZ*>(top) && top->isVisible()) ++shown;
  QCOMPARE(shown, 1);
  w->close();
}

void TestPayrollWindow::addsOpensAndDeletesMonths() {
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  testsupport::DialogScript script;
  // Builds a handler that fills in the date dialog and confirms it. The combo index is zero-based,
  // so February (2) selects index 1.
  const auto answerDate = [](int year, int month) {
    return [year, month](QDialog& d) {
      testsupport::SetText(d, QStringLiteral("txtYear"), QString::number(year));
      d.findChild<QComboBox*>(QStringLiteral("cmbPeriod"))->setCurrentIndex(month - 1);
      testsupport::Click(d, QStringLiteral("cmdOK"));
    };
  };
  modules::ui::dlgWzdGZ w(app::CurrentSession());
  // Init(0) selects the open mode, which the title and the visible buttons below confirm.
  w.Init(0);
  w.show();
  QCOMPARE(w.windowTitle(), QStringLiteral("打开"));
  QVERIFY(Button(&w, "Add")->isVisible());
  QVERIFY(!Button(&w, "Audit")->isVisible());

  // The handler is registered first because the dialog opens inside the trigger.
  script.on(QStringLiteral("dlgInputDate"), answerDate(2024, 2));
  Button(&w, "Add")->trigger();
  const int row = RowOf(*w.Grid()->model(), QStringLiteral("2024年2月"));
  QVERIFY(row > 0);
  QCOMPARE(w.Grid()->Row(), row);
  // February 2024 falls in a leap year, hence 29 days.
  QCOMPARE(w.Grid()->model()->TextMatrix(row, w.Grid()->model()->ColIndex(QStringLiteral("GZDays"))),
           QStringLiteral("29"));
  // The new month gets one payroll row for each of the two members of set 1.
  QCOMPARE(ShellFixture::scalar("Select Count(*) From GZ_GZDetail Where ObjID In "
                                "(Select ID From GZ_GZZT Where GZYear = 2024 And GZMonth = 2)")
               .toInt(),
           2);
  // The same month again is refused; a cancelled prompt adds nothing.
  script.on(QStringLiteral("dlgInputDate"), answerDate(2024, 2));
  Button(&w, "Add")->trigger();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("帐套 已经存在,请重新输入!"));
  script.on(QStringLiteral("dlgInputDate"), [](QDialog& d) { testsupport::Click(d, QStringLiteral("cmdCancel")); });
  Button(&w, "Add")->trigger();
  // The two periods are January and the one February added above; neither the refused nor the
  // cancelled attempt left a row.
  QCOMPARE(ShellFixture::scalar("Select Count(*) From GZ_GZZT").toInt(), 2);
  Shoot(&w, QStringLiteral("dlgWzdGZ-open.png"));

  // Opening the January period asks for the staff it lacks.
  w.Grid()->setRow(RowOf(*w.Grid()->model(), QStringLiteral("2024年1月")));
  prompter.answerMessage(platform::Answer::Yes);
  Button(&w, "OK")->trigger();
  // The 2 counts the set's members in GZ_ZTRYB, the 1 counts January's rows in GZ_GZDetail.
  // Answering Yes adds employee 2, which the row count of 2 below confirms.
  QCOMPARE(prompter.lastMessage(), QStringLiteral("帐套的员工数[2]大于工资表的员工数[1]，是否把那些员工加入到工资表中？"));
  QCOMPARE(w.ModalResult, 1);
  QCOMPARE(w.FileName, QStringLiteral("2024年1月"));
  QCOMPARE(w.mlngGZZTID, 1);
  QVERIFY(!w.isVisible());
  QCOMPARE(ShellFixture::scalar("Select Count(*) From GZ_GZDetail Where ObjID = 1").toInt(), 2);

  // Deleting February takes its payroll rows along.
  w.show();
  // The accepted OK only hid the window, so the same object is shown again and goes on with its
  // list.
  w.Grid()->setRow(RowOf(*w.Grid()->model(), QStringLiteral("2024年2月")));
  prompter.answerMessage(platform::Answer::Yes);
  Button(&w, "Delete")->trigger();
  QCOMPARE(ShellFixture::scalar("Select Count(*) From GZ_GZZT").toInt(), 1);
  QCOMPARE(ShellFixture::scalar("Select Count(*) From GZ_GZDetail Where ObjID <> 1").toInt(), 0);
  w.close();
}

void TestPayrollWindow::importSettingsHandBackTheChoice() {
  testsupport::ScriptedPrompter prompter;
  // The fixture seeds one period only; a second one lets the test choose something other than the
  // first entry.
  QVERIFY(ShellFixture::exec("Insert Into GZ_GZZT (ID, ZTID, Name, GZYear, GZMonth) Values (2, 1, '2024年2月', 2024, 2)"));
  modules::ui::dlgImpSet d(app::CurrentSession());
  d.Init(8003);
  d.mstrCurTypeID = QStringLiteral("8003");
  d.show();
  QCOMPARE(d.windowTitle(), QStringLiteral("工资帐套导入设置"));
  QCOMPARE(d.PeriodList()->count(), 2);
  // A reference to the live model, so the checks below see what each popup command changed.
  const grid::FlexGridModel& items = *d.Grid()->model();
  QCOMPARE(items.Rows() - items.FixedRows(), 2);
  const int use = items.ColIndex(QStringLiteral("IsUse"));
  QVERIFY(use > 0);
  // Command 2 ticks every item and command 3 unticks them. Running 3 after 2 makes the False
  // values proof of a change, not of the initial state.
  d.RunPopupCommand(2);
  for (int r = items.FixedRows(); r < items.Rows(); ++r) QCOMPARE(items.TextMatrix(r, use), QStringLiteral("True"));
  Shoot(&d, QStringLiteral("dlgImpSet.png"));
  d.RunPopupCommand(3);
  for (int r = items.FixedRows(); r < items.Rows(); ++r) QCOMPARE(items.TextMatrix(r, use), QStringLiteral("False"));
  // Index 1 is the second period, so OK must hand back ID 2.
  d.PeriodList()->setCurrentIndex(1);
  d.ProcOK();
  QCOMPARE(d.mRet, 1);
  QCOMPARE(d.mlngGZZTID, 2);
  QVERIFY(prompter.asked().isEmpty());
  // A set without periods warns on OK and keeps the dialog.
  modules::ui::dlgImpSet empty(app::CurrentSession());
  empty.Init(8003);
  empty.show();
  // Index 1 is set 2, which has no rows in GZ_GZZT, so its period list is empty.
  empty.SetList()->setCurrentIndex(1);
  QCOMPARE(empty.PeriodList()->count(), 0);
  empty.ProcOK();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("请选择要导入的工资帐套！"));
  QCOMPARE(empty.mRet, 2);
  QVERIFY(empty.isVisible());
  empty.close();
}

// The moc include that follows is needed because the Q_OBJECT class is defined in this .cpp.
TV_TEST_MAIN(TestPayrollWindow)
#include "tst_payrollwindow.moc"
