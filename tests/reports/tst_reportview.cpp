// How the report browser shows a result: pages and the page text, the page
// buttons, the pie slices of a chart and the template list of a report.

#include <QtTest>

#include "core/db/Recordset.h"
#include "reports/ReportView.h"
#include "reports/helpers/ReportsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

// Follows a result from its record count to the screen: how many pages it fills, what the page
// line says, where a button leads and which rows a page holds. These checks work on plain values.
// The pie and template tests need a database instead, and each opens its own books, so no rows
// pass from one test to another. The template test runs once per engine for each case, the pie
// test on a single one.
class TestReportView : public QObject {
  Q_OBJECT

 private slots:
  // A started page counts as a whole one: 1200 records at 600 give 2 pages, 1201 give 3. No
  // records and an unusable page size both yield 0 pages, and only ok tells them apart.
  void pages_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("pages");
    QTest::newRow("empty") << 0 << 600 << true << 0;
    QTest::newRow("one short page") << 5 << 600 << true << 1;
    QTest::newRow("exactly two") << 1200 << 600 << true << 2;
    QTest::newRow("one over") << 1201 << 600 << true << 3;
    QTest::newRow("size 0") << 10 << 0 << false << 0;
    QTest::newRow("negative size") << 10 << -5 << false << 0;
  }
  void pages() {
    QFETCH(int, records);
    QFETCH(int, pageSize);
    const reports::PageCount c = reports::PagesOf(records, pageSize);
    QTEST(c.ok, "ok");
    QTEST(c.pages, "pages");
  }

  // The arguments are page, pages and records, in the order the text shows them. An empty result
  // still reads page 1 of 0; the page is not lowered to 0.
  void pageText() {
    QCOMPARE(reports::PageText(1, 3, 1500), QStringLiteral("当前页[1]共[3]页：共[1500]条记录"));
    QCOMPARE(reports::PageText(1, 0, 0), QStringLiteral("当前页[1]共[0]页：共[0]条记录"));
  }

  // At either end the page stays where it is and a message says why. A key that is no page button
  // also leaves the page alone, but without a message.
  void pageButtons_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("message");
    QTest::newRow("first") << "First" << 3 << 4 << 1 << QString();
    QTest::newRow("next") << "Next" << 1 << 4 << 2 << QString();
    QTest::newRow("next on the last") << "Next" << 4 << 4 << 4 << QStringLiteral("已经是最末页了");
    QTest::newRow("pre") << "Pre" << 3 << 4 << 2 << QString();
    QTest::newRow("pre on the first") << "Pre" << 1 << 4 << 1 << QStringLiteral("已经是最前页了");
    QTest::newRow("last") << "Last" << 1 << 4 << 4 << QString();
    QTest::newRow("other keys stay") << "Print" << 2 << 4 << 2 << QString();
  }
  void pageButtons() {
    QFETCH(QString, key);
    QFETCH(int, page);
    QFETCH(int, pages);
    const reports::PageMove m = reports::MovePage(key, page, pages);
    QTEST(m.page, "to");
    QTEST(m.message, "message");
  }

  void rowsOfAPage_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("first page") << 1 << 25 << 1 << 10;
    QTest::newRow("last, short") << 3 << 25 << 21 << 25;
    QTest::newRow("past the end") << 4 << 25 << 0 << -1;
    QTest::newRow("no rows") << 1 << 0 << 0 << -1;
  }
  void rowsOfAPage() {
    QFETCH(int, page);
    QFETCH(int, records);
    // The page size is fixed at 10 and rows count from 1, both ends included. Page 3 of 25 records
    // would span 21 to 30 and is cut to 25. A page without rows gives 0 and -1, so a loop from
    // first to last does not run at all.
    const reports::ResultPageRows r = reports::RowsOfPage(page, 10, records);
    QTEST(r.first, "first");
    QTEST(r.last, "last");
  }

  void pieSlices() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    // The rows are constants in the query, so no table has to be filled. The descending sort fixes
    // which slice becomes number 1 in the labels.
    const auto rs = b.db().OpenRecordset(QStringLiteral(
        "Select '标准间' As Name, 6 As SumCount Union All Select '豪华间' As Name, 3 As SumCount Order By SumCount Desc"));
    QVERIFY(rs);
    const reports::PieData pie = reports::PieOf(*rs);
    QVERIFY(pie.ok);
    QCOMPARE(pie.slices.size(), 2);
    QCOMPARE(pie.slices[0].label, QStringLiteral("1. 标准间[6]"));
    QCOMPARE(pie.slices[1].label, QStringLiteral("2. 豪华间[3]"));
    QCOMPARE(pie.slices[1].value, 3.0);
    // Without a SumCount column there is nothing to size the slices by, and the result must report
    // this through ok.
    const auto noCount = b.db().OpenRecordset(QStringLiteral("Select '标准间' As Name"));
    QVERIFY(noCount);
    QVERIFY(!reports::PieOf(*noCount).ok);
  }

  void templateList_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("rptFileName");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("file");
    // Each case is added for both engines, with the engine's name in front to keep the row names
    // distinct.
    for (int engine : {0, 1}) {
      const QString e = engine ? QStringLiteral("pg ") : QStringLiteral("sqlite ");
      QTest::newRow(qPrintable(e + "stored position")) << engine << 960 << "" << 1 << 1 << "乙";
      QTest::newRow(qPrintable(e + "past the end: the last")) << engine << 960 << "" << 9 << 2 << "丙";
      QTest::newRow(qPrintable(e + "negative: the first")) << engine << 960 << "" << -1 << 0 << "甲";
      QTest::newRow(qPrintable(e + "no list: the row's file")) << engine << 961 << "客房营业统计" << 0 << -1 << "客房营业统计";
      QTest::newRow(qPrintable(e + "nothing: the default")) << engine << 961 << "" << 0 << -1 << "默认报表";
    }
  }
  void templateList() {
    QFETCH(int, report);
    QFETCH(QString, rptFileName);
    QFETCH(int, stored);
    REPORTS_OPEN(b);
    // Inserted out of order on purpose: by ID the list would begin with 乙, by OrderNo it begins
    // with 甲. Positions count from 0, so stored position 1 means 乙, 9 falls back to position 2 and
    // -1 to position 0.
    QVERIFY(b.insertSys("AnlyDftRptFile", {{"ID", 1}, {"ObjID", 960}, {"FileName", "乙"}, {"OrderNo", 2}}));
    QVERIFY(b.insertSys("AnlyDftRptFile", {{"ID", 2}, {"ObjID", 960}, {"FileName", "甲"}, {"OrderNo", 1}}));
    QVERIFY(b.insertSys("AnlyDftRptFile", {{"ID", 3}, {"ObjID", 960}, {"FileName", "丙"}, {"OrderNo", 3}}));
    // Belongs to another report and must not turn up in the lists of 960 or 961.
    QVERIFY(b.insertSys("AnlyDftRptFile", {{"ID", 4}, {"ObjID", 962}, {"FileName", "别的"}, {"OrderNo", 1}}));
    const reports::ReportTemplateList t = reports::LoadTemplateList(b.sys(), report, rptFileName, stored);
    QTEST(t.chosen, "chosen");
    QTEST(t.fileName, "file");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    if (report == 960) QCOMPARE(t.names, (QStringList{"甲", "乙", "丙"}));
    else QVERIFY(t.names.isEmpty());
  }
};

TV_TEST_GUILESS_MAIN(TestReportView)
#include "tst_reportview.moc"
