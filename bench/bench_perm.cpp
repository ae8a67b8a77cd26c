// The permission window's loads and saves on a function tree of 400
// functions, and the log viewer's newest rows of a large log.
//   load: one holder's rows (the tree and its saved strings) for the window;
//   save: every function row and the report list in one transaction, beside
//         the same number of raw updates in one transaction;
//   log:  the newest 500 rows of a date range of a 1,000,000-row log.
// Usage: bench_perm [sqlite|pg] [log rows]

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include "admin/PermRights.h"
#include "admin/SysLog.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "BenchBooks.h"

namespace {

// Replaces the shipped function tree with a generated one, loads one holder's rows, ticks two
// rights in all of them and saves once before timing starts. Loading and saving are then timed,
// with raw updates of the same rows beside the save. The log is filled afterwards, so its rows are
// not there during the permission timings, and its newest rows are read last. The rows list is
// shared: a timed load refills it, and the saves and raw updates work on what the last load left.
constexpr int kFunctions = 400;
constexpr int kFolders = 20;
constexpr int kSoft = 27;
constexpr int kHolder = 900;

double MedianMs(int runs, const std::function<void()>& f) {
  std::vector<double> v;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    f();
    v.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  std::sort(v.begin(), v.end());
  // The upper middle value for an even number of runs; runs must be at least 1, as an empty vector
  // has no element to return.
  return v[v.size() / 2];
}

// 20 folders of 20 functions below one root, in place of the shipped tree.
bool FillRoles(core::DbTool& db) {
  core::ScopedTransaction tx(db);
  if (!db.Execute(QStringLiteral("Delete From Sys_Roles")) ||
      !db.Execute(QStringLiteral("Insert Into Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) "
                                 "Values (1, 0, 1, '0', 'root', '')")))
    return false;
  int id = 2;
  for (int f = 0; f < kFolders; ++f) {
    // One counter numbers folders and functions alike, so a folder is followed by its functions:
    // folder 2 holds 3 to 22, and the next folder is 23. With the root this makes 421 rows.
    const int folder = id++;
    if (!db.Execute(QStringLiteral("Insert Into Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) "
                                   "Values (?, 1, ?, '0', ?, '')"),
                    {folder, f, QStringLiteral("folder %1").arg(f)}))
      return false;
    for (int k = 0; k < kFunctions / kFolders; ++k) {
      const int fn = id++;
      // Functions get a code of their own, 5000 plus their ID, whereas the root and the folders
      // have '0'.
      if (!db.Execute(QStringLiteral("Insert Into Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) "
                                     "Values (?, ?, ?, ?, ?, 'AAAAAAAXAAXXXXX')"),
                      {fn, folder, k, QString::number(5000 + fn), QStringLiteral("function %1").arg(fn)}))
        return false;
    }
  }
  return tx.Commit();
}

bool FillLog(core::DbTool& db, int rows) {
  const QDateTime first(QDate(2026, 1, 1), QTime(0, 0));
  constexpr int kBatch = 10000;
  // The inner loop advances done, and the outer one opens a new transaction for each batch: 25,000
  // rows are committed as 10,000, 10,000 and 5,000. This keeps a single transaction from growing
  // to the whole log.
  for (int done = 0; done < rows;) {
    core::ScopedTransaction tx(db);
    for (int i = 0; i < kBatch && done < rows; ++i, ++done)
      if (!db.Execute(QStringLiteral("Insert Into Sys_Log (BillCode, Operation, Action, LoginUserName, OccurTime) "
                                     "Values (?, '登录', '登录系统', 'Admin', ?)"),
                      {QStringLiteral("B%1").arg(done), first.addSecs(qint64(done) * 30)}))
        return false;
    if (!tx.Commit()) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int engine = argc > 1 && QByteArray(argv[1]) == "pg" ? 1 : 0;
  const int logRows = argc > 2 ? QByteArray(argv[2]).toInt() : 1000000;
  bench::Books books;
  if (!books.Open(engine == 1)) return 1;
  core::DbTool& db = books.db();
  if (!FillRoles(db)) {
    std::fprintf(stderr, "roles: %s\n", qPrintable(db.LastError()));
    return 1;
  }
  QList<admin::PermRow> rows;
  // The holder's list must contain the 400 functions without the root and the folders; another
  // number means that the tree was not read as built, and the timings would not compare.
  if (!admin::LoadPermRows(db, QStringLiteral("1"), kSoft, kHolder, rows) || rows.size() != kFunctions) return 2;
  for (admin::PermRow& r : rows) r.ticks[1] = r.ticks[7] = true;
  // This save also prepares the raw side: an Update changes nothing where no row exists, so the
  // holder's permission rows must be there before the raw updates are timed.
  if (!admin::SavePermissions(db, kHolder, kSoft, rows, {21, 23})) return 3;

  const double load = MedianMs(9, [&] { admin::LoadPermRows(db, QStringLiteral("1"), kSoft, kHolder, rows); });
  const double save = MedianMs(9, [&] { admin::SavePermissions(db, kHolder, kSoft, rows, {21, 23}); });
  const double raw = MedianMs(9, [&] {
    core::ScopedTransaction tx(db);
    // One update for each function and one for the report list make 401 statements in the
    // transaction, the same number of rows as the save is meant to cover.
    for (const admin::PermRow& r : rows)
      db.Execute(QStringLiteral("Update Sys_Permission Set PermString=? Where UserID=? And RoleID=?"),
                 {QStringLiteral("AXXXXXAXXXXXXXX"), kHolder, r.roleID});
    // The report list is kept in the same table under a role ID derived from kSoft, here 100027,
    // with the two report numbers of the save between bars.
    db.Execute(QStringLiteral("Update Sys_Permission Set PermString=? Where UserID=? And RoleID=?"),
               {QStringLiteral("|21|23|"), kHolder, kSoft + 100000});
    tx.Commit();
  });
  std::printf("%s, %d functions\n", engine == 1 ? "PostgreSQL" : "SQLite", int(rows.size()));
  std::printf("load one holder          median %.1f ms\n", load);
  std::printf("save (one transaction)   median %.1f ms\n", save);
  std::printf("raw updates (one tx)     median %.1f ms  (save / raw %.2f)\n", raw, save / raw);

  // Filling the log is timed by itself and reported as information; it is no part of the medians.
  QElapsedTimer fill;
  fill.start();
  if (!FillLog(db, logRows)) {
    std::fprintf(stderr, "log: %s\n", qPrintable(db.LastError()));
    return 4;
  }
  std::printf("filled %d log rows: %.1f s\n", logRows, fill.elapsed() / 1000.0);
  // The rows are 30 seconds apart, so this is 30 seconds after the last one. A million rows span
  // about 347 days, and the 30 days before the end hold 86,400 of them, far more than the 500
  // asked for.
  const QDateTime end = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(qint64(logRows) * 30);
  int shown = 0;
  const double newest = MedianMs(9, [&] {
    core::RecordsetPtr rs = admin::OpenSysLog(db, end.addDays(-30), end, admin::kDefaultSysLogRows);
    // A recordset that could not be opened shows as -1 in the printed line, which tells it from an
    // empty range.
    shown = rs ? rs->RecordCount() : -1;
  });
  std::printf("newest %d of the range     median %.1f ms\n", shown, newest);
  return 0;
}
