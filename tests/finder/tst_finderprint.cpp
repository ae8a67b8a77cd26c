// What the order finder prints: the period of a list print, the lines of the
// bills chosen for template printing (codes bound) and the template path.

#include <QtTest>

#include "core/db/Recordset.h"
#include "finder/FinderPrint.h"
#include "finder/helpers/FinderDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

// The period and the path are worked out from their arguments alone; only the test of the bill
// codes opens databases.
class TestFinderPrint : public QObject {
  Q_OBJECT

 private slots:
  void listPrintPeriod_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QDate>("endDate");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QDateTime>("end");
    // The end day counts in full: 2024-03-31 becomes 23:59:59 of that day. The start comes back as
    // text, the end as a date and time.
    QTest::newRow("a date alone starts at midnight")
        << "2024-03-01" << QDate(2024, 3, 31) << "2024-03-01 00:00:00" << QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59));
    QTest::newRow("a time of day is kept")
        << "2024-03-01 08:30:00" << QDate(2024, 3, 1) << "2024-03-01 08:30:00" << QDateTime(QDate(2024, 3, 1), QTime(23, 59, 59));
  }
  void listPrintPeriod() {
    QFETCH(QString, start);
    QFETCH(QDate, endDate);
    QFETCH(QString, begin);
    QFETCH(QDateTime, end);
    const finder::ListPrintPeriod p = finder::ListPrintPeriodOf(start, endDate);
    QCOMPARE(p.beginText, begin);
    QCOMPARE(p.end, end);
  }

  void templatePath_data() {
    QTest::addColumn<QString>("parentPath");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path");
    QTest::newRow("the kind's folder") << "进销存单据" << "销售出库单" << "/r/进销存单据/销售出库单.tab";
    // The backslashes must be taken as separators on every platform: C:\rpt\销售.xls is cut down to
    // 销售, then gets the kind's folder and .tab.
    QTest::newRow("folder and extension of the file dropped") << "进销存单据" << "C:\\rpt\\销售.xls" << "/r/进销存单据/销售.tab";
    QTest::newRow("no folder of its own") << "" << "销售出库单" << "/r/销售出库单.tab";
    // ".." would climb out of /r, so the answer is an empty path.
    QTest::newRow("a folder leading out") << ".." << "销售出库单" << "";
  }
  void templatePath() {
    QFETCH(QString, parentPath);
    QFETCH(QString, file);
    QFETCH(QString, path);
    QCOMPARE(finder::FinderTemplatePath(QStringLiteral("/r"), parentPath, file), path);
  }

  // The codes were pasted into "In ('…')": a code with a quote broke the print.
  void setPrintCodesAreBound_data() { testsupport::AddEngineRows(); }
  void setPrintCodesAreBound() {
    FINDER_OPEN(b);
    for (const auto& [id, code] : {std::pair{1, "XS'1"}, std::pair{2, "XS2"}, std::pair{3, "XS3"}})
      QVERIFY(b.insert("JXC_IOCK", {{"ID", id}, {"Code", code}, {"OrderType", 41}, {"FlagE", 0}}));
    // OrderNo falls as ID rises: the lines become XS3/4, XS'1/3, XS'1/2 and XS2/1. Stored against
    // the expected order, they show that the query itself sorts. Braced lists are evaluated from
    // left to right, so ++line takes effect before 5 - line.
    int line = 0;
    for (const char* code : {"XS3", "XS'1", "XS'1", "XS2"})
      QVERIFY(b.insert("JXC_IOCKCJB", {{"ID", ++line}, {"BillCode", code}, {"OrderNo", 5 - line}, {"CLName", "啤酒"}}));
    // With no bills chosen there is no query at all, and so no empty In list, which PostgreSQL
    // rejects.
    QVERIFY(finder::SetPrintQuery({}).isEmpty());
    const finder::SqlPiece q = finder::SetPrintQuery({QStringLiteral("XS'1"), QStringLiteral("XS3")});
    // The codes travel as parameters in the order given, with the quote in XS'1 neither doubled
    // nor escaped.
    QCOMPARE(q.params, (QVariantList{"XS'1", "XS3"}));
    const core::RecordsetPtr rs = b.db().OpenRecordset(q.text, q.params);
    QVERIFY2(rs, qPrintable(b.db().LastError()));
    QStringList rows;
    for (; !rs->Eof(); rs->MoveNext()) rows << rs->Text("BillCode") + '/' + rs->Text("OrderNo");
    // Bill by bill, each in its line order.
    QCOMPARE(rows, (QStringList{"XS'1/2", "XS'1/3", "XS3/4"}));
  }
};

TV_TEST_GUILESS_MAIN(TestFinderPrint)
#include "tst_finderprint.moc"
