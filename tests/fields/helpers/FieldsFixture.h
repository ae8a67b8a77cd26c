#pragma once
// Databases of the form tests: a system database (the shipped "sys" plus the
// layout rows of tests/fields/data) and an account set (the shipped template
// plus tests/fields/data/fixture.sql) of one engine, installed as
// core::gDbSys / core::gDbAdo for the length of a test, in a temporary
// program folder (so the error log can be read).

#include <memory>

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/db/DbTool.h"
#include "support/PgCluster.h"
#include "support/TempProgramFolder.h"

// Opens the databases of an engine as `dbs` in a data-driven test (the
// PostgreSQL row is skipped where the server is missing).
#define FIELDS_OPEN_DBS(engine)                      \
  if ((engine) == 1) TV_REQUIRE_PG();                \
  fieldstest::FieldsDbs dbs(engine);                 \
  QVERIFY2(dbs.ok(), qPrintable(dbs.error()))

namespace fieldstest {

class FieldsDbs {
 public:
  explicit FieldsDbs(int engine);
  ~FieldsDbs();
  bool ok() const { return ok_; }
  QString error() const { return error_; }
  core::DbTool& sys() { return *sys_; }
  core::DbTool& ado() { return *ado_; }
  const testsupport::TempProgramFolder& folder() const { return folder_; }
  QString errorLog() const;

 private:
  testsupport::TempProgramFolder folder_;
  std::shared_ptr<core::DbTool> sys_, ado_;
  bool ok_ = false;
  QString error_;
};

// Adds the column "engine" with the rows sqlite (0) and pg (1).
void AddEngineColumn();
// Runs statements in order; "" when all ran, else the failing one with its error.
QString Exec(core::DbTool& db, const QStringList& statements);
QString Exec(core::DbTool& db, const QString& sql, const QVariantList& params);
// The rows of a query as "a|b;c|d" (null as "").
QString Rows(core::DbTool& db, const QString& sql, const QVariantList& params = {});
// The globals the form modules read, back to a fresh run.
void ResetGlobals();

}  // namespace fieldstest
