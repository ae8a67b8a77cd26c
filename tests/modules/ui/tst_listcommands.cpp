// The list windows' asset and staff commands through the hooks the program
// installs at start-up, the modules' reports in the report browser, and the
// main menu's outside programs through the shell.

#include <QApplication>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "app/AccountSessions.h"
#include "core/Globals.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "doclist/ListModuleHooks.h"
#include "modules/DailyRecalc.h"
#include "params/AccountSession.h"
#include "reports/ReportBrowser.h"
#include "reports/ReportMenus.h"
#include "reports/mdlRptRemind.h"
#include "reports/ui/frmReport.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

using shelltest::ShellFixture;

// Qt Test suite that runs numbered commands and reports against one logged-in application fixture,
// then checks the database, the prompts and the calls that reach the shell. The fixture is built
// once and shared, so rows inserted by one test function stay for those after it. Qt Test runs the
// slots in the order they are declared here, which makes that order part of the set-up. Where a
// test depends on the date, it either holds a local fake clock or passes the day as an argument.
class TestListCommands : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    f_ = std::make_unique<ShellFixture>();
    // Login is tried only once the fixture has started. If this check fails, Qt Test skips the
    // test functions, which need the session.
    QVERIFY(f_->start() && f_->loginAs(QStringLiteral("Admin")));
  }
  // Ends the fixture after the last test function, not in the destructor of the test object.
  void cleanupTestCase() { f_.reset(); }
  void moduleReportsAreServed_data();
  void moduleReportsAreServed();
  void dayStatisticsMenuCommandAddsTheMonth();
  void commandsOfTheAssetAndStaffLists();
  void loadStoresTheDateThenRecalculatesDaily();
  void planCommandRefreshesStatesBeforeTheReminder();
  void planIconsOfPage18DidNothing_runTheirCommands_data();
  void planIconsOfPage18DidNothing_runTheirCommands();
  void dueListRunsInTheReportBrowser();
  void contractMonthColumnsTakeTheirCaptions();
  void outsideProgramsAndSendMessageThroughTheShell();

 private:
  std::unique_ptr<ShellFixture> f_;
};

void TestListCommands::commandsOfTheAssetAndStaffLists() {
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  // Three years of use from 2010-01-01 end at the start of 2013, long before the fake date in
  // 2024, so command 1467 finds exactly this asset to scrap.
  QVERIFY(ShellFixture::exec("Insert Into EquipMent (ID, Code, Name, Amount, AuthStatus, BeginDate, UseYears, UseState) "
                             "Values (1, 'A100', '泵', 2, '未提交/未通过', '2010-01-01 00:00:00', 3, '完好')"));
  doclist::ListModuleCall call{app::CurrentSession().get(), QStringLiteral("EquipMent"), 5101, 1};
  QVERIFY(doclist::RunListCommandHook(1467, call));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("自动报废成功，共报废 1个资产！\n[A100]泵\n"));
  // The two assets reported, and the two Equip_MX rows counted below, come from the Amount of 2 in
  // the single EquipMent row.
  QVERIFY(doclist::RunListCommandHook(1829, call));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("自动生成，共有 2个资产！\n"));
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Equip_MX Where ObjID = 1").toInt(), 2);
  // The hook returns true even when the command finds nothing to work on and only tells the user
  // so. The return value says that the command was taken, not that it changed data.
  QVERIFY(doclist::RunListCommandHook(1468, call));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("无有效的资产借出信息！"));
  // The same call is pointed at the staff table for the commands that follow; its session and
  // numbers stay as they were.
  call.table = QStringLiteral("RS_Employee");
  QVERIFY(doclist::RunListCommandHook(1515, call));
  QCOMPARE(prompter.lastMessage(), modules::kRecalcDone);
  // Send-message sends nothing and drops the busy pointer.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The prompts so far are counted first, because the earlier commands have already filled the
  // list. An unchanged count shows that 1901 asked nothing.
  const int asked = int(prompter.asked().size());
  QVERIFY(doclist::RunListCommandHook(1901, call));
  // Qt keeps override cursors on a stack and returns null only when it is empty, so the command
  // must have popped the cursor pushed above.
  QVERIFY(!QApplication::overrideCursor());
  QCOMPARE(int(prompter.asked().size()), asked);
  // False is the answer for a command number that the hook does not take.
  QVERIFY(!doclist::RunListCommandHook(1138, call));
}

