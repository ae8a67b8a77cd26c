// The business analyses on a year of stock: 1,000,000 stock lines and
// 100,000 front-desk lines over 2,000 goods and 3 warehouses. Each analysis
// against one hand-written query that reads the same rows: the stock ledger
// (all warehouses and by warehouse) against one grouped aggregate, the goods
// detail ledger's first page against its hand-written union and a page move,
// the sales by month and the period comparison against one grouped query.
// Usage: bench_analyses [sqlite|pg] [base lines (x100 stock lines)]

#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "BenchBooks.h"
#include "BenchMedian.h"
#include "analyses/mdlRptMonths.h"
#include "analyses/mdlRptStock.h"
#include "analyses/mdlRptTurnover.h"
#include "core/Globals.h"
#include "core/db/Recordset.h"
#include "grid/GridPager.h"

namespace {

// Builds a year of stock data in a temporary account set, then times the analyses beside plain
// queries over that data. Fill has to succeed first, because every figure rests on the rows it
// writes. The blocks of main then pass the query's and the analysis's medians to Report; the page
// move alone is printed against a fixed goal. With three runs the median is the second fastest, so
// a single slow run on cold caches does not set the figure.
constexpr int kRuns = 3;
// Keep this equal to the LIMIT 600 written into the hand-written union, or the first page and its
// baseline fetch different numbers of rows.
constexpr int kPageSize = 600;

// Bills of the year (10 a day), base lines written one by one, then each
// base line copied 100 times by one statement.
bool Fill(core::DbTool& db, int baseLines) {
  const int bills = 3650;
  // One transaction spans the whole fill, so the thousands of single inserts do not each wait for
  // a commit of their own.
  if (!db.BeginTrans()) return false;
  // Picked by bill number modulo 7, so three bills in seven are of type 41. The line loop uses the
  // same lookup, which keeps a line's direction in step with its header's type.
  const int types[] = {31, 41, 41, 41, 42, 33, 57};
  for (int b = 1; b <= bills; ++b) {
    // Integer division gives the day and the remainder the hour: bill 1 falls on 1 January at
    // 8:00, bill 3650 on day offset 364, 31 December, at 17:00.
    const QDateTime when(QDate(2026, 1, 1).addDays((b - 1) / 10), QTime(8 + (b - 1) % 10, 0));
    if (!db.Execute(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, BillDate, Customer, FlagE) "
                                   "Values (?, ?, ?, '单据', ?, '客户', 0)"),
                    {b, QStringLiteral("B%1").arg(b), types[b % 7], when}))
      return false;
  }
  const char* const warehouses[] = {"主仓", "吧台", "厨房"};
  for (int i = 1; i <= baseLines; ++i) {
    // Lines go round the bills in turn. With 10000 base lines, bills 1 to 2700 get three lines and
    // the rest two.
    const int bill = (i - 1) % bills + 1;
    const int type = types[bill % 7];
    const int io = type == 31 || type == 42 ? 1 : (type == 57 ? (i % 2 ? 1 : -1) : -1);
    if (!db.Execute(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, XHType, CKName, IOType, "
                                   "Amount, CostPrice, Price, SumP, EditFlag) Values (?, ?, ?, ?, '个', '', ?, ?, ?, 2, 3, ?, 0)"),
                    {i, QStringLiteral("B%1").arg(bill), QStringLiteral("G%1").arg(i % 2000, 4, 10, QChar('0')),
                     QStringLiteral("商品%1").arg(i % 2000), QString::fromUtf8(warehouses[i % 3]), io, i % 5 + 1,
                     (i % 5 + 1) * 3}))
      return false;
  }
  if (!db.ExecuteScript(QStringLiteral("CREATE TABLE T_N (N INTEGER);")) ) return false;
  // Stops at 99 because the base lines themselves are the first of the hundred sets.
  for (int n = 1; n < 100; ++n)
    if (!db.Execute(QStringLiteral("Insert Into T_N (N) Values (?)"), {n})) return false;
  // The cross join writes each base line once per number, and N * baseLines + ID keeps the new IDs
  // clear of the old ones and of each other. With 10000 base lines they run from 10001 (N 1, ID 1)
  // to 1000000 (N 99, ID 10000).
  if (!db.Execute(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, XHType, CKName, IOType, Amount, "
                                 "CostPrice, Price, SumP, EditFlag) Select N.N * ? + J.ID, J.BillCode, J.CLCode, J.CLName, "
                                 "J.Unit, J.XHType, J.CKName, J.IOType, J.Amount, J.CostPrice, J.Price, J.SumP, 0 "
                                 "From JXC_IOCKCJB J, T_N N"),
                  {baseLines}))
    return false;
  // The front desk: a tenth as many lines, sold from 吧台.
  if (!db.Execute(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, XFDate, CLCode, CLName, Unit, XHType, CKName, Amount, "
                                 "CostPrice, MtlType) Select J.ID, 'F', H.BillDate, J.CLCode, J.CLName, J.Unit, J.XHType, "
                                 "'吧台', 1, 2, 0 From JXC_IOCKCJB J Inner Join JXC_IOCK H On H.Code = J.BillCode "
                                 "Where J.ID - (J.ID / 10) * 10 = 0")))
    return false;
  return db.CommitTrans();
}

