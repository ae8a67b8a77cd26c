// The condition strip without its widgets: the frame of each condition kind,
// the period lists, the group table of a grid type and how a condition
// control's list is loaded.

#include <QtTest>

#include "reports/ReportFrames.h"
#include "support/TestRegistry.h"

// Feeds plain numbers and field names to free functions in the reports namespace and compares what
// comes back; no database is opened. Each test is a pair: Qt Test calls the slot with the _data
// suffix first to fill a table, then calls the slot of the same name once per row. QFETCH reads a
// column as an input, while QTEST compares a result with the column it names, so the column names
// and types must agree between the two halves. The rows share no state and can be run singly.
class TestReportFrames : public QObject {
  Q_OBJECT

 private slots:
  // The kinds run from 0 to 6, and the rows for -1 and 7 fix what a value on either side gives: an
  // invisible frame with every part off. The format is empty just where neither a start nor an end
  // is shown; kind 3 is the one that stops at the month.
  void frameOfEachConditionKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("end");
    QTest::addColumn<bool>("year");
    QTest::addColumn<bool>("period");
    QTest::addColumn<QString>("format");
    const QString dt = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QTest::newRow("none below 0") << -1 << false << false << false << false << false << QString();
    QTest::newRow("0 range") << 0 << true << true << true << false << false << dt;
    QTest::newRow("1 month of a year") << 1 << true << false << false << true << true << QString();
    QTest::newRow("2 range") << 2 << true << true << true << false << false << dt;
    QTest::newRow("3 months") << 3 << true << true << true << false << false << QStringLiteral("yyyy-MM");
    QTest::newRow("4 up to an end") << 4 << true << false << true << false << false << dt;
    QTest::newRow("5 a year") << 5 << true << false << false << true << false << QString();
    QTest::newRow("6 a quarter") << 6 << true << false << false << true << true << QString();
    QTest::newRow("none above 6") << 7 << false << false << false << false << false << QString();
  }
  void frameOfEachConditionKind() {
    QFETCH(int, kind);
    const reports::FrameLayout f = reports::ConditionFrameLayout(kind);
    QTEST(f.visible, "visible");
    QTEST(f.start, "start");
    QTEST(f.end, "end");
    QTEST(f.year, "year");
    QTEST(f.period, "period");
    QTEST(f.dateFormat, "format");
  }

  void periodListsOfTheYearFrames_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("lastData");
    QTest::newRow("months") << 1 << 12 << QStringLiteral("12月") << 12;
    QTest::newRow("quarters") << 6 << 4 << QStringLiteral("4季度") << 4;
    QTest::newRow("a year alone") << 5 << 0 << QString() << 0;
    QTest::newRow("a range") << 2 << 0 << QString() << 0;
  }
  void periodListsOfTheYearFrames() {
    QFETCH(int, kind);
    QFETCH(int, count);
    const QList<reports::PeriodItem> items = reports::PeriodItems(kind);
    QCOMPARE(items.size(), count);
    // first() and last() need a non-empty list, so the kinds without periods end here, once their
    // size of 0 is checked.
    if (count == 0) return;
    // The data counts from 1, not 0, so a period's data equals its number: 12 for the last month,
    // 4 for the last quarter.
    QCOMPARE(items.first().data, 1);
    QTEST(items.last().caption, "last");
    QTEST(items.last().data, "lastData");
  }

  // Rows sit close to the borders of the number ranges, so a shifted comparison shows up: 4999
  // still has a table but 5000 has none, and 7998 has one but 7999 has none. An empty string means
  // that the grid type has no group table.
  void groupTableOfAGridType_data() {
    QTest::addColumn<int>("gridType");
    QTest::addColumn<QString>("table");
    QTest::newRow("2000 is outside") << 2000 << QString();
    QTest::newRow("customers") << 2146 << QStringLiteral("Pub_CusGroup");
    QTest::newRow("2999 is outside") << 2999 << QString();
    QTest::newRow("members") << 3001 << QStringLiteral("Mem_Group");
    QTest::newRow("contracts") << 4999 << QStringLiteral("HT_Group");
    QTest::newRow("5000 is outside") << 5000 << QString();
    QTest::newRow("equipment") << 6999 << QStringLiteral("Equip_Group");
    QTest::newRow("7000 is outside") << 7000 << QString();
    QTest::newRow("employees") << 7998 << QStringLiteral("RS_EmpGroup");
    QTest::newRow("7999 is outside") << 7999 << QString();
    QTest::newRow("goods") << 210 << QString();
  }
  void groupTableOfAGridType() {
    QFETCH(int, gridType);
    QTEST(reports::GetTableGroup(gridType), "table");
  }

  // The mixed spellings matter: "corpprovince" must be recognised in lower case just as
  // "CorpCountry" is in mixed case. The city differs from the country and province, as it loads
  // nothing. The enum values travel as int, which needs no metatype declaration.
  void listLoadOfAConditionControl_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("load");
    QTest::newRow("group in any case") << "GroupID" << int(reports::ConditionListLoad::GroupTable);
    QTest::newRow("country") << "CorpCountry" << int(reports::ConditionListLoad::Region);
    QTest::newRow("province") << "corpprovince" << int(reports::ConditionListLoad::Region);
    QTest::newRow("city") << "CorpCity" << int(reports::ConditionListLoad::Nothing);
    QTest::newRow("other") << "Customer" << int(reports::ConditionListLoad::Once);
  }
  void listLoadOfAConditionControl() {
    QFETCH(QString, field);
    QTEST(int(reports::ConditionListLoadOf(field)), "load");
  }
};

TV_TEST_GUILESS_MAIN(TestReportFrames)
#include "tst_reportframes.moc"
