#pragma once
// Databases of the grid tests: a fresh system database (the shipped "sys"
// plus the test layouts of tests/grid/data) and a fresh account set (the
// shipped template plus tests/grid/data/fixture.sql) of one engine,
// installed as core::gDbSys / core::gDbAdo for the length of a test, with
// the layout cache filled as at start-up.

#include <memory>

#include <QString>
#include <QStringList>

#include "core/db/DbTool.h"
#include "support/PgCluster.h"
#include "support/TempProgramFolder.h"

namespace grid {
class FlexGridModel;
}

// Opens the databases of an engine as `dbs` in a data-driven test (the
// PostgreSQL row is skipped where the server is missing).
#define GRID_OPEN_DBS(engine, withAccountSet)            \
  if ((engine) == 1) TV_REQUIRE_PG();                    \
  gridtest::GridDbs dbs((engine), (withAccountSet));     \
  QVERIFY2(dbs.ok(), qPrintable(dbs.error()))

namespace gridtest {

class GridDbs {
 public:
  // Engine 0 SQLite, 1 PostgreSQL (the caller checks TV_REQUIRE_PG first).
  explicit GridDbs(int engine, bool withAccountSet = true);
  ~GridDbs();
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

// Runs statements in order; false (with the failing statement in `failed`)
// at the first one refused.
bool Exec(core::DbTool& db, const QStringList& statements, QString* failed = nullptr);
// The rows of a query as "a|b;c|d" (null as "").
QString Rows(core::DbTool& db, const QString& sql);
// The grid's rows from `first` (default: the first data row) as
// "c0|c1|…;…" over the given columns (all when empty).
QString GridRows(const grid::FlexGridModel& g, const QList<int>& cols = {}, int first = -1);
// Columns by key.
QList<int> Cols(const grid::FlexGridModel& g, const QStringList& keys);
// build/test-artifacts/<name>, the folder made when missing.
QString ArtifactPath(const QString& name);
// Resets the grid module's shared state (layout cache, colour dictionaries,
// hooks) between tests; a window test resets the window hooks too
// (grid/ui/helpers/GridUiFixture.h).
void ResetGridState();

}  // namespace gridtest
