#pragma once
// The shipped system database (layouts, TypeList rows) as core::gDbSys for
// the life of a test, on SQLite whatever the account set's engine.

#include <memory>

#include <QTemporaryDir>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "support/ShippedDb.h"

namespace frontdesktest {

class SysDb {
 public:
  SysDb() : db_(std::make_shared<core::DbTool>()) {}
  ~SysDb() {
    if (core::gDbSys == db_) core::gDbSys.reset();
  }
  SysDb(const SysDb&) = delete;
  SysDb& operator=(const SysDb&) = delete;
  bool open() {
    if (!testsupport::OpenShippedDb(*db_, 0, dir_.path(), QStringLiteral("sys"))) return false;
    core::gDbSys = db_;
    return true;
  }
  core::DbTool& db() { return *db_; }

 private:
  QTemporaryDir dir_;
  std::shared_ptr<core::DbTool> db_;
};

}  // namespace frontdesktest
