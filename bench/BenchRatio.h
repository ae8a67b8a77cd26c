#pragma once
// What the benchmarks of the module rules share: a line of a measure against
// its plain-statement baseline, and the server's statistics of named tables.

#include <cstdio>
#include <initializer_list>

#include "BenchStats.h"

namespace bench {

// "what  ms  baseline  ratio  (goal)" on stdout.
inline void ReportRatio(const char* what, double ms, double baseline, const char* goal) {
  std::printf("%-36s %9.2f ms   baseline %9.2f ms   ratio %5.2f   (goal %s)\n", what, ms, baseline,
              baseline > 0 ? ms / baseline : 0.0, goal);
}

// On PostgreSQL, the statistics of the tables, as the server's autovacuum
// would have them on a set in use (see GatherStatistics). Nothing on SQLite.
inline void AnalyzeTables(core::DbTool& db, bool pg, std::initializer_list<const char*> tables) {
  for (const char* t : tables) GatherStatistics(db, pg ? 1 : 0, QLatin1String(t));
}

}  // namespace bench
