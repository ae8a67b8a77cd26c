// Several processes on one database: numbers drawn at once never collide, and
// a process killed in the middle of a transaction leaves nothing of it. The
// test program starts copies of itself as the workers ("--worker <mode>").

#include <csignal>
#include <cstdio>

#include <QtTest>

#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/helpers/TestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// 8 workers with 60 numbers each make 480 drawn numbers.
constexpr int kWorkers = 8;
constexpr int kIdsPerWorker = 60;

// Runs in a child process, where QtTest's checks are out of reach, so the exit code carries the
// result: 3 open, 4 draw, 5 insert, 6 begin, 7 insert while holding, 8 never killed, 9 unknown
// mode. Reasons for 3 to 5 go to stderr, which the parent shows in its failure text.
int runWorker(const QByteArray& mode) {
  core::DbTool db;
  if (!testsupport::OpenFromEnvironment(db)) {
    std::fprintf(stderr, "open: %s\n", qPrintable(db.LastError()));
    return 3;
  }
  if (mode == "draw") {
    // A missing variable reads as 0: the worker would draw nothing and still exit with 0, and the
    // parent's row count would reveal it.
    const int count = qEnvironmentVariableIntValue("TVDB_COUNT");
    for (int i = 0; i < count; ++i) {
      const auto id = core::DrawIds(db, QStringLiteral("Doc"), QStringLiteral("ID"));
      if (!id) {
        std::fprintf(stderr, "draw: %s\n", qPrintable(db.LastError()));
        return 4;
      }
      // The key would refuse a number drawn twice.
      if (!db.Execute(QStringLiteral("Insert Into Doc (ID, Who) Values (?, ?)"), {*id, QCoreApplication::applicationPid()})) {
        std::fprintf(stderr, "insert %lld: %s\n", *id, qPrintable(db.LastError()));
        return 5;
      }
    }
    return 0;
  }
  if (mode == "hold") {
    if (!db.BeginTrans()) return 6;
    // IDs 1000 to 1199, each with a 500-character note, and no commit follows. The parent later
    // inserts 1000 itself.
    for (int i = 0; i < 200; ++i)
      if (!db.Execute(QStringLiteral("Insert Into Doc (ID, Who, Note) Values (?, 0, ?)"), {1000 + i, QString(500, 'x')})) return 7;
    std::printf("READY\n");
    // Output to a pipe is buffered, so without the flush READY would stay in this process and the
    // parent would wait in vain.
    std::fflush(stdout);
    // Longer than the 60 seconds the parent waits for READY, so the transaction is still open when
    // the kill comes.
    QThread::sleep(120);
    return 8;
  }
  return 9;
}

}  // namespace

class TestDbConcurrency : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void drawnIdsNeverCollide_data() { engines(); }
  void drawnIdsNeverCollide();
  void killedTransactionLeavesNoRows_data() { engines(); }
  void killedTransactionLeavesNoRows();

 private:
  void engines() { testsupport::AddEngineRows(); }
  QTemporaryDir dir_;
};

void TestDbConcurrency::drawnIdsNeverCollide() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool db;
  QVERIFY2(testdb::OpenFresh(db, engine, dir_, QStringLiteral("ids")), qPrintable(db.LastError()));
  QVERIFY(db.ExecuteScript(QStringLiteral("CREATE TABLE Doc (ID INTEGER PRIMARY KEY, Who INTEGER, Note MEMO);")));
  QVERIFY(db.Execute(QStringLiteral("Insert Into Doc (ID, Who) Values (7, 0)")));  // numbering goes on from here
  QProcessEnvironment env = testsupport::ConnectionEnvironment(db);
  env.insert(QStringLiteral("TVDB_COUNT"), QString::number(kIdsPerWorker));
  std::vector<std::unique_ptr<QProcess>> workers;
  // All workers are started before any is waited for; waiting inside this loop would run them one
  // after another and test no collision.
  for (int i = 0; i < kWorkers; ++i) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--worker"), QStringLiteral("dbconcurrency"), QStringLiteral("draw")});
    workers.push_back(std::move(p));
  }
  for (auto& p : workers) {
    QVERIFY(p->waitForFinished(180000));
    QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAllStandardError().constData());
  }
  // 480 drawn rows and the row inserted beforehand: 481.
  const int total = kWorkers * kIdsPerWorker + 1;
  QCOMPARE(db.Scalar(QStringLiteral("Select count(*) From Doc")).toInt(), total);
  QCOMPARE(db.Scalar(QStringLiteral("Select count(Distinct ID) From Doc")).toInt(), total);
  QCOMPARE(db.Scalar(QStringLiteral("Select Min(ID) From Doc Where Who <> 0")).toInt(), 8);
  // 7 + 480 = 487. With 480 distinct numbers between 8 and 487, the drawing has left no gap
  // either.
  QCOMPARE(db.Scalar(QStringLiteral("Select Max(ID) From Doc")).toInt(), 7 + kWorkers * kIdsPerWorker);
}

void TestDbConcurrency::killedTransactionLeavesNoRows() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool db;
  QVERIFY2(testdb::OpenFresh(db, engine, dir_, QStringLiteral("kill")), qPrintable(db.LastError()));
  QVERIFY(db.ExecuteScript(QStringLiteral("CREATE TABLE Doc (ID INTEGER PRIMARY KEY, Who INTEGER, Note MEMO);")));
  QVERIFY(db.Execute(QStringLiteral("Insert Into Doc (ID, Who) Values (1, 0)")));
  QProcess worker;
  worker.setProcessEnvironment(testsupport::ConnectionEnvironment(db));
  worker.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--worker"), QStringLiteral("dbconcurrency"), QStringLiteral("hold")});
  QByteArray out;
  QDeadlineTimer deadline(60000);
  // Ends on READY, after 60 seconds or when the worker dies early. The output is gathered in out
  // because the word may arrive in pieces.
  while (!out.contains("READY") && !deadline.hasExpired() && worker.state() != QProcess::NotRunning) {
    worker.waitForReadyRead(1000);
    out += worker.readAllStandardOutput();
  }
  QVERIFY2(out.contains("READY"), worker.readAllStandardError().constData());
  worker.kill();  // SIGKILL: no chance to clean up
  QVERIFY(worker.waitForFinished(30000));
  // Shows that the kill ended the worker; one that gave up by itself would have exited normally
  // with a code.
  QCOMPARE(worker.exitStatus(), QProcess::CrashExit);

  core::DbTool after;
  // The target is copied from db, which is then closed before the new connection opens. The count
  // thus comes from the stored database and not from a connection that was open during the kill.
  testdb::SameTarget(after, db);
  db.Close();
  QVERIFY2(after.Open(), qPrintable(after.LastError()));
  // Just the row inserted at the start; the worker's 200 are gone.
  QCOMPARE(after.Scalar(QStringLiteral("Select count(*) From Doc")).toInt(), 1);
  if (engine == 0) QCOMPARE(after.Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
  // The dead writer holds nothing: the same rows can be written now.
  QVERIFY2(after.Execute(QStringLiteral("Insert Into Doc (ID, Who) Values (1000, 1)")), qPrintable(after.LastError()));
}

// "--worker dbconcurrency <mode>": a copy of this executable as one of the workers.
int runWorkerMain(int argc, char** argv) { return argc > 3 ? runWorker(argv[3]) : 9; }

// The name has to match the argument after "--worker" in the start() calls above. The mode follows
// it as argv[3], for example "draw".
TV_TEST_WORKER("dbconcurrency", runWorkerMain)
TV_TEST_GUILESS_MAIN(TestDbConcurrency)

#include "tst_dbconcurrency.moc"
