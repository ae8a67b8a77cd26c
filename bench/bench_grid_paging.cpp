// Loading configured grids from the database: 100,000 records with group
// subtotals and a grand total against reading the same records through the
// recordset alone, and one page of 200 records out of 1,000,000 read by the
// database (LIMIT / OFFSET and a keyset condition).
// Usage: bench_grid_paging [sqlite|pg] [load rows] [paging rows]

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "grid/ui/FlexGrid.h"
#include "grid/GridPager.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridExPage.h"
#include "support/TestDatabases.h"
#include "BenchMedian.h"

namespace {

// An odd count, so the median is one measured run and not the mean of two.
constexpr int kRuns = 5;
// Records per page. The row checks below expect kPage + 2 = 202 grid rows: the records, one header
// row and one total row.
constexpr int kPage = 200;

// Runs f once on the calling thread and returns milliseconds. Nanoseconds are divided as a double,
// so work shorter than a millisecond still gives a usable figure.
template <class F>
double Time(F&& f) {
  QElapsedTimer t;
  t.start();
  f();
  return double(t.nsecsElapsed()) / 1e6;
}

// T_Page: 100 areas, records ordered by area within ID.
bool Fill(core::DbTool& db, const QString& table, int rows) {
  // The table name is joined into the SQL because an identifier can't be bound as a parameter; the
  // values below are bound.
  if (!db.ExecuteScript(QStringLiteral("CREATE TABLE ") + table +
                        QStringLiteral(" (ID INTEGER PRIMARY KEY, Area VARCHAR(20), Code VARCHAR(20), Name VARCHAR(50),"
                                       " Amount MONEY, SumP MONEY, SumLR MONEY, SumRealPrice MONEY);")))
    return false;
  // One transaction around all inserts. With a commit per row, filling a million rows would take
  // far longer than the measurements.
  if (!db.BeginTrans()) return false;
  const QString sql = QStringLiteral("Insert Into ") + table +
                      QStringLiteral(" (ID, Area, Code, Name, Amount, SumP, SumLR, SumRealPrice) Values (?, ?, ?, ?, ?, ?, ?, ?)");
  // Rows per area, at least 1 so that the division below is never by zero. 100,000 rows give 1,000
  // per area, so IDs 1 to 1,000 fall in area 000 and ID 1,001 starts area 001. Row counts that
  // aren't a multiple of 100 give more areas: 250 rows make 2 per area and 125 areas.
  const int perArea = std::max(rows / 100, 1);
  for (int i = 1; i <= rows; ++i) {
    const core::Decimal p = core::Decimal::FromRaw((i % 997) * 125'000LL);
    // The area number is padded to three digits, so up to 1,000 areas sort as text in the same
    // order as their numbers, and ordering by Area, ID follows the ID order. Amount runs from 1 to
    // 7, and SumLR is a quarter of SumP.
    if (!db.Execute(sql, {i, QStringLiteral("区域%1").arg((i - 1) / perArea, 3, 10, QChar('0')),
                          QStringLiteral("G%1").arg(i, 7, 10, QChar('0')), QStringLiteral("商品 %1").arg(i % 997),
                          i % 7 + 1, p.toVariant(), (p / core::Decimal(4)).toVariant(), p.toVariant()}))
      return false;
  }
  return db.CommitTrans();
}

// A grid laid out like a list window's: row number, the fields, PerSumLR.
void LayOut(grid::FlexGrid& g) {
  // Columns are collected in d first and reach the grid only with LoadToGrid. The keys match the
  // field names of the tables made by Fill, except PerSumLR, which has no field there. Callers do
  // this outside the timed part.
  grid::clsGridDisp d;
  d.SetFixRows(1);
  d.SetRowHeightMin(300);
  d.AddCol("Area", "区域", 900, 8, 1, "", false, 0, 0);
  d.AddCol("Code", "编码", 1000, 8, 1, "", false, 0, 0);
  d.AddCol("Name", "名称", 1600, 8, 1, "", false, 0, 0);
  d.AddCol("Amount", "数量", 800, 5, 7, "0.###", false, 0, 0);
  d.AddCol("SumP", "金额", 1100, 5, 7, "#,##0.00", false, 0, 0);
  d.AddCol("SumLR", "利润", 1100, 5, 7, "#,##0.00", false, 0, 0);
  d.AddCol("SumRealPrice", "实收", 1100, 5, 7, "#,##0.00", false, 0, 0);
  d.AddCol("PerSumLR", "利润率", 900, 5, 7, "0.00", false, 0, 0);
  d.AddCol("ID", "ID", 600, 3, 7, "", true, 0, 0);
  d.LoadToGrid(g, true);
}

void Line(const char* what, double ms, const char* note = "") { std::printf("%-58s %9.2f ms  %s\n", what, ms, note); }

}  // namespace

int main(int argc, char** argv) {
  // Must be set before QApplication is constructed, which picks the platform plugin then. A value
  // already in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bool pg = argc > 1 && QByteArray(argv[1]) == "pg";
  const int loadRows = argc > 2 ? QByteArray(argv[2]).toInt() : 100000;
  // Should be a multiple of kPage: the page count below is rounded down, and the checks expect a
  // full last page. At least five pages are needed for the pager's jump to the middle to land on a
  // page that isn't next to the one shown.
  const int pageRows = argc > 3 ? QByteArray(argv[3]).toInt() : 1000000;
  // Declared before db, so db is destroyed first and the folder with its file is removed
  // afterwards.
  QTemporaryDir dir;
  core::DbTool db;
  if (!testsupport::OpenFreshDatabase(db, pg ? 1 : 0, dir.path() + QStringLiteral("/bench.sys"))) {
    std::fprintf(stderr, "no database: %s\n", qPrintable(db.LastError()));
    return 1;
  }
  QElapsedTimer fill;
  fill.start();
  if (!Fill(db, QStringLiteral("T_Load"), loadRows) || !Fill(db, QStringLiteral("T_Page"), pageRows)) {
    std::fprintf(stderr, "fill failed: %s\n", qPrintable(db.LastError()));
    return 1;
  }
  std::printf("%s: %d rows to load, %d rows to page (filled in %.1f s); median of %d runs\n", pg ? "PostgreSQL" : "SQLite",
              loadRows, pageRows, fill.elapsed() / 1000.0, kRuns);

  // ---- 100,000 records with group subtotals and a grand total
  const QString loadSql = QStringLiteral("Select * From T_Load Order By Area, ID");
  std::vector<double> readMs, loadMs;
  // Counts the valid fields read, which gives the read loop a result that the program uses at the
  // end.
  qint64 sink = 0;
  int shown = 0;
  for (int run = 0; run < kRuns; ++run) {
    // Opening the recordset is inside the timing here and in the load below, so the ratio of the
    // two compares the same query.
    readMs.push_back(Time([&] {
      core::RecordsetPtr rs = db.OpenRecordset(loadSql);
      for (; !rs->Eof(); rs->MoveNext())
        for (int f = 0; f < rs->FieldCount(); ++f) sink += rs->Field(f).isValid();
    }));
    // A new grid for each run, laid out before the clock starts, so no run finds rows left by an
    // earlier one.
    grid::FlexGrid g;
    LayOut(g);
    loadMs.push_back(Time([&] {
      core::RecordsetPtr rs = db.OpenRecordset(loadSql);
      grid::mdlGridEx::LoadGridByRsSum(g, *rs, true, true, true, 0, 1, 0);
    }));
    shown = g.Rows();
  }
  const double read = bench::Median(readMs), load = bench::Median(loadMs);
  Line("recordset alone: open + read every field", read);
  Line("open + LoadGridByRsSum (subtotals, grand total)", load);
  std::printf("%-58s %9.2fx  (%d grid rows)\n", "ratio", load / read, shown);

  // ---- one page of 200 out of 1,000,000
  const QString pageSql = QStringLiteral("Select * From T_Page Order By ID");
  // 1,000,000 records make 5,000 pages. The loop takes pages 1, 2,500 and 5,000, which start after
  // 0, 499,800 and 999,800 records, to show how the time grows with the records skipped.
  const int pages = pageRows / kPage;
  for (int page : {1, pages / 2, pages}) {
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
      grid::FlexGrid g;
      LayOut(g);
      ms.push_back(Time([&] { grid::mdlGridEx::LoadGridPageBySQL(g, db, pageSql, {}, page, kPage, false, true); }));
      // Checked outside the timing. A wrong count is only reported; the run still counts towards
      // the median.
      if (g.Rows() != kPage + 2) std::fprintf(stderr, "page %d: %d rows\n", page, g.Rows());
    }
    const QByteArray what = QStringLiteral("page %1 of %2: LIMIT/OFFSET + load with total").arg(page).arg(pages).toUtf8();
    Line(what.constData(), bench::Median(ms));
  }
  {
    // A window paging through the list: the page next to one read, either way.
    std::vector<double> next, back, jump;
    for (int run = 0; run < kRuns; ++run) {
      // A new pager per run, so that each run starts without a remembered page. ID is the primary
      // key, hence unique, and a page border can't fall between records with equal keys.
      grid::GridPager pager(db, QStringLiteral("Select * From T_Page"), {}, QStringLiteral("ID"), kPage);
      // Not timed: it puts the pager on the page before the last. The order of the three timed
      // calls below matters, since each starts from the page the previous one opened: forward to
      // the last page, back by one, then away to the middle.
      pager.OpenPage(pages - 1);
      grid::FlexGrid g;
      LayOut(g);
      next.push_back(Time([&] { grid::mdlGridEx::LoadGridByRsSum(g, *pager.OpenPage(pages), false, true, true, 0, 1, 0); }));
      back.push_back(Time([&] { grid::mdlGridEx::LoadGridByRsSum(g, *pager.OpenPage(pages - 1), false, true, true, 0, 1, 0); }));
      jump.push_back(Time([&] { grid::mdlGridEx::LoadGridByRsSum(g, *pager.OpenPage(pages / 2), false, true, true, 0, 1, 0); }));
      // The same grid took three loads, so 202 rows also shows that a load replaces the earlier
      // rows and doesn't add to them.
      if (g.Rows() != kPage + 2) std::fprintf(stderr, "pager: %d rows\n", g.Rows());
    }
    Line("pager: last page after the one before it (key > last)", bench::Median(next));
    Line("pager: back to the page before it (key >= its first)", bench::Median(back));
    Line("pager: jump to the middle page (OFFSET)", bench::Median(jump));
  }
  {
    // A window that counted its records (for the page caption) jumps to the
    // last page: read from the end.
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
      grid::GridPager pager(db, QStringLiteral("Select * From T_Page"), {}, QStringLiteral("ID"), kPage);
      // Counting comes before OpenPage and outside the timing, as in a window that already shows
      // its page caption. No page has been read yet, so the last one can't be reached from a
      // neighbour.
      pager.RecordCount();
      grid::FlexGrid g;
      LayOut(g);
      ms.push_back(Time([&] { grid::mdlGridEx::LoadGridByRsSum(g, *pager.OpenPage(pages), false, true, true, 0, 1, 0); }));
      if (g.Rows() != kPage + 2) std::fprintf(stderr, "pager from the end: %d rows\n", g.Rows());
    }
    Line("pager: jump to the last page, records counted (from the end)", bench::Median(ms));
  }
  {
    // Keyset: the next page after the last ID shown.
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
      grid::FlexGrid g;
      LayOut(g);
      ms.push_back(Time([&] {
        // Fill numbers the IDs from 1 without gaps, so ID > 999,800 with a limit of 200 gives
        // records 999,801 to 1,000,000, the same as the last page above. The database can seek to
        // that key in the primary key index and needn't step over the earlier records.
        core::RecordsetPtr rs = db.OpenRecordset(
            QStringLiteral("Select * From T_Page Where ID > ? Order By ID LIMIT ?"), {pageRows - kPage, kPage});
        grid::mdlGridEx::LoadGridByRsSum(g, *rs, false, true, true, 0, 1, 0);
      }));
    }
    Line("last page by keyset (ID > last shown) + load with total", bench::Median(ms));
  }
  {
    std::vector<double> ms;
    qint64 n = 0;
    // Each run overwrites n with the count of the same unchanged table, so the last value serves
    // for the note.
    for (int run = 0; run < kRuns; ++run) ms.push_back(Time([&] { n = grid::mdlGridEx::CountBySQL(db, pageSql); }));
    const QByteArray note = QStringLiteral("(%1 rows)").arg(n).toUtf8();
    Line("CountBySQL of the whole query (page caption)", bench::Median(ms), note.constData());
  }
  // sink only counts up from zero, so this returns 0; testing it here keeps the counted reads in
  // use.
  return sink < 0 ? 1 : 0;
}
