#pragma once
// The shipped account-set template and system database on one engine for the
// record operations, with a session of a logged-in user whose rights on one
// test command are given as a permission string ("AAAA": use, add, modify,
// delete but no audit).

#include <memory>
#include <tuple>

#include <QList>

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include "core/db/DbTool.h"
#include "params/AccountSession.h"
#include "support/PgCluster.h"
#include "support/RowWriter.h"

namespace grid {
class FlexGridModel;
}

namespace recordstest {

// The command whose rights the tests set.
inline constexpr int kCommand = 9901;

class RecordsDb : public testsupport::RowWriter {
 public:
  RecordsDb();
  ~RecordsDb();
  RecordsDb(const RecordsDb&) = delete;
  RecordsDb& operator=(const RecordsDb&) = delete;

  bool open(int engine);
  int engine() const { return engine_; }
  core::DbTool& db() { return *db_; }
  core::DbTool& sys() { return *sys_; }
  params::AccountSession& session() { return *session_; }
  bool sysExec(const QString& sql, const QVariantList& params = {});

  // A user of group `group` (leader when authGrade > 0); its id.
  bool addUser(int id, const QString& name, int group = 0, int authGrade = 0);
  // Logs `name` in with `perm` on kCommand (empty: no rights entry); the
  // session follows; OnlyOperMe as given.
  bool login(int id, const QString& name, const QString& perm, int onlyOperMe = 0);

 private:
  core::DbTool& rowDb() override { return *db_; }
  QTemporaryDir dir_;
  int engine_ = 0;
  std::shared_ptr<core::DbTool> db_;
  std::shared_ptr<core::DbTool> sys_;
  std::unique_ptr<params::AccountSession> session_;
};

}  // namespace recordstest

// In a test with an "engine" column: skips the PostgreSQL row without a
// server and opens the databases on the row's engine as `b`.
#define RECORDS_OPEN(b)             \
  QFETCH(int, engine);              \
  if (engine == 1) TV_REQUIRE_PG(); \
  recordstest::RecordsDb b;         \
  QVERIFY2(b.open(engine), qPrintable(b.error()))

namespace recordstest {

// A list grid with the columns ID, Code and Name and one row per record
// (ID, code, name), all selected.
void FillGrid(grid::FlexGridModel& grid, const QList<std::tuple<qint64, QString, QString>>& rows);
// A trigger that refuses deleting the rows of `table` whose `column` is
// `value` (a whole number).
bool RefuseDeleteWhere(RecordsDb& b, const QString& table, const QString& column, int value);

}  // namespace recordstest
