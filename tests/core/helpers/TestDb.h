#pragma once
// Fresh databases for the layer's tests: a SQLite file in a temporary folder
// (engine 0) or a new database of the test cluster (engine 1).

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "core/db/DbTool.h"

namespace testdb {

// Opens a new empty database of the engine in `db`. For engine 1 the caller
// has already checked the cluster with TV_REQUIRE_PG().
bool OpenFresh(core::DbTool& db, int engine, const QTemporaryDir& dir, const QString& name = QStringLiteral("t"));
// Points `db` at the same database as `other` (a second connection).
void SameTarget(core::DbTool& db, const core::DbTool& other);

// Loads tests/core/data/<script>.sql and the listed CSV files (table = file name).
bool LoadFixture(core::DbTool& db, const QString& script, const QStringList& csvTables);

// Every row of a query as "a|b|c", rows joined by ";" (values through
// dbvalue::ToText); "<null recordset: error>" when it failed.
QString Rows(core::DbTool& db, const QString& sql, const QVariantList& params = {});

QString EngineName(int engine);

}  // namespace testdb
