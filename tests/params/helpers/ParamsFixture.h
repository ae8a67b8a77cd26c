#pragma once
// Account sets for the parameter tests: the shipped template "tmptv" built
// on SQLite (engine 0) or the test cluster (engine 1) and installed as the
// open account set, and the globals the modules read reset between cases.

#include <memory>

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include "core/db/DbTool.h"

namespace paramstest {

// Adds the column "engine" with the rows sqlite (0) and pg (1).
void AddEngineColumn();

// A new account set from the shipped template, installed as core::gDbAdo
// (the previous one is closed). Engine 1 needs TV_REQUIRE_PG() first.
core::DbTool* OpenAccountSet(int engine, QString* error = nullptr);
// A second connection to the same database as `db` (a second workstation).
std::unique_ptr<core::DbTool> SecondConnection(const core::DbTool& db);
// A fresh template database, not installed anywhere.
std::unique_ptr<core::DbTool> OpenTemplate(int engine, QString* error = nullptr);

// Runs statements; the first failure is returned as text ("" when all ran).
QString Exec(core::DbTool& db, const QStringList& statements);
QString Exec(core::DbTool& db, const QString& sql, const QVariantList& params);

// The logged-in user, parameters, dictionaries and edition back to a fresh
// run, with no account set open (also what cleanupTestCase must call).
void ResetGlobals(bool closeAccountSet = true);

}  // namespace paramstest