void TestListCommands::loadStoresTheDateThenRecalculatesDaily() {
  testsupport::FakeClock clock(QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
  // Without a stored date the first load below has nothing to compare with: it stores the day and
  // leaves the age null. Only the load one day later recalculates.
  QVERIFY(ShellFixture::exec("Delete From Pub_ParmSet Where Code = 'RSAutoCalcAge'"));
  QVERIFY(ShellFixture::exec("Insert Into RS_Employee (ID, Code, Name, birthday) Values (7, 'E7', '王', '1990-12-31 00:00:00')"));
  // The table name is in lower case here, unlike in the SQL, so a hook that compared it
  // case-sensitively would leave the age null.
  const doclist::ListModuleCall call{app::CurrentSession().get(), QStringLiteral("rs_employee"), 7001, 0};
  doclist::RunListLoadHook(call);
  QVERIFY(ShellFixture::scalar("Select Age From RS_Employee Where ID = 7").isNull());
  clock.advanceDays(1);
  doclist::RunListLoadHook(call);
  // 34 is 2024 - 1990, the plain difference of the years; on 2 January 2024 the birthday of 31
  // December is still to come.
  QCOMPARE(ShellFixture::scalar("Select Age From RS_Employee Where ID = 7").toInt(), 34);
}

void TestListCommands::planCommandRefreshesStatesBeforeTheReminder() {
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  // Both plans fell due at 08:00, an hour before the fake time, and differ only in JHState. The
  // refresh must move state 1 to 3 and leave state 0 alone.
  QVERIFY(ShellFixture::exec("Insert Into Equip_WXJH (ID, ObjID, JHType, JHState, DateN) Values (1, 1, 0, 1, '2024-03-05 08:00:00')"));
  QVERIFY(ShellFixture::exec("Insert Into Equip_WXJH (ID, ObjID, JHType, JHState, DateN) Values (2, 1, 0, 0, '2024-03-05 08:00:00')"));
  shell::frmMain::Instance()->Execute(1203, QStringLiteral("维修计划"));
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(ShellFixture::scalar("Select JHState From Equip_WXJH Where ID = 1").toInt(), 3);
  QCOMPARE(ShellFixture::scalar("Select JHState From Equip_WXJH Where ID = 2").toInt(), 0);
  // The mark is the report number followed by K; 6032 is the report that command 1203 opens.
  QVERIFY(reports::mdlRpt::RemindMarks().contains(QStringLiteral("6032K")));
}

// Each row holds the key stored in the icon's item data, the plan table the command refreshes and
// the number of the report it must open.
void TestListCommands::planIconsOfPage18DidNothing_runTheirCommands_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("table");
  QTest::addColumn<int>("report");
  QTest::newRow("维修计划") << QStringLiteral("1203K") << QStringLiteral("Equip_WXJH") << 6032;
  QTest::newRow("检修计划") << QStringLiteral("1204K") << QStringLiteral("Equip_JYJH") << 6036;
}

// Page 18's plan icons went to the module dispatcher, which knew no opener
// of 1203 / 1204 (registered for the main window only), so a click did
// nothing: now the plan states are refreshed and the reminder report opens.
void TestListCommands::planIconsOfPage18DidNothing_runTheirCommands() {
  QFETCH(QString, key);
  QFETCH(QString, table);
  QFETCH(int, report);
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  // Clears the plans left by earlier tests, so that ID 1 can be inserted again.
  QVERIFY(ShellFixture::exec(QStringLiteral("Delete From ") + table));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into ") + table +
                             QStringLiteral(" (ID, ObjID, JHType, JHState, DateN) Values (1, 1, 0, 1, '2024-03-06 08:00:00')")));
  shell::frmMain::Instance()->Execute(1826, QStringLiteral("物资管理"));
  QListWidget* nav = nullptr;
  // allWidgets also returns hidden windows, hence the test for visibility besides the object name.
  for (QWidget* top : QApplication::allWidgets())
    if (top->objectName() == QStringLiteral("dlgCommand") && top->isVisible())
      nav = top->findChild<QListWidget*>(QStringLiteral("lstNav"));
  QVERIFY(nav);
  QListWidgetItem* icon = nullptr;
  for (int i = 0; i < nav->count(); ++i)
    if (nav->item(i)->data(Qt::UserRole).toString() == key) icon = nav->item(i);
  QVERIFY(icon);
  const QRect place = nav->visualItemRect(icon);
  // visualItemRect gives viewport coordinates, so the click is sent to the viewport and not to the
  // list itself.
  QTest::mouseClick(nav->viewport(), Qt::LeftButton, {}, place.center());
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  // Due tomorrow.
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select JHState From ") + table + QStringLiteral(" Where ID = 1")).toInt(), 4);
  reports::frmReport* browser = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* r = qobject_cast<reports::frmReport*>(w); r && r->isVisible()) browser = r;
  QVERIFY(browser);
  QCOMPARE(browser->AnlyType(), report);
  // Closed so that the next data row cannot mistake this window for the one its own click should
  // open.
  browser->close();
}

