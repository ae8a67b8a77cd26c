// The report tree below its roots, in reminder mode and with hidden
// reports, and one run of a stored report with its date condition.

#include <QtTest>

#include "core/Progress.h"
#include "core/db/Recordset.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExPage.h"
#include "reports/ReportBrowser.h"
#include "reports/ReportHandOff.h"
#include "reports/helpers/ReportsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using reportstest::DT;

namespace {

// The progress captions shown, and how often the display was taken down.
class CaptionRecorder final : public core::Progress::Sink {
 public:
  // The member initialiser runs before the body, so next_ holds the sink that was current before
  // this object installs itself. Swapping the two steps would make next_ point at the recorder.
  CaptionRecorder() : next_(core::Progress::CurrentSink()) { core::Progress::SetSink(this); }
  // Puts the earlier sink back. A failing QVERIFY or QCOMPARE returns from the test function, so
  // the restoring has to sit in a destructor to happen on that path too.
  ~CaptionRecorder() override { core::Progress::SetSink(next_); }
  // Keeps the caption and drops the second text. Nothing is passed on to next_, so the earlier
  // sink sees no progress while a recorder is installed.
  void SetProgressOn(const QString& caption, const QString&) override { captions << caption; }
  void SetProgressValue(int) override {}
  void SetProgressOff() override { ++offs; }
  QStringList captions;
  int offs = 0;

 private:
  // Not owned, only remembered. It must outlive the recorder, and nested recorders must end in
  // reverse order of creation.
  core::Progress::Sink* next_;
};

// Turns the depth of a row into leading dashes, so one string list checks order, nesting and names
// together: level 0 gives "客房报表", level 2 gives "--下级".
QStringList TreeNames(const std::vector<reports::ReportTreeRow>& rows) {
  QStringList names;
  for (const reports::ReportTreeRow& r : rows) names << QString(r.level, '-') + r.name;
  return names;
}

// The chain of && stops at the first insert that fails. 902 goes in before 901 although its
// OrderNo is higher, so a tree in insertion order would fail the test. The root 900 is itself
// hidden, and 910 is a second root that the tests leave out of their root list.
bool AddBrowserReports(reportstest::Books& b) {
  return b.insertSys("AnlyList", {{"ID", 900}, {"ParentID", 0}, {"Name", "客房报表"}, {"OrderNo", 1}, {"IsHide", 1}}) &&
         b.insertSys("AnlyList", {{"ID", 902}, {"ParentID", 900}, {"Name", "预订明细"}, {"OrderNo", 2}, {"IsTip", 1},
                                  {"SqlQuery", "Select BillCode From Hotel_YDGL"}, {"SqlConType", 2},
                                  {"DateCode", "BillDate"}}) &&
         b.insertSys("AnlyList", {{"ID", 901}, {"ParentID", 900}, {"Name", "隐藏报表"}, {"OrderNo", 1}, {"IsHide", 1}}) &&
         b.insertSys("AnlyList", {{"ID", 903}, {"ParentID", 902}, {"Name", "下级"}, {"OrderNo", 1}}) &&
         b.insertSys("AnlyList", {{"ID", 910}, {"ParentID", 0}, {"Name", "其他"}, {"OrderNo", 2}});
}

// One evening of the house: a guest who stayed and left, two checkout
// payments, a purchase and a sale with one line each.
bool AddOneEvening(reportstest::Books& b) {
  // Every time lies between 09:00 and 20:05 on 10 March, inside the window from 04:30 to 04:29:59
  // the next day. The sums agree with each other: room 300 plus beer 20 is the bill's 320, and the
  // payments 120 and 200 add up to 320 as well. Detail lines find their bill by BillCode (B1, CG1,
  // XS1), so a changed code must be changed in both places.
  return b.insert("Hotel_BKKD", {{"ID", 1}, {"BillCode", "B1"}, {"Code", "8001"}, {"IsHotel", 1},
                                 {"BillDate", DT("2026-03-10 10:00:00")}, {"EndDate", DT("2026-03-10 20:00:00")},
                                 {"RZState", "已经离店"}, {"TotalPrice", 320}, {"CusSource", "散客"},
                                 {"GroupName", "标准间"}, {"Customer", "张三"}}) &&
         b.insert("Hotel_XFMX", {{"ID", 1}, {"BillCode", "B1"}, {"CLName", "房费"}, {"IsRoom", 1}, {"Amount", 1},
                                 {"OriginPrice", 300}, {"SumP", 300}, {"XFDate", DT("2026-03-10 10:00:00")}}) &&
         b.insert("Hotel_XFMX", {{"ID", 2}, {"BillCode", "B1"}, {"CLName", "啤酒"}, {"IsRoom", 0}, {"Amount", 2},
                                 {"OriginPrice", 10}, {"SumP", 20}, {"XFDate", DT("2026-03-10 12:00:00")}}) &&
         b.insert("Hotel_SFB", {{"ID", 1}, {"SKMode", "现金"}, {"TotalSumHK", 120}, {"TotalPrice", 120},
                                {"JSState", "已结"}, {"BillDate", DT("2026-03-10 20:00:00")}}) &&
         b.insert("Hotel_SFB", {{"ID", 2}, {"SKMode", "会员卡"}, {"TotalSumHK", 200}, {"TotalPrice", 200},
                                {"JSState", "已结"}, {"BillDate", DT("2026-03-10 20:05:00")}}) &&
         b.insert("JXC_IOCK", {{"ID", 1}, {"Code", "CG1"}, {"OrderType", 31}, {"Vender", "供应商甲"},
                               {"CustomerCode", "V1"}, {"MoneyType", "人民币"}, {"TotalPrice", 100}, {"YSFMoney", 0},
                               {"FlagE", 0}, {"BillDate", DT("2026-03-10 09:00:00")}}) &&
         b.insert("JXC_IOCKCJB", {{"ID", 1}, {"BillCode", "CG1"}, {"CLCode", "01"}, {"Amount", 10}, {"SumP", 100},
                                  {"SumCess", 0}}) &&
         b.insert("JXC_IOCK", {{"ID", 2}, {"Code", "XS1"}, {"OrderType", 41}, {"Customer", "客户甲"},
                               {"CustomerCode", "C1"}, {"MoneyType", "人民币"}, {"TotalPrice", 60}, {"YSFMoney", 0},
                               {"FlagE", 0}, {"BillDate", DT("2026-03-10 11:00:00")}}) &&
         b.insert("JXC_IOCKCJB", {{"ID", 2}, {"BillCode", "XS1"}, {"CLCode", "01"}, {"Amount", 3}, {"SumP", 60},
                                  {"SumCess", 0}});
}

// The texts of a grid column over the data rows.
QStringList ColumnTexts(const grid::FlexGridModel& g, const QString& key) {
  QStringList texts;
  // The index is negative for a key the grid does not have. The loop condition then fails at once
  // and the list stays empty, which the caller sees as a missing label.
  const int c = g.ColIndex(key);
  for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r) texts << g.TextMatrix(r, c);
  return texts;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for its namesake. Every test opens its own books, so rows inserted by one are not relied on by
// another.
class TestReportBrowser : public QObject {
  Q_OBJECT

