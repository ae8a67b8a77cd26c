#pragma once
// Databases for tests and benchmarks on either engine, header-only so that
// this library does not depend on the database layer it tests.

#include <QProcessEnvironment>
#include <QString>
#include <QtTest>

#include "support/PgCluster.h"

namespace testsupport {

// The "engine" column of a data-driven test: one row per engine.
inline void AddEngineRows() {
  QTest::addColumn<int>("engine");
  QTest::newRow("sqlite") << 0;
  QTest::newRow("pg") << 1;
}

// Opens a new empty database in `db`: engine 0 a SQLite file at `sqlitePath`,
// engine 1 a new database of the test cluster (checked by TV_REQUIRE_PG()).
template <class Db>
bool OpenFreshDatabase(Db& db, int engine, const QString& sqlitePath) {
  if (engine == 0) {
    db.SetDbType(0);
    db.SetFileName(sqlitePath);
    return db.CreateNew();
  }
  auto& pg = PgCluster::instance();
  const QString name = pg.createDatabase();
  if (name.isEmpty()) return false;
  pg.configure(db, name);
  return db.Open();
}

// A connection handed to a worker process through its environment.
template <class Db>
QProcessEnvironment ConnectionEnvironment(const Db& db) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TVDB_TYPE"), QString::number(db.DbType()));
  env.insert(QStringLiteral("TVDB_FILE"), db.FileName());
  env.insert(QStringLiteral("TVDB_NAME"), db.DBName());
  env.insert(QStringLiteral("TVDB_USER"), db.UserName());
  env.insert(QStringLiteral("TVDB_PASSWORD"), db.Password());
  return env;
}

template <class Db>
bool OpenFromEnvironment(Db& db) {
  db.SetDbType(qEnvironmentVariableIntValue("TVDB_TYPE"));
  db.SetFileName(qEnvironmentVariable("TVDB_FILE"));
  db.SetDBName(qEnvironmentVariable("TVDB_NAME"));
  db.SetUserName(qEnvironmentVariable("TVDB_USER"));
  db.SetPassword(qEnvironmentVariable("TVDB_PASSWORD"));
  return db.Open();
}

}  // namespace testsupport
