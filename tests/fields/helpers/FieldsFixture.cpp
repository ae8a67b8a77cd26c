/*
 * Builds the two databases a form test runs on, publishes them through the core globals and takes
 * them down again. The constructor opens a system database and an account set in one temporary
 * folder, adds the test layouts to the first and runs a script on the second, and only then sets
 * the globals, fills the layout cache and marks itself ok. An earlier failure returns with the
 * reason in the error text, so a test must check ok() before it touches either database. The query
 * helpers turn results and errors into plain strings that a test can compare in one step.
 */
#include "fields/helpers/FieldsFixture.h"

#include <QFile>
#include <QtTest>

#include "core/DbGlobals.h"
#include "core/ShippedData.h"
#include "core/db/Recordset.h"
#include "core/mdlReg.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridExCache.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "support/ShippedDb.h"

namespace fieldstest {

namespace {
QString DataPath(const QString& name) { return QStringLiteral(TV_TEST_DATA_DIR "/") + name; }
}  // namespace

FieldsDbs::FieldsDbs(int engine) {
  ResetGlobals();
  sys_ = std::make_shared<core::DbTool>();
  if (!testsupport::OpenShippedDb(*sys_, engine, folder_.path(), core::ShippedData::kSystem, &error_)) return;
  // The test's layouts stand in for shipped ones of the same grid types.
  for (const char* table : {"GridList", "GridDisp"}) {
    // The delete has to run before the CSV load below, or rows of these grid types would stand
    // beside the test's own. DBTblList and DBTblField are not cleared, so their CSV rows are added
    // to what is there.
    if (!sys_->Execute(QStringLiteral("Delete From %1 Where GridType In (1001, 7001, 9001, 9002)").arg(QLatin1String(table)))) {
      error_ = sys_->LastError();
      return;
    }
  }
  for (const char* table : {"DBTblList", "DBTblField", "GridList", "GridDisp"}) {
    if (!sys_->LoadCsvRows(QString::fromLatin1(table), DataPath(QString::fromLatin1(table) + QStringLiteral(".csv")))) {
      error_ = QString::fromLatin1(table) + QStringLiteral(": ") + sys_->LastError();
      return;
    }
  }
  ado_ = std::make_shared<core::DbTool>();
  if (!testsupport::OpenShippedDb(*ado_, engine, folder_.path(), core::ShippedData::kTemplate, &error_)) return;
  QFile f(DataPath(QStringLiteral("fixture.sql")));
  if (!f.open(QIODevice::ReadOnly) || !ado_->ExecuteScript(QString::fromUtf8(f.readAll()))) {
    error_ = QStringLiteral("fixture.sql: ") + ado_->LastError();
    return;
  }
  // The globals must be set before the layout cache is filled, because that call reads
  // core::gDbSys.
  core::gDbSys = sys_;
  core::gDbAdo = ado_;
  core::gDBType = engine;
  // As at start-up: the layouts cached, the settings under the program's key.
  grid::mdlGridEx::InitGridDispFromDB(core::gDbSys.get());
  core::mdlReg::InitSettingPaths(QStringLiteral("SOFTWARE\\Orvasoft\\tvbath"), QStringLiteral("Postion"),
                                 QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
  ok_ = true;
}

// The globals share ownership of both tools, so they are dropped before the databases close. The
// null checks cover a constructor that returned before ado_ was made.
FieldsDbs::~FieldsDbs() {
  grid::gGridDispDict.clear();
  core::gDbAdo.reset();
  core::gDbSys.reset();
  if (ado_) ado_->Close();
  if (sys_) sys_->Close();
  ResetGlobals();
}

QString FieldsDbs::errorLog() const { return QString::fromUtf8(folder_.readFile(QStringLiteral("Log/ErrorOper.log"))); }

void AddEngineColumn() {
  QTest::addColumn<int>("engine");
  QTest::newRow("sqlite") << 0;
  QTest::newRow("pg") << 1;
}

QString Exec(core::DbTool& db, const QStringList& statements) {
  for (const QString& s : statements)
    if (!db.Execute(s)) return s + QStringLiteral(": ") + db.LastError();
  return {};
}

QString Exec(core::DbTool& db, const QString& sql, const QVariantList& params) {
  return db.Execute(sql, params) ? QString() : sql + QStringLiteral(": ") + db.LastError();
}

// Rows (1, x) and (2, y) give "1|x;2|y", and no rows give "". A failed query gives its error in
// angle brackets, so the comparison in the test fails and shows the reason. Separators inside a
// value are not escaped.
QString Rows(core::DbTool& db, const QString& sql, const QVariantList& params) {
  const core::RecordsetPtr rs = db.OpenRecordset(sql, params);
  if (!rs) return QStringLiteral("<%1>").arg(db.LastError());
  QStringList out;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    QStringList f;
    for (int i = 0; i < rs->FieldCount(); ++i) f << rs->Text(rs->FieldName(i));
    out << f.join('|');
  }
  return out.join(';');
}

// Runs at both ends of a fixture's life, so a value a test changes, such as gMemberAsCustomer,
// does not reach the next test.
void ResetGlobals() {
  core::gDBVer = 18;
  params::gUseDftDept = 0;
  params::gUserDept.clear();
  params::gImgSaveMode = 0;
  params::gMemberAsCustomer = 0;
  params::gAutoCalcCMtlAmount = 0;
  params::gDftCK.clear();
  params::gUserName = QStringLiteral("admin");
  params::gPermUserID = 0;
}

}  // namespace fieldstest