 private slots:
  void tree_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("remindOnly");
    QTest::addColumn<bool>("showHidden");
    QTest::addColumn<QStringList>("names");
    // Each case is added once per engine, 0 for SQLite and 1 for PostgreSQL. The prefix keeps the
    // row names distinct, so a single engine's case can be picked on the command line.
    for (int engine : {0, 1}) {
      const QString e = engine ? QStringLiteral("pg ") : QStringLiteral("sqlite ");
      // The hidden 901 is left out, yet the hidden root 900 stays: a root named in the list is
      // shown even when its IsHide is 1.
      QTest::newRow(qPrintable(e + "plain")) << engine << false << false << QStringList{"客房报表", "-预订明细", "--下级"};
      QTest::newRow(qPrintable(e + "hidden shown"))
          << engine << false << true << QStringList{"客房报表", "-隐藏报表", "-预订明细", "--下级"};
      // The list is empty although 902 has IsTip 1. Its root 900 is inserted without IsTip, and a
      // marked child does not bring such a parent into the tree.
      QTest::newRow(qPrintable(e + "reminders only")) << engine << true << false << QStringList{};
    }
  }
  void tree() {
    QFETCH(bool, remindOnly);
    QFETCH(bool, showHidden);
    QFETCH(QStringList, names);
    REPORTS_OPEN(b);
    QVERIFY(AddBrowserReports(b));
    reports::ReportTreeOptions o;
    // The entry x is no number and adds nothing to the expected trees; the blank after the comma
    // is there on purpose too. Root 910 is missing from the list and so must not appear.
    o.rootList = QStringLiteral("900, x");
    o.remindOnly = remindOnly;
    o.showHidden = showHidden;
    QCOMPARE(TreeNames(reports::LoadReportTree(b.sys(), QStringLiteral("AnlyList"), o)), names);
    // A table that is not a report table gives no tree.
    QVERIFY(reports::LoadReportTree(b.sys(), QStringLiteral("Sys_Info"), o).empty());
  }

