#pragma once
// A program folder for the account-set services on either engine: the
// template in Data (engine 0) or on the test cluster (engine 1, built on
// first use), a work folder, an empty management database in gDbMng, and
// the connection settings of the engine. Everything is closed and reset
// afterwards.

#include <QString>

#include "core/DbGlobals.h"
#include "support/TempProgramFolder.h"

namespace testsupport {

class AccountSetFixture {
 public:
  AccountSetFixture() = default;
  ~AccountSetFixture();

  // Engine 1 needs the cluster (TV_REQUIRE_PG() first).
  bool setUp(int engine, QString* error = nullptr);

  int engine() const { return engine_; }
  QString path() const { return tmp_.path(); }
  QString workFolder() const;
  core::DbTool& mng() { return *core::gDbMng; }
  // A code no earlier test of this process has used (databases of the
  // cluster outlive a test).
  static QString uniqueCode(const QString& stem);

 private:
  TempProgramFolder tmp_;
  int engine_ = 0;
};

}  // namespace testsupport
