#pragma once
// Databases made from the shipped sources for tests: a SQLite file in a
// temporary folder (engine 0) or a new database of the test cluster (engine 1).

#include <QString>

#include "core/db/DbTool.h"

namespace testsupport {

// Opens a new empty database of the engine in `db`. Engine 1 needs the test
// cluster (check with TV_REQUIRE_PG() first).
bool OpenFreshDb(core::DbTool& db, int engine, const QString& folder, const QString& name = QStringLiteral("t"));

// Opens a new database of the engine filled with one shipped database
// ("sys", "tmptv", "lan", "mng", "mtl"), built from the source tree.
bool OpenShippedDb(core::DbTool& db, int engine, const QString& folder, const QString& shippedName,
                   QString* error = nullptr);

inline QString EngineName(int engine) { return engine == 0 ? QStringLiteral("sqlite") : QStringLiteral("pg"); }

}  // namespace testsupport
