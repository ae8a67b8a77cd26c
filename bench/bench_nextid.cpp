// Next numbers drawn by 8 processes at once on one PostgreSQL database (or a
// SQLite file): numbers per second, and a check that none came twice.
// Usage: bench_nextid [pg|sqlite] [numbers per process] [processes]

#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "support/TestDatabases.h"

namespace {

// One program plays both parts. The parent makes a fresh database with one table and starts copies
// of itself with --worker; these find the connection and the count in their environment, draw
// their numbers and print them one to a line. The parent waits for them, gathers the lines and
// compares the count with the set of distinct values. A duplicate makes the exit code 1, so the
// run is a check as well as a measurement.
int worker() {
  core::DbTool db;
  if (!testsupport::OpenFromEnvironment(db)) return 2;
  const int count = qEnvironmentVariableIntValue("TVDB_COUNT");
  // The numbers are gathered here and written in one go at the end, so the pipe to the parent does
  // not slow the drawing.
  QByteArray out;
  for (int i = 0; i < count; ++i) {
    const auto id = core::DrawIds(db, QStringLiteral("Doc"), QStringLiteral("ID"));
    if (!id) {
      std::fprintf(stderr, "%s\n", qPrintable(db.LastError()));
      return 3;
    }
    out += QByteArray::number(*id) + '\n';
  }
  std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // This must come before the other arguments are read: a copy that missed it would act as a
  // parent and start copies of its own.
  if (argc > 1 && QByteArray(argv[1]) == "--worker") return worker();
  const bool pg = !(argc > 1 && QByteArray(argv[1]) == "sqlite");
  const int count = argc > 2 ? QByteArray(argv[2]).toInt() : 2000;
  const int processes = argc > 3 ? QByteArray(argv[3]).toInt() : 8;
  QTemporaryDir dir;
  core::DbTool db;
  if (!testsupport::OpenFreshDatabase(db, pg ? 1 : 0, dir.path() + QStringLiteral("/ids.sys"))) {
    std::fprintf(stderr, "no database: %s %s\n", qPrintable(db.LastError()), qPrintable(testsupport::PgCluster::instance().error()));
    return 1;
  }
  if (!db.ExecuteScript(QStringLiteral("CREATE TABLE Doc (ID INTEGER PRIMARY KEY, Name VARCHAR(20));"))) return 1;
  QProcessEnvironment env = testsupport::ConnectionEnvironment(db);
  env.insert(QStringLiteral("TVDB_COUNT"), QString::number(count));
  std::vector<std::unique_ptr<QProcess>> workers;
  QElapsedTimer t;
  // The time includes starting the processes and opening their connections, so a small count gives
  // a lower rate.
  t.start();
  for (int i = 0; i < processes; ++i) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--worker")});
    workers.push_back(std::move(p));
  }
  QList<qint64> ids;
  for (auto& p : workers) {
    // All workers are already running, so waiting for them in turn does not hold the later ones
    // back. The limit of ten minutes applies to each wait.
    if (!p->waitForFinished(600000) || p->exitCode() != 0) {
      std::fprintf(stderr, "worker failed: %s\n", p->readAllStandardError().constData());
      return 1;
    }
    for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
      if (!line.isEmpty()) ids << line.toLongLong();
  }
  const double secs = t.nsecsElapsed() / 1e9;
  const QSet<qint64> distinct(ids.begin(), ids.end());
  // Duplicates are the surplus over the distinct values: 16,000 numbers with 15,998 distinct ones
  // count as 2.
  std::printf("%s: %d processes x %d numbers = %lld in %.2f s: %.0f numbers/s, %lld duplicates, range %lld..%lld\n",
              pg ? "PostgreSQL" : "SQLite", processes, count, qint64(ids.size()), secs, ids.size() / secs,
              qint64(ids.size() - distinct.size()), *std::min_element(ids.begin(), ids.end()),
              *std::max_element(ids.begin(), ids.end()));
  return ids.size() == distinct.size() ? 0 : 1;
}
