#pragma once
// The shipped account set and system database of one engine, opened as the
// program's books (core::gDbAdo / gDbSys) in a temporary folder, with the
// program folder and a fixed clock, for the benchmarks of the record
// operations. The globals are let go when it ends.

#include <cstdio>
#include <memory>

#include <QTemporaryDir>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "support/FakeClock.h"
#include "support/ShippedDb.h"
#include "support/TempProgramFolder.h"

namespace bench {

class Books {
 public:
  Books() : clock_(QDateTime(QDate(2026, 12, 12), QTime(19, 0))) {}
  ~Books() {
    core::gDbAdo.reset();
    core::gDbSys.reset();
  }
  Books(const Books&) = delete;
  Books& operator=(const Books&) = delete;

  // False (and the reason on stderr) when either database cannot be opened.
  bool Open(bool pg) {
    QString error;
    if (!testsupport::OpenShippedDb(*db_, pg ? 1 : 0, dir_.path(), QStringLiteral("tmptv"), &error) ||
        !testsupport::OpenShippedDb(*sys_, pg ? 1 : 0, dir_.path(), QStringLiteral("sys"), &error)) {
      std::fprintf(stderr, "no database: %s\n", qPrintable(error));
      return false;
    }
    core::gDbAdo = db_;
    core::gDbSys = sys_;
    return true;
  }
  core::DbTool& db() { return *db_; }
  // The account set's connection, for a session that shares it.
  const core::DbToolPtr& dbPtr() const { return db_; }
  core::DbTool& sys() { return *sys_; }
  testsupport::FakeClock& clock() { return clock_; }

 private:
  testsupport::TempProgramFolder folder_;
  testsupport::FakeClock clock_;
  QTemporaryDir dir_;
  std::shared_ptr<core::DbTool> db_ = std::make_shared<core::DbTool>();
  std::shared_ptr<core::DbTool> sys_ = std::make_shared<core::DbTool>();
};

}  // namespace bench
