#pragma once
// The shipped account-set template on one engine as the finder's books, the
// shipped system database (SQLite) beside it, a logged-in user and a fixed
// clock, with small row writers for both.

#include <memory>

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include "core/db/DbTool.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/RowWriter.h"
#include "support/TempProgramFolder.h"

namespace findertest {

class Books : public testsupport::RowWriter {
 public:
  Books();
  ~Books();
  Books(const Books&) = delete;
  Books& operator=(const Books&) = delete;

  // The books on the engine; `user` becomes the logged-in user.
  bool open(int engine, const QString& user = QStringLiteral("张三"));
  core::DbTool& db() { return *db_; }
  // The connection shared, for a session built on it.
  const std::shared_ptr<core::DbTool>& dbPtr() const { return db_; }
  core::DbTool& sys() { return *sys_; }
  testsupport::FakeClock& clock() { return clock_; }
  QString settingsFile() const;

  // Writers on the system database.
  bool sysInsert(const QString& table, const QVariantMap& row);
  bool sysExec(const QString& sql, const QVariantList& params = {});

 private:
  core::DbTool& rowDb() override { return *db_; }
  testsupport::TempProgramFolder folder_;
  testsupport::FakeClock clock_;
  QTemporaryDir dir_;
  std::shared_ptr<core::DbTool> db_;
  std::shared_ptr<core::DbTool> sys_;
};

}  // namespace findertest

// In a test with an "engine" column: skips the PostgreSQL row without a
// server and opens the books on the row's engine as `b`.
#define FINDER_OPEN(b)              \
  QFETCH(int, engine);              \
  if (engine == 1) TV_REQUIRE_PG(); \
  findertest::Books b;              \
  QVERIFY2(b.open(engine), qPrintable(b.error()))
