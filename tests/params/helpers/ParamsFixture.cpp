/*
 * Builds template databases in numbered subfolders of one temporary directory and hands them out
 * either loose or installed as the shared account set. OpenAccountSet goes through OpenTemplate
 * and also records the engine in core::gDBType, while SecondConnection opens another link from an
 * existing tool's settings. ResetGlobals puts the shared state back between cases.
 */
#include "params/helpers/ParamsFixture.h"

#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "params/ParamGlobals.h"
#include "params/ParmSet.h"
#include "params/Permissions.h"
#include "params/ValueDicts.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"

namespace paramstest {

namespace {
// Created on first use and removed with its contents when the process ends.
QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

QString NewSubFolder() {
  static int n = 0;
  const QString path = Folder().path() + QStringLiteral("/set%1").arg(++n);
  QDir().mkpath(path);
  return path;
}
}  // namespace

void AddEngineColumn() { testsupport::AddEngineRows(); }

std::unique_ptr<core::DbTool> OpenTemplate(int engine, QString* error) {
  auto db = std::make_unique<core::DbTool>();
  if (!testsupport::OpenShippedDb(*db, engine, NewSubFolder(), QStringLiteral("tmptv"), error)) return nullptr;
  return db;
}

// The result is a borrowed pointer, valid until the set is replaced. On failure it is null, yet
// gDBType already holds the new engine.
core::DbTool* OpenAccountSet(int engine, QString* error) {
  if (core::gDbAdo) core::gDbAdo->Close();
  core::gDbAdo = OpenTemplate(engine, error);
  core::gDBType = engine;
  return core::gDbAdo.get();
}

std::unique_ptr<core::DbTool> SecondConnection(const core::DbTool& db) {
  auto other = std::make_unique<core::DbTool>();
  other->SetDbType(db.DbType());
  other->SetFileName(db.FileName());
  other->SetDBName(db.DBName());
  other->SetUserName(db.UserName());
  other->SetPassword(db.Password());
  if (!other->Open()) return nullptr;
  return other;
}

// Stops at the first failure; statements that ran before it are not undone here.
QString Exec(core::DbTool& db, const QStringList& statements) {
  for (const QString& s : statements)
    if (!db.Execute(s)) return s + QStringLiteral(": ") + db.LastError();
  return QString();
}

QString Exec(core::DbTool& db, const QString& sql, const QVariantList& params) {
  return db.Execute(sql, params) ? QString() : sql + QStringLiteral(": ") + db.LastError();
}

// Passing false keeps the account set open and resets only the other globals.
void ResetGlobals(bool closeAccountSet) {
  using namespace params;
  if (closeAccountSet) core::CloseSharedConnections();
  gUser = {};
  gSystemParams = {};
  gRoleStrIndex = QStringLiteral("1");
  gDBIDIndex.clear();
  gMemberAsCustomer = 0;
  mdlSystem::gComboDict.Clear();
  mdlSystem::gMemGradeDict.Clear();
  mdlSystem::SetParmTemplateSource({});
  core::gSoftID = 27;
  core::gDBVer = 18;
  core::gLoginTime.clear();
  core::gLocalIP.clear();
  mdlSystem::ClearUserPermissions();
}

}  // namespace paramstest
