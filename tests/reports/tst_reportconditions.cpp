// Report conditions: the business day and the date presets, the date
// condition of each condition frame, the stored query with the conditions
// put in at its top level (its letter case kept, values bound), the data
// scope of grouped tables and the read-only run of report queries.

#include <QtTest>

#include "core/Globals.h"
#include "core/db/Recordset.h"
#include "params/ParamGlobals.h"
#include "reports/ReportConditions.h"
#include "reports/ReportDates.h"
#include "reports/helpers/ReportsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace reports;
using reportstest::DT;

namespace {

// Stands for the conditions typed into the controls above a report: a piece of SQL that begins
// with " and", and the values for its question marks in the same order.
SqlCondition Controls(const QString& text = {}, const QVariantList& params = {}) { return {text, params}; }

// Sets only what the date condition depends on; the other members keep their defaults, and tests
// that need IsTip or TipDays set them afterwards.
AnlyDefinition Def(const QString& dateCode, int sqlConType) {
  AnlyDefinition d;
  d.ID = 10;
  d.DateCode = dateCode;
  d.SqlConType = sqlConType;
  return d;
}

}  // namespace

// The tests of dates and SQL text pass the current day and the day start as arguments and need no
// database. Those that run a query open their own books.
class TestReportConditions : public QObject {
  Q_OBJECT

