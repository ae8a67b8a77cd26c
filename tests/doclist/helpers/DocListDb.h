#pragma once
// The shipped system database and account-set template on one engine for
// the list tests, with row writers for the account set and the system
// database, and a member list of n records in groups.

#include <memory>

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include "core/db/DbTool.h"
#include "support/PgCluster.h"
#include "support/RowWriter.h"

namespace doclisttest {

class ListDb : public testsupport::RowWriter {
 public:
  ListDb();
  ~ListDb();
  ListDb(const ListDb&) = delete;
  ListDb& operator=(const ListDb&) = delete;

  bool open(int engine);
  core::DbTool& db() { return *db_; }
  // The connection shared, for a session built on it.
  const std::shared_ptr<core::DbTool>& dbPtr() const { return db_; }
  core::DbTool& sys() { return *sys_; }
  bool sysExec(const QString& sql, const QVariantList& params = {});

  // Members 1..n with codes "M0001"…, in group (i % groups) + 1 (groups
  // 1..groups made in Mem_Group); one transaction.
  bool addMembers(int n, int groups = 0);

 private:
  core::DbTool& rowDb() override { return *db_; }
  QTemporaryDir dir_;
  std::shared_ptr<core::DbTool> db_;
  std::shared_ptr<core::DbTool> sys_;
};

}  // namespace doclisttest

// In a test with an "engine" column: skips the PostgreSQL row without a
// server and opens the databases on the row's engine as `b`.
#define DOCLIST_OPEN(b)             \
  QFETCH(int, engine);              \
  if (engine == 1) TV_REQUIRE_PG(); \
  doclisttest::ListDb b;            \
  QVERIFY2(b.open(engine), qPrintable(b.error()))
