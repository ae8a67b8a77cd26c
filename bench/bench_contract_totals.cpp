// The after-save rules of the contract module on a loaded account set.
// A project of 1,000 contracts; contract 1 holds 20,000 receipts (HT_SFB,
// against 12 plan instalments), 20,000 invoices (HT_FPGL) and 20,000
// progress records (HT_JDGL) over two years and a quarter; every other
// contract 20 of each. An equipment item holds a ledger of 10,000
// settlement periods (HT_SBJS); 99 other items 100 each.
// Measured: one receipt saved (the HT_SFB rule: the newest receipt's
// state, the plan instalments, the period totals and the project's totals)
// against one plain all-time sum of the contract's receipts; and the first
// period of the big ledger edited, so every period is carried again,
// against one plain update of the same 10,000 rows.
// Usage: bench_contract_totals [sqlite|pg]

#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "BenchBooks.h"
#include "BenchMedian.h"
#include "BenchRatio.h"
#include "core/db/ScopedTransaction.h"
#include "fieldrules/AfterSave.h"
#include "params/AccountSession.h"

namespace {

constexpr int kRuns = 7;
constexpr int kContracts = 1000;
constexpr int kBigRows = 20000;
constexpr int kSmallRows = 20;
constexpr int kPlans = 12;
constexpr int kLedger = 10000;
constexpr int kItems = 100;
constexpr int kSmallLedger = 100;

// The date of the n-th of `count` rows, spread from 2024-01-01 to the
// clock's day, 2026-03-15.
QDateTime Spread(qint64 n, int count) {
  const QDate first(2024, 1, 1);
  const qint64 span = first.daysTo(QDate(2026, 3, 15));
  return QDateTime(first.addDays(n * span / count), QTime(9, 0));
}

// Rows of one contract in the three child tables, ids from `next` on.
bool FillContractRows(core::DbTool& db, qint64 contract, int count, qint64& next) {
  for (int i = 0; i < count; ++i) {
    const QDateTime at = Spread(i, count);
    const qint64 id = ++next;
    const QString plan = QStringLiteral("第%1期").arg(i % kPlans + 1);
    if (!db.Execute(QStringLiteral("Insert Into HT_SFB (ID, ObjID, SFKName, YSMoney, SSMoney, SSDate, GCJSState) "
                                   "Values (?, ?, ?, 10000, ?, ?, '未结算')"),
                    {id, contract, plan, 100 + i % 50, at}) ||
        !db.Execute(QStringLiteral("Insert Into HT_FPGL (ID, ObjID, KPMoney, KPDate) Values (?, ?, ?, ?)"),
                    {id, contract, 120 + i % 30, at}) ||
        !db.Execute(QStringLiteral("Insert Into HT_JDGL (ID, ObjID, CurExec, JDDate) Values (?, ?, ?, ?)"),
                    {id, contract, 80 + i % 20, at}))
      return false;
  }
  return true;
}

bool FillContracts(core::DbTool& db) {
  if (!db.BeginTrans()) return false;
  if (!db.Execute(QStringLiteral("Insert Into HT_XMB (ID, Name, YearJHExec, YearJHTZ) Values (1, '项目', 5000, 8000)")))
    return false;
  for (int c = 1; c <= kContracts; ++c)
    if (!db.Execute(QStringLiteral("Insert Into HTB (ID, Code, XMID, TotalPrice, AuthMoney) Values (?, ?, 1, 5000000, 0)"),
                    {c, QStringLiteral("HT%1").arg(c)}))
      return false;
  for (int p = 1; p <= kPlans; ++p)
    if (!db.Execute(QStringLiteral("Insert Into HT_SFJH (ID, ObjID, SFKName, YSMoney, YSDate) Values (?, 1, ?, 200000, ?)"),
                    {p, QStringLiteral("第%1期").arg(p), Spread(p - 1, kPlans)}))
      return false;
  qint64 next = 0;
  if (!FillContractRows(db, 1, kBigRows, next)) return false;
  for (int c = 2; c <= kContracts; ++c)
    if (!FillContractRows(db, c, kSmallRows, next)) return false;
  return db.CommitTrans();
}

bool FillLedgers(core::DbTool& db) {
  if (!db.BeginTrans()) return false;
  qint64 id = 0;
  for (int item = 1; item <= kItems; ++item) {
    if (!db.Execute(QStringLiteral("Insert Into HT_SB (ID, Code, Name) Values (?, ?, ?)"),
                    {item, QStringLiteral("SB%1").arg(item), QStringLiteral("设备%1").arg(item)}))
      return false;
    const int rows = item == 1 ? kLedger : kSmallLedger;
    for (int r = 0; r < rows; ++r)
      if (!db.Execute(QStringLiteral("Insert Into HT_SBJS (ID, ObjID, BQAmount, BQSumP, CQAmount1, CQJE1, CQAmount2, "
                                     "CQJE2, JCF, SYKK, SumJS) Values (?, ?, ?, ?, 1, 2.5, 2, 5, 0.25, 0.1, ?)"),
                      {++id, item, 10 + r % 7, 100 + r % 13, 1000 + r % 11}))
        return false;
  }
  return db.CommitTrans();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool pg = argc > 1 && QByteArray(argv[1]) == "pg";
  bench::Books books;
  if (!books.Open(pg)) return 1;
  books.clock().set(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
  core::DbTool& db = books.db();
  params::AccountSession session(books.dbPtr(), params::AccountSession::Parts{});
  QElapsedTimer fill;
  fill.start();
  if (!FillContracts(db) || !FillLedgers(db)) {
    std::fprintf(stderr, "fill failed: %s\n%s\n", qPrintable(db.LastError()), qPrintable(db.LastSql()));
    return 1;
  }
  bench::AnalyzeTables(db, pg, {"HTB", "HT_XMB", "HT_SFB", "HT_SFJH", "HT_FPGL", "HT_JDGL", "HT_SB", "HT_SBJS"});
  std::printf("%s: %d contracts, %lld receipts, %lld ledger rows filled in %.1f s\n", pg ? "PostgreSQL" : "SQLite",
              kContracts, db.Scalar(QStringLiteral("Select Count(*) From HT_SFB")).toLongLong(),
              db.Scalar(QStringLiteral("Select Count(*) From HT_SBJS")).toLongLong(), fill.nsecsElapsed() / 1e9);

  // ---- one receipt of the big contract saved
  {
    std::vector<double> runs;
    for (int r = 0; r < kRuns; ++r) {
      const qint64 receipt = 1 + (r * 2999) % kBigRows;
      core::ScopedTransaction tx(db);
      if (!db.Execute(QStringLiteral("Update HT_SFB Set SSMoney = SSMoney + 1 Where ID = ?"), {receipt})) return 1;
      QElapsedTimer t;
      t.start();
      const bool ok = fieldrules::UpdateTableAfterSave(session, {QStringLiteral("HT_SFB"), QStringLiteral("HTB"), 1, receipt});
      runs.push_back(t.nsecsElapsed() / 1e6);
      if (!ok || !tx.Commit()) std::fprintf(stderr, "receipt rule failed: %s\n", qPrintable(db.LastError()));
    }
    const double raw = bench::MedianMs(kRuns, [&] {
      db.Scalar(QStringLiteral("Select Sum(SSMoney) From HT_SFB Where ObjID = ?"), {1});
    });
    bench::ReportRatio("contract: one receipt's after-save", bench::Median(runs), raw, "20 ms on SQLite");
    std::printf("    contract 1: received %s, this year %s, this month %s; project executed %s\n",
                qPrintable(db.Scalar(QStringLiteral("Select SumYSFMoney From HTB Where ID = 1")).toString()),
                qPrintable(db.Scalar(QStringLiteral("Select CurYearYSF From HTB Where ID = 1")).toString()),
                qPrintable(db.Scalar(QStringLiteral("Select CurMonYSF From HTB Where ID = 1")).toString()),
                qPrintable(db.Scalar(QStringLiteral("Select SumYSF From HT_XMB Where ID = 1")).toString()));
  }

  // ---- the first period of a 10,000-period ledger edited
  {
    std::vector<double> runs;
    for (int r = 0; r < kRuns; ++r) {
      core::ScopedTransaction tx(db);
      if (!db.Execute(QStringLiteral("Update HT_SBJS Set BQAmount = ? Where ID = 1"), {20 + r})) return 1;
      QElapsedTimer t;
      t.start();
      const bool ok = fieldrules::UpdateTableAfterSave(session, {QStringLiteral("HT_SBJS"), QStringLiteral("HT_SB"), 1, 1});
      runs.push_back(t.nsecsElapsed() / 1e6);
      if (!ok || !tx.Commit()) std::fprintf(stderr, "ledger rule failed: %s\n", qPrintable(db.LastError()));
    }
    const double raw = bench::MedianMs(kRuns, [&] {
      core::ScopedTransaction tx(db);
      db.Execute(QStringLiteral("Update HT_SBJS Set SQAmount = BQAmount, QMAmount = BQAmount Where ObjID = ?"), {1});
    });
    bench::ReportRatio("ledger: 10,000 periods carried again", bench::Median(runs), raw, "100 ms");
    std::printf("    last period: brought forward %s, end %s; item total %s\n",
                qPrintable(db.Scalar(QStringLiteral("Select SQAmount From HT_SBJS Where ID = ?"), {kLedger}).toString()),
                qPrintable(db.Scalar(QStringLiteral("Select QMAmount From HT_SBJS Where ID = ?"), {kLedger}).toString()),
                qPrintable(db.Scalar(QStringLiteral("Select TotalPrice From HT_SB Where ID = 1")).toString()));
  }
  return 0;
}
