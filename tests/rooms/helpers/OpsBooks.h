#pragma once
// The room desk of the charging tests (template, fixed clock, charging
// parameters) with a scripted prompter, the workstation's edition and
// warehouse, and the small front desk of the ops_ fixtures.

#include <memory>

#include <QStringList>
#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "grid/FlexGridModel.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "rooms/mdlHotelJS.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"

namespace opstest {

inline const QDateTime kStart(QDate(2026, 12, 12), QTime(14, 0));

// A grid with one fixed row and column and the data columns keyed in order.
inline std::unique_ptr<grid::FlexGridModel> KeyedGrid(const QStringList& keys, int dataRows = 0) {
  auto g = std::make_unique<grid::FlexGridModel>();
  g->setCols(keys.size() + 1);
  g->setFixedCols(1);
  g->setRows(dataRows + 1);
  g->setFixedRows(1);
  for (int c = 0; c < keys.size(); ++c) g->setColKey(c + 1, keys[c]);
  return g;
}

class Books : public roomstest::Desk {
 public:
  // The template plus the fixtures: technicians A-D in that queue order,
  // hand cards, leisure rooms and one open bill "K01" on hand card K01.
  bool open(int engine) {
    if (!Desk::open(engine)) return false;
    clock().set(kStart);
    core::gSoftID = 27;
    core::gUseYLStockView = 1;
    params::gDftCK = QStringLiteral("吧台");
    rooms::gChageJSState = 1;
    for (const char* t : {"YL_JS", "YL_SP", "YL_Hotel", "Hotel_BKKD"})
      if (!load(QString::fromLatin1(t))) return false;
    return true;
  }
  QString error() const { return loadError_.isEmpty() ? Desk::error() : loadError_; }
  testsupport::ScriptedPrompter& prompter() { return prompter_; }

  bool load(const QString& table) {
    const bool ok = db().LoadCsvRows(table, QStringLiteral(TV_TEST_DATA_DIR "/ops_%1.csv").arg(table));
    if (!ok) loadError_ = table + QStringLiteral(": ") + db().LastError();
    return ok;
  }

  // The rotation queue as "A,C,D,B" and the states as "闲忙闲闲" (by code).
  QString queue() { return column(QStringLiteral("Select Code From YL_JS Order By OrderNo, Code"), QStringLiteral(",")); }
  QString states() { return column(QStringLiteral("Select JSState From YL_JS Order By Code"), QString()); }
  // The first column of a query's rows, joined.
  QString column(const QString& sql, const QString& sep) {
    QStringList out;
    auto rs = db().OpenRecordset(sql);
    for (; rs && !rs->Eof(); rs->MoveNext()) out << rs->Text(rs->FieldName(0));
    return out.join(sep);
  }

 private:
  testsupport::ScriptedPrompter prompter_;
  QString loadError_;
};

}  // namespace opstest

// In a test with an "engine" column: skips the PostgreSQL row without a
// server and opens the books on the row's engine as `b`.
#define OPS_OPEN(b)                 \
  QFETCH(int, engine);              \
  if (engine == 1) TV_REQUIRE_PG(); \
  opstest::Books b;                 \
  QVERIFY2(b.open(engine), qPrintable(b.error()))
