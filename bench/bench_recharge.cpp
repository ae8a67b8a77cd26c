// The periodic recharge of the front-desk board over many open bills: every
// bill in use with a running room line is recharged (day, hourly and rate-list
// room lines, technician service units) and totalled, as the board's timer
// does every two minutes.
// Usage: bench_recharge [sqlite|pg] [bills]

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "core/DbGlobals.h"
#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "params/AccountSession.h"
#include "rooms/mdlHotelRate.h"
#include "rooms/RoomCharging.h"
#include "rooms/mdlHotelUpkeep.h"
#include "BenchBooks.h"

namespace {

// Both timing loops run from round 0 to kRuns, so there are ten rounds and the first is left out
// of the figures. An odd count gives median() a true middle: index 4 of 9.
constexpr int kRuns = 9;

// Takes a copy, so sorting leaves the caller's samples in the order they were taken. The vector
// must hold at least one value.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Each bill: one room-charge line (by the day, by the hour or by a rate list,
// in turn), two service lines and two goods lines.
bool fill(core::DbTool& db, int bills) {
  // All rows go in under one transaction. A false return leaves before CommitTrans, and main then
  // stops.
  if (!db.BeginTrans()) return false;
  if (!db.Execute(QStringLiteral("Insert Into YL_RateList (ID, Name, OrderNo, JFPiece, Price0, Price1, Price2, "
                                 "Price3, PointTimeA, PointTimeB, PointTimeC) Values (1, '日间钟点', 1, 15, 20, 30, 30, "
                                 "40, '08:00:00', '12:00:00', '18:00:00')")))
    return false;
  // Bills start a minute apart and wrap after 600: bill 1 at 08:01, bill 500 at 16:20, bill 600 at
  // 08:00 again.
  const QDateTime base(QDate(2026, 12, 12), QTime(8, 0));
  const auto dec = [](int v) { return core::Decimal(v).toVariant(); };
  // Runs on across the bills to keep the line IDs unique, while the order number restarts at 1:
  // bill 2 has IDs 6 to 10.
  int line = 1;
  for (int b = 1; b <= bills; ++b) {
    const QString code = QStringLiteral("SPKD%1").arg(b, 6, 10, QChar('0'));
    const QString tile = QStringLiteral("A%1").arg(b, 4, 10, QChar('0'));
    const QDateTime start = base.addSecs(60 * (b % 600));
    // The remainder by three picks the kind of room line: bill 1 is hourly, bill 2 goes by the
    // rate list, bill 3 by the day. The two flags are never both 1.
    const int hourJF = b % 3 == 1 ? 1 : 0;
    const int rateType = b % 3 == 2 ? 1 : 0;
    if (!db.Execute(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState, BeginDate, HourJF, PriceDay) "
                                   "Values (?, ?, ?, '正在消费', ?, ?, 168)"),
                    {b, code, tile, start, hourJF}))
      return false;
    // StopJS and Amount are fixed here, which leaves 13 placeholders. The bound list below must
    // keep this column order. With Amount 1, the starting SumP equals the price.
    const QString insert = QStringLiteral(
        "Insert Into Hotel_XFMX (ID, BillCode, OrderNo, MtlType, IsRoom, StopJS, HourJF, RateType, CLCode, XFDate, "
        "Amount, Price, OriginPrice, CJPrice, SumP) Values (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 1, ?, ?, ?, ?)");
    struct L {
      int kind, isRoom, hour, rate, price;
      QString item;
    };
    // Kind 6 is the room line, 1 a service, 0 goods. The room line carries the tile as its item
    // code, the same value as the bill's Code.
    const L lines[] = {{6, 1, hourJF, rateType, hourJF ? 40 : 168, tile},
                       {1, 0, 0, 0, 98, QStringLiteral("0201")},
                       {1, 0, 0, 0, 128, QStringLiteral("0202")},
                       {0, 0, 0, 0, 8, QStringLiteral("0502")},
                       {0, 0, 0, 0, 12, QStringLiteral("0505")}};
    int order = 1;
    for (const L& l : lines)
      if (!db.Execute(insert, {line++, code, order++, l.kind, l.isRoom, l.hour, l.rate, l.item, start, dec(l.price),
                               dec(l.price), dec(l.price), dec(l.price)}))
        return false;
  }
  return db.CommitTrans();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Wrapping the argument in QByteArray compares the text; two plain char pointers would compare
  // addresses. Any other word selects SQLite.
  const bool pg = argc > 1 && QByteArray(argv[1]) == "pg";
  const int bills = argc > 2 ? QByteArray(argv[2]).toInt() : 500;
  bench::Books books;
  if (!books.Open(pg)) return 1;
  testsupport::FakeClock& clock = books.clock();
  core::DbTool* const db = &books.db();
  if (!fill(*db, bills)) {
    std::fprintf(stderr, "no rows: %s\n", qPrintable(db->LastError()));
    return 1;
  }
  params::AccountSession::Parts parts;
  parts.params.charging.txtJF = {QStringLiteral("06:00"), QStringLiteral("12:00"), QStringLiteral("18:00"),
                                 QStringLiteral("30"),    QStringLiteral("1"),     QStringLiteral("6"),
                                 QStringLiteral("00:00"), QStringLiteral("5"),     QStringLiteral("0")};
  parts.params.charging.chkJF = {1, 0, 0, 1};  // no hourly bill turns into a day bill between rounds
  parts.params.charging.HourMinutes = 50;
  params::AccountSession session(books.dbPtr(), parts);
  // Has to follow fill(), which commits the rate list row, and stays outside the timed rounds.
  rooms::mdlHotel::InitRateList(session);

  // One warm-up round; each later round one minute on, so every line changes.
  std::vector<double> ms;
  // The clock moves before the timer starts, so only the recharge itself is measured.
  for (int round = 0; round <= kRuns; ++round) {
    clock.advanceMinutes(1);
    bool changed = false;
    QElapsedTimer t;
    t.start();
    rooms::mdlHotel::UpdateAmountDays(session, changed);
    if (round > 0) ms.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  // The steps of one pass, each timed, on the same bills.
  namespace charging = rooms::charging;
  // The scope is worked out once and shared by all rounds, so finding the bills is in none of the
  // step times.
  const charging::Scope scope = charging::RunningRoomBills(*db);
  // The order matters: the totals come last, after both kinds of lines have been recharged. The
  // lambdas hold references to session and scope, which outlive them.
  const std::pair<const char*, std::function<charging::Step()>> steps[] = {
      {"room lines", [&] { return charging::RechargeRoomLines(session, scope); }},
      {"service lines", [&] { return charging::RechargeServiceLines(session, scope); }},
      {"bill totals", [&] { return charging::WriteTotals(*db, scope); }}};
  std::vector<std::vector<double>> stepMs(std::size(steps));
  for (int round = 0; round <= kRuns; ++round) {
    clock.advanceMinutes(1);
    // A new transaction for each round. Its start and its commit fall outside the step timers, so
    // the steps need not add up to the time of a whole pass.
    core::ScopedTransaction tx(*db);  // as in a pass: one transaction
    for (size_t k = 0; k < std::size(steps); ++k) {
      QElapsedTimer t;
      t.start();
      if (!steps[k].second().ok) return 1;
      if (round > 0) stepMs[k].push_back(double(t.nsecsElapsed()) / 1e6);
    }
    if (!tx.Commit()) return 1;
  }
  // fill() sets no TotalPrice, so a sum other than zero shows that the rounds really charged
  // something; otherwise no figures are printed.
  const core::Decimal total =
      core::Decimal::FromVariant(db->Scalar(QStringLiteral("Select Sum(TotalPrice) From Hotel_BKKD")));
  if (total.isZero()) {
    std::fprintf(stderr, "nothing was charged\n");
    return 1;
  }
  std::printf("| engine | bills | lines | one pass (median of %d) | min | max |\n|---|---|---|---|---|---|\n", kRuns);
  std::printf("| %s | %d | %d | %.1f ms | %.1f ms | %.1f ms |\n", pg ? "PostgreSQL" : "SQLite", bills, bills * 5,
              median(ms), *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
  // Step rows share the table above: the median stands in the fourth column, with lines, min and
  // max left blank.
  for (size_t k = 0; k < std::size(steps); ++k)
    std::printf("| %s | step: %s | | %.1f ms | | |\n", pg ? "PostgreSQL" : "SQLite", steps[k].first,
                median(stepMs[k]));
  std::fprintf(stderr, "(total charged %s)\n", qPrintable(total.toString()));
  return 0;
}
