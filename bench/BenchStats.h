#pragma once
// The planner's statistics after a benchmark's bulk fill, and the plan of a
// measured statement, shared by the benchmarks on large account sets.

#include <cstdio>

#include <QString>
#include <QVariantList>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"

namespace bench {

// A running PostgreSQL account set has statistics of its tables once
// autovacuum has seen them; a table filled and measured at once has none and
// is planned as if empty. SQLite keeps none unless asked, as the program
// leaves it. `table` empty: every table. TV_BENCH_NO_STATS=1 leaves the
// tables as filled (to measure what a set without statistics costs).
inline bool GatherStatistics(core::DbTool& db, int engine, const QString& table = {}) {
  if (engine != 1 || qEnvironmentVariableIntValue("TV_BENCH_NO_STATS") == 1) return true;
  if (db.Execute(table.isEmpty() ? QStringLiteral("Analyze") : QStringLiteral("Analyze ") + table)) return true;
  std::fprintf(stderr, "analyze %s: %s\n", qPrintable(table), qPrintable(db.LastError()));
  return false;
}

// With TV_BENCH_PLANS=1 set, PostgreSQL's plan of `sql` run with `params`
// (prepared, as the program runs it), with its times, on stdout.
inline void PrintPlan(core::DbTool& db, int engine, const char* what, const QString& sql,
                      const QVariantList& params = {}) {
  if (engine != 1 || qEnvironmentVariableIntValue("TV_BENCH_PLANS") != 1) return;
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Explain (Analyze, Buffers) ") + sql, params);
  if (!rs) {
    std::fprintf(stderr, "explain %s: %s\n", what, qPrintable(db.LastError()));
    return;
  }
  std::printf("plan of %s:\n", what);
  for (; !rs->Eof(); rs->MoveNext()) std::printf("    %s\n", qPrintable(rs->Field(0).toString()));
}

// Each statement's own execution time on the server, when it preloads
// pg_stat_statements (TV_PG_SERVER_OPTIONS="-c shared_preload_libraries=pg_stat_statements"):
// StartStatements clears the figures (false when the server keeps none),
// PrintStatements prints the `top` statements by their time since, per run.
inline bool StartStatements(core::DbTool& db, int engine) {
  if (engine != 1) return false;
  return db.Scalar(QStringLiteral("SELECT count(*) FROM pg_settings WHERE name = 'shared_preload_libraries' "
                                  "And setting Like '%pg_stat_statements%'"))
                 .toInt() > 0 &&
         db.Execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_stat_statements")) &&
         db.Scalar(QStringLiteral("SELECT count(*) FROM (SELECT pg_stat_statements_reset()) r")).isValid();
}

inline void PrintStatements(core::DbTool& db, int runs, int top = 14) {
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral(
      "SELECT calls, total_exec_time, rows, query FROM pg_stat_statements WHERE dbid = "
      "(SELECT oid FROM pg_database WHERE datname = current_database()) ORDER BY total_exec_time DESC"));
  if (!rs) return;
  std::printf("statements on the server, per run (of %d):\n", runs);
  for (int n = 0; !rs->Eof() && n < top; rs->MoveNext(), ++n)
    std::printf("  %6.1f calls  %8.3f ms  %s\n", rs->Field(0).toDouble() / runs, rs->Field(1).toDouble() / runs,
                qPrintable(rs->Field(3).toString().simplified().left(150)));
}

}  // namespace bench