 private slots:
  void presets_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("dayStart");
    QTest::addColumn<QDateTime>("begin");
    QTest::addColumn<QDateTime>("end");
    const QDate d(2026, 3, 10);  // a Tuesday
    // A business day ends one second before the next one begins, so a start of 04:30 puts the end
    // at 04:29:59 on the following date.
    QTest::newRow("当日 at 04:30") << "DayCur" << d << "04:30:00" << DT("2026-03-10 04:30:00") << DT("2026-03-11 04:29:59");
    // The key is written in lower case here, so the lookup must ignore case. An empty day start
    // means midnight.
    QTest::newRow("当日 at midnight") << "daycur" << d << "" << DT("2026-03-10 00:00:00") << DT("2026-03-10 23:59:59");
    QTest::newRow("昨天") << "DayPre" << d << "02:00:00" << DT("2026-03-09 02:00:00") << DT("2026-03-10 01:59:59");
    QTest::newRow("前天") << "DayPrePre" << d << "" << DT("2026-03-08 00:00:00") << DT("2026-03-08 23:59:59");
    // Today counts as one of the three days: the 8th, the 9th and the 10th. The week preset below
    // works the same way, with seven days from the 4th.
    QTest::newRow("最近3天") << "DayThree" << d << "" << DT("2026-03-08 00:00:00") << DT("2026-03-10 23:59:59");
    QTest::newRow("最近一周") << "Week" << d << "" << DT("2026-03-04 00:00:00") << DT("2026-03-10 23:59:59");
    // Runs from Monday the 2nd to Sunday the 8th, from midnight to midnight, even though the day
    // start is 04:30.
    QTest::newRow("上周 whatever the day start") << "lastweek" << d << "04:30:00" << DT("2026-03-02 00:00:00")
                                               << DT("2026-03-08 23:59:59");
    // Mixed on purpose: the beginning is Monday at midnight, while the end follows the day start
    // into the next morning. On a Monday the range must not slip back a week.
    QTest::newRow("本周 on a Monday") << "thisweek" << QDate(2026, 3, 9) << "04:30:00" << DT("2026-03-09 00:00:00")
                                    << DT("2026-03-10 04:29:59");
    QTest::newRow("本月") << "MonthCur" << d << "" << DT("2026-03-01 00:00:00") << DT("2026-03-10 23:59:59");
    // The month before January lies in the previous year, so the year has to go down with it.
    // Unlike last week, both ends are shifted by the day start.
    QTest::newRow("上月 in January") << "MonthOne" << QDate(2027, 1, 15) << "04:30:00" << DT("2026-12-01 04:30:00")
                                   << DT("2027-01-01 04:29:59");
    // Covers the whole half year and so reaches beyond today, where the month and year presets
    // stop at the current day.
    QTest::newRow("上半年") << "HalfYear" << d << "" << DT("2026-01-01 00:00:00") << DT("2026-06-30 23:59:59");
    QTest::newRow("下半年") << "halfyearnext" << d << "" << DT("2026-07-01 00:00:00") << DT("2026-12-31 23:59:59");
    QTest::newRow("本年") << "Year" << d << "" << DT("2026-01-01 00:00:00") << DT("2026-03-10 23:59:59");
    QTest::newRow("建账至今") << "AllDate" << d << "" << DT("2000-01-01 00:00:00") << DT("2026-03-10 23:59:59");
  }
  void presets() {
    QFETCH(QString, key);
    QFETCH(QDate, today);
    QFETCH(QString, dayStart);
    QFETCH(QDateTime, begin);
    QFETCH(QDateTime, end);
    const auto preset = DatePresetByKey(key);
    // An unknown key gives no preset, so this has to hold before the value is dereferenced.
    QVERIFY(preset);
    const DateRange r = PresetRange(*preset, today, DayStartOf(dayStart));
    QCOMPARE(r.begin, begin);
    QCOMPARE(r.end, end);
  }

  void dayStartEntries_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("valid");
    QTest::newRow("04:30:00") << "04:30:00" << true;
    QTest::newRow("2:00") << "2:00" << true;
    // Empty is accepted as an entry, so a missing result always means a wrong text and not a blank
    // field.
    QTest::newRow("empty is midnight") << "" << true;
    QTest::newRow("25:00") << "25:00" << false;
    QTest::newRow("words") << "早上" << false;
  }
  void dayStartEntries() {
    QFETCH(QString, entry);
    QFETCH(bool, valid);
    QCOMPARE(ReadDayTimeStart(entry).has_value(), valid);
    QCOMPARE(kBadTimeMessage, QStringLiteral("输入的不是有效的时间格式，请重新输入！"));
  }

  void defaultDates() {
    const DefaultDates d = DefaultConditionDates(QDate(2026, 3, 10), QTime(4, 30), 27);
    // 30 days before 10 March is 8 February, as February 2026 has 28 days.
    QCOMPARE(d.start0, DT("2026-02-08 04:30:00"));
    QCOMPARE(d.end0, DT("2026-03-11 04:29:59"));
    QCOMPARE(d.start2, DT("2026-03-10 04:30:00"));
    QCOMPARE(d.start4, QDate(1900, 1, 1));
    // With 95 in place of 27 the range starts at a fixed date, one second after midnight. A start
    // of exactly midnight would be read as a date without a time and moved to the day start, as
    // the midnight row of the date conditions shows.
    QCOMPARE(DefaultConditionDates(QDate(2026, 3, 10), QTime(0, 0), 95).start0, DT("2000-01-01 00:00:01"));
  }

  void dateConditions_data() {
    QTest::addColumn<QString>("dateCode");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("isTip");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("params");
    const QDateTime s = DT("2026-03-01 08:00:00"), e = DT("2026-03-10 22:00:00");
    // The text is compared exactly, blanks included, because the splicing of the conditions works
    // on it. Values appear only as question marks, in the order of the list beside it.
    QTest::newRow("range") << "BillDate" << 0 << s << e << "" << 0 << 0 << " BillDate>= ? And BillDate<=? "
                           << QVariantList{s, e};
    // A start of 00:00:00 counts as a day without a time and takes 04:30. The end at 22:00 has a
    // time of its own and stays.
    QTest::newRow("a midnight value takes the day start")
        << "BillDate" << 2 << DT("2026-03-01 00:00:00") << e << "" << 0 << 0 << " BillDate>= ? And BillDate<=? "
        << QVariantList{DT("2026-03-01 04:30:00"), e};
    QTest::newRow("reminder looks 30 days past the end")
        << "BillDate" << 0 << s << e << "" << 0 << 1 << " BillDate>= ? And BillDate<=? "
        << QVariantList{s, e.addDays(30)};
    // With EndDate as the date column there is no lower bound, and the end is moved by 30 days
    // even though IsTip is 0: 10 March becomes 9 April.
    QTest::newRow("due date") << "EndDate" << 0 << s << e << "" << 0 << 0 << " EndDate<= ? " << QVariantList{e.addDays(30)};
    QTest::newRow("no date column") << "" << 0 << s << e << "" << 0 << 0 << "" << QVariantList{};
    // Frame 1 takes its range from the year and the period and ignores start and end. The bounds
    // are calendar ones, without the day start of 04:30.
    QTest::newRow("March ends at its last second")
        << "BillDate" << 1 << s << e << "2026" << 3 << 0 << " BillDate>= ? And BillDate<=? "
        << QVariantList{DT("2026-03-01 00:00:00"), DT("2026-03-31 23:59:59")};
    // The period number says what kind of period it is: 3 above is the month of March, 104 is the
    // fourth quarter, and 202 below gives January to June.
    QTest::newRow("quarter 4") << "BillDate" << 1 << s << e << "2026" << 104 << 0 << " BillDate>= ? And BillDate<=? "
                               << QVariantList{DT("2026-10-01 00:00:00"), DT("2026-12-31 23:59:59")};
    QTest::newRow("first half") << "BillDate" << 1 << s << e << "2026" << 202 << 0 << " BillDate>= ? And BillDate<=? "
                                << QVariantList{DT("2026-01-01 00:00:00"), DT("2026-06-30 23:59:59")};
    QTest::newRow("February of a leap year") << "BillDate" << 1 << s << e << "2028" << 2 << 0
                                             << " BillDate>= ? And BillDate<=? "
                                             << QVariantList{DT("2028-02-01 00:00:00"), DT("2028-02-29 23:59:59")};
    QTest::newRow("no period chosen: nothing at all") << "BillDate" << 1 << s << e << "2026" << 0 << 0 << ""
                                                      << QVariantList{};
    // The column holds year and month as one number, year times 100 plus month, so January 2026 is
    // 202601. The days 5 and 9 of the chosen dates have no effect.
    QTest::newRow("month range") << "YearMonth" << 3 << DT("2026-01-05 00:00:00") << DT("2026-03-09 00:00:00") << "" << 0
                                 << 0 << " YearMonth >= ? And YearMonth<=?  " << QVariantList{202601, 202603};
    QTest::newRow("year") << "TJYear" << 5 << s << e << "2025" << 0 << 0 << " TJYear= ?   " << QVariantList{2025};
    // In frame 6 the period counts quarters, so 2 means April to June; in frame 1 the same 2 is
    // February.
    QTest::newRow("quarter frame") << "BillDate" << 6 << s << e << "2026" << 2 << 0 << " BillDate>= ? And BillDate<=? "
                                   << QVariantList{DT("2026-04-01 00:00:00"), DT("2026-06-30 23:59:59")};
    QTest::newRow("frame 4") << "BillDate" << 4 << DT("1900-01-01 00:00:00") << e << "" << 0 << 0
                             << " BillDate>= ? And BillDate<=? " << QVariantList{DT("1900-01-01 04:30:00"), e};
    QTest::newRow("no frame") << "BillDate" << -1 << s << e << "" << 0 << 0 << "" << QVariantList{};
  }
  void dateConditions() {
    QFETCH(QString, dateCode);
    QFETCH(int, frame);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, year);
    QFETCH(int, period);
    QFETCH(int, isTip);
    QFETCH(QString, text);
    QFETCH(QVariantList, params);
    AnlyDefinition def = Def(dateCode, frame);
    def.IsTip = isTip;
    // The braces fill the condition frame in member order: frame number, start, end, year, period.
    // The type is given both in the definition and in the frame, and both get the same number.
    const DateCondition r =
        GetDateCondSql(def, {frame, start, end, year, period}, QTime(4, 30), QDate(2026, 3, 10), Controls());
    QVERIFY(r.ok);
    QCOMPARE(r.cond.text, text);
    QCOMPARE(r.cond.params, params);
  }

  void quarterFrameWithoutAChoiceTakesTodaysQuarter() {
    // A period of 0 gives no condition in frame 1, but here it falls back to the quarter of the
    // current day: August lies in quarter 3. usedQuarter reports the choice back to the caller.
    const DateCondition r = GetDateCondSql(Def(QStringLiteral("BillDate"), 6), {6, {}, {}, QStringLiteral("2026"), 0},
                                           QTime(0, 0), QDate(2026, 8, 20), Controls(QStringLiteral(" and A=?"), {1}));
    QCOMPARE(r.usedQuarter, 3);
    QCOMPARE(r.cond.params.first().toDateTime(), DT("2026-07-01 00:00:00"));
    QVERIFY(r.cond.text.endsWith(QStringLiteral(" and A=?")));
    // The control's value comes after the dates, just as its text does. Question marks are filled
    // by position, so text and values must grow in the same order.
    QCOMPARE(r.cond.params.last(), QVariant(1));
  }

  void aYearThatIsNoNumberFails() {
    // The year must be a number as a whole. A text that merely starts with one makes the condition
    // fail, and does not quietly become 2026.
    QVERIFY(!GetDateCondSql(Def(QStringLiteral("TJYear"), 5), {5, {}, {}, QStringLiteral("2026;drop"), 0}, QTime(0, 0),
                            QDate(2026, 1, 1), Controls())
                 .ok);
  }

  void unexecutedQuantities() {
    // The quantity condition depends on both numbers: 202 with 1 adds it, while 203 with 1 and 310
    // with 0 leave the text empty.
    QCOMPARE(GetCondSql(Controls(), 202, 1).text, QStringLiteral(" And  Amount-AmountExec>0 "));
    QCOMPARE(GetCondSql(Controls(), 203, 1).text, QString());
    QCOMPARE(GetCondSql(Controls(), 310, 0).text, QString());
  }

  void splicing_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("cond");
    QTest::addColumn<QString>("orderBy");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("mainTable");
    QTest::newRow("a stored WHERE gets And")
        << "Select * From Pub_Customer Where Name Like 'A%'" << " BillDate>= ? And BillDate<=? " << ""
        << "Select * From Pub_Customer Where Name Like 'A%' And BillDate>= ? And BillDate<=?" << "Pub_Customer";
    // The text from the controls already begins with "and", which cannot follow Where directly.
    // The 1=1 gives it something to join.
    QTest::newRow("controls alone get Where 1=1")
        << "Select * From Member" << " and Name=?" << "" << "Select * From Member Where 1=1 and Name=?" << "Member";
    // A date condition has no leading And, so it can stand right after Where and needs no 1=1.
    QTest::newRow("a date condition without WHERE")
        << "Select * From Member" << " BillDate>= ? " << "" << "Select * From Member Where  BillDate>= ?" << "Member";
    QTest::newRow("controls after a stored WHERE get one blank")
        << "Select * From Member Where Grade='VIP'" << " and Name=?" << ""
        << "Select * From Member Where Grade='VIP' and Name=?" << "Member";
    // The inner Where sits in parentheses. Taking it for the query's own would put the condition
    // behind an alias without a Where, so a new one is added before the outer Order By.
    QTest::newRow("a subquery's WHERE is not the query's")
        << "Select A.* From (Select * From Member Where Grade='VIP') A Order By A.Code" << " and Name=?" << ""
        << "Select A.* From (Select * From Member Where Grade='VIP') A Where 1=1 and Name=? Order By A.Code"
        << "(Select";
    // The word Where also occurs inside a quoted text and must not be found there. The condition
    // goes in before GROUP BY, as SQL allows no Where after it.
    QTest::newRow("case kept, group and order kept")
        << "SELECT Grade, Count(*) As N FROM Member WHERE Remark<>'Where X' GROUP BY Grade ORDER BY Grade"
        << " and Grade=?" << ""
        << "SELECT Grade, Count(*) As N FROM Member WHERE Remark<>'Where X' and Grade=? GROUP BY Grade ORDER BY Grade"
        << "Member";
    QTest::newRow("the grid's sort order replaces the stored one")
        << "Select * From Member Order By Code" << "" << "Order By Name Desc" << "Select * From Member Order By Name Desc"
        << "Member";
    QTest::newRow("nothing to add") << "Select * From Member" << "" << "" << "Select * From Member" << "Member";
    // A stored WHERE with nothing to add lost the blank before it ("Equip_WXJHWhere").
    QTest::newRow("a stored WHERE alone")
        << "Select * From Equip_WXJH Where JHState In (3, 4, 5, 7)" << "" << ""
        << "Select * From Equip_WXJH Where JHState In (3, 4, 5, 7)" << "Equip_WXJH";
  }
  void splicing() {
    QFETCH(QString, stored);
    QFETCH(QString, cond);
    QFETCH(QString, orderBy);
    QFETCH(QString, sql);
    QFETCH(QString, mainTable);
    const ReportQuery q = BuildReportSql(stored, Controls(cond), orderBy, {});
    // Both sides are reduced to single blanks, so the number of blanks does not matter; a blank
    // missing between two words still fails.
    QCOMPARE(q.sql.simplified(), sql.simplified());
    // For a query that selects from a subquery the main table is left unchecked, and "(Select" in
    // the row only marks that case.
    if (mainTable != QLatin1String("(Select")) QCOMPARE(q.mainTable, mainTable);
  }

  void dataScopeOfGroupedTables_data() { testsupport::AddEngineRows(); }
  void dataScopeOfGroupedTables() {
    REPORTS_OPEN(b);
    core::gSoftID = 27;
    params::gPermUserID = 5;
    QVERIFY(b.insert("Sys_Permission", {{"UserID", 5}, {"RoleID", 120027}, {"PermString", "3|7"}}));
    // The bars of the permission string become commas and 0 is added, so rows with group 0 are
    // visible to every user limited by groups.
    QCOMPARE(GetGroupCondition(QStringLiteral("Pub_Customer")), QStringLiteral("GroupID In (3,7,0)"));
    QCOMPARE(GetGroupCondition(QStringLiteral("JXC_Order")), QString());
    // Added even when the strip is empty.
    const ReportQuery q = BuildReportSql(QStringLiteral("Select * From Pub_Customer"), Controls(), QString(),
                                         [](const QString& t) { return GetGroupCondition(t); });
    QCOMPARE(q.sql.simplified(), QStringLiteral("Select * From Pub_Customer Where And GroupID In (3,7,0)").simplified()
                                     .replace(QStringLiteral("Where And"), QStringLiteral("Where 1=1 And")));
    // The groups are 0, 3, 6 and 9. Only the first two are in the list 3, 7, 0; group 7 has no
    // row.
    for (int i = 1; i <= 4; ++i)
      QVERIFY(b.insert("Pub_Customer", {{"ID", i}, {"Code", QStringLiteral("C%1").arg(i)}, {"GroupID", i * 3 - 3}}));
    const auto rs = OpenReportQuery(b.db(), q);
    QVERIFY2(rs, qPrintable(b.db().LastError()));
    QCOMPARE(rs->RecordCount(), 2);  // groups 0 and 3
    // The variable is global and the tests share one process. Left at 5, it would go on limiting
    // the queries of later tests.
    params::gPermUserID = 0;
  }

  // The stored query was lower-cased, so 'VIP' no longer matched on PostgreSQL.
  void upperCaseConstantsStillMatch_data() { testsupport::AddEngineRows(); }
  void upperCaseConstantsStillMatch() {
    REPORTS_OPEN(b);
    QVERIFY(b.insert("Pub_Customer", {{"ID", 1}, {"Code", "VIP"}, {"Name", "张三"}}));
    QVERIFY(b.insert("Pub_Customer", {{"ID", 2}, {"Code", "vip2"}, {"Name", "李四"}}));
    // Mixes a constant in the stored text with a bound value from the controls. Only the first row
    // meets both, and neither the case of the constant nor the value may change on the way.
    const ReportQuery q = BuildReportSql(QStringLiteral("Select * From Pub_Customer Where Code='VIP'"),
                                         Controls(QStringLiteral(" and Name=?"), {QStringLiteral("张三")}), QString(), {});
    QString error;
    const auto rs = OpenReportQuery(b.db(), q, &error);
    QVERIFY2(rs, qPrintable(error));
    QCOMPARE(rs->RecordCount(), 1);
  }

  // Anyone with the debug flag could rewrite a report into any statement.
  void reportQueriesRunAsOneReadOnlySelect_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("runs");
    for (int engine : {0, 1}) {
      const QString e = engine ? QStringLiteral("pg ") : QStringLiteral("sqlite ");
      QTest::newRow(qPrintable(e + "select")) << engine << "Select * From Pub_Customer" << true;
      QTest::newRow(qPrintable(e + "union")) << engine
          << "Select Code From Pub_Customer Union Select Code From Pub_Vender" << true;
      QTest::newRow(qPrintable(e + "delete")) << engine << "Delete From Pub_Customer" << false;
      // The first statement is a plain Select, so looking at the beginning of the text is not
      // enough to refuse this one.
      QTest::newRow(qPrintable(e + "two statements")) << engine << "Select 1; Delete From Pub_Customer" << false;
      // Begins like a query and yet creates a table, so Into has to be refused as well.
      QTest::newRow(qPrintable(e + "select into")) << engine << "Select * Into Copy1 From Pub_Customer" << false;
    }
  }
  void reportQueriesRunAsOneReadOnlySelect() {
    QFETCH(QString, sql);
    QFETCH(bool, runs);
    REPORTS_OPEN(b);
    QVERIFY(b.insert("Pub_Customer", {{"ID", 1}, {"Code", "A"}}));
    QString error;
    // The braces are the SQL, its values and the main table; the last two stay empty because the
    // text is run as it stands.
    const auto rs = OpenReportQuery(b.db(), {sql, {}, {}}, &error);
    QVERIFY2(bool(rs) == runs, qPrintable(error));
    if (!runs) QVERIFY(!error.isEmpty());
    // The one row is still there, so the refused Delete statements changed nothing.
    QCOMPARE(b.count(QStringLiteral("Select Count(*) From Pub_Customer")), 1);
    // The connection writes again afterwards.
    QVERIFY(b.insert("Pub_Customer", {{"ID", 2}, {"Code", "B"}}));
  }

  void aWriteInsideASelectIsRefusedByTheServer() {
    TV_REQUIRE_PG();
    reportstest::Books b;
    QVERIFY(b.open(1));
    // The function hides a Delete behind a name. The query calling it reads as an ordinary Select,
    // so no check of its text can find the write; it takes the read-only run on the server. This
    // is why the test needs PostgreSQL.
    QVERIFY(b.db().Execute(QStringLiteral(
        "CREATE FUNCTION tv_test_sneak() RETURNS integer LANGUAGE sql AS 'DELETE FROM pub_customer RETURNING 1'")));
    // Gives the hidden Delete something to remove: had it run, the count below would be 0.
    QVERIFY(b.insert("Pub_Customer", {{"ID", 1}, {"Code", "A"}}));
    QString error;
    const auto rs = OpenReportQuery(b.db(), {QStringLiteral("Select tv_test_sneak()"), {}, {}}, &error);
    QVERIFY(!rs);
    QCOMPARE(b.count(QStringLiteral("Select Count(*) From Pub_Customer")), 1);
  }

  void anniversaryWindow_data() { testsupport::AddEngineRows(); }
  void anniversaryWindow() {
    REPORTS_OPEN(b);
    // Set to the same day that is passed to GetDateCondSql, so the result does not depend on the
    // day the test is run.
    b.clock().set(DT("2026-03-10 09:00:00"));
    QVERIFY(b.db().ExecuteScript(QStringLiteral("CREATE TABLE T_Birth (\n ID INTEGER,\n Birthday DATETIME\n);\n")));
    QVERIFY(b.insert("T_Birth", {{"ID", 1}, {"Birthday", DT("1990-03-15 00:00:00")}}));  // in 5 days
    QVERIFY(b.insert("T_Birth", {{"ID", 2}, {"Birthday", DT("1985-05-01 00:00:00")}}));  // in 52 days
    QVERIFY(b.insert("T_Birth", {{"ID", 3}, {"Birthday", DT("1970-03-01 00:00:00")}}));  // passed
    AnlyDefinition def = Def(QStringLiteral("Birthday"), 0);
    // With 30 days the window goes from 10 March to 9 April. The years of birth differ and must
    // not matter: 15 March is inside, 1 May is too late, and 1 March has gone by this year.
    def.TipDays = 30;
    // Start and end are left unset, so the window can only come from TipDays and the current day.
    // The control condition is true for all three rows; it is there to show that it still joins on
    // behind the anniversary condition.
    const DateCondition c = GetDateCondSql(def, {0, {}, {}, {}, 0}, QTime(0, 0), QDate(2026, 3, 10),
                                           Controls(QStringLiteral(" and ID>?"), {0}));
    const ReportQuery q = BuildReportSql(QStringLiteral("Select * From T_Birth"), c.cond, QString(), {});
    QString error;
    const auto rs = OpenReportQuery(b.db(), q, &error);
    QVERIFY2(rs, qPrintable(error + " / " + q.sql));
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->Int(QStringLiteral("ID")), 1);
  }
};

// The moc include that follows belongs to the Q_OBJECT class above, which no header declares.
TV_TEST_GUILESS_MAIN(TestReportConditions)
#include "tst_reportconditions.moc"