void TestListCommands::dueListRunsInTheReportBrowser() {
  // The last service on 2023-08-01 plus a period of 6 months gives the due date 2024-02-01
  // expected below.
  QVERIFY(ShellFixture::exec("Insert Into Crm_SaleSvc (ID, Code, AZDate, BYDate1, BYPeriod1) "
                             "Values (1, 'S1', '2023-01-01 00:00:00', '2023-08-01 00:00:00', 6)"));
  reports::AnlyDefinition def;
  def.GridType = 2073;
  def.BuildType = 1;
  def.TipDays = 30;
  // The last argument is the day the report counts from. From 2024-01-10 to the due date is 22
  // days, so a TipDays of 30 lists the record and 10 does not.
  const reports::ReportRun run = reports::RunReport(app::CurrentSession()->db(), def, {}, {}, QTime(), QDate(2024, 1, 10));
  QVERIFY2(run.ok, qPrintable(run.error));
  QCOMPARE(run.result->RecordCount(), 1);
  QCOMPARE(run.result->Date("DQDate").date(), QDate(2024, 2, 1));
  def.TipDays = 10;
  QCOMPARE(reports::RunReport(app::CurrentSession()->db(), def, {}, {}, QTime(), QDate(2024, 1, 10)).result->RecordCount(), 0);
}

void TestListCommands::moduleReportsAreServed_data() {
  QTest::addColumn<int>("gridType");
  for (int type : {4140, 4142, 4143, 4144, 4146, 4172, 4173, 5117, 6097, 6065, 6122})
    QTest::newRow(qPrintable(QString::number(type))) << type;
}

// The report browser runs the modules' built-in reports instead of saying
// they are not available.
void TestListCommands::moduleReportsAreServed() {
  QFETCH(int, gridType);
  reports::AnlyDefinition def;
  def.GridType = gridType;
  def.BuildType = 1;
  reports::ConditionFrame frame;
  frame.start = QDateTime(QDate(2024, 3, 1), QTime());
  frame.end = QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59));
  const reports::ReportRun run = reports::RunReport(app::CurrentSession()->db(), def, frame, {}, QTime(), QDate(2024, 3, 10));
  QVERIFY2(run.ok, qPrintable(run.error));
  // Only a successful run with a result object is required; a report without rows passes too.
  QVERIFY(run.result);
}

void TestListCommands::dayStatisticsMenuCommandAddsTheMonth() {
  QVERIFY(ShellFixture::exec("Insert Into EquipMent (ID, Code, Name) Values (71, 'A71', '水泵')"));
  const reports::ReportMenuCommand* batch = reports::FindReportMenuCommand(18);
  // The lookup gives a pointer to a callable, which must be checked before it is called through.
  QVERIFY(batch);
  reports::ReportMenuCall call;
  call.anlyType = 6065;
  call.frame.start = QDateTime(QDate(2024, 4, 1), QTime());
  QVERIFY((*batch)(app::CurrentSession()->db(), call));
  reports::AnlyDefinition def;
  def.GridType = 6065;
  def.BuildType = 1;
  const reports::ReportRun run = reports::RunReport(app::CurrentSession()->db(), def, call.frame, {}, QTime(), QDate(2024, 4, 10));
  QVERIFY2(run.ok, qPrintable(run.error));
  // Asset A71 is the only one this file has inserted by now; A100 comes from a slot declared
  // later.
  QCOMPARE(run.result->RecordCount(), 1);
  QCOMPARE(run.result->Text("Code"), QStringLiteral("A71"));
  // 22 is the number of weekdays in April 2024: the month starts on a Monday, four full weeks give
  // 20, and the 29th and 30th add two.
  QCOMPARE(run.result->Int("WHDays"), 22);
}

