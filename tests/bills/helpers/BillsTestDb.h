#pragma once
// The shipped account-set template on one engine as the open account set and
// the shipped system database (always SQLite) as the system database, with a
// logged-in user and workstation, a fixed clock and small row writers.

#include <functional>
#include <memory>

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include "bills/clsOrder.h"
#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "goods/LineTable.h"
#include "goods/clsMtl.h"
#include "params/AccountSession.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/RowWriter.h"
#include "support/TempProgramFolder.h"

namespace bills {
struct BillSave;
}

namespace billstest {

class Books : public testsupport::RowWriter {
 public:
  Books();
  ~Books();
  Books(const Books&) = delete;
  Books& operator=(const Books&) = delete;

  bool open(int engine);
  core::DbTool& db() { return *db_; }
  // The connection shared, for a session built on it.
  const std::shared_ptr<core::DbTool>& dbPtr() const { return db_; }
  // The session the bill postings run in: user 张三 (login 1), the
  // template's parameters with the test defaults below; tune() changes them.
  params::AccountSession& session() { return *session_; }
  void tune(const std::function<void(params::SystemParams&)>& change);
  core::DbTool& sys() { return *sys_; }
  testsupport::FakeClock& clock() { return clock_; }

  bool addGoods(const QString& code, const QString& name, const QVariantMap& more = {});
  // The goods of that code, added unless the catalogue has it (rows that
  // name goods name a goods record).
  bool catalogueGoods(const QString& code, const QString& name);
  // The warehouse of that name, added unless it is on file (stock lies in
  // warehouses that exist).
  bool fileWarehouse(const QString& name);
  bool addVender(const QString& code, const QString& name);
  bool addCustomer(const QString& code, const QString& name);
  bool addMember(int id, const QString& code, const QString& name);

 private:
  core::DbTool& rowDb() override { return *db_; }
  testsupport::TempProgramFolder folder_;
  testsupport::FakeClock clock_;
  QTemporaryDir dir_;
  std::shared_ptr<core::DbTool> db_;
  std::shared_ptr<core::DbTool> sys_;
  std::unique_ptr<params::AccountSession> session_;
};

// A header of an order type with its partner, warehouses and total.
bills::clsOrder Header(int orderType, const QString& code, const char* total = "0");
// The bill's partner: the vendor of purchase kinds, else the customer.
void SetPartner(bills::clsOrder& o, const QString& code, const QString& name);
// A goods line: code, quantity, deal price.
goods::MtlPtr Line(const QString& code, const char* amount, const char* price);
using testsupport::D;
// A goods grid holding the lines (their cells written by key).
std::unique_ptr<goods::LineTable> GoodsGrid(const std::vector<goods::MtlPtr>& lines);
// One save of a sequence: `fails` makes a write inside the save refuse (the
// save must then fail); a save that stands makes the next one a re-save of
// what it stored (`loaded`). True when the save did what was asked.
bool SaveStep(Books& b, bills::BillSave& s, bills::clsOrder& loaded, bool fails);

}  // namespace billstest

// In a test with an "engine" column: skips the PostgreSQL row without a
// server and opens the books on the row's engine as `b`.
#define BILLS_OPEN(b)                 \
  QFETCH(int, engine);                \
  if (engine == 1) TV_REQUIRE_PG();   \
  billstest::Books b;                 \
  QVERIFY2(b.open(engine), qPrintable(b.error()))
