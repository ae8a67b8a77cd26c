// The report browser: opened by its opener on a report, its tree, a run of
// a stored report into the result grid, a report outside the user's rights,
// and the reminder window with its setting. Screenshot: frmReport.png.

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "core/Globals.h"
#include "core/mdlReg.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "reports/helpers/ReportsTestDb.h"
#include "reports/mdlRptRemind.h"
#include "reports/ui/frmReport.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

using reportstest::DT;

namespace {

bool SetUpBrowserBooks(reportstest::Books& b) {
  core::gSoftID = 27;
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
      b.insert("Sys_Permission", {{"UserID", 5}, {"RoleID", 100027}, {"PermString", "|900|902|904|"}, {"IsRpt", 1}});
  params::gLoginID = 5;
  params::gUserName = QStringLiteral("cashier");
  params::gRptStrIndex = QStringLiteral("900");
  params::mdlSystem::InitUserPermAll(0);
  return ok;
}

void DeleteWindow(reports::frmReport* w) {
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class TestFrmReport : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { core::gSoftID = 0; }

  void opensOnAReportAndRunsIt() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    testsupport::ScriptedPrompter prompter;
    reports::frmReport* w = reports::mdlRpt::ShowReport(902, true);
    QVERIFY(w && w->IsLoaded());
    QCOMPARE(w->windowTitle(), QStringLiteral("报表统计"));
    QCOMPARE(w->Tree()->topLevelItemCount(), 1);
    QCOMPARE(w->Tree()->topLevelItem(0)->childCount(), 3);
    QCOMPARE(w->Tree()->currentItem()->text(0), QStringLiteral("预订明细"));
    QVERIFY(!w->ShowRemindBox()->isVisible());
    // The business day of 2026-03-10: only YD1 falls into it.
    QVERIFY(w->RunReport());
    QCOMPARE(w->ResultGrid()->rowCount(), 1);
    QCOMPARE(w->ResultGrid()->item(0, 0)->text(), QStringLiteral("YD1"));
    QVERIFY(w->grab().toImage().save(reportstest::ArtifactPath(QStringLiteral("frmReport.png"))));
    // A date preset fills the pickers from the business day and runs again.
    core::mdlReg::WriteAppSetting(QStringLiteral("DayTimeStart"), QStringLiteral("04:30:00"));
    QVERIFY(w->ApplyDatePreset(QStringLiteral("DayPre")));
    QCOMPARE(w->StartPicker()->dateTime(), DT("2026-03-09 04:30:00"));
    QCOMPARE(w->EndPicker()->dateTime(), DT("2026-03-10 04:29:59"));
    QCOMPARE(w->ResultGrid()->rowCount(), 0);
    QVERIFY(w->ApplyDatePreset(QStringLiteral("DayCur")));
    QCOMPARE(w->EndPicker()->dateTime(), DT("2026-03-11 04:29:59"));
    QCOMPARE(w->ResultGrid()->rowCount(), 1);
    QVERIFY(!w->ApplyDatePreset(QStringLiteral("NoSuchPreset")));
    QVERIFY(prompter.asked().isEmpty());
    // Export of the grid is not there yet and says so.
    auto* exportGrid = w->findChild<QPushButton*>(QStringLiteral("cmdExport"));
    QVERIFY(exportGrid);
    exportGrid->click();
    QCOMPARE(prompter.asked().size(), 1);
    QVERIFY(prompter.lastMessage().contains(QStringLiteral("导出")));
    prompter.clear();
    // The same window serves the next opener.
    QCOMPARE(reports::mdlRpt::ShowReport(-1, true), w);
    DeleteWindow(w);
    QVERIFY(prompter.asked().isEmpty());
  }

  void aReportOutsideTheUsersRightsWarnsAndRunsNothing() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    testsupport::ScriptedPrompter prompter;
    reports::frmReport* w = reports::mdlRpt::ShowReport(903, false);
    QVERIFY(w->Tree()->parentWidget()->isHidden());
    QCOMPARE(w->windowTitle(), QStringLiteral("全部预订"));
    QVERIFY(!w->RunReport());
    QCOMPARE(w->ResultGrid()->rowCount(), 0);
    QCOMPARE(prompter.asked().size(), 1);
    QVERIFY(prompter.lastMessage().contains(QStringLiteral("没有对该报表查询的权限")));
    DeleteWindow(w);
  }

  void reminderWindowFollowsItsSetting() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(SetUpBrowserBooks(b));
    testsupport::ScriptedPrompter prompter;
    reports::mdlRpt::ClearRemindMarks();
    reports::mdlRpt::CheckRemindCounts(b.sys(), b.db(), 0, QStringLiteral("900"));
    core::mdlReg::WriteAppSetting(QStringLiteral("ShowRemind27"), 0);
    core::mdlReg::WriteAppSetting(QStringLiteral("TipAnlyType"), 904);
    reports::mdlRpt::ShowRemind();
    for (QWidget* top : QApplication::topLevelWidgets())
      QVERIFY(top->objectName() != QLatin1String("frmReport") || !top->isVisible());
    core::mdlReg::WriteAppSetting(QStringLiteral("ShowRemind27"), 1);
    reports::mdlRpt::ShowRemind();
    reports::frmReport* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == QLatin1String("frmReport") && top->isVisible()) w = qobject_cast<reports::frmReport*>(top);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("提醒显示"));
    QVERIFY(w->ShowRemindBox()->isVisible());
    QVERIFY(w->ShowRemindBox()->isChecked());
    // Only reminder reports, marked; the starting report ran at once.
    QCOMPARE(w->Tree()->topLevelItem(0)->childCount(), 1);
    QCOMPARE(w->Tree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("预订提醒[*]"));
    QCOMPARE(w->ResultGrid()->rowCount(), 1);
    // Clearing the box stores the setting.
    w->ShowRemindBox()->setChecked(false);
    QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("ShowRemind27"), 1).toInt(), 0);
    DeleteWindow(w);
    QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("TipAnlyType"), 0).toInt(), 904);
  }
};

TV_TEST_MAIN(TestFrmReport)
#include "tst_frmreport.moc"
