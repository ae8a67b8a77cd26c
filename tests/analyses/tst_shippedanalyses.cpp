// Every shipped analysis report runs from its report row on both engines and
// shows on its shipped layout: each shown column is a column of the result,
// the first one the key its subtotals gather on, and each search field a
// column of what its condition filters.

#include <memory>

#include <QtTest>

#include "analyses/mdlRptMonths.h"
#include "analyses/mdlRptStock.h"
#include "core/db/Recordset.h"
#include "grid/FlexGridModel.h"
#include "reports/ReportBrowser.h"
#include "reports/ReportHandOff.h"
#include "reports/helpers/ReportsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

// Runs a list of reports from their stored definitions and compares each result with the stored
// grid layout. For each engine and report the main test loads the definition, checks the rights,
// runs the report over one frame, lays out a grid and walks the layout rows looking for missing
// columns. The books of an engine are opened on first use and shared by later rows until
// cleanupTestCase drops them. A second test gives the reports that take a year a bad one and
// expects an error and no result.
class TestShippedAnalyses : public QObject {
  Q_OBJECT

  std::unique_ptr<reportstest::Books> books_[2];
  // Index 0 is SQLite and 1 is PostgreSQL. The pointer is borrowed: books_ keeps ownership, so it
  // is valid until cleanupTestCase. Sharing saves setting up new books for each of the 21 reports.
  reportstest::Books* booksOf(int engine) {
    auto& b = books_[engine];
    if (!b) {
      b = std::make_unique<reportstest::Books>();
      if (!b->open(engine)) return nullptr;
    }
    return b.get();
  }

 private slots:
  // QtTest calls this after the last test, not between data rows, so the shared books survive from
  // row to row.
  void cleanupTestCase() {
    for (auto& b : books_) b.reset();
  }