// A baseline of zero prints a ratio of 0.00 instead of dividing by it.
void Report(const char* what, double ms, double baseline) {
  std::printf("%-34s %9.1f ms   baseline %9.1f ms   ratio %.2f\n", what, ms, baseline, baseline > 0 ? ms / baseline : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool pg = argc > 1 && QByteArray(argv[1]) == "pg";
  const int base = argc > 2 ? QByteArray(argv[2]).toInt() : 10000;
  bench::Books books;
  if (!books.Open(pg)) return 1;
  core::DbTool& db = books.db();
  core::gUseYLStockView = 1;
  QElapsedTimer fill;
  fill.start();
  if (!Fill(db, base)) {
    std::fprintf(stderr, "fill failed: %s\n", qPrintable(db.LastError()));
    return 1;
  }
  std::printf("%s: %lld stock lines, %lld front-desk lines filled in %.1f s\n", pg ? "PostgreSQL" : "SQLite",
              db.Scalar(QStringLiteral("Select Count(*) From JXC_IOCKCJB")).toLongLong(),
              db.Scalar(QStringLiteral("Select Count(*) From Hotel_XFMX")).toLongLong(), fill.nsecsElapsed() / 1e9);
  namespace a = analyses::mdlRpt;
  // The upper limit is compared with <=, so it carries the last second of the day; midnight would
  // drop the bills of 31 December.
  const QDateTime begin(QDate(2026, 7, 1), QTime(0, 0)), end(QDate(2026, 12, 31), QTime(23, 59, 59));
  const QStringList group = a::GroupFieldList(false, false);

  for (bool byWarehouse : {false, true}) {
    const QString keys = byWarehouse ? QStringLiteral("CKName, CLCode, Unit, CLName, XHType") : QStringLiteral("CLCode, Unit, CLName, XHType");
    // No lower date limit here: a balance at the end date needs every earlier movement, also those
    // before the period begins.
    const double raw = bench::MedianMs(kRuns, [&] {
      db.OpenRecordset(QStringLiteral("Select ") + keys + QStringLiteral(", Sum(Amount*IOType) As Q, Sum(Amount*CostPrice*IOType) "
                                                                        "As V From v_cjkcYL Where BillDate <= ? Group By ") + keys,
                       {end});
    });
    a::StockLedgerArgs args;
    args.begin = begin;
    args.end = end;
    args.groupFields = group;
    args.byWarehouse = byWarehouse;
    // Filled by the last timed run; -1 shows that the analysis returned no record set.
    int rows = 0;
    const double ms = bench::MedianMs(kRuns, [&] {
      const a::AnlyResult r = a::AnlyCKCJB(db, args);
      rows = r.rows ? r.rows->RecordCount() : -1;
    });
    Report(byWarehouse ? "stock ledger by warehouse (74)" : "stock ledger (73)", ms, raw);
    std::printf("  %d rows\n", rows);
  }

  {
    // The period is December alone, so the union's opening sums cover eleven months and its single
    // movements one.
    a::DetailLedgerArgs args;
    args.begin = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    args.end = end;
    args.groupFields = group;
    // Kind sorts each goods' opening sum (0) before its movements (1) and its closing sum (2). The
    // four placeholders take begin, begin, end, end in that order.
    const QString union_ = QStringLiteral(
        "Select * From (Select CLCode, Unit, CLName, XHType, 0 As Kind, Sum(Amount*IOType) As Amount, Null As BillDate "
        "From v_cjkcYL Where BillDate < ? Group By CLCode, Unit, CLName, XHType Union All Select CLCode, Unit, CLName, "
        "XHType, 1, Amount*IOType, BillDate From v_cjkcYL Where BillDate >= ? And BillDate <= ? Union All Select CLCode, "
        "Unit, CLName, XHType, 2, Sum(Amount*IOType), Null From v_cjkcYL Where BillDate <= ? Group By CLCode, Unit, "
        "CLName, XHType) U Order By CLCode, Unit, CLName, XHType, Kind, BillDate LIMIT 600");
    const double raw = bench::MedianMs(kRuns, [&] { db.OpenRecordset(union_, {args.begin, args.begin, args.end, args.end}); });
    // Declared outside the timed lambda so that the pager of the last run is still there for the
    // page move.
    std::unique_ptr<grid::GridPager> pager;
    // Building the ledger, making the pager and fetching the page are all inside the time, as each
    // run starts afresh.
    const double first = bench::MedianMs(kRuns, [&] {
      const a::DetailLedger d = a::AnlyCJBMX(db, args);
      pager = std::make_unique<grid::GridPager>(db, d.select, QVariantList{}, QStringLiteral("ID"), kPageSize);
      pager->SetOrder(d.order);
      pager->OpenPage(1);
    });
    Report("detail ledger, first page (413)", first, raw);
    const double move = bench::MedianMs(kRuns, [&] { pager->OpenPage(2); });
    std::printf("%-34s %9.1f ms   (goal 50 ms)\n", "detail ledger, page move", move);
  }

  {
    // The year is a half-open range, from 1 January up to but not including the next 1 January, so
    // no time on the last day is missed.
    const double raw = bench::MedianMs(kRuns, [&] {
      db.OpenRecordset(QStringLiteral("Select CLCode, Unit, CLName, XHType, Month(BillDate) As Mo, Sum(Amount*IOType), "
                                      "Sum(SumP*IOType) From v_cjSale Where BillDate >= ? And BillDate < ? Group By CLCode, "
                                      "Unit, CLName, XHType, Month(BillDate)"),
                       {QDate(2026, 1, 1).startOfDay(), QDate(2027, 1, 1).startOfDay()});
    });
    const double ms = bench::MedianMs(kRuns, [&] { a::AnlyIOAmountByMonth(db, -1, 2026, group); });
    Report("sales by month (62)", ms, raw);
    const double cmp = bench::MedianMs(kRuns, [&] { a::AnlyIOAmountByPeriod(db, -1, 2026, {false, 6}, group); });
    // Reads May and June, the chosen month 6 and the one before it, as a single sum per goods
    // without splitting the two.
    const double cmpRaw = bench::MedianMs(kRuns, [&] {
      db.OpenRecordset(QStringLiteral("Select CLCode, Unit, CLName, XHType, Sum(Amount*IOType), Sum(SumP*IOType) From "
                                      "v_cjSale Where BillDate >= ? And BillDate < ? Group By CLCode, Unit, CLName, XHType"),
                       {QDate(2026, 5, 1).startOfDay(), QDate(2026, 7, 1).startOfDay()});
    });
    Report("period comparison (63)", cmp, cmpRaw);
  }
  return 0;
}
