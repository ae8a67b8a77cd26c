#pragma once
// The program as the census walks it: the edition's start-up with every
// service the program installs and its own board, the demo bath house at
// 20:00 on the fake clock, Admin logged in.

#include <QtTest>

#include "app/InstallServices.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"

namespace censustest {

// CTest runs each engine's walk as a test of its own, side by side: true
// when this run is the other engine's.
inline bool OtherEnginesWalk() {
  const QByteArray only = qgetenv("TV_CENSUS_ENGINE");
  return !only.isEmpty() && only != QTest::currentDataTag();
}

class CensusRun {
 public:
  CensusRun() = default;
  CensusRun(const CensusRun&) = delete;
  CensusRun& operator=(const CensusRun&) = delete;

  bool start(int engine) {
    if (!fixture_.start(engine)) return false;
    // The program's own board, which the shell's fixture leaves out.
    app::InstallFrontDesk();
    return fixture_.loginAs(QStringLiteral("Admin"));
  }
  shelltest::ShellFixture& fixture() { return fixture_; }

 private:
  // The demo rows for the whole run, set before the fixture starts.
  struct Demo {
    Demo() { qputenv("TVBATH_DEMO", "1"); }
    ~Demo() { qunsetenv("TVBATH_DEMO"); }
  } demo_;
  testsupport::FakeClock clock_{QDateTime(QDate(2026, 12, 15), QTime(20, 0))};
  shelltest::ShellFixture fixture_;
};

}  // namespace censustest
