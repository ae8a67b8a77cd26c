// The front desk's reads: the board's reload of 1,000 tiles (the one tile
// query of a page and the grid fill), a day's settlements out of a year of
// them (the bill manager's list), and the handover sums of a day's shift
// over the same year.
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
#include "params/AccountSession.h"
#include "support/ShippedDb.h"
#include "BenchMedian.h"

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
    // 1,000 cards, every third with an open bill.
    for (int i = 1; i <= 1000; ++i) {
      const QString code = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
      const bool open = i % 3 == 0;
      db->Execute(QStringLiteral("Insert Into YL_SP (ID, Code, Name, ObjID, OrderNo, State, BillCode) "
                                 "Values (?, ?, ?, ?, ?, ?, ?)"),
                  {i, code, code, (i - 1) / 100 + 1, i, open ? 1 : 0, open ? QStringLiteral("B") + code : QString()});
      if (open)
        db->Execute(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState, BillDate, BeginDate) "
                                   "Values (?, ?, ?, '正在消费', ?, ?)"),
                    {i, QStringLiteral("B") + code, code, now.addSecs(-3600), now.addSecs(-3600)});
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
  params::AccountSession::Parts parts;
  parts.user.name = QStringLiteral("Admin");
  parts.softID = 27;
  params::AccountSession session(*db, parts);

  std::vector<double> query, reload, dayList, sums;
  int tiles = 0, listed = 0;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer t;
    t.start();
    std::vector<rooms::HotelPtr> loaded;
    if (!frontdesk::LoadTiles(session, {}, loaded)) return 2;
    grid::FlexGridModel grid;
    frontdesk::TileLook look;
    look.columns = 10;
    look.now = now;
    query.push_back(t.nsecsElapsed() / 1e6);
    frontdesk::FillTileGrid(grid, loaded, session.colors(), look);
    reload.push_back(t.nsecsElapsed() / 1e6);
    tiles = int(loaded.size());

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
  std::printf("board reload, %d tiles: median %.2f ms (the tile query and records %.2f ms)\n", tiles, bench::Median(reload),
              bench::Median(query));
  std::printf("a day's settlements (%d rows): median %.2f ms\n", listed, bench::Median(dayList));
  std::printf("handover sums of a day's shift: median %.2f ms\n", bench::Median(sums));
  return 0;
}