// The month columns of the plan reports in the report window: the months of
// the period (across a year end) under their captions, the others hidden;
// a shorter period hides what a longer one showed, and the next report of the
// window gets its columns back.
void TestListCommands::contractMonthColumnsTakeTheirCaptions() {
  testsupport::ScriptedPrompter prompter;
  for (const int type : {4140, 4144}) {
    reports::frmReport* w = reports::mdlRpt::ShowReport({core::gDbSys.get(), &app::CurrentSession()->db()}, type, true);
    QVERIFY(w && w->IsLoaded());
    QCOMPARE(w->AnlyType(), type);
    // Finds a column by its place in the period, not by calendar month: with a start in November
    // 2023, YSFM1 is November and YSFM3 is January 2024.
    const auto column = [w](int month) {
      return w->ResultGrid()->model()->ColIndex(QStringLiteral("YSFM%1").arg(month));
    };
    w->StartPicker()->setDateTime(QDateTime(QDate(2023, 11, 1), QTime()));
    w->EndPicker()->setDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    QVERIFY2(w->RunReport(), qPrintable(prompter.lastMessage()));
    // This reference is read again after the second run, so the grid has to refill the same model
    // and not replace it.
    const grid::FlexGridModel& g = *w->ResultGrid()->model();
    QVERIFY(column(12) > 0);
    const QStringList captions{QStringLiteral("付款计划\r2023年11月"), QStringLiteral("付款计划\r2023年12月"),
                               QStringLiteral("付款计划\r2024年1月"), QStringLiteral("付款计划\r2024年2月")};
    for (int m = 1; m <= 12; ++m) {
      // November 2023 to February 2024 is four months, so columns 5 to 12 must be hidden.
      QCOMPARE(g.ColHidden(column(m)), m > 4);
      if (m <= 4) QCOMPARE(g.TextMatrix(0, column(m)), captions[m - 1]);
    }
    // The period shrinks to two months: column 2 stays for December, and column 3, which showed
    // January, must go.
    w->EndPicker()->setDateTime(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)));
    QVERIFY(w->RunReport());
    QVERIFY(!g.ColHidden(column(2)));
    QVERIFY(g.ColHidden(column(3)));
  }
  // A report without month columns shows them as its layout has them.
  reports::frmReport* w = reports::mdlRpt::ShowReport({core::gDbSys.get(), &app::CurrentSession()->db()}, 4142, true);
  QVERIFY(w && w->AnlyType() == 4142);
  QVERIFY(w->RunReport());
  const grid::FlexGridModel& g = *w->ResultGrid()->model();
  const int twelfth = g.ColIndex(QStringLiteral("YSFM12"));
  QVERIFY(twelfth > 0);
  // The run of 4144 just before left columns 3 to 12 hidden, so a visible twelfth column shows
  // that the hiding was undone.
  QVERIFY(!g.ColHidden(twelfth));
  QCOMPARE(g.TextMatrix(0, twelfth), QStringLiteral("第12月"));
  w->close();
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
}

// The main menu's outside programs start their path with no arguments
// through the shell, a document opens in its program, an entry without a
// path starts nothing; the lists' send-message command hands the shell
// nothing at all.
void TestListCommands::outsideProgramsAndSendMessageThroughTheShell() {
  testsupport::ScriptedPrompter prompter;
  testsupport::FakeShell shell;
  QTemporaryDir dir;
  const QString document = dir.filePath(QStringLiteral("说明.txt"));
  QFile f(document);
  // The document has to exist on disk before command 1654 is asked to open it.
  QVERIFY(f.open(QIODevice::WriteOnly) && f.write("x") == 1);
  f.close();
  // The program list is global, so it is copied here and put back once the menu commands have run.
  const std::array<QString, 5> kept = core::gExternExe;
  const QString program = QCoreApplication::applicationFilePath();
  // Each entry is a path, a bar and a caption. Commands 1652 to 1655 use entries 1 to 4, so 1654
  // takes the document at index 3.
  core::gExternExe = {QString(), program + QStringLiteral("|计算器"), QStringLiteral("|空程序"),
                      document + QStringLiteral("|说明"), QString()};
  shell::frmMain* w = shell::frmMain::Instance();
  QVERIFY(w);
  w->Execute(1652, QStringLiteral("计算器"));
  QCOMPARE(shell.started.size(), 1);
  QCOMPARE(shell.started.first().first, program);
  QVERIFY(shell.started.first().second.isEmpty());
  // Two forms of a missing path: a caption with nothing before the bar, and a wholly empty entry.
  w->Execute(1653, QStringLiteral("空程序"));
  w->Execute(1655, QString());
  QCOMPARE(shell.started.size(), 1);
  QVERIFY(shell.opened.isEmpty());
  w->Execute(1654, QStringLiteral("说明"));
  // The document arrives as a local file URL in the opened list, and the count of started programs
  // stays at one.
  QCOMPARE(shell.opened, QList<QUrl>{QUrl::fromLocalFile(document)});
  QCOMPARE(shell.started.size(), 1);
  core::gExternExe = kept;

  doclist::ListModuleCall call{app::CurrentSession().get(), QStringLiteral("EquipMent"), 5101, 1};
  QVERIFY(doclist::RunListCommandHook(1901, call));
  // Both counts still hold the calls made by the menu commands above, so unchanged values show
  // that 1901 added none.
  QCOMPARE(shell.started.size(), 1);
  QCOMPARE(shell.opened.size(), 1);
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
}

// The moc output is included below because the Q_OBJECT class is defined in a .cpp file; without
// it the meta-object that lists the test slots would be missing.
TV_TEST_MAIN(TestListCommands)
#include "tst_listcommands.moc"
