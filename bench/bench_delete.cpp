// Deleting 1,000 records of a list with their related rows: each record has
// 10 rows in each of 3 related tables (configured in SysTblRelD by ObjID).
// The record operation (checks of every record, then one transaction for
// records, related rows, approval steps and the log) against the same
// deletes written raw (one transaction, the record and its three related
// deletes, bound values), on fresh copies of the same rows each run.
// Usage: bench_delete [sqlite|pg] [records]

#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "core/db/DbTool.h"
#include "params/AccountSession.h"
#include "records/RecordDelete.h"
#include "BenchBooks.h"
#include "BenchMedian.h"

namespace {

// Timed rounds whose figures are kept. The loop in main counts from 0 to kRuns inclusive, so eight
// rounds run and seven samples remain; an odd number gives the median a middle sample.
constexpr int kRuns = 7;
constexpr int kRowsPerTable = 10;
// These names are repeated in the TableRel text that MakeTables stores, in the list in Empty and
// as the 3 in the printed row, so a table added here must be added there too.
const char* const kRelated[] = {"TRelA", "TRelB", "TRelC"};

// Prints the failing statement with the database's error, so the callers only have to pass false
// upwards.
bool Exec(core::DbTool& db, const QString& sql, const QVariantList& params = {}) {
  if (db.Execute(sql, params)) return true;
  std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(db.LastError()));
  return false;
}

// Creates the record table and its related tables in the account database, but registers the
// relation in the system database.
bool MakeTables(core::DbTool& db, core::DbTool& sys) {
  if (!Exec(db, QStringLiteral("CREATE TABLE TRec (ID INTEGER NOT NULL PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(40), "
                               "BillMan VARCHAR(20))")))
    return false;
  for (const char* t : kRelated) {
    const QString name = QString::fromLatin1(t);
    // The index on ObjID lets a related delete find its ten rows directly; without it both timed
    // ways would mostly measure table scans.
    if (!Exec(db, QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, ObjID INTEGER, Memo VARCHAR(40))")
                      .arg(name)) ||
        !Exec(db, QStringLiteral("CREATE INDEX ix_%1_Obj ON %1 (ObjID)").arg(name)))
      return false;
  }
  return Exec(sys, QStringLiteral("Insert Into SysTblRelD (ID, TableName, TableRel, RelKey, RelKey2) "
                                  "Values (1, 'TRec', 'TRelA|TRelB|TRelC', 'ObjID', '')"));
}

// Writes the same rows on every call, so the raw deletes and the record operation work on equal
// data.
bool Fill(core::DbTool& db, int records) {
  if (!db.BeginTrans()) return false;
  // One counter numbers the rows of all three related tables: record 1 gets 1 to 10 in TRelA, 11
  // to 20 in TRelB and 21 to 30 in TRelC, and record 2 starts at 31.
  int n = 0;
  for (int id = 1; id <= records; ++id) {
    if (!Exec(db, QStringLiteral("Insert Into TRec (ID, Code, Name) Values (?, ?, ?)"),
              {id, QStringLiteral("R%1").arg(id), QStringLiteral("记录%1").arg(id)}))
      return false;
    for (const char* t : kRelated)
      for (int k = 0; k < kRowsPerTable; ++k)
        if (!Exec(db, QStringLiteral("Insert Into %1 (ID, ObjID, Memo) Values (?, ?, 'x')").arg(QLatin1String(t)),
                  {++n, id}))
          return false;
  }
  return db.CommitTrans();
}

// Sys_Log is cleared as well, so log rows of an earlier round don't pile up and slow later ones.
bool Empty(core::DbTool& db) {
  for (const char* t : {"TRec", "TRelA", "TRelB", "TRelC", "Sys_Log"})
    if (!Exec(db, QStringLiteral("Delete From %1").arg(QLatin1String(t)))) return false;
  return true;
}

// The baseline: four statements a record, thus 4,000 for the default 1,000 records, all in one
// transaction.
bool RawDeletes(core::DbTool& db, int records) {
  if (!db.BeginTrans()) return false;
  for (int id = 1; id <= records; ++id) {
    if (!Exec(db, QStringLiteral("Delete From TRec Where ID = ?"), {id})) return false;
    for (const char* t : kRelated)
      if (!Exec(db, QStringLiteral("Delete From %1 Where ObjID = ?").arg(QLatin1String(t)), {id})) return false;
  }
  return db.CommitTrans();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool pg = argc > 1 && QByteArray(argv[1]) == "pg";
  const int records = argc > 2 ? QByteArray(argv[2]).toInt() : 1000;
  bench::Books books;
  if (!books.Open(pg) || !MakeTables(books.db(), books.sys())) return 1;
  core::DbTool* const db = &books.db();
  params::AccountSession::Parts parts;
  parts.user.name = QStringLiteral("张三");
  params::AccountSession session(books.dbPtr(), parts);
  records::DeleteRequest rq;
  rq.gridType = 7301;
  rq.table = QStringLiteral("TRec");
  rq.withDependents = false;
  QList<records::RecordRow> rows;
  // Built once and reused in each round, because Fill recreates the same IDs and codes.
  for (int id = 1; id <= records; ++id) rows << records::RecordRow{id, id, QStringLiteral("R%1").arg(id), {}};

  std::vector<double> rawMs, opMs, opChecksMs;
  for (int round = 0; round <= kRuns; ++round) {
    QElapsedTimer t;
    if (!Empty(*db) || !Fill(*db, records)) return 1;
    t.start();
    if (!RawDeletes(*db, records)) return 1;
    const double raw = t.nsecsElapsed() / 1e6;

    // The raw deletes have emptied the tables, so they are filled again; the timer restarts only
    // afterwards and leaves the filling out.
    if (!Empty(*db) || !Fill(*db, records)) return 1;
    t.restart();
    const bool allowed = records::CanEditSelRows(session, 0, rows, rq.table);
    const double checks = t.nsecsElapsed() / 1e6;
    // Restarting here keeps the separate permission check out of op; its time is added back for
    // the "with the checks" column.
    t.restart();
    const records::DeleteResult r = records::DeleteRecords(session, rq, rows);
    const double op = t.nsecsElapsed() / 1e6;
    // A refused or partial delete would give a time for less work, so the run stops instead of
    // reporting it.
    if (!allowed || !r.ok || r.deleted.size() != records) {
      std::fprintf(stderr, "the delete failed: %s\n", qPrintable(r.reason));
      return 1;
    }
    // TRelB is looked at as a sample of the three related tables: a row left there means that the
    // relation was not followed.
    if (db->Scalar(QStringLiteral("Select Count(*) From TRelB")).toInt() != 0) {
      std::fprintf(stderr, "related rows left\n");
      return 1;
    }
    if (round == 0) continue;  // warm-up
    rawMs.push_back(raw);
    opMs.push_back(op);
    opChecksMs.push_back(op + checks);
  }
  // The last figure is the median of each round's sum, which can differ from the sum of two
  // separate medians.
  const double raw = bench::Median(rawMs), op = bench::Median(opMs), all = bench::Median(opChecksMs);
  std::printf("| engine | records × related rows | raw deletes | record delete | ÷ raw | with the checks | ÷ raw |\n"
              "|---|---|---|---|---|---|---|\n");
  std::printf("| %s | %d × 3 × %d | %.1f ms | %.1f ms | %.2f | %.1f ms | %.2f |\n", pg ? "PostgreSQL" : "SQLite", records,
              kRowsPerTable, raw, op, op / raw, all, all / raw);
  return 0;
}