  // The shipped reports: report 1 (opened by the main window's report
  // command) is the room statistics, and Admin may open every one.
  void shippedReports() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    // Default options carry no root list, so the rows come from the whole report table and not
    // from chosen roots.
    const std::vector<reports::ReportTreeRow> rows = reports::LoadReportTree(b.sys(), QStringLiteral("AnlyList"), {});
    // The leading dash asserts the depth as well: the report sits one level below a root. A match
    // also proves that the rows are not empty, without which the permission loop below would pass
    // with nothing checked.
    QVERIFY(TreeNames(rows).contains(QStringLiteral("-客房营业统计")));
    const auto one = reports::LoadAnlyDefinition(b.sys(), QStringLiteral("AnlyList"), 1);
    // The definition is optional and is dereferenced next, so it has to be tested first.
    QVERIFY(one);
    QCOMPARE(one->GridType, 2146);
    QVERIFY(one->IsBuiltIn());
    const QString perm = 
        b.scalar(QStringLiteral("Select PermString From Sys_Permission Where UserID=2 And RoleID=100027")).toString();
    // The permission string lists ids between bars. Searching for the id with both bars keeps
    // report 1 from matching inside an entry such as |11|.
    for (const reports::ReportTreeRow& r : rows)
      QVERIFY2(perm.contains('|' + QString::number(r.id) + '|'), qPrintable(r.name));
  }

  // Every shipped report runs on the shipped books and shows its rows in its
  // own layout: each column of the layout names a column of the result (a
  // misnamed key would stay empty), and the label column shows the evening.
  void everyShippedReportShowsItsLayout_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("labelKey");
    QTest::addColumn<QString>("label");  // a text of the label column
    QTest::addColumn<QString>("first");  // the first data row's label ("": any)
    for (int engine : {0, 1}) {
      const QString e = engine ? QStringLiteral("pg ") : QStringLiteral("sqlite ");
      QTest::newRow(qPrintable(e + "room statistics")) << engine << 1 << "Name" << "散客" << "散客";
      // The label sought and the first row differ here: the ranking puts the larger sum first, so
      // 会员卡 with 200 stands above 现金 with 120.
      QTest::newRow(qPrintable(e + "payment ranking")) << engine << 2 << "Name" << "现金" << "会员卡";
      QTest::newRow(qPrintable(e + "revenue detail")) << engine << 3 << "MemoF" << "新开房" << "";
      // The rows are the months, beginning with 1, and the evening falls in month 3.
      QTest::newRow(qPrintable(e + "year on year")) << engine << 4 << "MonthEx" << "3" << "1";
      QTest::newRow(qPrintable(e + "receivables ageing")) << engine << 5 << "Customer" << "客户甲" << "客户甲";
      QTest::newRow(qPrintable(e + "payables ageing")) << engine << 6 << "Vender" << "供应商甲" << "供应商甲";
      QTest::newRow(qPrintable(e + "purchases by money")) << engine << 7 << "Vender" << "供应商甲" << "供应商甲";
      QTest::newRow(qPrintable(e + "sales by money")) << engine << 8 << "Customer" << "客户甲" << "客户甲";
    }
  }
  // Follows a report the whole way: the stored definition, the run over one business day, the grid
  // laid out from GridDisp, then the rows filled in. The layout is checked before the rows are
  // loaded, so a wrong column key is reported by its name and not as an empty column.
  void everyShippedReportShowsItsLayout() {
    QFETCH(int, report);
    QFETCH(QString, labelKey);
    QFETCH(QString, label);
    QFETCH(QString, first);
    REPORTS_OPEN(b);
    QVERIFY2(AddOneEvening(b), qPrintable(b.error()));
    const auto def = reports::LoadAnlyDefinition(b.sys(), QStringLiteral("AnlyList"), report);
    QVERIFY(def);
    QVERIFY(def->GridType != 0);
    reports::ConditionFrame frame;
    frame.sqlConType = def->SqlConType;
    frame.start = DT("2026-03-10 04:30:00");
    frame.end = DT("2026-03-11 04:29:59");
    const reports::ReportRun r = reports::RunReport(b.db(), *def, frame, {}, QTime(4, 30), QDate(2026, 3, 10));
    QVERIFY2(r.ok, qPrintable(r.error));
    grid::FlexGridModel g;
    // The layout is read from the system database, while the result came from the books; the two
    // connections must not be exchanged.
    reports::LayoutResultGrid(&b.sys(), g, *r.result, def->GridType);
    const int layoutColumns =
        b.sys().Scalar(QStringLiteral("Select Count(*) From GridDisp Where GridType=?"), {def->GridType}).toInt();
    // Without this an unknown GridType would give zero layout rows, and an empty grid would pass
    // the comparison that follows.
    QVERIFY(layoutColumns > 0);
    QCOMPARE(g.Cols() - g.FixedCols(), layoutColumns);
    const QStringList fields = r.result->FieldNames();
    for (int c = g.FixedCols(); c < g.Cols(); ++c)
      QVERIFY2(fields.contains(g.ColKey(c), Qt::CaseInsensitive), qPrintable(g.ColKey(c)));
    // Only the value 1 switches subtotals or the total on; other numbers count as off.
    QVERIFY(grid::mdlGridEx::LoadGridByRsSum(g, *r.result, def->ShowXJ == 1, def->ShowZJ == 1));
    const QStringList labels = ColumnTexts(g, labelKey);
    QVERIFY2(labels.contains(label), qPrintable(labels.join('|')));
    // value(0) gives an empty text for an empty list where an index would assert, so a grid
    // without rows fails as an ordinary comparison.
    if (!first.isEmpty()) QCOMPARE(labels.value(0), first);
  }

  // 40 and 41 are each other's parent. Starting at 40, the walk reaches 41 and would come back to
  // 40; it has to leave out a row already shown, or it would not end.
  void aLoopOfParentsIsShownOnce() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(b.insertSys("AnlyList", {{"ID", 40}, {"ParentID", 41}, {"Name", "甲"}}));
    QVERIFY(b.insertSys("AnlyList", {{"ID", 41}, {"ParentID", 40}, {"Name", "乙"}}));
    reports::ReportTreeOptions o;
    o.rootList = QStringLiteral("40");
    // The parentheses around the list are needed because the preprocessor would otherwise split
    // the braces at their comma.
    QCOMPARE(TreeNames(reports::LoadReportTree(b.sys(), QStringLiteral("AnlyList"), o)), (QStringList{"甲", "-乙"}));
  }

  void run_data() { testsupport::AddEngineRows(); }
  void run() {
    REPORTS_OPEN(b);
    QVERIFY(AddBrowserReports(b));
    // Only YD1 lies in the window. YD2 at 05:00 on the 11th is half an hour past the end but still
    // on the next calendar day's early morning, and YD3 is nine days too early.
    QVERIFY(b.insert("Hotel_YDGL", {{"ID", 1}, {"BillCode", "YD1"}, {"BillDate", DT("2026-03-10 10:00:00")}}));
    QVERIFY(b.insert("Hotel_YDGL", {{"ID", 2}, {"BillCode", "YD2"}, {"BillDate", DT("2026-03-11 05:00:00")}}));
    QVERIFY(b.insert("Hotel_YDGL", {{"ID", 3}, {"BillCode", "YD3"}, {"BillDate", DT("2026-03-01 10:00:00")}}));
    auto def = reports::LoadAnlyDefinition(b.sys(), QStringLiteral("AnlyList"), 902);
    QVERIFY(def);
    // 902 is stored as a reminder. The condition tests show a reminder's range reaching 30 days
    // past its end, which would take in YD2 and break the count of one.
    def->IsTip = 0;
    reports::ConditionFrame frame;
    frame.sqlConType = 2;
    frame.start = DT("2026-03-10 04:30:00");
    frame.end = DT("2026-03-11 04:29:59");
    reports::ReportRun r = reports::RunStoredReport(b.db(), *def, frame, {}, QTime(4, 30), QDate(2026, 3, 10));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.result->RecordCount(), 1);
    QCOMPARE(r.result->Text(QStringLiteral("BillCode")), QStringLiteral("YD1"));
    // A stored query that writes is refused.
    def->SqlQuery = QStringLiteral("Delete From Hotel_YDGL");
    r = reports::RunStoredReport(b.db(), *def, frame, {}, QTime(4, 30), QDate(2026, 3, 10));
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    // All three bookings are still there, so the refusal came before anything was deleted.
    QCOMPARE(b.count(QStringLiteral("Select Count(*) From Hotel_YDGL")), 3);
    // A built-in analysis is not run as a stored query.
    def->BuildType = 1;
    // SqlQuery still holds the Delete, but the error must be the one for built-in analyses:
    // BuildType decides before the text of the query matters.
    r = reports::RunStoredReport(b.db(), *def, frame, {}, QTime(4, 30), QDate(2026, 3, 10));
    QVERIFY(!r.ok);
    QCOMPARE(r.error, reports::kBuiltInNotAvailable);
  }

  void builtInsByGridType_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("gridType");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QString>("column");  // a column of the result
    QTest::addColumn<int>("rows");        // -1: any number
    QTest::addColumn<QString>("caption");  // the progress caption while it runs
    const QString ageing = QStringLiteral("正在进行应收帐应付帐分析");
    for (int engine : {0, 1}) {
      const QString e = engine ? QStringLiteral("pg ") : QStringLiteral("sqlite ");
      QTest::newRow(qPrintable(e + "room statistics")) << engine << 2146 << true << "MonKFL" << -1 << QString();
      QTest::newRow(qPrintable(e + "ranking")) << engine << 2147 << true << "SumPrice" << -1 << QString();
      // Twelve rows come back from books without any bills, one for each month.
      QTest::newRow(qPrintable(e + "year on year")) << engine << 2150 << true << "MonthEx" << 12 << QString();
      QTest::newRow(qPrintable(e + "receivables")) << engine << 81 << true << "Days9" << 0 << ageing;
      QTest::newRow(qPrintable(e + "payables")) << engine << 192 << true << "Days1" << 0 << ageing;
      QTest::newRow(qPrintable(e + "revenue detail")) << engine << 2156 << true << "MemoF" << 0 << QString();
      // The empty column name skips the check of the result's fields, and -1 skips the row count.
      QTest::newRow(qPrintable(e + "bank balances")) << engine << 505 << true << "" << -1
                                                      << QStringLiteral("正在进行银计算分析");
      QTest::newRow(qPrintable(e + "not built here")) << engine << 2157 << false << "" << 0 << QString();
    }
  }
  void builtInsByGridType() {
    QFETCH(int, gridType);
    QFETCH(bool, runs);
    QFETCH(QString, column);
    QFETCH(int, rows);
    QFETCH(QString, caption);
    REPORTS_OPEN(b);
    // Built by hand and not loaded from the table. ID and BuildType are the same for all rows, so
    // GridType alone selects the analysis.
    reports::AnlyDefinition def;
    def.ID = 1;
    def.BuildType = 1;
    def.GridType = gridType;
    def.SqlConType = 2;
    reports::ConditionFrame frame;
    frame.sqlConType = 2;
    frame.start = DT("2026-03-10 04:30:00");
    frame.end = DT("2026-03-11 04:29:59");
    // Must exist before the run starts, as captions shown earlier are not recorded.
    CaptionRecorder progress;
    const reports::ReportRun r = reports::RunReport(b.db(), def, frame, {}, QTime(4, 30), QDate(2026, 3, 10));
    // Every analysis runs under its own caption, taken down when it ends.
    QCOMPARE(progress.captions, caption.isEmpty() ? QStringList() : QStringList{caption});
    // At least one, not exactly one: taking the display down repeatedly is allowed.
    if (!caption.isEmpty()) QVERIFY(progress.offs >= 1);
    QCOMPARE(r.ok, runs);
    // A refused run is judged by its error alone; the checks below read r.result, which is only
    // used after a successful run.
    if (!runs) {
      QCOMPARE(r.error, reports::kBuiltInNotAvailable);
      return;
    }
    if (!column.isEmpty()) QVERIFY(r.result->FieldNames().contains(column, Qt::CaseInsensitive));
    if (rows >= 0) QCOMPARE(r.result->RecordCount(), rows);
  }
};

// The moc include below is needed because the Q_OBJECT class is declared in a source file and not
// in a header.
TV_TEST_GUILESS_MAIN(TestReportBrowser)
#include "tst_reportbrowser.moc"
