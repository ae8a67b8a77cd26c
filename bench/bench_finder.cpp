// The order finder on a large account set: the search of one day and of two
// months (also shown in the list: read whole as the list once did, and its
// first page with the sums of every bill as it does now, side by side three
// times), the first screen of one day against one hundred days (the cost
// that grows with the period's rows), a vendor's open sources for
// the related-bill picker, and the generation of receipts for 1,000 marked
// rows of 100 customers against the same writes made raw in one transaction.
// Usage: bench_finder [sqlite|pg] [headers]   (default sqlite, 1,000,000)

#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "core/DbGlobals.h"
#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlReg.h"
#include "finder/FinderPages.h"
#include "finder/OrderSearch.h"
#include "finder/RelSource.h"
#include "finder/Settlement.h"
#include "finder/SettlementBooks.h"
#include "grid/GridTypes.h"
#include "grid/mdlGridExTotals.h"
#include "grid/ui/FlexGrid.h"
#include "grid/mdlGridExLoad.h"
#include "params/ParamGlobals.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "BenchMedian.h"
#include "BenchStats.h"

namespace {

const QDate kFirstDay(2022, 1, 1);
constexpr int kPerDay = 1000;

// Sales are the even headers: header i belongs to customer (i / 2) % 100.
QString Customer(int i) { return QStringLiteral("客户%1").arg((i / 2) % 100, 3, 10, QLatin1Char('0')); }
QString CustomerCode(int i) { return QStringLiteral("C%1").arg((i / 2) % 100); }
QString Vendor(int i) { return QStringLiteral("供应商%1").arg(i % 500, 3, 10, QLatin1Char('0')); }

bool Fill(core::DbTool& db, int headers) {
  core::ScopedTransaction tx(db);
  for (int i = 1; i <= headers; ++i) {
    const bool sale = i % 2 == 0;
    const QDateTime at(kFirstDay.addDays((i - 1) / kPerDay), QTime(8, 0).addSecs((i % kPerDay) * 30));
    if (!db.Execute(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, Vender, Customer, "
                                   "CustomerCode, TotalPrice, YSFMoney, BillDate, FlagE, FlagF, BillMan) "
                                   "Values (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0, '张三')"),
                    {i, QStringLiteral("B%1").arg(i, 8, 10, QLatin1Char('0')), sale ? 41 : 31, sale ? -1 : 1,
                     sale ? QString() : Vendor(i), sale ? Customer(i) : QString(),
                     sale ? CustomerCode(i) : QString(), 100 + i % 900, at})) {
      std::fprintf(stderr, "insert %d: %s\n", i, qPrintable(db.LastError()));
      return false;
    }
    if (i % 100000 == 0) std::fprintf(stderr, "  %d headers\n", i);
  }
  return tx.Commit();
}

int Count(core::DbTool& db, const finder::SqlPiece& q) {
  const core::RecordsetPtr rs = db.OpenRecordset(q.text, q.params);
  return rs ? rs->RecordCount() : -1;
}

}  // namespace

int Run(QApplication& app);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rc = Run(app);
  // The connections close while the application still exists.
  core::gDbAdo.reset();
  core::gDbSys.reset();
  std::fflush(stdout);
  return rc;
}

