// The cost of a login: verifying a password against its salted hash (the
// PBKDF2 iterations of core::PasswordHash), alone and through the login
// check on an account set made from the template.
// Usage: bench_login [runs]

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "core/PasswordHash.h"
#include "core/ShippedData.h"
#include "core/db/DbTool.h"
#include "core/mdlLogin.h"

namespace {
// Makes one hash of a fixed password, times verifying the password against it, then stores the
// same hash for the Admin user of a fresh temporary database and times the whole login check
// there. Both series therefore pay for the same hash, and the gap between their medians is what
// the check adds. A failing step ends the run with its own exit code, 2 to 5, before anything is
// printed.
double medianMs(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  // For an even count this is the upper of the two middle values: 4 runs give v[2]. The vector
  // must not be empty, which the lower bound of 1 on runs ensures.
  return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;
  const QString hash = core::PasswordHash::Make(QStringLiteral("secret"));

  std::vector<double> verify, check;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    if (!core::PasswordHash::Verify(QStringLiteral("secret"), hash)) return 2;
    verify.push_back(double(t.nsecsElapsed()) / 1e6);
  }

  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/set.sys");
  if (!core::ShippedData::CreateSqliteFile(path, core::ShippedData::kTemplate)) return 3;
  core::DbTool db;
  db.SetFileName(path);
  if (!db.Open() || !db.Execute(QStringLiteral("Update Sys_Users Set Pwd=? Where Name='Admin'"), {hash})) return 4;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    if (core::mdlLogin::CheckLogin(db, QStringLiteral("Admin"), QStringLiteral("secret")).outcome !=
        core::mdlLogin::CheckResult::Ok)
      return 5;
    check.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  std::printf("iterations %d, %d runs\n", core::PasswordHash::kIterations, runs);
  std::printf("PasswordHash::Verify      median %.1f ms, max %.1f ms\n", medianMs(verify),
              *std::max_element(verify.begin(), verify.end()));
  std::printf("mdlLogin::CheckLogin      median %.1f ms, max %.1f ms\n", medianMs(check),
              *std::max_element(check.begin(), check.end()));
  return 0;
}
