// The front desk's reads: the board's reload of 1,000 tiles (the one tile
// query of a page and the grid fill), the two-minute upkeep with 500 open
// bills followed by the board's whole reload (tiles, totals, technicians),
// a day's settlements out of a year of them (the bill manager's list), and
// the handover sums of a day's shift over the same year.
// Usage: bench_board [sqlite|pg] [runs] [settlements]

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "frontdesk/BoardTiles.h"
#include "frontdesk/Handover.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExLoad.h"
#include "params/AccountSession.h"
#include "support/FakeClock.h"
#include "rooms/mdlHotelJS.h"
#include "rooms/mdlHotelUpkeep.h"
#include "support/ShippedDb.h"
#include "BenchMedian.h"
#include "BenchStats.h"

namespace {

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool pg = argc > 1 && QByteArray(argv[1]) == "pg";
  const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 7;
  const int settlements = argc > 3 ? QByteArray(argv[3]).toInt() : 1000000;
  QTemporaryDir dir;
  auto db = std::make_shared<core::DbTool>();
  QString error;
  if (!testsupport::OpenShippedDb(*db, pg ? 1 : 0, dir.path(), QStringLiteral("tmptv"), &error)) {
    std::fprintf(stderr, "no database: %s\n", qPrintable(error));
    return 1;
  }
  core::gDbAdo = db;
  // The connection must close before the application goes.
  struct DropGlobal {
    ~DropGlobal() { core::gDbAdo.reset(); }
  } dropGlobal;
  core::gSoftID = 27;
  const QDateTime now(QDate(2026, 12, 14), QTime(20, 0));
  {
    core::ScopedTransaction tx(*db);
    for (int g = 1; g <= 10; ++g)
      db->Execute(QStringLiteral("Insert Into YL_SPGroup (ID, ParentID, Code, Name, OrderNo) Values (?, 0, ?, ?, ?)"),
                  {g, QStringLiteral("G%1").arg(g), QStringLiteral("区%1").arg(g), g});
    // 1,000 cards, every other one with an open bill and its running room charge.
    for (int i = 1; i <= 1000; ++i) {
      const QString code = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
      const bool open = i % 2 == 0;
      db->Execute(QStringLiteral("Insert Into YL_SP (ID, Code, Name, ObjID, OrderNo, State, BillCode) "
                                 "Values (?, ?, ?, ?, ?, ?, ?)"),
                  {i, code, code, (i - 1) / 100 + 1, i, open ? 1 : 0, open ? QStringLiteral("B") + code : QString()});
      if (open)
        db->Execute(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState, BillDate, BeginDate) "
                                   "Values (?, ?, ?, '正在消费', ?, ?)"),
                    {i, QStringLiteral("B") + code, code, now.addSecs(-3600), now.addSecs(-3600)});
      if (open)
        db->Execute(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, MtlType, CLCode, CLName, XFDate, Amount, Price, "
                                   "OriginPrice, CJPrice, SumP, StopJS, IsRoom) Values (?, ?, 6, ?, '房间费', ?, 1, 100, 100, "
                                   "100, 100, 0, 1)"),
                    {i, QStringLiteral("B") + code, code, now.addSecs(-3600)});
    }
    // A year of settlements, evenly spread, one in three on account.
    const qint64 span = now.toSecsSinceEpoch() - now.addDays(-365).toSecsSinceEpoch();
    for (int i = 1; i <= settlements; ++i)
      db->Execute(QStringLiteral("Insert Into Hotel_SFB (ID, Code, BillCode, BillDate, SSMoney, SKMode) "
                                 "Values (?, 'A', ?, ?, 10, ?)"),
                  {i, QStringLiteral("S%1").arg(i), now.addSecs(-span + span * i / settlements),
                   i % 3 == 0 ? QStringLiteral("挂账") : QStringLiteral("现金")});
    db->Execute(QStringLiteral("Insert Into Hotel_JBGL (ID, OutDepartMent, BillDate, JJMoney) Values (1, '', ?, 0)"),
                {now.addDays(-1)});
    if (!tx.Commit()) {
      std::fprintf(stderr, "%s\n", qPrintable(db->LastError()));
      return 1;
    }
  }
  // A set in use has the planner's statistics (autovacuum); without them the
  // server plans the filled tables as empty.
  if (!bench::GatherStatistics(*db, pg ? 1 : 0)) return 1;
  params::AccountSession::Parts parts;
  parts.user.name = QStringLiteral("Admin");
  parts.softID = 27;
  params::AccountSession session(db, parts);

  // The upkeep reads the program clock.
  testsupport::FakeClock clock(now);

  // One grid and one list of records for every run, as the board keeps
  // them: a reload lets go of the records of the one before.
  grid::FlexGridModel grid;
  std::vector<rooms::HotelPtr> loaded;
  frontdesk::TileLook look;
  look.columns = 10;
  look.now = now;
  const QString tileSql = frontdesk::TilesSql(QStringLiteral("v_YL_SP"), {}, -1, 0, frontdesk::TileColumns());
  const QString wholeSql = frontdesk::TilesSql(QStringLiteral("v_YL_SP"), {}, -1, 0);
  std::vector<double> raw, whole, query, reload, upkeep, dayList, sums;
  // The tick's parts: the recharge, the technicians, the reservations, the reload.
  std::vector<double> tickParts[4];
  qint64 partStatements[4] = {0, 0, 0, 0};
  int tiles = 0, listed = 0;
  const bool statements = bench::StartStatements(*db, pg ? 1 : 0);
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer t;
    // The baseline: the page's rows read through the layer, no records made.
    t.start();
    {
      core::RecordsetPtr rows = db->OpenRecordset(tileSql);
      if (!rows) return 2;
    }
    raw.push_back(t.nsecsElapsed() / 1e6);

    // For comparison: every column of every tile into a record each, as the
    // board read them before.
    t.restart();
    {
      core::RecordsetPtr rows = db->OpenRecordset(wholeSql);
      if (!rows) return 2;
      std::vector<rooms::HotelPtr> records;
      for (; !rows->Eof(); rows->MoveNext()) {
        auto record = std::make_shared<rooms::clsHotel>();
        record->Serial(true, *rows);
        records.push_back(std::move(record));
      }
    }
    whole.push_back(t.nsecsElapsed() / 1e6);

    t.restart();
    if (!frontdesk::LoadTiles(session, {}, loaded)) return 2;
    query.push_back(t.nsecsElapsed() / 1e6);
    frontdesk::FillTileGrid(grid, loaded, session.colors(), look);
    reload.push_back(t.nsecsElapsed() / 1e6);
    tiles = int(loaded.size());

    // The board's tick at two minutes: the upkeep, then the page reloaded as
    // the board does (tiles, totals, technicians).
    t.restart();
    QElapsedTimer part;
    int step = 0;
    qint64 sent = db->StatementCount();
    const auto endPart = [&] {
      tickParts[step].push_back(part.nsecsElapsed() / 1e6);
      partStatements[step] = db->StatementCount() - sent;
      sent = db->StatementCount();
      ++step;
      part.restart();
    };
    part.start();
    bool freed = false;
    rooms::mdlHotel::UpdateAmountDays(session, freed);
    endPart();
    rooms::mdlHotel::UpdateJSStateAll(session);
    endPart();
    rooms::mdlHotel::UpdateHotelOrder(session, QStringLiteral("Hotel"));
    endPart();
    if (!frontdesk::LoadTiles(session, {}, loaded)) return 2;
    frontdesk::FillTileGrid(grid, loaded, session.colors(), look);
    if (!frontdesk::CountStates(*db, frontdesk::CountedTable(27, 0))) return 4;
    grid::FlexGridModel technicians;
    grid::mdlGridEx::LoadGridBySQL(technicians, *db, frontdesk::TechniciansSql(frontdesk::TechnicianFilter::All), true, 0,
                                   false, frontdesk::TechniciansParams(now));
    endPart();
    upkeep.push_back(t.nsecsElapsed() / 1e6);

    t.restart();
    core::RecordsetPtr rs =
        db->OpenRecordset(QStringLiteral("Select * From Hotel_SFB Where BillDate>=? And BillDate<? Order By BillDate"),
                          {QDateTime(now.date(), QTime(0, 0)), QDateTime(now.date().addDays(1), QTime(0, 0))});
    listed = 0;
    for (; rs && !rs->Eof(); rs->MoveNext()) ++listed;
    dayList.push_back(t.nsecsElapsed() / 1e6);

    t.restart();
    if (!frontdesk::LoadShift(*db, {}, now)) return 3;
    sums.push_back(t.nsecsElapsed() / 1e6);
  }
  std::printf("%s, %d runs, %d settlements\n", pg ? "PostgreSQL" : "SQLite", runs, settlements);
  std::printf("board reload, %d tiles: median %.2f ms (the tile query and records %.2f ms; its rows alone %.2f ms; "
              "whole records of every tile %.2f ms)\n",
              tiles, bench::Median(reload), bench::Median(query), bench::Median(raw), bench::Median(whole));
  std::printf("upkeep with 500 open bills and the whole reload: median %.2f ms\n", bench::Median(upkeep));
  const char* partNames[4] = {"recharge", "technicians", "reservations", "reload"};
  for (int i = 0; i < 4; ++i)
    std::printf("  %s: median %.2f ms, %lld statements\n", partNames[i], bench::Median(tickParts[i]), partStatements[i]);
  if (statements) bench::PrintStatements(*db, runs);
  std::printf("a day's settlements (%d rows): median %.2f ms\n", listed, bench::Median(dayList));
  std::printf("handover sums of a day's shift: median %.2f ms\n", bench::Median(sums));
  return 0;
}
