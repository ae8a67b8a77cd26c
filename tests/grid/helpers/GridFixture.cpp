/*
 * Builds the databases and shared grid state that a test runs on, and flattens query results and
 * grid cells into single strings a test can compare. The constructor opens the system database,
 * adds the layout rows, fills the layout cache and then opens the optional account set; a failing
 * step stores its message and returns, leaving ok_ false. The destructor takes the databases out
 * of the globals again. Shared state is reset at both ends, so cached layouts and hooks don't pass
 * from one test to the next.
 */
#include "grid/helpers/GridFixture.h"

#include <QDir>
#include <QFile>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/SeamRegistry.h"
#include "core/ShippedData.h"
#include "core/db/Recordset.h"
#include "core/mdlSystemSysDb.h"
#include "grid/FlexGridModel.h"
#include "grid/GridHooks.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridExCache.h"
#include "grid/mdlNavGrid.h"
#include "params/ValueDicts.h"
#include "support/ShippedDb.h"

namespace gridtest {

namespace {
QString DataPath(const QString& name) { return QStringLiteral(TV_TEST_DATA_DIR "/") + name; }
}  // namespace

GridDbs::GridDbs(int engine, bool withAccountSet) {
  ResetGridState();
  sys_ = std::make_shared<core::DbTool>();
  if (!testsupport::OpenShippedDb(*sys_, engine, folder_.path(), core::ShippedData::kSystem, &error_)) return;
  for (const char* table : {"GridList", "GridDisp"}) {
    // The extra rows must be in the tables before the cache is filled below, or the cached grid
    // list would lack the test layouts.
    if (!sys_->LoadCsvRows(QString::fromLatin1(table), DataPath(QString::fromLatin1(table) + QStringLiteral(".csv")))) {
      error_ = sys_->LastError();
      return;
    }
  }
  core::gDbSys = sys_;
  // As at start-up: every grid list row cached, columns on first use.
  core::gSoftID = 0;
  grid::mdlGridEx::InitGridDispFromDB(core::gDbSys.get());
  if (withAccountSet) {
    ado_ = std::make_shared<core::DbTool>();
    if (!testsupport::OpenShippedDb(*ado_, engine, folder_.path(), core::ShippedData::kTemplate, &error_)) return;
    QFile f(DataPath(QStringLiteral("fixture.sql")));
    if (!f.open(QIODevice::ReadOnly) || !ado_->ExecuteScript(QString::fromUtf8(f.readAll()))) {
      error_ = QStringLiteral("fixture.sql: ") + ado_->LastError();
      return;
    }
    core::gDbAdo = ado_;
  }
  core::gDBType = engine;
  ok_ = true;
}

// The globals drop their references before the connections close, so they never point at a closed
// database. Either pointer may still be null after an early return in the constructor. folder_ is
// declared first and so destroyed last, after both databases.
GridDbs::~GridDbs() {
  ResetGridState();
  core::gDbAdo.reset();
  core::gDbSys.reset();
  if (ado_) ado_->Close();
  if (sys_) sys_->Close();
}

QString GridDbs::errorLog() const { return QString::fromUtf8(folder_.readFile(QStringLiteral("Log/ErrorOper.log"))); }

// Statements that ran before the refused one are not undone here, and `failed` is left untouched
// on success.
bool Exec(core::DbTool& db, const QStringList& statements, QString* failed) {
  for (const QString& s : statements) {
    if (!db.Execute(s)) {
      if (failed) *failed = s + QStringLiteral(": ") + db.LastError();
      return false;
    }
  }
  return true;
}

// A refused query comes back as "<error text>", so a comparison shows the reason; a query without
// rows gives an empty string.
QString Rows(core::DbTool& db, const QString& sql) {
  const core::RecordsetPtr rs = db.OpenRecordset(sql);
  if (!rs) return QStringLiteral("<%1>").arg(db.LastError());
  QStringList out;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    QStringList f;
    for (int i = 0; i < rs->FieldCount(); ++i) f << rs->Text(rs->FieldName(i));
    out << f.join('|');
  }
  return out.join(';');
}

QString GridRows(const grid::FlexGridModel& g, const QList<int>& cols, int first) {
  QStringList out;
  // Any negative `first` means the row after the fixed ones; pass 0 to include the header rows.
  for (int r = first < 0 ? g.FixedRows() : first; r < g.Rows(); ++r) {
    QStringList f;
    if (cols.isEmpty()) {
      for (int c = 0; c < g.Cols(); ++c) f << g.TextMatrix(r, c);
    } else {
      for (int c : cols) f << g.TextMatrix(r, c);
    }
    out << f.join('|');
  }
  return out.join(';');
}

QList<int> Cols(const grid::FlexGridModel& g, const QStringList& keys) {
  QList<int> out;
  for (const QString& k : keys) out << g.ColIndex(k);
  return out;
}

QString ArtifactPath(const QString& name) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + name;
}

void ResetGridState() {
  grid::gGridDispDict.clear();
  grid::mdlNav::ClearDicColorDicts();
  grid::SetGoodsLineServices({});
  grid::SetBatchEditPrompt({});
  grid::SetEquipAmountHook({});
  grid::SetSizeGroupSource({});
  params::mdlSystem::gComboDict.Clear();
  core::seams::ResetReported();
  core::gSysVer = 5;
  core::gDBSysVer = 2;
}

}  // namespace gridtest