int Run(QApplication& app) {
  const QStringList args = app.arguments();
  const int engine = args.size() > 1 && args[1] == QLatin1String("pg") ? 1 : 0;
  const int headers = args.size() > 2 ? args[2].toInt() : 1000000;
  QTemporaryDir dir;
  auto db = std::make_shared<core::DbTool>();
  auto sys = std::make_shared<core::DbTool>();
  QString why;
  if (!testsupport::OpenShippedDb(*db, engine, dir.path(), QStringLiteral("tmptv"), &why) ||
      !testsupport::OpenShippedDb(*sys, 0, dir.path(), QStringLiteral("sys"), &why)) {
    std::fprintf(stderr, "open: %s\n", qPrintable(why));
    return 1;
  }
  core::gDbAdo = db;
  core::gDbSys = sys;
  core::mdlReg::UseIniSettings(dir.path() + QStringLiteral("/Config.ini"));
  params::gUserName = QStringLiteral("张三");
  std::printf("engine %s, %d stock-bill headers\n", engine ? "PostgreSQL" : "SQLite", headers);
  QElapsedTimer fill;
  fill.start();
  if (!Fill(*db, headers) || !bench::GatherStatistics(*db, engine)) return 1;
  std::printf("filled in %.1f s\n", fill.nsecsElapsed() / 1e9);
  std::fflush(stdout);

  finder::FinderFilter day;
  day.orderType = 41;
  day.table = QStringLiteral("JXC_IOCK");
  day.start = day.end = kFirstDay.addDays(headers / kPerDay / 2);
  day.msgId = 1404;
  int found = 0;
  const finder::SqlPiece dq = finder::FinderQuery(day);
  bench::PrintPlan(*db, engine, "a day's search", dq.text, dq.params);
  const double dayMs = bench::MedianMs(5, [&] { found = Count(*db, finder::FinderQuery(day)); });
  std::printf("a day's search (receivables, %d rows): %.1f ms\n", found, dayMs);

  // Two months of receivables (~30,000), centred in the filled days.
  const int days = headers / kPerDay;
  finder::FinderFilter month = day;
  month.start = kFirstDay.addDays(std::max(0, (days - 60) / 2));
  month.end = month.start.addDays(59);
  const finder::SqlPiece mq = finder::FinderQuery(month);
  const char* keys[] = {"", "Code", "BillDate", "CustomerCode", "Customer", "TotalPrice", "YSFMoney", "ID"};
  const auto listOf = [&](grid::FlexGrid& g) {
    g.setCols(8);
    for (int c = 0; c < 8; ++c) g.setColKey(c, QString::fromLatin1(keys[c]));
    g.setColDataType(5, grid::TypeDouble);
    g.setColDataType(6, grid::TypeDouble);
  };
  grid::FlexGrid list, footer;
  listOf(list);
  listOf(footer);
  footer.setFixedRows(0);
  footer.setRows(1);
  // The whole period read and formatted, then summed, as the list did.
  const auto whole = [&](const finder::FinderFilter& f) {
    const finder::SqlPiece q = finder::FinderQuery(f);
    grid::mdlGridEx::LoadGridBySQL(list, *db, q.text, true, 0, false, q.params);
    grid::mdlGridEx::GridUpdateFooterTotal(list, footer);
  };
  // The first page and the sums of every found bill, as the list shows now.
  const auto paged = [&](const finder::FinderFilter& f) {
    finder::FinderPages pages;
    pages.Open(*db, f, *list.model());
    pages.UpdateFooter(*list.model(), *footer.model());
  };
  bench::PrintPlan(*db, engine, "two months, first page", finder::FinderPagedQuery(month).text + " LIMIT 200",
                   finder::FinderPagedQuery(month).params);
  std::printf("two months searched and shown (%d rows found), three runs side by side:\n",
              Count(*db, mq));
  for (int run = 1; run <= 3; ++run) {
    const double wholeMs = bench::MedianMs(1, [&] { whole(month); });
    const QString wholeSum = footer.TextMatrix(0, 5);
    const double pagedMs = bench::MedianMs(1, [&] { paged(month); });
    std::printf("  run %d: read whole %.1f ms, first page and sums %.1f ms (%d rows shown; sums %s / %s) = %.3fx\n",
                run, wholeMs, pagedMs, list.Rows() - list.FixedRows(), qPrintable(wholeSum),
                qPrintable(footer.TextMatrix(0, 5)), pagedMs / wholeMs);
  }
  // The cost of the first screen against the rows of the period: one day
  // and one hundred days (when the fill holds them).
  if (days >= 100) {
    finder::FinderFilter hundred = day;
    hundred.start = kFirstDay;
    hundred.end = kFirstDay.addDays(99);
    finder::FinderFilter one = hundred;
    one.end = one.start;
    const int oneRows = Count(*db, finder::FinderQuery(one)), hundredRows = Count(*db, finder::FinderQuery(hundred));
    for (int run = 1; run <= 3; ++run) {
      const double oneMs = bench::MedianMs(5, [&] { paged(one); });
      const double hundredMs = bench::MedianMs(5, [&] { paged(hundred); });
      std::printf("  scaling run %d: first page and sums of %d rows %.1f ms, of %d rows %.1f ms = %.2fx\n", run,
                  oneRows, oneMs, hundredRows, hundredMs, hundredMs / oneMs);
    }
  }
  std::fflush(stdout);

  const auto source = finder::RelSourceOf(71, 0, Vendor(7), QString());
  const finder::SqlPiece vq = finder::RelSourceQuery(*source, {}, {});
  const double vendorMs = bench::MedianMs(5, [&] { found = Count(*db, vq); });
  std::printf("a vendor's open sources (%d bills): %.1f ms\n", found, vendorMs);

  // 1,000 marked receivables of 100 customers, sorted by customer as the list is.
  QList<finder::SettleRow> rows;
  for (int i = 2; rows.size() < 1000; i += 2) {
    finder::SettleRow r;
    r.code = QStringLiteral("B%1").arg(i, 8, 10, QLatin1Char('0'));
    r.partner = Customer(i);
    r.customerCode = CustomerCode(i);
    r.total = core::Decimal(100 + i % 900);
    r.now = core::Decimal(10);
    rows << r;
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.partner < b.partner; });
  // Where the time goes: the bill services apart.
  finder::SettlementBooks books = finder::SettlementBooksOfBills(*db, *sys);
  double addMs = 0, settledMs = 0, partnerMs = 0;
  const auto add = books.addBill;
  books.addBill = [&](const finder::NewBillRequest& r, QString* why) {
    QElapsedTimer t;
    t.start();
    auto b = add(r, why);
    addMs += t.nsecsElapsed() / 1e6;
    return b;
  };
  const auto settled = books.updateSettled;
  books.updateSettled = [&](const QStringList& c, int a, int b) {
    QElapsedTimer t;
    t.start();
    const bool ok = settled(c, a, b);
    settledMs += t.nsecsElapsed() / 1e6;
    return ok;
  };
  const auto partner = books.updatePartner;
  books.updatePartner = [&](int a, const QString& c) {
    QElapsedTimer t;
    t.start();
    const bool ok = partner(a, c);
    partnerMs += t.nsecsElapsed() / 1e6;
    return ok;
  };
  const qint64 genStatements = db->StatementCount(), genTrips = db->RoundTrips();
  QElapsedTimer gen;
  gen.start();
  const auto result = finder::GenerateSettlements(*db, finder::SettleModeOf(1404), rows,
                                                  {QStringLiteral("张三"), QDateTime::currentDateTime(), 2}, books);
  const double genMs = gen.nsecsElapsed() / 1e6;
  const qint64 genSent = db->StatementCount() - genStatements, genWaits = db->RoundTrips() - genTrips;
  if (!result.ok) {
    std::fprintf(stderr, "generation: %s\n", qPrintable(result.why));
    return 1;
  }
  // The same writes raw: 100 headers, 1,000 lines, 1,000 source updates, 100 partner updates.
  const qint64 rawStatements = db->StatementCount(), rawTrips = db->RoundTrips();
  QElapsedTimer raw;
  raw.start();
  {
    core::ScopedTransaction tx(*db);
    int line = 9000000;
    for (int c = 0; c < 100; ++c) {
      db->Execute(QStringLiteral("Insert Into JXC_SFB (ID, Code, OrderType, Customer, TotalPrice) Values (?, ?, 81, ?, 100)"),
                  {8000000 + c, QStringLiteral("RAW%1").arg(c), Customer(2 * c)});
      db->Execute(QStringLiteral("Update Pub_Customer Set TotalYSFMoney=1 Where Code=?"), {CustomerCode(2 * c)});
    }
    for (const finder::SettleRow& r : rows) {
      db->Execute(QStringLiteral("Insert Into JXC_SFDetail (ID, BillCode, RelBillCode, BCSFMoney) Values (?, ?, ?, 10)"),
                  {++line, QStringLiteral("RAW0"), r.code});
      db->Execute(QStringLiteral("Update JXC_IOCK Set YSFMoney=YSFMoney+10 Where Code=? And OrderType=41"), {r.code});
    }
    tx.Commit();
  }
  const double rawMs = raw.nsecsElapsed() / 1e6;
  std::printf("generation of %d receipts for 1,000 rows: %.0f ms; the raw writes: %.0f ms (%.2fx)\n",
              int(result.bills.size()), genMs, rawMs, genMs / rawMs);
  std::printf("  of which new headers %.0f ms, settled amounts %.0f ms, partner totals %.0f ms\n", addMs, settledMs,
              partnerMs);
  std::printf("  statements %lld (round trips %lld); the raw writes %lld (%lld)\n", genSent, genWaits,
              db->StatementCount() - rawStatements, db->RoundTrips() - rawTrips);
  return 0;
}
