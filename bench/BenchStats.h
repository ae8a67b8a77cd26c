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

}  // namespace bench
