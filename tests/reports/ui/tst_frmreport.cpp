// The report browser: opened by its opener on a report, its tree, a run of
// a stored report into the result grid, a report outside the user's rights,
// the reminder window with its setting, the condition frames and controls,
// the pop-up menus and the bill of a result row. Screenshots: frmReport.png,
// frmReport-conditions.png.

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QScrollBar>
#include <QtTest>

#include "core/Globals.h"
#include "core/mdlReg.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "reports/helpers/ReportsTestDb.h"
#include "bills/clsOrder.h"
#include "core/db/Recordset.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/GridExportHook.h"
#include "fields/ui/ControlItems.h"
#include "bills/mdlJxcNextOrder.h"
#include "params/ScopeFilters.h"
#include "reports/ReportRowBill.h"
#include "reports/mdlRptRemind.h"
#include "reports/ui/frmReport.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "reports/ReportDates.h"

using reportstest::DT;

namespace {

// Builds the data shared by the tests: group 900 with reports 902, 903 and 904, two bookings, and
// user 5 with his report rights. The inserts are joined with &&, so the first failure skips the
// rest and the result is false. The login globals are set either way, so a caller has to check the
// result before it opens a window. Tests add their own reports and rights on top of this.
bool SetUpBrowserBooks(reportstest::Books& b) {
  // A process-wide global, as are the login values below; cleanup() puts this one back to 0 after
  // each test.
  core::gSoftID = 27;
  // Reports 902 and 904 carry SqlConType 2 with a DateCode, so their runs are limited by date; 903
  // has neither. 904 goes in before 903 but has the higher OrderNo, so a tree listing 902, 903,
  // 904 proves that OrderNo decides and not the insert order. PermString names reports which
  // single tests insert later, such as 906 and 5313, and leaves out 903, the report used for the
  // missing right.
  const bool ok =
      b.insertSys("AnlyList", {{"ID", 900}, {"ParentID", 0}, {"Name", "客房报表"}, {"OrderNo", 1}, {"IsTip", 1}}) &&
      b.insertSys("AnlyList", {{"ID", 902}, {"ParentID", 900}, {"Name", "预订明细"}, {"OrderNo", 1},
                               {"SqlQuery", "Select BillCode, Customer From Hotel_YDGL"}, {"SqlConType", 2},
                               {"DateCode", "BillDate"}}) &&
      b.insertSys("AnlyList", {{"ID", 904}, {"ParentID", 900}, {"Name", "预订提醒"}, {"OrderNo", 3}, {"IsTip", 1},
                               {"SqlQuery", "Select BillCode From Hotel_YDGL"}, {"SqlConType", 2},
                               {"DateCode", "BillDate"}}) &&
      b.insertSys("AnlyList", {{"ID", 903}, {"ParentID", 900}, {"Name", "全部预订"}, {"OrderNo", 2},
                               {"SqlQuery", "Select BillCode From Hotel_YDGL"}}) &&
      b.insert("Hotel_YDGL", {{"ID", 1}, {"BillCode", "YD1"}, {"Customer", "张三"}, {"BillDate", DT("2026-03-10 10:00:00")}}) &&
      b.insert("Hotel_YDGL", {{"ID", 2}, {"BillCode", "YD2"}, {"Customer", "李四"}, {"BillDate", DT("2026-02-10 10:00:00")}}) &&
      b.insert("Sys_Users", {{"ID", 5}, {"Code", "05"}, {"Name", "cashier"}, {"ParentID", 1}, {"IsTemp", 0},
                             {"UserAuthID", 0}, {"PermID", 0}}) &&
      b.insert("Sys_Permission", {{"UserID", 5}, {"RoleID", 100027}, {"PermString", "|900|902|904|906|907|908|909|5313|"}, {"IsRpt", 1}});
  // Set before InitUserPermAll, which loads the rights of the logged-in user. A test that changes
  // Sys_Permission after this point has to call InitUserPermAll again, or the window still works
  // with the rights loaded here.
  params::gLoginID = 5;
  params::gUserName = QStringLiteral("cashier");
  // The id of the group at the root of the report tree, which is why the tests find one top node
  // with the reports of 900 below it.
  params::gRptStrIndex = QStringLiteral("900");
  params::mdlSystem::InitUserPermAll(0);
  return ok;
}

// Reports on a year and month, on a quarter and with a bill per row, with
// condition fields (a customer text, the customer group) in their layout.
bool SetUpConditionReports(reportstest::Books& b) {
  const QString rows = QStringLiteral("Select BillCode, Customer From Hotel_YDGL");
  // SqlConType picks the condition frame: 1 gives the year-and-month frame for 906, 6 the quarter
  // frame for 907, and -1 lets 908 run without dates. Only 906 has a GridType, so only it has
  // condition fields. Of its three GridDisp rows, the two with SQLFlag 1 (Customer and GroupID)
  // become controls. The groups are stored against their OrderNo (ID 3 is second, ID 7 first), so
  // a list sorted by ID would be noticed.
  return b.insertSys("AnlyList", {{"ID", 906}, {"ParentID", 900}, {"Name", "按月预订"}, {"OrderNo", 4}, {"GridType", 2901},
                                  {"SqlQuery", rows}, {"SqlConType", 1}, {"DateCode", "BillDate"}}) &&
         b.insertSys("AnlyList", {{"ID", 907}, {"ParentID", 900}, {"Name", "按季预订"}, {"OrderNo", 5},
                                  {"SqlQuery", rows}, {"SqlConType", 6}, {"DateCode", "BillDate"}}) &&
         b.insertSys("AnlyList", {{"ID", 908}, {"ParentID", 900}, {"Name", "预订单据"}, {"OrderNo", 6}, {"SqlConType", -1},
                                  {"SqlQuery", "Select BillCode, 66 As OrderType From Hotel_YDGL Order By BillCode"}}) &&
         b.insertSys("GridDisp", {{"GridType", 2901}, {"OrderNo", 0}, {"Key", "BillCode"}, {"Caption", "单号"},
                                  {"DataType", 0}, {"SQLFlag", 0}}) &&
         b.insertSys("GridDisp", {{"GridType", 2901}, {"OrderNo", 1}, {"Key", "Customer"}, {"Caption", "客户"},
                                  {"DataType", 0}, {"SQLFlag", 1}}) &&
         b.insertSys("GridDisp", {{"GridType", 2901}, {"OrderNo", 2}, {"Key", "GroupID"}, {"Caption", "分组"},
                                  {"DataType", 0}, {"SQLFlag", 1}}) &&
         b.insert("Pub_CusGroup", {{"ID", 3}, {"Name", "批发"}, {"OrderNo", 2}}) &&
         b.insert("Pub_CusGroup", {{"ID", 7}, {"Name", "零售"}, {"OrderNo", 1}});
}

// Types into a condition list as the user would.
void TypeInto(QComboBox* combo, const QString& text) {
  // An editable list takes free text, which need not be one of its entries. A fixed list can only
  // select, so there a missing text is added first.
  if (combo->isEditable()) {
    combo->setEditText(text);
    return;
  }
  // Without the added entry findText would give -1, and setCurrentIndex(-1) would clear the choice
  // instead of making it.
  if (combo->findText(text) < 0) combo->addItem(text);
  combo->setCurrentIndex(combo->findText(text));
}

// Finds a node by its exact caption and returns the first match, or null when there is none. The
// caption includes marks: a reminder report shown as 预订提醒[*] is not found under 预订提醒. Callers
// check the result before they use it, except where the report is known to be listed.
dictionaries::Node* TreeItem(reports::frmReport* w, const QString& text) {
  for (dictionaries::Node* node : w->Tree()->tree().AllNodes())
    if (dictionaries::IndexTree::Text(node) == text) return node;
  return nullptr;
}

// Lists the direct children in tree order, so one comparison checks which reports are shown and in
// what sequence.
QStringList ChildNames(const dictionaries::Node* parent) {
  QStringList names;
  for (const dictionaries::Node* child : dictionaries::IndexTree::Children(parent))
    names << dictionaries::IndexTree::Text(child);
  return names;
}

// Gives the first top node, or null for an empty tree; with gRptStrIndex at 900 that is the report
// group.
dictionaries::Node* TopNode(reports::frmReport* w) {
  const QList<dictionaries::Node*> top = w->Tree()->tree().TopNodes();
  return top.isEmpty() ? nullptr : top.first();
}

// A click on the node, as the tree reports it.
void Click(reports::frmReport* w, dictionaries::Node* node) {
  // The selection is moved first, so that whatever handles nodeClicked finds the new node
  // selected. The signal is emitted by hand because no mouse event takes place. SetSelectedItem
  // alone is used where a test wants a selection without a click.
  w->Tree()->tree().SetSelectedItem(node);
  Q_EMIT w->Tree()->nodeClicked(node);
}

// Data rows of the result grid (subtotal and total rows included).
int ResultRows(reports::frmReport* w) { return w->ResultGrid()->Rows() - w->ResultGrid()->FixedRows(); }

// The text of a data row's field column, both counted from 0.
QString ResultCell(reports::frmReport* w, int row, int field) {
  // Skips the fixed rows and columns, so (0, 0) is the first data cell whatever headers the grid
  // has. Hidden columns count too, because the index goes by grid column.
  const grid::FlexGrid* g = w->ResultGrid();
  return g->TextMatrix(g->FixedRows() + row, g->FixedCols() + field);
}

// A date preset chosen from the browser's list, as the user picks it.
void ChoosePresetIn(reports::frmReport* w, const QString& key) {
  // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so the
  // signal is sent by hand. An unknown key gives index -1, which no caller here relies on.
  auto* presets = w->findChild<QComboBox*>(QStringLiteral("cmbPreset"));
  const int i = presets->findData(key);
  presets->setCurrentIndex(i);
  Q_EMIT presets->activated(i);
}

void DeleteWindow(reports::frmReport* w) {
  // Closes the window and then delivers the pending deferred deletes at once; otherwise they would
  // wait for the event loop. The next ShowReport therefore builds a new window instead of meeting
  // the old one. The pointer is dead afterwards, and so are all widgets and nodes taken from that
  // window.
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Qt Test runs each private slot as a test, apart from cleanup(), which follows every test and
// data row, and the slots ending in _data, which supply rows to the slot of the same name. Each
// test opens its own Books, seeds them, sets up a ScriptedPrompter to record messages, and only
// then opens the window. Settings and globals outlive a window, so a test writes the ones it
// depends on before opening.
class TestFrmReport : public QObject {
  Q_OBJECT

 private slots:
  // The report roots these tests give the user are no program's start: the
  // road's tests after them (run in one process) read the shipped ones.
  void cleanup() {
    // Qt Test calls this after a failed test as well. The login id and user name are not reset
    // here; SetUpBrowserBooks sets them anew, which also undoes the name that the SQL box test
    // changes.
    core::gSoftID = 0;
    params::gRptStrIndex.clear();
  }

  // Follows the ordinary path: open on a report, run it by date, move the dates by preset, export,
  // and open again into the same window.
  void opensOnAReportAndRunsIt() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    testsupport::ScriptedPrompter prompter;
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 902, true);
    QVERIFY(w && w->IsLoaded());
    // With the tree shown the window has a general title; opened without the tree it takes the
    // name of its report, as the next test checks.
    QCOMPARE(w->windowTitle(), QStringLiteral("报表统计"));
    QCOMPARE(w->Tree()->tree().TopNodes().size(), 1);
    // Three reports are listed, 903 among them, although the user has no right to it. The right is
    // checked when a report is run, not when the tree is filled.
    QCOMPARE(dictionaries::IndexTree::ChildCount(TopNode(w)), 3);
    QCOMPARE(dictionaries::IndexTree::Text(w->Tree()->tree().SelectedItem()), QStringLiteral("预订明细"));
    QVERIFY(!w->ShowRemindBox()->isVisible());
    // The business day of 2026-03-10: only YD1 falls into it.
    QVERIFY(w->RunReport());
    QCOMPARE(ResultRows(w), 1);
    QCOMPARE(ResultCell(w, 0, 0), QStringLiteral("YD1"));
    QVERIFY(w->grab().toImage().save(reportstest::ArtifactPath(QStringLiteral("frmReport.png"))));
    // A date preset fills the pickers from the business day and runs again.
    core::mdlReg::WriteAppSetting(QStringLiteral("DayTimeStart"), QStringLiteral("04:30:00"));
    // The setting was written with the window already open, so the preset has to read it when it
    // is used. With a day that starts at 04:30:00, DayPre covers 2026-03-09 04:30:00 to 2026-03-10
    // 04:29:59. YD1 is booked at 10:00 on the 10th, after that span, and YD2 lies in February, so
    // no row is left.
    QVERIFY(w->ApplyDatePreset(QStringLiteral("DayPre")));
    QCOMPARE(w->StartPicker()->dateTime(), DT("2026-03-09 04:30:00"));
    QCOMPARE(w->EndPicker()->dateTime(), DT("2026-03-10 04:29:59"));
    QCOMPARE(ResultRows(w), 0);
    // The same length of day moved forward by one, from 2026-03-10 04:30:00 to 2026-03-11
    // 04:29:59, and YD1 is inside it again.
    QVERIFY(w->ApplyDatePreset(QStringLiteral("DayCur")));
    QCOMPARE(w->EndPicker()->dateTime(), DT("2026-03-11 04:29:59"));
    QCOMPARE(ResultRows(w), 1);
    // An unknown key returns false without a message; the next line proves the silence.
    QVERIFY(!w->ApplyDatePreset(QStringLiteral("NoSuchPreset")));
    QVERIFY(prompter.asked().isEmpty());
    // Export hands the result grid to the export service.
    QList<const grid::FlexGridModel*> exported;
    // The hook is global and holds a reference to the local list, so it is emptied right after the
    // click, before the list goes out of scope. Only the pointers are kept, and the comparison
    // demands exactly one export, of the very model behind the result grid.
    grid::SetGridExportHook([&](const grid::GridExportRequest& r) { exported << r.grid; });
    auto* exportGrid = w->findChild<QPushButton*>(QStringLiteral("cmdExport"));
    QVERIFY(exportGrid);
    exportGrid->click();
    grid::SetGridExportHook({});
    QCOMPARE(exported, (QList<const grid::FlexGridModel*>{w->ResultGrid()->model()}));
    QVERIFY(prompter.asked().isEmpty());
    // The same window serves the next opener.
    QCOMPARE(reports::mdlRpt::ShowReport(b.dbs(), -1, true), w);
    DeleteWindow(w);
    QVERIFY(prompter.asked().isEmpty());
  }

