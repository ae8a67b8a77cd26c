/*
 * Opens an account set and a system database in a temporary folder and publishes both, with a user
 * and a login id, through the program's globals. open() has to succeed before the writers are
 * used. A failed step leaves its text in error_, and the destructor takes the globals back.
 */
#include "finder/helpers/FinderDb.h"

#include <QDir>

#include "core/DbGlobals.h"
#include "core/mdlReg.h"
#include "params/ParamGlobals.h"
#include "support/ShippedDb.h"
#include "support/BooksCheck.h"

namespace findertest {

namespace {

// Rows of the system database through a writer of their own.
class SysWriter final : public testsupport::RowWriter {
 public:
  explicit SysWriter(core::DbTool& db) : db_(db) {}
  using RowWriter::error;
  core::DbTool& rowDb() override { return db_; }

 private:
  core::DbTool& db_;
};

}  // namespace

Books::Books() : db_(std::make_shared<core::DbTool>()), sys_(std::make_shared<core::DbTool>()) {}

Books::~Books() {
  if (db_) testsupport::CheckBooksAtEnd(*db_);
  // Reset only while the global still holds this object's connection; one that replaced it since
  // stays.
  if (core::gDbAdo == db_) core::gDbAdo.reset();
  if (core::gDbSys == sys_) core::gDbSys.reset();
  params::gUserName.clear();
}

QString Books::settingsFile() const { return dir_.path() + QStringLiteral("/Config.ini"); }

bool Books::open(int engine, const QString& user) {
  // Shared by all objects in the process, so folder names go f1, f2 and so on, without repeating.
  static int n = 0;
  const QString folder = dir_.path() + QStringLiteral("/f%1").arg(++n);
  QDir().mkpath(folder);
  if (!testsupport::OpenShippedDb(*db_, engine, folder, QStringLiteral("tmptv"), &error_)) return false;
  if (!testsupport::OpenShippedDb(*sys_, 0, folder, QStringLiteral("sys"), &error_)) return false;
  // Published only after both databases opened, so a failed open() leaves the globals untouched.
  core::gDbAdo = db_;
  core::gDbSys = sys_;
  core::mdlReg::UseIniSettings(settingsFile());
  params::gUserName = user;
  params::gLoginID = 1;
  return true;
}

bool Books::sysInsert(const QString& table, const QVariantMap& row) {
  SysWriter w(*sys_);
  const bool ok = w.insert(table, row);
  // The writer is a local, so its error text is copied out before it goes.
  if (!ok) error_ = w.error();
  return ok;
}

bool Books::sysExec(const QString& sql, const QVariantList& params) {
  SysWriter w(*sys_);
  const bool ok = w.exec(sql, params);
  if (!ok) error_ = w.error();
  return ok;
}

}  // namespace findertest
