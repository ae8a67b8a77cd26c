// Reminder marks: reminder reports whose queries return rows are marked,
// the marks follow later checks, rows below a plain group are checked too.

#include <QtTest>

#include "reports/helpers/ReportsTestDb.h"
#include "reports/mdlRptRemind.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace reports;

class TestReminders : public QObject {
  Q_OBJECT

 private slots:
  void marks_data() { testsupport::AddEngineRows(); }
  void marks() {
    REPORTS_OPEN(b);
    mdlRpt::ClearRemindMarks();
    // The test's own reminder tree in place of the shipped plan reminders.
    QVERIFY(b.sys().Execute(QStringLiteral("Delete From AnlyList Where ID In (38, 6032, 6036)")));
    QVERIFY(b.insertSys("AnlyList", {{"ID", 38}, {"ParentID", 0}, {"Name", "计划提醒"}, {"IsTip", 1}}));
    QVERIFY(b.insertSys("AnlyList", {{"ID", 6032}, {"ParentID", 38}, {"Name", "维修计划"}, {"IsTip", 1},
                                     {"SqlQuery", "Select * From Pub_Customer Where Code='DUE'"}}));
    QVERIFY(b.insertSys("AnlyList", {{"ID", 6036}, {"ParentID", 38}, {"Name", "检验计划"}, {"IsTip", 1},
                                     {"SqlQuery", "Select Count(*) As N From Pub_Customer"}}));
    // A plain group: not counted, but the reminder below it is.
    QVERIFY(b.insertSys("AnlyList", {{"ID", 600}, {"ParentID", 38}, {"Name", "分组"}, {"IsTip", 0},
                                     {"SqlQuery", "Select * From Pub_Customer"}}));
    QVERIFY(b.insertSys("AnlyList", {{"ID", 601}, {"ParentID", 600}, {"Name", "生日"}, {"IsTip", 1},
                                     {"SqlQuery", "Select * From Pub_Customer Order By Code"}}));
    // A row outside the root list is not visited.
    QVERIFY(b.insertSys("AnlyList", {{"ID", 77}, {"ParentID", 0}, {"Name", "其他"}, {"IsTip", 1},
                                     {"SqlQuery", "Select * From Pub_Customer"}}));
    QVERIFY(b.insert("Pub_Customer", {{"ID", 1}, {"Code", "DUE"}}));
    mdlRpt::CheckRemindCounts(b.sys(), b.db(), 0, QStringLiteral("38"));
    QVERIFY(mdlRpt::RemindMarks().contains(QStringLiteral("6032K")));
    QVERIFY(mdlRpt::RemindMarks().contains(QStringLiteral("6036K")));  // a count query, counted as it stands
    QVERIFY(mdlRpt::RemindMarks().contains(QStringLiteral("601K")));
    QVERIFY(!mdlRpt::RemindMarks().contains(QStringLiteral("600K")));
    QVERIFY(!mdlRpt::RemindMarks().contains(QStringLiteral("77K")));
    QCOMPARE(mdlRpt::MarkedText(QStringLiteral("6032K"), QStringLiteral("维修计划")), QStringLiteral("维修计划[*]"));
    QCOMPARE(mdlRpt::MarkedText(QStringLiteral("600K"), QStringLiteral("分组")), QStringLiteral("分组"));
    // The next check without rows removes the mark.
    QVERIFY(b.exec(QStringLiteral("Delete From Pub_Customer")));
    mdlRpt::CheckRemindCounts(b.sys(), b.db(), 0, QStringLiteral("38"));
    QVERIFY(!mdlRpt::RemindMarks().contains(QStringLiteral("6032K")));
    QVERIFY(mdlRpt::RemindMarks().contains(QStringLiteral("6036K")));  // a count returns its one row
    QCOMPARE(mdlRpt::ShowRemindSetting(27), QStringLiteral("ShowRemind27"));
  }

  void aRowThatIsItsOwnParentEndsTheCheck() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    mdlRpt::ClearRemindMarks();
    QVERIFY(b.insertSys("AnlyList", {{"ID", 40}, {"ParentID", 41}, {"Name", "甲"}}));
    QVERIFY(b.insertSys("AnlyList", {{"ID", 41}, {"ParentID", 40}, {"Name", "乙"}, {"IsTip", 1},
                                     {"SqlQuery", "Select * From Sys_Info"}}));
    mdlRpt::CheckRemindCounts(b.sys(), b.db(), 40, QString());
    QVERIFY(mdlRpt::RemindMarks().contains(QStringLiteral("41K")));
  }
};

TV_TEST_GUILESS_MAIN(TestReminders)
#include "tst_reminders.moc"
