// The settlement code a checkout window proposes (the settlement table's next
// code of the day, "yyyymmdd" numbering: the day's count plus one), on a day
// of 1,000 settlements and on a day of 100,000, side by side in three rounds.
// Each round takes two days of their own; the desk draws a proposal every
// second of its clock and saves a settlement under it, as desks do, so the
// proposal's tail (the rows since its last look) stays what a busy desk sees.
// Printed: the first proposal of the day on the connection (the whole day
// counted), the median of the following ones, their ratio between the two
// days, and the plain count of the day (what every proposal cost before).
// Usage: bench_settlement_code [sqlite|pg] [proposals per day]

#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "params/OrderCode.h"
#include "support/FakeClock.h"
#include "support/ShippedDb.h"
#include "BenchMedian.h"

namespace {

qint64 gNextID = 1;

// `rows` settlements of the day, dated evenly from 08:00 to 19:00, coded as
// a desk numbers them.
bool fillDay(core::DbTool& db, const QDate& day, int rows) {
  core::ScopedTransaction tx(db);
  const QDateTime first(day, QTime(8, 0));
  constexpr int kBatch = 200;
  for (int i = 0; i < rows; i += kBatch) {
    QStringList values;
    QVariantList params;
    for (int k = i; k < qMin(rows, i + kBatch); ++k) {
      values << QStringLiteral("(?, ?, ?, ?, 10, '现金')");
      params << gNextID++ << QStringLiteral("A%1").arg(k % 1000)
             << QStringLiteral("SPJZ%1%2%3").arg(day.toString(QStringLiteral("yyyyMMdd")), QStringLiteral("03"))
                    .arg(k + 1, 2, 10, QLatin1Char('0'))
             << first.addSecs(qint64(k) * 39600 / rows);
    }
    if (!db.Execute(QStringLiteral("Insert Into Hotel_SFB (ID, Code, BillCode, BillDate, SSMoney, SKMode) Values ") +
                        values.join(QStringLiteral(", ")),
                    params))
      return false;
  }
  return tx.Commit();
}

struct DayFigures {
  double firstMs = 0, medianMs = 0, plainCountMs = 0;
  bool ok = true;
};

DayFigures proposeAll(core::DbTool& db, testsupport::FakeClock& clock, const QDate& day, int proposals) {
  DayFigures f;
  clock.set(QDateTime(day, QTime(19, 30)));
  std::vector<double> ms;
  for (int i = 0; i <= proposals; ++i) {
    QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    QStringList following;
    QElapsedTimer t;
    t.start();
    const QString code = params::mdlSystem::GetOrderCodeEx(db, 0, QStringLiteral("Hotel_SFB"), QStringLiteral("BillCode"),
                                                           QStringLiteral("SPJZ"), QStringLiteral("yyyymmdd"), date,
                                                           QStringLiteral("BillDate"), {}, &following);
    const double elapsed = t.nsecsElapsed() / 1e6;
    if (code.isEmpty()) {
      std::fprintf(stderr, "no code: %s\n", qPrintable(db.LastError()));
      f.ok = false;
      return f;
    }
    if (i == 0)
      f.firstMs = elapsed;
    else
      ms.push_back(elapsed);
    // The desk saves its settlement under the code, a second later.
    if (!db.Execute(QStringLiteral("Insert Into Hotel_SFB (ID, Code, BillCode, BillDate, SSMoney, SKMode) "
                                   "Values (?, 'A1', ?, ?, 10, '现金')"),
                    {gNextID++, code, clock.now()})) {
      std::fprintf(stderr, "no settlement: %s\n", qPrintable(db.LastError()));
      f.ok = false;
      return f;
    }
    clock.advanceSecs(1);
  }
  f.medianMs = bench::Median(ms);
  f.plainCountMs = bench::MedianMs(21, [&] {
    db.OpenRecordset(QStringLiteral("Select Count(*) From Hotel_SFB Where BillDate>= ?  And BillDate< ?"),
                     {day.startOfDay(), day.addDays(1).startOfDay()});
  });
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool pg = argc > 1 && QByteArray(argv[1]) == "pg";
  const int proposals = argc > 2 ? QByteArray(argv[2]).toInt() : 500;
  QTemporaryDir dir;
  core::DbTool db;
  QString error;
  if (!testsupport::OpenShippedDb(db, pg ? 1 : 0, dir.path(), QStringLiteral("tmptv"), &error)) {
    std::fprintf(stderr, "no database: %s\n", qPrintable(error));
    return 1;
  }
  testsupport::FakeClock clock;
  const QDate firstDay(2026, 12, 1);
  constexpr int kSmall = 1000, kLarge = 100000;
  for (int round = 0; round < 3; ++round)
    if (!fillDay(db, firstDay.addDays(2 * round), kSmall) || !fillDay(db, firstDay.addDays(2 * round + 1), kLarge)) {
      std::fprintf(stderr, "no rows: %s\n", qPrintable(db.LastError()));
      return 1;
    }
  if (pg) db.Execute(QStringLiteral("Analyze Hotel_SFB"));
  std::printf("%s, %d proposals a day\n", pg ? "PostgreSQL" : "SQLite", proposals);
  std::printf("round | day | first (whole day) ms | proposal median ms | plain day count ms\n");
  for (int round = 0; round < 3; ++round) {
    const DayFigures small = proposeAll(db, clock, firstDay.addDays(2 * round), proposals);
    const DayFigures large = proposeAll(db, clock, firstDay.addDays(2 * round + 1), proposals);
    if (!small.ok || !large.ok) return 1;
    std::printf("%d | %6d | %.3f | %.4f | %.3f\n", round + 1, kSmall, small.firstMs, small.medianMs, small.plainCountMs);
    std::printf("%d | %6d | %.3f | %.4f | %.3f\n", round + 1, kLarge, large.firstMs, large.medianMs, large.plainCountMs);
    std::printf("%d | ratio 100,000 / 1,000: proposal %.2fx, plain count %.1fx\n", round + 1,
                large.medianMs / small.medianMs, large.plainCountMs / small.plainCountMs);
  }
  return 0;
}
