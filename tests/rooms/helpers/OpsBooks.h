#pragma once
// The shipped account-set template on one engine as the open account set,
// with a logged-in user, a fixed clock, a scripted prompter and the small
// front desk of the ops_ fixtures.

#include <memory>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "rooms/mdlHotelJS.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TempProgramFolder.h"

namespace opstest {

inline const QDateTime kStart(QDate(2026, 12, 12), QTime(14, 0));

class Books {
 public:
  Books() : db_(std::make_shared<core::DbTool>()) {}
  ~Books() {
    if (core::gDbAdo == db_) core::gDbAdo.reset();
  }
  Books(const Books&) = delete;
  Books& operator=(const Books&) = delete;

  // The template plus the fixtures: technicians A-D in that queue order,
  // hand cards, leisure rooms and one open bill "K01" on hand card K01.
  bool open(int engine) {
    if (!testsupport::OpenShippedDb(*db_, engine, dir_.path(), QStringLiteral("tmptv"), &error_)) return false;
    core::gDbAdo = db_;
    core::gSoftID = 27;
    core::gUseYLStockView = 1;
    params::gUserName = QStringLiteral("张三");
    params::gDftCK = QStringLiteral("吧台");
    params::gHourMinutes = 50;
    rooms::gChageJSState = 1;
    for (const char* t : {"YL_JS", "YL_SP", "YL_Hotel", "Hotel_BKKD"})
      if (!load(QString::fromLatin1(t))) return false;
    return true;
  }
  QString error() const { return error_; }
  core::DbTool& db() { return *db_; }
  testsupport::FakeClock& clock() { return clock_; }
  testsupport::ScriptedPrompter& prompter() { return prompter_; }

  bool load(const QString& table) {
    const bool ok = db_->LoadCsvRows(table, QStringLiteral(TV_TEST_DATA_DIR "/ops_%1.csv").arg(table));
    if (!ok) error_ = table + QStringLiteral(": ") + db_->LastError();
    return ok;
  }
  bool insert(const QString& table, const QVariantMap& row) {
    QStringList cols, marks;
    QVariantList values;
    for (auto it = row.begin(); it != row.end(); ++it) {
      cols << it.key();
      marks << QStringLiteral("?");
      values << it.value();
    }
    const bool ok = db_->Execute(
        QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, cols.join(','), marks.join(',')), values);
    if (!ok) error_ = db_->LastError();
    return ok;
  }
  bool exec(const QString& sql, const QVariantList& params = {}) {
    const bool ok = db_->Execute(sql, params);
    if (!ok) error_ = db_->LastError();
    return ok;
  }
  QVariant scalar(const QString& sql, const QVariantList& params = {}) { return db_->Scalar(sql, params); }
  int count(const QString& sql, const QVariantList& params = {}) { return db_->Scalar(sql, params).toInt(); }

  // The rotation queue as "A,C,D,B" and the states as "闲忙闲闲" (by code).
  QString queue() { return column(QStringLiteral("Select Code From YL_JS Order By OrderNo, Code"), QString(","));}
  QString states() { return column(QStringLiteral("Select JSState From YL_JS Order By Code"), QString()); }

  QString column(const QString& sql, const QString& sep) {
    QStringList out;
    auto rs = db_->OpenRecordset(sql);
    for (; rs && !rs->Eof(); rs->MoveNext()) out << rs->Text(rs->FieldName(0));
    return out.join(sep);
  }

 private:
  testsupport::TempProgramFolder folder_;
  testsupport::FakeClock clock_{kStart};
  testsupport::ScriptedPrompter prompter_;
  QTemporaryDir dir_;
  std::shared_ptr<core::DbTool> db_;
  QString error_;
};

}  // namespace opstest

// In a test with an "engine" column: skips the PostgreSQL row without a
// server and opens the books on the row's engine as `b`.
#define OPS_OPEN(b)                 \
  QFETCH(int, engine);              \
  if (engine == 1) TV_REQUIRE_PG(); \
  opstest::Books b;                 \
  QVERIFY2(b.open(engine), qPrintable(b.error()))
