#pragma once
// The shipped account-set template on one engine as the open account set,
// with a fixed clock, the default charging parameters and small row writers
// for tiles, bills, lines, rate lists and reservations.

#include <functional>
#include <memory>

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "params/AccountSession.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/RowWriter.h"
#include "support/TempProgramFolder.h"

namespace roomstest {

class Desk : public testsupport::RowWriter {
 public:
  Desk();
  ~Desk();
  Desk(const Desk&) = delete;
  Desk& operator=(const Desk&) = delete;

  bool open(int engine);
  core::DbTool& db() { return *db_; }
  // The connection shared, for a session built on it.
  const std::shared_ptr<core::DbTool>& dbPtr() const { return db_; }
  testsupport::FakeClock& clock() { return clock_; }
  // The session the room procedures run in: user 张三, the default charging
  // rules (DefaultRules); tune() changes the rules.
  params::AccountSession& session() { return *session_; }
  void tune(const std::function<void(params::ChargingRules&)>& change);
  // The error log of the program folder so far.
  QString log() const { return QString::fromUtf8(folder_.readFile(QStringLiteral("Log/ErrorOper.log"))); }

  // An open bill of a tile (RZState 正在消费) and its room-charge line; the
  // tile (a row already written, else a guest room of that code) holds it.
  bool openBill(const QString& billCode, const QString& tile, const QDateTime& start, int hourJF = 0,
                int rateType = 0, const char* price = "100");
  // The catalogue's goods of that code (added when it has none), for lines
  // the program writes: what a goods or service line names is a goods
  // record.
  bool catalogueGoods(const QString& code, const QString& name, int mtlType = 0);
  // A consumption line of a bill (MtlType 1 service, 6 room charge, 0 goods).
  bool addLine(int id, const QString& billCode, int mtlType, const QDateTime& start, const char* price,
               const QVariantMap& more = {});
  // Money taken at the desk as the checkout leaves it. A settlement "M<id>"
  // (Hotel_SFB) is paid in full in that mode and settles the departed bill
  // "K<id>" with one line of that money; paid by card, it names member
  // "C<id>", whose top-up covered it. A deposit "M<id>" (Hotel_YJGL) was
  // taken on the departed bill "D<id>", which its settlement "DS<id>" closed
  // with nothing more to pay.
  bool deskMoney(const char* table, int id, const QDateTime& at, const char* money, const QString& mode,
                 const QString& dept = {});

 private:
  core::DbTool& rowDb() override { return *db_; }
  testsupport::TempProgramFolder folder_;
  testsupport::FakeClock clock_;
  QTemporaryDir dir_;
  std::shared_ptr<core::DbTool> db_;
  std::unique_ptr<params::AccountSession> session_;
  int nextBillId_ = 1;
};

using testsupport::D;
QDateTime At(int day, int hour, int minute = 0);
// The charging rules of the shipped template with every switch on, and
// service units of 50 minutes.
params::ChargingRules DefaultRules();

}  // namespace roomstest

// In a test with an "engine" column: skips the PostgreSQL row without a
// server and opens the desk on the row's engine as `d`.
#define ROOMS_OPEN(d)               \
  QFETCH(int, engine);              \
  if (engine == 1) TV_REQUIRE_PG(); \
  roomstest::Desk d;                \
  QVERIFY2(d.open(engine), qPrintable(d.error()))