  // Report 903 exists but is missing from the user's PermString. The window still opens on it; the
  // run is what fails, with one message and an empty grid.
  void aReportOutsideTheUsersRightsWarnsAndRunsNothing() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    testsupport::ScriptedPrompter prompter;
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 903, false);
    // The last argument of ShowReport was false here, which hides the pane around the tree.
    QVERIFY(w->Tree()->parentWidget()->isHidden());
    QCOMPARE(w->windowTitle(), QStringLiteral("全部预订"));
    QVERIFY(!w->RunReport());
    QCOMPARE(ResultRows(w), 0);
    QCOMPARE(prompter.asked().size(), 1);
    QVERIFY(prompter.lastMessage().contains(QStringLiteral("没有对该报表查询的权限")));
    DeleteWindow(w);
  }

  // Goes through the reminder window twice, with its setting off and then on. ShowRemind is called
  // for its effect only, so the test looks for the window among the application's top-level
  // widgets.
  void reminderWindowFollowsItsSetting() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    testsupport::ScriptedPrompter prompter;
    // The marks are kept outside the window and could remain from an earlier test, so they are
    // cleared before the counts are taken again. The count has to come before the window opens,
    // because the tree shows the marks it finds then.
    reports::mdlRpt::ClearRemindMarks();
    reports::mdlRpt::CheckRemindCounts(b.sys(), b.db(), 0, QStringLiteral("900"));
    core::mdlReg::WriteAppSetting(QStringLiteral("ShowRemind27"), 0);
    // Names the report the reminder window starts on; 904 is the report below 900 that is flagged
    // IsTip.
    core::mdlReg::WriteAppSetting(QStringLiteral("TipAnlyType"), 904);
    reports::mdlRpt::ShowRemind(b.dbs());
    // Visibility is part of the check because a hidden window of that name would be no failure:
    // the rule is that nothing is shown while the setting is 0.
    for (QWidget* top : QApplication::topLevelWidgets())
      QVERIFY(top->objectName() != QLatin1String("frmReport") || !top->isVisible());
    core::mdlReg::WriteAppSetting(QStringLiteral("ShowRemind27"), 1);
    reports::mdlRpt::ShowRemind(b.dbs());
    reports::frmReport* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == QLatin1String("frmReport") && top->isVisible()) w = qobject_cast<reports::frmReport*>(top);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("提醒显示"));
    QVERIFY(w->ShowRemindBox()->isVisible());
    QVERIFY(w->ShowRemindBox()->isChecked());
    // Only reminder reports, marked; the starting report ran at once.
    QCOMPARE(dictionaries::IndexTree::ChildCount(TopNode(w)), 1);
    QCOMPARE(dictionaries::IndexTree::Text(TopNode(w)->child(0)), QStringLiteral("预订提醒[*]"));
    // No RunReport was called, so this row comes from the run made on opening: YD1 of the current
    // day, while YD2 from February stays out.
    QCOMPARE(ResultRows(w), 1);
    // Clearing the box stores the setting.
    w->ShowRemindBox()->setChecked(false);
    // The default passed is 1, so a 0 can only be the stored value. The check further down works
    // the same way, with 0 as default and 904 expected.
    QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("ShowRemind27"), 1).toInt(), 0);
    DeleteWindow(w);
    QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("TipAnlyType"), 0).toInt(), 904);
  }

  // Runs one report through its month frame and its condition controls, then changes to a report
  // with the quarter frame. The steps build on each other: year, month, typed customer and the
  // 模糊查询 box keep their state from one run to the next, so a changed step shifts the row counts
  // after it.
  void conditionFramesAndControlsRestrictTheRun() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    QVERIFY(SetUpConditionReports(b));
    testsupport::ScriptedPrompter prompter;
    // Written before the window opens, which takes the state of the 模糊查询 box from it.
    core::mdlReg::WriteAppSetting(QStringLiteral("frmReportSqlLike"), 1);
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 906, true);
    QVERIFY(w && w->IsLoaded());
    // Only the year-and-month frame shows, on this year with no month chosen.
    for (int k = 0; k < reports::kConditionFrames; ++k) QCOMPARE(w->FrameOf(k)->isVisible(), k == 1);
    QCOMPARE(w->YearBox()->value(), 2026);
    QCOMPARE(w->PeriodBox()->count(), 12);
    QCOMPARE(w->PeriodBox()->currentIndex(), -1);
    QVERIFY(w->RunReport());
    QCOMPARE(ResultRows(w), 2);  // no month: no date condition
    // findData looks for the month number, not the list position. February 2026 holds only YD2;
    // the same month of 2025 holds nothing.
    w->PeriodBox()->setCurrentIndex(w->PeriodBox()->findData(2));
    QVERIFY(w->RunReport());
    QCOMPARE(ResultRows(w), 1);
    QCOMPARE(ResultCell(w, 0, 0), QStringLiteral("YD2"));
    w->YearBox()->setValue(2025);
    QVERIFY(w->RunReport());
    QCOMPARE(ResultRows(w), 0);
    // The layout's condition fields became controls; a typed customer matches
    // in part with 模糊查询 and whole without.
    QVERIFY(b.insert("Hotel_YDGL", {{"ID", 4}, {"BillCode", "YD4"}, {"Customer", "李四"}, {"BillDate", DT("2026-03-05 10:00:00")}}));
    w->YearBox()->setValue(2026);
    fields::ControlItems* controls = w->ConditionControls();
    QVERIFY(controls);
    fields::ControlItem* customer = controls->GetItem(QStringLiteral("Customer"));
    // An item can exist without a list box, so both pointers are checked before the box is used.
    QVERIFY(customer && customer->cmbBox);
    QVERIFY(w->SqlLikeBox()->isChecked());
    TypeInto(customer->cmbBox, QStringLiteral("张"));
    // Without a month the frame gives no condition at all, the typed one neither.
    w->PeriodBox()->setCurrentIndex(-1);
    QVERIFY(w->RunReport());
    QCOMPARE(ResultRows(w), 3);
    // March leaves YD1 and YD4, and the partial match on 张 keeps only YD1 with 张三.
    w->PeriodBox()->setCurrentIndex(w->PeriodBox()->findData(3));
    QVERIFY(w->RunReport());
    QCOMPARE(ResultRows(w), 1);
    QCOMPARE(ResultCell(w, 0, 1), QStringLiteral("张三"));
    // Clearing the box stores the setting at once. The text must now equal the whole name, and no
    // customer is called just 张, so the count falls from 1 to 0.
    w->SqlLikeBox()->setChecked(false);
    QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("frmReportSqlLike"), 1).toInt(), 0);
    QVERIFY(w->RunReport());
    QCOMPARE(ResultRows(w), 0);
    // The full name matches again. 李四 also has YD2, but that is a February booking, so only YD4 is
    // left.
    TypeInto(customer->cmbBox, QStringLiteral("李四"));
    QVERIFY(w->RunReport());
    QCOMPARE(ResultRows(w), 1);
    QCOMPARE(ResultCell(w, 0, 0), QStringLiteral("YD4"));

    // The group condition lists the groups of the grid type's group table
    // the first time it takes the focus, and only then.
    fields::ControlItem* group = controls->GetItem(QStringLiteral("GroupID"));
    QVERIFY(group && group->cmbBox);
    // Three entries: the two groups follow one leading entry. 零售 with OrderNo 1 stands at index 1
    // and 批发 (ID 3, OrderNo 2) at index 2, with the group's ID as item data. A second filling
    // would give more than three, which is what the repeated signal looks for.
    Q_EMIT controls->GotFocus(group);
    QCOMPARE(group->cmbBox->count(), 3);
    QCOMPARE(group->cmbBox->itemText(1), QStringLiteral("零售"));
    QCOMPARE(group->cmbBox->itemData(2).toInt(), 3);
    Q_EMIT controls->GotFocus(group);
    QCOMPARE(group->cmbBox->count(), 3);
    QVERIFY(w->grab().toImage().save(reportstest::ArtifactPath(QStringLiteral("frmReport-conditions.png"))));

    // The quarter frame without a chosen quarter runs on today's and shows it.
    w->SqlLikeBox()->setChecked(true);
    dictionaries::Node* quarter = TreeItem(w, QStringLiteral("按季预订"));
    QVERIFY(quarter);
    // The click replaces both the frame and the condition controls, so the control pointers taken
    // above belong to the former report and are not used again.
    Click(w, quarter);
    QVERIFY(w->FrameOf(6)->isVisible());
    QVERIFY(!w->FrameOf(1)->isVisible());
    QCOMPARE(w->ConditionControls()->Count(), 0);  // its grid type has no condition fields
    QCOMPARE(w->PeriodBox()->currentIndex(), -1);
    // Unlike the month frame, which drops its condition when nothing is chosen, this run fills in
    // the current quarter. In March that is quarter 1, and it holds all three bookings (February,
    // and twice March). Quarter 2 has none.
    QVERIFY(w->RunReport());
    QCOMPARE(w->PeriodBox()->currentData().toInt(), 1);
    QCOMPARE(ResultRows(w), 3);
    w->PeriodBox()->setCurrentIndex(w->PeriodBox()->findData(2));
    QVERIFY(w->RunReport());
    QCOMPARE(ResultRows(w), 0);
    // A date preset leaves a frame without dates as it is and still runs.
    QVERIFY(w->ApplyDatePreset(QStringLiteral("DayCur")));
    QCOMPARE(w->PeriodBox()->currentData().toInt(), 2);
    // A group chosen in the tree runs nothing and says so.
    w->Tree()->tree().SetSelectedItem(TopNode(w));
    QVERIFY(!w->RunReport());
    QVERIFY(prompter.lastMessage().contains(QStringLiteral("请选择 要查询的报表！")));
    DeleteWindow(w);
  }

  // Drives the tree commands by number through ExecuteCommand, without opening a menu. Each result
  // is checked in the tree and, where it is stored, in AnlyList or the settings as well.
  void popupMenusEditTheTree() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    // Done before the window opens, so that the first filling of the tree already leaves 903 out.
    QVERIFY(b.sys().Execute(QStringLiteral("Update AnlyList Set IsHide=1 Where ID=903")));
    testsupport::ScriptedPrompter prompter;
    core::mdlReg::WriteAppSetting(QStringLiteral("ShowHideRpt"), 0);
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 902, true);
    dictionaries::Node* root = TopNode(w);
    QCOMPARE(ChildNames(root), (QStringList{"预订明细", "预订提醒"}));
    QCOMPARE(w->PopupItems(1).first().id, 1038);

    // Showing all reports lists the hidden one, checked.
    w->ExecuteCommand(8);
    QVERIFY(w->ShowsHiddenReports());
    QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("ShowHideRpt"), 0).toInt(), 1);
    root = TopNode(w);
    QCOMPARE(ChildNames(root), (QStringList{"预订明细", "全部预订", "预订提醒"}));
    QCOMPARE(dictionaries::IndexTree::Checked(TreeItem(w, QStringLiteral("全部预订"))), true);
    QCOMPARE(dictionaries::IndexTree::Checked(TreeItem(w, QStringLiteral("预订明细"))), false);

    // Moving a report up moves it in the tree and in the table.
    w->Tree()->tree().SetSelectedItem(TreeItem(w, QStringLiteral("预订提醒")));
    // Works on the selected node: 904 changes places with 903 above it. The query below reads the
    // order back by OrderNo, so a move made in the tree alone would fail.
    w->ExecuteCommand(1041);
    QCOMPARE(ChildNames(root), (QStringList{"预订明细", "预订提醒", "全部预订"}));
    const auto order = b.sys().OpenRecordset(QStringLiteral("Select ID From AnlyList Where ParentID=900 Order By OrderNo"));
    QVERIFY(order);
    QStringList ids;
    for (order->MoveFirst(); !order->Eof(); order->MoveNext()) ids << order->Text(QStringLiteral("ID"));
    QCOMPARE(ids, (QStringList{"902", "904", "903"}));

    // Hiding writes the checks: 902 hidden and gone from the tree, 903 shown again.
    dictionaries::IndexTree::SetChecked(TreeItem(w, QStringLiteral("预订明细")), true);
    dictionaries::IndexTree::SetChecked(TreeItem(w, QStringLiteral("全部预订")), false);
    w->ExecuteCommand(7);
    QCOMPARE(ChildNames(root), (QStringList{"预订提醒", "全部预订"}));
    const auto hidden = b.sys().OpenRecordset(QStringLiteral("Select ID From AnlyList Where IsHide=1 And ParentID=900"));
    QVERIFY(hidden && !hidden->Eof());
    QCOMPARE(hidden->Text(QStringLiteral("ID")), QStringLiteral("902"));
    // A second row would mean that 903 was still hidden, or that another report had been hidden
    // with 902.
    hidden->MoveNext();
    QVERIFY(hidden->Eof());

    // Toggling back takes the boxes away and stores the setting.
    w->ExecuteCommand(8);
    QVERIFY(!w->ShowsHiddenReports());
    // An invalid value means that the node has no check box at all, which differs from an unticked
    // one.
    QVERIFY(!TreeItem(w, QStringLiteral("全部预订"))->data(Qt::CheckStateRole).isValid());
    QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("ShowHideRpt"), 1).toInt(), 0);

    // The layout file commands reach the layout export (here without its style template).
    prompter.clear();
    w->ExecuteCommand(12);
    QVERIFY(!prompter.asked().isEmpty());
    QVERIFY2(!prompter.lastMessage().contains(QStringLiteral("暂不可用")), qPrintable(prompter.lastMessage()));
    core::mdlReg::WriteAppSetting(QStringLiteral("ShowHideRpt"), 0);
    DeleteWindow(w);
  }

  // A failed query of the room statistics showed the figures gathered so far as the period's.
  void aFailedRoomStatisticsQueryWarns_data() { testsupport::AddEngineRows(); }
  // Opens report 1, which the test does not insert, and runs the same query before and after the
  // view it needs is dropped. The first run must be silent; that ties the later message to the
  // dropped view and not to missing data or rights.
  void aFailedRoomStatisticsQueryWarns() {
    REPORTS_OPEN(b);
    QVERIFY(SetUpBrowserBooks(b));
    // Replaces the whole list of rights, so the reports of the shared setup are no longer allowed
    // here. The reload on the next line makes the change take effect.
    QVERIFY(b.exec("Update Sys_Permission Set PermString='|1|7|' Where UserID=5"));
    params::mdlSystem::InitUserPermAll(0);
    testsupport::ScriptedPrompter prompter;
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 1, false);
    auto* query = w->findChild<QPushButton*>(QStringLiteral("cmdQuery"));
    query->click();
    QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
    // Engine 1 is PostgreSQL, which refuses to drop a view that others depend on unless Cascade is
    // given.
    QVERIFY(b.exec(b.engine() == 1 ? "Drop View v_Hotel Cascade" : "Drop View v_Hotel"));
    query->click();
    QCOMPARE(prompter.asked().size(), 1);
    QVERIFY2(prompter.lastMessage().startsWith(QStringLiteral("客房营业统计失败")), qPrintable(prompter.lastMessage()));
    // The grid must be empty after the failure, so that no partial figures can be taken for the
    // result.
    QCOMPARE(ResultRows(w), 0);
    DeleteWindow(w);
  }

  // Report 7 kept the database's order, which PostgreSQL's grouping does not
  // sort: one supplier's money types fell apart and 显示小计 split its subtotal.
  void subtotalsOfReport7OnePerSupplier_data() { testsupport::AddEngineRows(); }
  // Stores sixteen receipts, two money types for each of eight suppliers, and counts the subtotal
  // rows. One subtotal per supplier is possible only if the rows of a supplier stand together.
  void subtotalsOfReport7OnePerSupplier() {
    REPORTS_OPEN(b);
    QVERIFY(SetUpBrowserBooks(b));
    QVERIFY(b.exec("Update Sys_Permission Set PermString='|7|' Where UserID=5"));
    params::mdlSystem::InitUserPermAll(0);
    int line = 0;
    for (int v = 1; v <= 8; ++v)
      for (const char* money : {"人民币", "美元"}) {
        // The suppliers are numbered backwards: v = 1 gives CG1人民币 and CG1美元 for V8, and v = 8
        // ends with V1. The rows are thus stored in the reverse of the expected order, and a
        // result left in storage order fails.
        const QString code = QStringLiteral("CG%1%2").arg(v).arg(QString::fromUtf8(money));
        // line is raised here and used unchanged for the detail row below, so the two tables get
        // the same ID; what links a detail row to its bill is the code in BillCode.
        QVERIFY(b.insert("JXC_IOCK", {{"ID", ++line}, {"Code", code}, {"OrderType", 31}, {"CustomerCode", QStringLiteral("V%1").arg(9 - v)},
                                      {"Vender", QStringLiteral("供应商%1").arg(9 - v)}, {"MoneyType", QString::fromUtf8(money)},
                                      {"BillDate", DT("2026-03-10 10:00:00")}}));
        QVERIFY(b.insert("JXC_IOCKCJB", {{"ID", line}, {"BillCode", code}, {"CLCode", "G1"}, {"Amount", v}, {"SumP", 10 * v},
                                         {"SumCess", 0}}));
      }
    testsupport::ScriptedPrompter prompter;
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 7, false);
    QCheckBox* subtotals = w->OptionBox(reports::ReportOption::ShowXJ);
    QVERIFY(subtotals->isVisible());
    // The box may already be ticked on opening, and a click would then switch the subtotals off.
    if (!subtotals->isChecked()) subtotals->click();
    w->findChild<QPushButton*>(QStringLiteral("cmdQuery"))->click();
    QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
    const grid::FlexGrid* g = w->ResultGrid();
    const int code = g->ColIndex(QStringLiteral("CorpCode"));
    // A missing column gives -1 and a fixed one would be 0, so a field column is above 0.
    QVERIFY(code > 0);
    QStringList seen;
    int groups = 0;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
      // Row data 1 marks a subtotal. These rows are counted and left out of the list of codes; the
      // total row has no such mark and passes through to the list.
      if (g->RowData(r).toInt() == 1) {
        ++groups;
        continue;
      }
      const QString c = g->TextMatrix(r, code);
      // Adds a code only when it differs from the one before. A supplier whose rows were split
      // would therefore appear twice, as in V1, V2, V1, and fail the comparison below.
      if (seen.isEmpty() || seen.last() != c) seen << c;
    }
    QCOMPARE(groups, 8);
    // The total's label stands in the supplier code column of the last row; it is taken off so
    // that only the suppliers remain.
    QCOMPARE(seen.takeLast(), QStringLiteral("合计："));
    QCOMPARE(seen, (QStringList{"V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8"}));
    DeleteWindow(w);
  }

  // 仅显示未执行数量 was handed to the condition as always off.
  void onlyUnexecutedQuantitiesFilters() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    QVERIFY(b.insertSys("AnlyList", {{"ID", 202}, {"ParentID", 900}, {"Name", "销售订单执行"}, {"OrderNo", 9}, {"SqlConType", -1},
                                     {"SqlQuery", "Select BillCode, Amount, AmountExec From JXC_OrderCJB Order By BillCode"}}));
    QVERIFY(b.exec("Update Sys_Permission Set PermString='|900|902|202|' Where UserID=5"));
    params::mdlSystem::InitUserPermAll(0);
    // DD1 is fully executed (5 of 5) and DD2 has 3 of 5 left. Without the option both lines are
    // listed, with it only DD2.
    QVERIFY(b.insert("JXC_OrderCJB", {{"ID", 1}, {"BillCode", "DD1"}, {"Amount", 5}, {"AmountExec", 5}}));
    QVERIFY(b.insert("JXC_OrderCJB", {{"ID", 2}, {"BillCode", "DD2"}, {"Amount", 5}, {"AmountExec", 2}}));
    testsupport::ScriptedPrompter prompter;
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 202, true);
    QCheckBox* unexecuted = w->OptionBox(reports::ReportOption::ShowUnExec);
    QVERIFY(unexecuted->isVisible());
    auto* query = w->findChild<QPushButton*>(QStringLiteral("cmdQuery"));
    query->click();
    QCOMPARE(ResultRows(w), 2);
    unexecuted->click();
    query->click();
    QCOMPARE(ResultRows(w), 1);
    QCOMPARE(ResultCell(w, 0, 0), QStringLiteral("DD2"));
    DeleteWindow(w);
  }

  // A page size that is no number warned but left the previous run's rows in the grid.
  void aBadPageSizeLeavesNoOldRows() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    QVERIFY(b.insertSys("AnlyList", {{"ID", 5313}, {"ParentID", 900}, {"Name", "分页预订"}, {"OrderNo", 7},
                                     {"SqlConType", -1}, {"SqlQuery", "Select BillCode From Hotel_YDGL Order By BillCode"}}));
    testsupport::ScriptedPrompter prompter;
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 5313, true);
    auto* query = w->findChild<QPushButton*>(QStringLiteral("cmdQuery"));
    query->click();
    QCOMPARE(ResultRows(w), 2);
    w->PageSizeBox()->clear();
    QTest::keyClicks(w->PageSizeBox(), QStringLiteral("x"));
    query->click();
    QCOMPARE(prompter.asked().size(), 1);
    QCOMPARE(ResultRows(w), 0);
    QVERIFY(w->PageInfo()->text().isEmpty());
    // Puts a number back into the box before the window is closed.
    w->PageSizeBox()->setText(QStringLiteral("600"));
    DeleteWindow(w);
  }

  // The business day had no writer: a house open past midnight could not
  // make 当日报表 cover its day.
  void businessDaySetFromTheSettingsMenu() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    core::mdlReg::WriteAppSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00"));
    testsupport::ScriptedPrompter prompter;
    testsupport::DialogScript script;
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 902, true);
    auto* settings = w->findChild<QToolButton*>(QStringLiteral("Set"));
    QVERIFY(settings && settings->menu());
    // Looks the action up by object name on every call. It holds settings by reference, so once
    // settings is pointed at the reopened window's button, the same lambda reaches the new menu.
    const auto item = [&](const char* key) { return settings->menu()->findChild<QAction*>(QString::fromLatin1(key)); };
    // Not a time: warned, nothing kept.
    script.on(QStringLiteral("dlgInput"), [](QDialog& d) {
      QCOMPARE(testsupport::Text(d, QStringLiteral("txtEdit")), QStringLiteral("00:00:00"));
      testsupport::SetText(d, QStringLiteral("txtEdit"), QStringLiteral("25:99"));
      testsupport::Click(d, QStringLiteral("cmdOK"));
    });
    item("setbc")->trigger();
    QCOMPARE(prompter.lastMessage(), reports::kBadTimeMessage);
    QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("DayTimeStart"), QString()).toString(), QStringLiteral("00:00:00"));
    script.on(QStringLiteral("dlgInput"), [](QDialog& d) {
      // The blanks around the time are deliberate: the stored value read back further down is
      // 05:00:00 without them.
      testsupport::SetText(d, QStringLiteral("txtEdit"), QStringLiteral(" 05:00:00 "));
      testsupport::Click(d, QStringLiteral("cmdOK"));
    });
    item("setbc")->trigger();
    auto* presets = w->findChild<QComboBox*>(QStringLiteral("cmbPreset"));
    const int today = presets->findData(QStringLiteral("DayCur"));
    presets->setCurrentIndex(today);
    Q_EMIT presets->activated(today);
    QCOMPARE(w->StartPicker()->dateTime(), DT("2026-03-10 05:00:00"));
    QCOMPARE(w->EndPicker()->dateTime(), DT("2026-03-11 04:59:59"));
    // Kept for the next window.
    DeleteWindow(w);
    QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("DayTimeStart"), QString()).toString(), QStringLiteral("05:00:00"));
    // No preset is chosen this time. The new window opens on the business day by itself, from
    // 05:00:00 to 04:59:59 of the next day.
    w = reports::mdlRpt::ShowReport(b.dbs(), 902, true);
    QCOMPARE(w->StartPicker()->dateTime(), DT("2026-03-10 05:00:00"));
    QCOMPARE(w->EndPicker()->dateTime(), DT("2026-03-11 04:59:59"));

    // The reminder days of the report are stored; a cancelled box stores nothing.
    settings = w->findChild<QToolButton*>(QStringLiteral("Set"));
    // This entry asks through the prompter and not through the dlgInput dialog, so the answer is
    // queued beforehand. An empty optional stands for a cancelled box, after which the 7 has to
    // remain.
    prompter.answerInput(QStringLiteral("7"));
    item("settipdays")->trigger();
    QCOMPARE(b.sys().Scalar(QStringLiteral("Select TipDays From AnlyList Where ID=902")).toInt(), 7);
    prompter.answerInput(std::nullopt);
    item("settipdays")->trigger();
    QCOMPARE(b.sys().Scalar(QStringLiteral("Select TipDays From AnlyList Where ID=902")).toInt(), 7);
    // 设置缺省报表 opens the template lists on the report.
    item("dftrpt")->trigger();
    dictionaries::ui::dlgTypeSet* types = nullptr;
    // The menu action returns no window, so the dialog is looked for by type among the visible
    // top-level widgets. Its key is the report's id followed by K.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* t = qobject_cast<dictionaries::ui::dlgTypeSet*>(top); t && t->isVisible()) types = t;
    QVERIFY(types);
    QCOMPARE(types->Key(), QStringLiteral("902K"));
    QCOMPARE(types->Table(), QStringLiteral("AnlyDftRptFile"));
    types->close();
    // Puts the day back to midnight, because the setting outlives this window and its books.
    core::mdlReg::WriteAppSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00"));
    DeleteWindow(w);
  }

  // The SQL box of a debug window: only the administrator stores what he
  // types. It was writable for whoever was called "Admin"; it is for the
  // administrator right (operation 1 of 1073 and 1249).
  void sqlBoxStoresForTheAdministrator_data() { testsupport::AddEngineRows(); }
  // Opens the debug window three times: as the cashier, as the same user renamed Admin, and with
  // the administrator right granted. Only the third may write. The last part shows when an edited
  // query is stored and when it takes effect.
  void sqlBoxStoresForTheAdministrator() {
    QFETCH(int, engine);
    // Comes before the books are opened, since engine 1 needs a PostgreSQL server.
    if (engine == 1) TV_REQUIRE_PG();
    reportstest::Books b;
    QVERIFY(b.open(engine));
    QVERIFY(SetUpBrowserBooks(b));
    testsupport::ScriptedPrompter prompter;
    // The last argument is 1 for a debug window, which shows the SQL box; the same call with 0 at
    // the end of the test hides it.
    reports::frmReport* w = reports::mdlRpt::ShowReportWindow(b.dbs(), 902, QStringLiteral("AnlyList"), QStringLiteral("900"), true, 1);
    QPlainTextEdit* sql = w->SqlBox();
    QVERIFY(sql->isVisible());
    QVERIFY(sql->isReadOnly());  // the cashier
    QCOMPARE(sql->toPlainText(), QStringLiteral("Select BillCode, Customer From Hotel_YDGL"));
    DeleteWindow(w);
    // The name alone opens nothing.
    params::gUserName = QStringLiteral("Admin");
    w = reports::mdlRpt::ShowReportWindow(b.dbs(), 902, QStringLiteral("AnlyList"), QStringLiteral("900"), true, 1);
    QVERIFY(w->SqlBox()->isReadOnly());
    DeleteWindow(w);
    // The role ids are looked up by code in Sys_Roles, so the test does not depend on their
    // numbers. The rights are loaded again afterwards, before the window opens.
    QVERIFY(b.exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Select 5, ID, 'AAAAAAAAAAAAAAA' From Sys_Roles "
                   "Where Code In ('1073', '1249')"));
    params::mdlSystem::InitUserPermAll(0);
    w = reports::mdlRpt::ShowReportWindow(b.dbs(), 902, QStringLiteral("AnlyList"), QStringLiteral("900"), true, 1);
    sql = w->SqlBox();
    QVERIFY(!sql->isReadOnly());
    // Focus changes reach a widget only in the active window, and the text is stored when the box
    // loses the focus. Selecting everything first makes the typed query replace the old one
    // instead of adding to it.
    QApplication::setActiveWindow(w);
    sql->setFocus();
    sql->selectAll();
    QTest::keyClicks(sql, QStringLiteral("Select BillCode, Customer From Hotel_YDGL Where BillCode='YD1'"));
    // Moving the focus away is what saves the text; the button is not pressed, and the table is
    // read straight afterwards.
    w->findChild<QPushButton*>(QStringLiteral("cmdQuery"))->setFocus();
    QCOMPARE(b.sys().Scalar(QStringLiteral("Select SqlQuery From AnlyList Where ID=902")).toString(),
             QStringLiteral("Select BillCode, Customer From Hotel_YDGL Where BillCode='YD1'"));
    // The report runs its loaded query until it is chosen again; a click on it changes nothing.
    Click(w, TreeItem(w, QStringLiteral("预订明细")));
    // All dates are needed to tell the two queries apart. On the default day both would give only
    // YD1; without a date limit the loaded query gives two rows and the edited one a single row.
    ChoosePresetIn(w, QStringLiteral("AllDate"));
    QCOMPARE(ResultRows(w), 2);
    // Going to another report and back loads the stored query, which a click on the report already
    // chosen does not do.
    Click(w, TreeItem(w, QStringLiteral("预订提醒")));
    Click(w, TreeItem(w, QStringLiteral("预订明细")));
    ChoosePresetIn(w, QStringLiteral("AllDate"));
    QCOMPARE(ResultRows(w), 1);
    DeleteWindow(w);
    // The non-debug window hides the box.
    w = reports::mdlRpt::ShowReportWindow(b.dbs(), 902, QStringLiteral("AnlyList"), QStringLiteral("900"), true, 0);
    QVERIFY(!w->SqlBox()->isVisible());
    DeleteWindow(w);
  }

  // The tree's width and the condition strip's height come back with the window.
  // Report names were cut off at the tree's edge; the tree now scrolls
  // sideways to show the whole name.
  void longReportNamesAreNotCut() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    QVERIFY(b.sys().Execute(QStringLiteral("Update AnlyList Set Name='供应商进货币种汇总（按结算方式）' Where ID=903")));
    testsupport::ScriptedPrompter prompter;
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 902, true);
    QVERIFY(w && w->IsLoaded());
    w->findChild<QSplitter*>(QStringLiteral("elcMain"))->setSizes({160, 740});
    w->show();
    // The geometry is final only after the window is exposed; widths measured earlier could be
    // those of an unfinished layout.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    dictionaries::ui::IndexTreeView* tree = w->Tree();
    dictionaries::Node* node = TreeItem(w, QStringLiteral("供应商进货币种汇总（按结算方式）"));
    QVERIFY(node);
    const QModelIndex index = tree->IndexOf(node);
    // A check on the test itself: if the name fitted into the pane, the lines below would prove
    // nothing about long names.
    QVERIFY(tree->sizeHintForIndex(index).width() > tree->viewport()->width());  // wider than the pane
    QVERIFY(tree->visualRect(index).width() >= tree->sizeHintForIndex(index).width());
    QVERIFY(tree->horizontalScrollBar()->maximum() > 0);
    DeleteWindow(w);
  }

  // Sets both splitters, closes the window, opens it again and compares the sizes of the first
  // panes.
  void paneSizesAndPlaceAreKept() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    testsupport::ScriptedPrompter prompter;
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 902, true);
    auto* main = w->findChild<QSplitter*>(QStringLiteral("elcMain"));
    auto* strip = w->findChild<QSplitter*>(QStringLiteral("elcSqlCont"));
    QVERIFY(main && strip);
    main->setSizes({260, 640});
    strip->setSizes({230, 330});
    w->move(40, 50);
    // The sizes are read back, not taken from the numbers set, because a splitter fits the request
    // to the space and minimum sizes it has. The comparison after reopening allows two pixels for
    // the same reason.
    const int tree = main->sizes().first();
    const int top = strip->sizes().first();
    DeleteWindow(w);
    w = reports::mdlRpt::ShowReport(b.dbs(), 902, true);
    main = w->findChild<QSplitter*>(QStringLiteral("elcMain"));
    strip = w->findChild<QSplitter*>(QStringLiteral("elcSqlCont"));
    QVERIFY(qAbs(main->sizes().first() - tree) <= 2);
    QVERIFY(qAbs(strip->sizes().first() - top) <= 2);
    DeleteWindow(w);
  }

  // The login statistics' menu item sat on report 519, the quarter
  // comparison, whose quarters it would have stored as months.
  void loginStatisticsListEveryUser_data() { testsupport::AddEngineRows(); }
  // Checks where menu command 19 is offered and what it does to the log. Report 519 must not have
  // it; on report 501 it adds the users missing from the chosen month.
  void loginStatisticsListEveryUser() {
    REPORTS_OPEN(b);
    QVERIFY(SetUpBrowserBooks(b));
    QVERIFY(b.exec("Update Sys_Permission Set PermString='|500|501|519|' Where UserID=5"));
    params::mdlSystem::InitUserPermAll(0);
    // The only entry made for March 2026 is the cashier's, so the first run shows one user and the
    // total.
    QVERIFY(b.insert("Sys_Log", {{"LoginUserName", "cashier"}, {"Action", "Login"}, {"TJYear", 2026}, {"TJMonth", 3},
                                 {"FlagL", 1}, {"OccurTime", DT("2026-03-05 09:00:00")}}));
    testsupport::ScriptedPrompter prompter;
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 519, false);
    for (const reports::ReportMenuItem& item : w->PopupItems(0)) QVERIFY(item.id != 19);
    DeleteWindow(w);
    w = reports::mdlRpt::ShowReport(b.dbs(), 501, false);
    QCOMPARE(w->windowTitle(), QStringLiteral("操作员上线统计"));
    bool offered = false;
    for (const reports::ReportMenuItem& item : w->PopupItems(0)) offered = offered || item.id == 19;
    QVERIFY(offered);
    w->PeriodBox()->setCurrentIndex(w->PeriodBox()->findData(3));
    w->findChild<QPushButton*>(QStringLiteral("cmdQuery"))->click();
    QCOMPARE(ResultRows(w), 1 + 1);  // the cashier and the total
    const int users = b.count(QStringLiteral("Select Count(*) From Sys_Users"));
    w->ExecuteCommand(19);
    // The count equals the number of users, not one more: the cashier, who already had an entry,
    // gets no second one.
    QCOMPARE(b.count(QStringLiteral("Select Count(*) From Sys_Log Where TJYear=2026 And TJMonth=3")), users);
    QCOMPARE(ResultRows(w), users + 1);  // run again: every user of the month
    // Running the command again must add nothing, since nobody is missing from the month any more.
    w->ExecuteCommand(19);
    QCOMPARE(b.count(QStringLiteral("Select Count(*) From Sys_Log Where TJYear=2026 And TJMonth=3")), users);
    QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
    DeleteWindow(w);
  }

  // Report 5119 opens on its month; a click on a condition list runs the
  // field's rule (a province lists its cities).
  void monthReportAndConditionRules() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    core::mdlReg::WriteAppSetting(QStringLiteral("DayTimeStart"), QStringLiteral("02:00:00"));
    QVERIFY(b.insertSys("AnlyList", {{"ID", 5119}, {"ParentID", 900}, {"Name", "本月资产"}, {"OrderNo", 9}, {"SqlConType", 0},
                                     {"GridType", 2904}, {"DateCode", "BillDate"},
                                     {"SqlQuery", "Select BillCode, Customer From Hotel_YDGL"}}));
    QVERIFY(b.insertSys("GridDisp", {{"GridType", 2904}, {"OrderNo", 1}, {"Key", "CorpProvince"}, {"Caption", "省份"},
                                     {"DataType", 0}, {"SQLFlag", 1}}));
    QVERIFY(b.insertSys("GridDisp", {{"GridType", 2904}, {"OrderNo", 2}, {"Key", "CorpCity"}, {"Caption", "城市"},
                                     {"DataType", 0}, {"SQLFlag", 1}}));
    QVERIFY(b.insertSys("AreaCity", {{"ID", 1}, {"ObjID", 12}, {"City", "杭州市"}, {"PostCode", "310000"}, {"OrderNo", 1}}));
    // The rules must be registered before the click on the province, which looks for one to run.
    fieldrules::ui::RegisterStaffFieldRules();
    testsupport::ScriptedPrompter prompter;
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 5119, true);
    // The span starts on the first of the month at the start of the business day, 02:00:00. It
    // ends at 02:00:00 on the day after today, a full hour mark, and not one second earlier as the
    // day presets do.
    QCOMPARE(w->StartPicker()->dateTime(), DT("2026-03-01 02:00:00"));
    QCOMPARE(w->EndPicker()->dateTime(), DT("2026-03-11 02:00:00"));
    fields::ControlItems* controls = w->ConditionControls();
    fields::ControlItem* province = controls->GetItem(QStringLiteral("CorpProvince"));
    fields::ControlItem* city = controls->GetItem(QStringLiteral("CorpCity"));
    QVERIFY(province && province->cmbBox && city && city->cmbBox);
    // The list is filled on focus, so the signal comes before the search for 浙江省.
    Q_EMIT controls->GotFocus(province);
    QVERIFY(province->cmbBox->count() > 1);
    const int zhejiang = province->cmbBox->findText(QStringLiteral("浙江省"));
    QVERIFY2(zhejiang >= 0, qPrintable(province->cmbBox->itemText(1)));
    // Empties the city list, so that 杭州市 found afterwards must have been put there by the click on
    // the province.
    city->cmbBox->clear();
    province->cmbBox->setCurrentIndex(zhejiang);
    Q_EMIT controls->Click(province);
    QVERIFY(city->cmbBox->findText(QStringLiteral("杭州市")) >= 0);
    core::mdlReg::WriteAppSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00"));
    DeleteWindow(w);
  }

  // Each report shows its option boxes; subtotal and total live in the
  // report row, the others in settings kept between openings.
  void optionBoxesFollowTheReport() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    // Report 405 stands for a period report here, in place of the shipped detail ledger.
    QVERIFY(b.sys().Execute(QStringLiteral("Delete From AnlyList Where ID=405")));
    // Customer is returned under the name Color, which gives the result a column that the
    // size-and-colour box controls.
    QVERIFY(b.insertSys("AnlyList", {{"ID", 405}, {"ParentID", 900}, {"Name", "收发汇总"}, {"OrderNo", 9},
                                     {"SqlQuery", "Select BillCode, Customer As Color From Hotel_YDGL"}, {"SqlConType", -1}}));
    QVERIFY(b.exec("Update Sys_Permission Set PermString='|900|902|405|' Where UserID=5"));
    params::mdlSystem::InitUserPermAll(0);
    // Both are written before the window opens, because the option boxes take their state from
    // them.
    core::mdlReg::WriteAppSetting(QStringLiteral("frmReportNotShowDel"), 1);
    core::mdlReg::WriteAppSetting(QStringLiteral("frmReportShowSizeColor"), 0);
    testsupport::ScriptedPrompter prompter;
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 902, true);
    using O = reports::ReportOption;
    QVERIFY(w->OptionBox(O::ShowXJ)->isVisible());
    QVERIFY(w->OptionBox(O::Megre)->isVisible());
    QVERIFY(!w->OptionBox(O::ShowZero)->isVisible());
    QVERIFY(!w->OptionBox(O::ShowPiHao)->isVisible());
    QCOMPARE(w->Option(O::NotShowDel), 1);
    w->OptionBox(O::ShowXJ)->click();
    QCOMPARE(w->Option(O::ShowXJ), 1);
    // Stored in the report's own row at once, without a run or a close, so each report keeps its
    // own subtotal choice.
    QCOMPARE(b.sys().Scalar(QStringLiteral("Select ShowXJ From AnlyList Where ID=902")).toInt(), 1);

    // A period report: its own boxes; colour and size columns follow their box.
    dictionaries::Node* period = TreeItem(w, QStringLiteral("收发汇总"));
    QVERIFY(period);
    Click(w, period);
    QVERIFY(!w->OptionBox(O::ShowXJ)->isVisible());
    QVERIFY(w->OptionBox(O::ShowZero)->isVisible());
    QVERIFY(w->OptionBox(O::ShowSizeColor)->isVisible());
    QVERIFY(w->RunReport());
    // The second field is the Color column, hidden while the box is off. After the click it shows
    // without another run.
    QVERIFY(w->ResultGrid()->ColHidden(w->ResultGrid()->FixedCols() + 1));
    w->OptionBox(O::ShowSizeColor)->click();
    QVERIFY(!w->ResultGrid()->ColHidden(w->ResultGrid()->FixedCols() + 1));
    w->OptionBox(O::ShowZero)->click();
    DeleteWindow(w);
    // Read after the window is gone, so the values must have been stored. The two clicked options
    // changed from off to on; frmReportNotShowDel was not touched and keeps the 1 written at the
    // start.
    QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("frmReportShowZero"), 0).toInt(), 1);
    QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("frmReportShowSizeColor"), 0).toInt(), 1);
    QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("frmReportNotShowDel"), 0).toInt(), 1);
    // These settings are shared by all reports, so they are set back for the tests that follow.
    core::mdlReg::WriteAppSetting(QStringLiteral("frmReportShowZero"), 0);
    core::mdlReg::WriteAppSetting(QStringLiteral("frmReportShowSizeColor"), 0);
    core::mdlReg::WriteAppSetting(QStringLiteral("frmReportNotShowDel"), 0);
  }

  // Replaces the function that opens bill windows by one that notes its arguments, so a double
  // click can be checked without a real bill window.
  void doubleClickOpensTheBillOfTheRow() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    QVERIFY(SetUpConditionReports(b));
    testsupport::ScriptedPrompter prompter;
    QStringList opened;
    // The opener is global and refers to the local list, so it is taken out again before the test
    // ends. The note has the form code:list:modal:message id:see mode.
    bills::SetBillWindowOpener([&opened](const bills::clsOrder& order, int listID, bool modal, int msgID,
                                         bills::SeeMode see) {
      opened << QStringLiteral("%1:%2:%3:%4:%5").arg(order.Code).arg(listID).arg(modal).arg(msgID).arg(int(see));
    });
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 908, true);
    QVERIFY(w->RunReport());
    QCOMPARE(ResultRows(w), 2);
    // The signal carries no row, so the current row has to be set first. Report 908 is sorted by
    // BillCode, which makes the second data row YD2.
    w->ResultGrid()->setRow(w->ResultGrid()->FixedRows() + 1);
    Q_EMIT w->ResultGrid()->DblClick();
    // Read-only, modeless, with the message id of its kind.
    QCOMPARE(opened, QStringList{QStringLiteral("YD2:66:0:%1:1").arg(params::mdlSystem::GetOrderTypeMsgID(66))});
    // Rows without an order type name no bill.
    dictionaries::Node* plain = TreeItem(w, QStringLiteral("预订明细"));
    Click(w, plain);
    QVERIFY(w->RunReport());
    // Makes sure there is a row to ask about; on an empty grid the refusal below would prove
    // nothing.
    QVERIFY(ResultRows(w) > 0);
    QVERIFY(!w->SeeOrder(w->ResultGrid()->FixedRows()));
    QCOMPARE(opened.size(), 1);
    bills::SetBillWindowOpener(nullptr);
    DeleteWindow(w);
  }

  // The result grid takes the report's layout (its captions, keys and cell
  // lists: it once showed a coded column's bare numbers) and shows a subtotal after each run of one customer and a total while their
  // boxes are ticked; a subtotal row names no bill.
  void resultGridOnTheLayoutWithSubtotals_data() { testsupport::AddEngineRows(); }
  // Runs a report whose layout renames, hides and leaves out columns, and compares the whole grid
  // with its subtotals and total as text, on each engine.
  void resultGridOnTheLayoutWithSubtotals() {
    using O = reports::ReportOption;
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    reportstest::Books b;
    QVERIFY(b.open(engine));
    QVERIFY(SetUpBrowserBooks(b));
    // ShowXJ and ShowZJ are stored as 1, so both boxes are ticked on opening. The query returns a
    // column the layout lacks (Extra) and one it hides (OrderType); the hidden one must still be
    // there, because it tells which kind of bill a row is. Sorting by Customer keeps the rows of
    // one customer together for the subtotals.
    QVERIFY(b.insertSys("AnlyList", {{"ID", 906}, {"ParentID", 900}, {"Name", "客户预订"}, {"OrderNo", 4}, {"GridType", 2903},
                                     {"SqlConType", -1}, {"ShowXJ", 1}, {"ShowZJ", 1},
                                     {"SqlQuery", "Select Customer, BillCode, 66 As OrderType, 2 As Amount, 'x' As Extra, "
                                                  "1 As CheckFlag From Hotel_YDGL Order By Customer, BillCode"}}));
    QVERIFY(b.insertSys("GridDisp", {{"GridType", 2903}, {"OrderNo", 1}, {"Key", "Customer"}, {"Caption", "客户名称"},
                                     {"DataType", 0}}));
    QVERIFY(b.insertSys("GridDisp", {{"GridType", 2903}, {"OrderNo", 2}, {"Key", "BillCode"}, {"Caption", "预订单号"},
                                     {"DataType", 0}}));
    QVERIFY(b.insertSys("GridDisp", {{"GridType", 2903}, {"OrderNo", 3}, {"Key", "Amount"}, {"Caption", "人数"},
                                     {"DataType", 3}}));
    QVERIFY(b.insertSys("GridDisp", {{"GridType", 2903}, {"OrderNo", 4}, {"Key", "OrderType"}, {"Caption", "类型"},
                                     {"DataType", 3}, {"IsHidden", 1}}));
    QVERIFY(b.insertSys("GridDisp", {{"GridType", 2903}, {"OrderNo", 5}, {"Key", "CheckFlag"}, {"Caption", "审核"},
                                     {"DataType", 0}}));
    // Gives 张三 two bookings against one for 李四, so the groups differ in length and in sum.
    QVERIFY(b.insert("Hotel_YDGL", {{"ID", 3}, {"BillCode", "YD3"}, {"Customer", "张三"}, {"BillDate", DT("2026-03-09 10:00:00")}}));
    testsupport::ScriptedPrompter prompter;
    QStringList opened;
    bills::SetBillWindowOpener([&opened](const bills::clsOrder& order, int, bool, int, bills::SeeMode) {
      opened << order.Code;
    });
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 906, true);
    QVERIFY(w->OptionBox(O::ShowXJ)->isChecked());
    QVERIFY(w->RunReport());
    grid::FlexGrid* g = w->ResultGrid();
    const int customer = g->ColIndex(QStringLiteral("Customer"));
    const int code = g->ColIndex(QStringLiteral("BillCode"));
    const int amount = g->ColIndex(QStringLiteral("Amount"));
    QVERIFY(customer > 0 && code > 0 && amount > 0);
    QCOMPARE(g->TextMatrix(0, customer), QStringLiteral("客户名称"));
    QVERIFY(g->ColHidden(g->ColIndex(QStringLiteral("OrderType"))));
    QCOMPARE(g->ColIndex(QStringLiteral("Extra")), -1);  // not in the layout
    // A coded column shows its names (the grid keeps the code).
    const int checked = g->ColIndex(QStringLiteral("CheckFlag"));
    QVERIFY(checked > 0);
    // TextMatrix returns the stored code and DisplayText what the user sees, so the code stays
    // usable while the name is shown.
    QCOMPARE(g->TextMatrix(g->FixedRows(), checked), QStringLiteral("1"));
    QCOMPARE(g->DisplayText(g->FixedRows(), checked), QStringLiteral("已审核"));
    QStringList rows;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      rows << g->TextMatrix(r, customer) + QLatin1Char('|') + g->TextMatrix(r, code) + QLatin1Char('|') +
                  g->TextMatrix(r, amount);
    // The engines sort Chinese names each their own way: the query's order stands.
    const bool liFirst = g->TextMatrix(g->FixedRows(), customer) == QStringLiteral("李四");
    // Every booking counts 2: one for 李四 gives 2, two for 张三 give 4, and the total is 6. Subtotal
    // and total rows have their label in the customer column and no bill code.
    const QStringList li{"李四|YD2|2", "小计：||2"};
    const QStringList zhang{"张三|YD1|2", "张三|YD3|2", "小计：||4"};
    QCOMPARE(rows, (liFirst ? li + zhang : zhang + li) + QStringList{"合计：||6"});
    // A subtotal row names no bill; a data row does.
    const int subtotal = g->FixedRows() + (liFirst ? 1 : 2);
    QVERIFY(!w->SeeOrder(subtotal));
    QVERIFY(w->SeeOrder(g->FixedRows()));
    QCOMPARE(opened, QStringList{liFirst ? QStringLiteral("YD2") : QStringLiteral("YD1")});
    QVERIFY(w->grab().toImage().save(reportstest::ArtifactPath(QStringLiteral("frmReport-subtotals.png"))));
    // Without the boxes the rows stand alone.
    w->OptionBox(O::ShowXJ)->click();
    w->OptionBox(O::ShowZJ)->click();
    QVERIFY(w->RunReport());
    QCOMPARE(ResultRows(w), 3);
    bills::SetBillWindowOpener(nullptr);
    DeleteWindow(w);
  }

  // Covers paging on report 5313, then the chart and the print templates on report 909, all in one
  // window, so that changing between the two reports is tested as well.
  void pagedResultsChartAndTemplates() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    QVERIFY(b.insertSys("AnlyList", {{"ID", 5313}, {"ParentID", 900}, {"Name", "分页预订"}, {"OrderNo", 7},
                                     {"SqlConType", -1}, {"SqlQuery", "Select BillCode From Hotel_YDGL Order By BillCode"}}));
    // ChartType gives this report its chart tab. The query returns Name and SumCount, one row per
    // customer, and the slices are made from these rows.
    QVERIFY(b.insertSys("AnlyList", {{"ID", 909}, {"ParentID", 900}, {"Name", "客户分布"}, {"OrderNo", 8}, {"ChartType", "1"},
                                     {"SqlConType", -1},
                                     {"SqlQuery", "Select Customer As Name, Count(*) As SumCount From Hotel_YDGL "
                                                  "Group By Customer Order By Customer"}}));
    QVERIFY(b.insertSys("AnlyDftRptFile", {{"ID", 1}, {"ObjID", 909}, {"FileName", "客户分布"}, {"OrderNo", 1}}));
    QVERIFY(b.insertSys("AnlyDftRptFile", {{"ID", 2}, {"ObjID", 909}, {"FileName", "客户分布二"}, {"OrderNo", 2}}));
    QVERIFY(b.insert("Hotel_YDGL", {{"ID", 3}, {"BillCode", "YD3"}, {"Customer", "张三"}, {"BillDate", DT("2026-03-09 10:00:00")}}));
    testsupport::ScriptedPrompter prompter;
    // Two rows per page, written before the window opens and shown in its page size box.
    core::mdlReg::WriteAppSetting(QStringLiteral("frmReportPageSize"), 2);
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 5313, true);
    QCOMPARE(w->PageSizeBox()->text(), QStringLiteral("2"));
    QVERIFY(!w->ResultTabs()->tabBar()->isVisible());
    QVERIFY(w->RunReport());
    QVERIFY(w->PageBar()->isVisible());
    // Three bookings at two a page make two pages, with only YD3 on the second.
    QCOMPARE(w->PageInfo()->text(), QStringLiteral("当前页[1]共[2]页：共[3]条记录"));
    QCOMPARE(ResultRows(w), 2);
    w->PageButton(QStringLiteral("Next"));
    QCOMPARE(ResultRows(w), 1);
    QCOMPARE(ResultCell(w, 0, 0), QStringLiteral("YD3"));
    QCOMPARE(w->PageInfo()->text(), QStringLiteral("当前页[2]共[2]页：共[3]条记录"));
    QVERIFY(prompter.asked().isEmpty());
    // No message had come up until here, so the one checked next belongs to this step past the
    // end. The page stays where it was.
    w->PageButton(QStringLiteral("Next"));
    QCOMPARE(prompter.lastMessage(), QStringLiteral("已经是最末页了"));
    QCOMPARE(ResultCell(w, 0, 0), QStringLiteral("YD3"));
    w->PageButton(QStringLiteral("First"));
    QCOMPARE(ResultCell(w, 0, 0), QStringLiteral("YD1"));
    // A page size that is no number stops the run's paging with a warning.
    prompter.clear();
    w->PageSizeBox()->setText(QStringLiteral("x"));
    // RunReport returns true even though the paging stopped; the single message is the sign of it,
    // not the return value.
    QVERIFY(w->RunReport());
    QCOMPARE(prompter.asked().size(), 1);
    w->PageSizeBox()->setText(QStringLiteral("600"));

    // A report with a chart shows both tabs and draws one slice per row.
    dictionaries::Node* chartItem = TreeItem(w, QStringLiteral("客户分布"));
    QVERIFY(chartItem);
    Click(w, chartItem);
    QVERIFY(!w->PageBar()->isVisible());
    QVERIFY(w->ResultTabs()->tabBar()->isVisible());
    QCOMPARE(w->TemplateBox()->count(), 2);
    // With nothing chosen yet, the template with the lowest OrderNo is used.
    QCOMPARE(w->TemplateFile(), QStringLiteral("客户分布"));
    QVERIFY(w->RunReport());
    const QList<reports::PieSlice> slices = w->ChartSlices();
    QCOMPARE(slices.size(), 2);
    // A label is made of the position, the name and the value: 张三 has YD1 and YD3, hence 2, while
    // 李四 has one booking.
    QCOMPARE(slices[0].label, QStringLiteral("1. 张三[2]"));
    QCOMPARE(slices[1].value, 1.0);
    w->ResultTabs()->setCurrentIndex(0);
    QVERIFY(w->grab().toImage().save(reportstest::ArtifactPath(QStringLiteral("frmReport-chart.png"))));
    w->ResultTabs()->setCurrentIndex(1);

    // The template chosen for a report comes back when it is chosen again.
    w->TemplateBox()->setCurrentIndex(1);
    // Sent by hand, since setCurrentIndex does not emit activated and the choice would not count
    // as the user's.
    Q_EMIT w->TemplateBox()->activated(1);
    QCOMPARE(w->TemplateFile(), QStringLiteral("客户分布二"));
    dictionaries::Node* paged = TreeItem(w, QStringLiteral("分页预订"));
    Click(w, paged);
    // Report 5313 has no rows in AnlyDftRptFile, so the default template stands in. Going back to
    // 909 must then bring up its second template, not the first as on the first visit.
    QCOMPARE(w->TemplateFile(), QStringLiteral("默认报表"));
    Click(w, chartItem);
    QCOMPARE(w->TemplateBox()->currentIndex(), 1);
    QCOMPARE(w->TemplateFile(), QStringLiteral("客户分布二"));
    DeleteWindow(w);
  }
};

TV_TEST_MAIN(TestFrmReport)
#include "tst_frmreport.moc"
