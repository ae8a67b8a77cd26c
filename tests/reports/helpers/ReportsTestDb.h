#pragma once
// The shipped account-set template on one engine as the open account set
// (gDbAdo) and the shipped system database as the system database (gDbSys),
// with a logged-in user, a fixed clock, a program folder with a report
// folder, and small row writers.

#include <memory>

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include "core/db/DbTool.h"
#include "reports/ReportBrowser.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/RowWriter.h"
#include "support/TempProgramFolder.h"

namespace reportstest {

class Books : public testsupport::RowWriter {
 public:
  Books();
  ~Books();
  Books(const Books&) = delete;
  Books& operator=(const Books&) = delete;

  bool open(int engine);
  int engine() const { return engine_; }
  core::DbTool& db() { return *db_; }
  core::DbTool& sys() { return *sys_; }
  // The databases a report window opens on.
  reports::ReportDatabases dbs() { return {sys_.get(), db_.get()}; }
  testsupport::FakeClock& clock() { return clock_; }
  // The report folder (gDftPathRpt) of the program folder.
  QString reportFolder() const;
  // A writer of system-database rows.
  bool insertSys(const QString& table, const QVariantMap& row);

 private:
  core::DbTool& rowDb() override { return *db_; }
  testsupport::TempProgramFolder folder_;
  testsupport::FakeClock clock_;
  QTemporaryDir dir_;
  std::shared_ptr<core::DbTool> db_;
  std::shared_ptr<core::DbTool> sys_;
  int engine_ = 0;
};

// A temporary folder for test artefacts of a build: build-ci/test-artifacts.
QString ArtifactPath(const QString& name);

// "yyyy-MM-dd HH:mm:ss" as a date-time.
QDateTime DT(const char* text);

}  // namespace reportstest

// In a test with an "engine" column: skips the PostgreSQL row without a
// server and opens the books on the row's engine as `b`.
#define REPORTS_OPEN(b)              \
  QFETCH(int, engine);               \
  if (engine == 1) TV_REQUIRE_PG();  \
  reportstest::Books b;              \
  QVERIFY2(b.open(engine), qPrintable(b.error()))
