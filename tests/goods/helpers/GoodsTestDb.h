#pragma once
// The shipped account-set template on one engine, installed as the open
// account set (core::gDbAdo) for the goods procedures, with small writers for
// the rows the tests need.

#include <memory>

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include "core/db/DbTool.h"
#include "support/PgCluster.h"
#include "support/RowWriter.h"

namespace goodstest {

class AccountSet : public testsupport::RowWriter {
 public:
  AccountSet();
  ~AccountSet();
  AccountSet(const AccountSet&) = delete;
  AccountSet& operator=(const AccountSet&) = delete;

  // Builds the template on engine 0 (SQLite) or 1 (PostgreSQL) and makes it
  // the open account set.
  bool open(int engine);
  core::DbTool& db() { return *db_; }

  // A goods master row.
  bool addGoods(const QString& code, const QString& name, const QVariantMap& more = {});
  // A stock bill header (JXC_IOCK) and its lines; each line map holds at
  // least CLCode, CKName, Amount and IOType.
  bool addStockBill(const QString& code, int orderType, const QList<QVariantMap>& lines,
                    const QVariantMap& header = {});
  // A front-desk consumption line (Hotel_XFMX).
  bool addConsumption(const QString& billCode, const QVariantMap& line);

 private:
  core::DbTool& rowDb() override { return *db_; }
  QTemporaryDir dir_;
  std::shared_ptr<core::DbTool> db_;
  int nextLineId_ = 1000;
};

}  // namespace goodstest

// In a test with an "engine" column: skips the PostgreSQL row without a
// server and opens the template on the row's engine as `a`.
#define GOODS_OPEN_ACCOUNT_SET(a)                 \
  QFETCH(int, engine);                            \
  if (engine == 1) TV_REQUIRE_PG();               \
  goodstest::AccountSet a;                        \
  QVERIFY2(a.open(engine), qPrintable(a.error()))
