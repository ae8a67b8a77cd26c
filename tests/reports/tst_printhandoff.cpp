// What the report browser hands to the template window: the template path
// inside the report folder, the parameters and the one-row header.

#include <QtTest>

#include "reports/ReportHandOff.h"
#include "reports/helpers/ReportsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace reports;
using reportstest::DT;

class TestPrintHandOff : public QObject {
  Q_OBJECT

 private slots:
  // An empty expected path means that the name is refused. A file name is cut down to its last
  // part without extension before ".tab" is added, while a group that is ".." or holds a separator
  // is turned down as a whole.
  void theTemplatePathStaysInTheReportFolder_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path");
    QTest::newRow("base name") << "客房报表" << "默认报表" << "/r/客房报表/默认报表.tab";
    QTest::newRow("folder and extension dropped") << "客房报表" << "C:\\old\\统计.xls" << "/r/客房报表/统计.tab";
    QTest::newRow("a unix folder dropped") << "客房报表" << "../../etc/passwd" << "/r/客房报表/passwd.tab";
    QTest::newRow("a group leading out") << ".." << "默认报表" << "";
    QTest::newRow("a group with a separator") << "a/../../x" << "默认报表" << "";
    QTest::newRow("no name") << "客房报表" << "" << "";
  }
  // The report name and the group text went into the path unchecked.
  void theTemplatePathStaysInTheReportFolder() {
    QFETCH(QString, group);
    QFETCH(QString, file);
    QFETCH(QString, path);
    // The two calls are chained as the program needs them: a refused group gives a folder from
    // which GetRptFileName must also return an empty path.
    QCOMPARE(GetRptFileName(GetRptFolder(QStringLiteral("/r"), group), file), path);
  }

  void parameters_data() { testsupport::AddEngineRows(); }
  void parameters() {
    REPORTS_OPEN(b);
    Parms fromAnalysis;
    fromAnalysis.insert(QStringLiteral("zfjs"), 9);
    // This old value has to lose against the user name passed to BuildPrintParms, while zfjs,
    // which nothing else sets, passes through unchanged.
    fromAnalysis.insert(QStringLiteral("billman"), QStringLiteral("旧值"));
    const HandOffParms h = BuildPrintParms(b.db(), fromAnalysis, QStringLiteral("2026-03-10 04:30:00"), QDateTime(),
                                           QStringLiteral("张三"));
    QVERIFY(h.ok);
    QCOMPARE(h.parms.value(QStringLiteral("zfjs")).toInt(), 9);
    QCOMPARE(h.parms.value(QStringLiteral("billman")).toString(), QStringLiteral("张三"));
    QCOMPARE(h.parms.value(QStringLiteral("begindate")).toString(), QStringLiteral("2026-03-10 04:30:00"));
    // The end date was passed as a null QDateTime. It is handed over as 1899-12-30, day zero of
    // OLE dates, so the template still gets a real date.
    QCOMPARE(h.parms.value(QStringLiteral("enddate")).toDateTime().date(), QDate(1899, 12, 30));
    // The account set's Sys_Info rows become parameters named "l_" plus the code in lower case:
    // CORPNAME gives l_corpname.
    QCOMPARE(h.parms.value(QStringLiteral("l_corpname")).toString(), QStringLiteral("Tivasko软件"));
    QCOMPARE(h.parms.value(QStringLiteral("l_corppost")).toString(), QStringLiteral("310012"));
    // A code that repeats a key stops the hand-off.
    QVERIFY(b.insert("Sys_Info", {{"ID", 99}, {"Code", "CORPNAME"}, {"Cont", "x"}}));
    // The added row gives l_corpname a second time. The result is then not ok, instead of one
    // value silently replacing the other.
    QVERIFY(!BuildPrintParms(b.db(), {}, QString(), QDateTime(), QString()).ok);
  }

  void headerRow_data() { testsupport::AddEngineRows(); }
  void headerRow() {
    REPORTS_OPEN(b);
    // A year frame: no begin text, the empty end date, today as begin.
    DataTable h = BuildHeaderRow(b.db(), QString(), QDateTime(), QStringLiteral("张三"), QDate(2026, 3, 10));
    QCOMPARE(h.RecordCount(), 1);
    // With no begin text, the day passed in is used, at midnight.
    QCOMPARE(h.Value(0, QStringLiteral("BeginDate")).toDateTime(), DT("2026-03-10 00:00:00"));
    QCOMPARE(h.Value(0, QStringLiteral("EndDate")).toDateTime(), DT("1899-12-30 00:00:00"));
    QCOMPARE(h.Value(0, QStringLiteral("BillMan")).toString(), QStringLiteral("张三"));
    // A begin text is now given, so it wins over the day passed in. The second value of the pair,
    // 345, becomes TotalPrice.
    h = BuildHeaderRow(b.db(), QStringLiteral("2026-03-01 04:30:00"), DT("2026-03-11 04:29:59"), QString(), QDate(2026, 3, 10),
                       std::make_pair(QVariant(12), QVariant(345)));
    QCOMPARE(h.Value(0, QStringLiteral("BeginDate")).toDateTime(), DT("2026-03-01 04:30:00"));
    QCOMPARE(h.Value(0, QStringLiteral("TotalPrice")).toInt(), 345);
    // Nothing was written into the table.
    QCOMPARE(b.count(QStringLiteral("Select Count(*) From Anly_SqlContent")), 0);
  }
};

TV_TEST_GUILESS_MAIN(TestPrintHandOff)
#include "tst_printhandoff.moc"