  void shippedReportRunsOnItsLayout_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("firstKey");  // the subtotal key
    QTest::addColumn<bool>("searchOnView");  // the condition filters the movement view, else the result
    QTest::addColumn<int>("conType");
    struct Row {
      int report;
      const char* first;
      bool onView;
      int conType;
    };
    const Row rows[] = {{73, "CLCode", true, 0},      {74, "CKName", true, 0},         {76, "CLCode", true, 0},
                        {420, "GroupName", true, 0},  {423, "GroupName", true, 0},     {413, "CLCode", true, 0},
                        {405, "CKName", true, 0},     {505, "AccountName", false, 0},  {83, "Customer", false, 0},
                        {84, "Vender", false, 0},     {72, "CLCode", false, 5},        {52, "CLCode", false, 5},
                        {62, "CLCode", false, 5},     {64, "Month", false, 5},         {71, "CLCode", false, 5},
                        {51, "CLCode", false, 0},     {61, "CLCode", false, 0},        {65, "CLCode", true, 0},
                        {53, "CLCode", false, 1},     {63, "CLCode", false, 1},        {519, "CLCode", false, 6}};
    for (int engine : {0, 1})
      for (const Row& r : rows)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(engine ? "pg" : "sqlite").arg(r.report)))
            << engine << r.report << QString::fromLatin1(r.first) << r.onView << r.conType;
  }
  void shippedReportRunsOnItsLayout() {
    QFETCH(int, engine);
    QFETCH(int, report);
    QFETCH(QString, firstKey);
    QFETCH(bool, searchOnView);
    QFETCH(int, conType);
    // Must come before booksOf, which would try to open the PostgreSQL books.
    if (engine == 1) TV_REQUIRE_PG();
    reportstest::Books* b = booksOf(engine);
    QVERIFY(b);
    const auto def = reports::LoadAnlyDefinition(b->sys(), QStringLiteral("AnlyList"), report);
    QVERIFY(def);
    QCOMPARE(def->GridType, report);
    QVERIFY(def->IsBuiltIn());
    // The period chosen below depends on conType, so the listed value has to match the stored
    // definition.
    QCOMPARE(def->SqlConType, conType);
    // The right to it is Admin's.
    const QString rights =
        b->db().Scalar(QStringLiteral("Select PermString From Sys_Permission Where UserID=2 And RoleID=100027")).toString();
    // The bars on both sides make the match exact: |51| is not found inside |519|.
    QVERIFY2(rights.contains(QStringLiteral("|%1|").arg(report)), qPrintable(rights));
    // The right to the parent entry is needed as well as the one to the report.
    QVERIFY(rights.contains(QStringLiteral("|%1|").arg(def->ParentID)));

    // Holds both a date range and a year with a period, so one frame serves every condition type
    // in the list.
    reports::ConditionFrame frame;
    frame.sqlConType = def->SqlConType;
    frame.start = reportstest::DT("2026-03-01 00:00:00");
    frame.end = reportstest::DT("2026-03-31 23:59:59");
    frame.year = QStringLiteral("2026");
    frame.period = conType == 1 ? 3 : conType == 6 ? 1 : 0;
    // The colour, size and batch columns show with their options ticked.
    reports::AnalysisOptions options;
    options.sizeColor = 1;
    options.batch = 1;
    const reports::ReportRun r = reports::RunReport(b->db(), *def, frame, {}, QTime(0, 0), QDate(2026, 3, 10), options);
    QVERIFY2(r.ok, qPrintable(r.error));
    grid::FlexGridModel g;
    reports::LayoutResultGrid(&b->sys(), g, *r.result, def->GridType);
    // Makes sure a column exists after the fixed ones before its key is read.
    QVERIFY(g.Cols() > g.FixedCols());
    QCOMPARE(g.ColKey(g.FixedCols()), firstKey);
    const QStringList fields = r.result->FieldNames();
    const QStringList viewColumns = b->db().TableColumns(analyses::mdlRpt::StockView());
    auto layout = b->sys().OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {report});
    // An empty layout would let the loop below pass without checking anything.
    QVERIFY(layout && layout->RecordCount() > 0);
    for (; !layout->Eof(); layout->MoveNext()) {
      const QString key = layout->Text(QStringLiteral("Key"));
      // OrderType must be in the result even when the layout hides it. Letter case is ignored
      // because PostgreSQL folds unquoted names to lower case.
      if (layout->Int(QStringLiteral("IsHidden")) == 0 || key == QLatin1String("OrderType"))
        QVERIFY2(fields.contains(key, Qt::CaseInsensitive), qPrintable(key));
      // A field marked for searching must exist where the condition is applied: in the movement
      // view or in the finished result.
      if (layout->Int(QStringLiteral("SQLFlag")) == 1) {
        const QStringList& filtered = searchOnView ? viewColumns : fields;
        QVERIFY2(filtered.contains(key, Qt::CaseInsensitive), qPrintable(key));
      }
    }
  }

  // The year went unquoted into the statements: a year that is no number is told now.
  void aYearThatIsNoNumberIsTold() {
    reportstest::Books* b = booksOf(0);
    QVERIFY(b);
    // These are the reports listed above with a condition type other than 0.
    for (int report : {72, 52, 62, 64, 71, 53, 63, 519}) {
      const auto def = reports::LoadAnlyDefinition(b->sys(), QStringLiteral("AnlyList"), report);
      QVERIFY(def);
      reports::ConditionFrame frame;
      frame.sqlConType = def->SqlConType;
      // Begins with a valid year, so a check of the leading digits alone would let it pass.
      frame.year = QStringLiteral("2026 or 1=1");
      frame.period = 1;
      const reports::ReportRun r = reports::RunReport(b->db(), *def, frame, {}, QTime(0, 0), QDate(2026, 3, 10));
      QVERIFY(!r.ok);
      // The refusal must come without a result, so no rows can be shown beside the error.
      QVERIFY(!r.result);
      QCOMPARE(r.error, analyses::mdlRpt::kBadYear);
    }
  }
};

TV_TEST_GUILESS_MAIN(TestShippedAnalyses)
#include "tst_shippedanalyses.moc"
