// Single-row inserts through DbTool: each in its own transaction, and all in
// one transaction, on SQLite (WAL, synchronous=FULL) and on PostgreSQL over
// the loopback (synchronous_commit=on; start with TV_PG_FSYNC=on for durable
// commits). Usage: bench_inserts [sqlite|pg] [rows] [folder for the SQLite file]

#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "support/TestDatabases.h"

namespace {

// Leaves the transaction to the caller, which lets both measurements share the same statement. i
// becomes the primary key, so a value may be used only once per table.
bool insertRow(core::DbTool& db, int i) {
  return db.Execute(QStringLiteral("Insert Into Pay (ID, BillCode, Money, PayDate) Values (?, ?, ?, ?)"),
                    {i, QStringLiteral("B%1").arg(i), core::Decimal::FromRaw(i * 10'000LL).toVariant(),
                     QDateTime(QDate(2026, 1, 15), QTime(9, 0))});
}

// Seconds the program took, or -1 when it failed.
double timed(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
             const QString& stdinFile = {}) {
  // The time covers the whole life of the process, including its start and, for the database
  // tools, opening the file or connecting.
  QProcess p;
  p.setProcessEnvironment(env);
  if (!stdinFile.isEmpty()) p.setStandardInputFile(stdinFile);
  QElapsedTimer t;
  t.start();
  p.start(program, args);
  // Waits up to ten minutes. A program that can't be started, runs out of time or exits with a
  // nonzero code gives -1, which callers must test before dividing by the result.
  if (!p.waitForFinished(600000) || p.exitCode() != 0) {
    std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
    return -1;
  }
  return t.nsecsElapsed() / 1e9;
}

void writeFile(const QString& path, const QByteArray& text) {
  // Replaces an existing file. f is closed when it goes out of scope, so the text is written out
  // before a tool is started on it.
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(text);
}

QByteArray insertText(int i) {
  // The first arg fills both places marked %1, the second the amount with two decimals: i = 250
  // gives id 250, code 'B250' and 2.50.
  return QStringLiteral("INSERT INTO pay (id, billcode, money, paydate) VALUES (%1, 'B%1', %2, '2026-01-15 09:00:00');\n")
      .arg(i)
      .arg(i / 100.0, 0, 'f', 2)
      .toUtf8();
}

// The sqlite3 shell on the same kind of file: WAL, synchronous=FULL.
void compareSqliteShell(const QString& folder, int rows, double each, double one) {
  // Without the shell on the path the comparison is left out, and the DbTool figures stand alone.
  if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) return;
  // Both scripts begin with this head because each runs on its own database file. The journal mode
  // has to be set before BEGIN, as SQLite can't switch to WAL inside a transaction, and
  // synchronous holds only for the connection that sets it.
  QByteArray head = "PRAGMA journal_mode=WAL;\nPRAGMA synchronous=FULL;\n"
                    "CREATE TABLE pay (id INTEGER PRIMARY KEY, billcode TEXT, money REAL, paydate TEXT);\n";
  QByteArray perRow = head, single = head + "BEGIN;\n";
  for (int i = 1; i <= rows; ++i) {
    perRow += "BEGIN;\n" + insertText(i) + "COMMIT;\n";
    single += insertText(i);
  }
  single += "COMMIT;\n";
  // The scripts are complete on disk before the clock starts, so building the SQL text isn't part
  // of the shell's time.
  writeFile(folder + QStringLiteral("/each.sql"), perRow);
  writeFile(folder + QStringLiteral("/one.sql"), single);
  const double e = timed(QStringLiteral("sqlite3"), {folder + QStringLiteral("/shell_each.db")}, QProcessEnvironment::systemEnvironment(),
                         folder + QStringLiteral("/each.sql"));
  const double o = timed(QStringLiteral("sqlite3"), {folder + QStringLiteral("/shell_one.db")}, QProcessEnvironment::systemEnvironment(),
                         folder + QStringLiteral("/one.sql"));
  // A failed run (-1) prints nothing. The factor is DbTool's time over the tool's: 12 s against 10
  // s prints 1.20x, so above 1 means DbTool was slower.
  if (e > 0) std::printf("sqlite3 shell, each in its own transaction: %8.2f s  %10.0f rows/s  (DbTool %.2fx the shell's time)\n", e, rows / e, each / e);
  if (o > 0) std::printf("sqlite3 shell, all in one transaction:      %8.2f s  %10.0f rows/s  (DbTool %.2fx the shell's time)\n", o, rows / o, one / o);
}

// pgbench (one INSERT per transaction) and psql (all in one transaction)
// against the same server.
void comparePgTools(const QString& folder, const QString& dbName, int rows, double each, double one) {
  auto& c = testsupport::PgCluster::instance();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // libpq reads the password from this variable, so psql and pgbench connect without prompting.
  env.insert(QStringLiteral("PGPASSWORD"), c.password());
  // The database name isn't among these, because psql takes it with -d and pgbench as its last
  // argument.
  const QStringList conn = {QStringLiteral("-h"), c.host(), QStringLiteral("-p"), QString::number(c.port()), QStringLiteral("-U"), c.user()};
  const QString psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
  if (psql.isEmpty()) return;
  // A table of its own, so the tools don't collide with the rows DbTool put into Pay. The serial
  // id lets pgbench repeat one fixed statement without breaking the primary key.
  writeFile(folder + QStringLiteral("/schema.sql"),
            "CREATE TABLE tool_pay (id serial PRIMARY KEY, billcode varchar(20), money numeric(19,6), paydate timestamp(0));\n");
  // By default psql carries on after an error in a script and can still exit with 0. ON_ERROR_STOP
  // makes it exit with a nonzero code, which timed turns into -1.
  if (timed(psql, conn + QStringList{QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), dbName, QStringLiteral("-f"), folder + QStringLiteral("/schema.sql")}, env) < 0) return;
  // The pgbench beside the server's own programs is preferred; the search path is the fallback. If
  // neither has it, only the psql comparison is made.
  QString pgbench = c.binFolder() + QStringLiteral("/pgbench");
  if (!QFileInfo(pgbench).isExecutable()) pgbench = QStandardPaths::findExecutable(QStringLiteral("pgbench"));
  if (!pgbench.isEmpty()) {
    writeFile(folder + QStringLiteral("/pgbench.sql"),
              "INSERT INTO tool_pay (billcode, money, paydate) VALUES ('B1', 12.34, '2026-01-15 09:00:00');\n");
    // One client running the script rows times gives the same number of single-row commits as the
    // DbTool loop. -n skips the vacuum of pgbench's standard tables, which aren't created here.
    const double e = timed(pgbench, conn + QStringList{QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-t"),
                                                       QString::number(rows), QStringLiteral("-f"), folder + QStringLiteral("/pgbench.sql"), dbName},
                           env);
    if (e > 0) std::printf("pgbench, each in its own transaction:      %8.2f s  %10.0f rows/s  (DbTool %.2fx pgbench's time)\n", e, rows / e, each / e);
  }
  // psql commits each statement by itself unless the script opens a transaction, so BEGIN and
  // COMMIT are written out.
  QByteArray single = "BEGIN;\n";
  for (int i = 1; i <= rows; ++i)
    single += QStringLiteral("INSERT INTO tool_pay (billcode, money, paydate) VALUES ('B%1', 12.34, '2026-01-15 09:00:00');\n").arg(i).toUtf8();
  single += "COMMIT;\n";
  writeFile(folder + QStringLiteral("/one.sql"), single);
  const double o = timed(psql, conn + QStringList{QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), dbName, QStringLiteral("-f"), folder + QStringLiteral("/one.sql")}, env);
  if (o > 0) std::printf("psql, all in one transaction:              %8.2f s  %10.0f rows/s  (DbTool %.2fx psql's time)\n", o, rows / o, one / o);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool pg = argc > 1 && QByteArray(argv[1]) == "pg";
  const int rows = argc > 2 ? QByteArray(argv[2]).toInt() : 10000;
  // The third argument chooses the disk that is measured, which matters because a synced commit
  // waits for it. Qt replaces the XXXXXX with random characters, so runs in the same folder don't
  // meet.
  QTemporaryDir tmp(argc > 3 ? QString::fromLocal8Bit(argv[3]) + QStringLiteral("/benchXXXXXX") : QString());
  core::DbTool db;
  if (!testsupport::OpenFreshDatabase(db, pg ? 1 : 0, tmp.path() + QStringLiteral("/bench.sys"))) {
    std::fprintf(stderr, "no database: %s %s\n", qPrintable(db.LastError()), qPrintable(testsupport::PgCluster::instance().error()));
    return 1;
  }
  // Lets psql and pgbench connect to the same database that DbTool fills.
  const QString pgName = db.DBName();
  if (pg)
    std::printf("PostgreSQL on 127.0.0.1:%d (fsync=%s)\n", testsupport::PgCluster::instance().port(),
                qPrintable(qEnvironmentVariable("TV_PG_FSYNC", QStringLiteral("off"))));
  else
    std::printf("SQLite file %s\n", qPrintable(db.FileName()));
  if (!db.ExecuteScript(QStringLiteral("CREATE TABLE Pay (ID INTEGER PRIMARY KEY, BillCode VARCHAR(20), Money MONEY, PayDate DATETIME);")))
    return 1;
  QElapsedTimer t;
  t.start();
  for (int i = 1; i <= rows; ++i) {
    // A new transaction on every pass, so each row pays for its own commit, and that commit is
    // inside the measured time.
    core::ScopedTransaction tx(db);
    if (!insertRow(db, i) || !tx.Commit()) {
      std::fprintf(stderr, "insert %d: %s\n", i, qPrintable(db.LastError()));
      return 1;
    }
  }
  const double each = t.nsecsElapsed() / 1e9;
  t.start();
  {
    core::ScopedTransaction tx(db);
    // IDs go on after the first loop, 10,001 to 20,000 for 10,000 rows, because the lower ones are
    // already taken in the primary key. Both loops insert the same number of rows.
    for (int i = rows + 1; i <= 2 * rows; ++i)
      if (!insertRow(db, i)) return 1;
    if (!tx.Commit()) return 1;
  }
  // Read after the block has closed, so the commit and the end of the transaction object are both
  // counted.
  const double one = t.nsecsElapsed() / 1e9;
  std::printf("%d rows, each in its own transaction: %8.2f s  %10.0f rows/s\n", rows, each, rows / each);
  std::printf("%d rows, all in one transaction:      %8.2f s  %10.0f rows/s\n", rows, one, rows / one);
  // The tools run after both DbTool measurements, so their load can't disturb those times.
  if (pg) comparePgTools(tmp.path(), pgName, rows, each, one);
  else compareSqliteShell(tmp.path(), rows, each, one);
  return 0;
}
