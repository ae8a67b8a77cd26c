// Reading 100,000 rows through the recordset against a plain prepared
// QSqlQuery on the same database. Usage: bench_recordset [sqlite|pg] [rows]

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "support/TestDatabases.h"

namespace {

// Odd, so the median is a measured value: the third of five sorted times.
constexpr int kRuns = 5;

// Sorts its own copy; an empty vector is not allowed.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool fill(core::DbTool& db, int rows) {
  if (!db.ExecuteScript(QStringLiteral("CREATE TABLE Goods (ID INTEGER PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(50),"
                                       " Price MONEY, Qty INTEGER, EditDate DATETIME, Remark MEMO);")))
    return false;
  if (!db.BeginTrans()) return false;
  // IDs start at 1, so the later condition "ID > 0" selects every row.
  for (int i = 1; i <= rows; ++i) {
    // The LL suffix makes the price product 64-bit; as an int it would overflow above 214,748
    // rows. Remark gets a text on every third row and a null QString on the others, so the readers
    // meet both cases.
    if (!db.Execute(QStringLiteral("Insert Into Goods (ID, Code, Name, Price, Qty, EditDate, Remark) Values (?, ?, ?, ?, ?, ?, ?)"),
                    {i, QStringLiteral("G%1").arg(i, 6, 10, QChar('0')), QStringLiteral("商品名称 %1").arg(i),
                     core::Decimal::FromRaw(i * 10'000LL).toVariant(), i % 97,
                     QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(i), i % 3 ? QString() : QStringLiteral("备注")}))
      return false;
  }
  return db.CommitTrans();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool pg = argc > 1 && QByteArray(argv[1]) == "pg";
  const int rows = argc > 2 ? QByteArray(argv[2]).toInt() : 100000;
  // Declared before db and therefore destroyed after it: the folder that holds the SQLite file
  // outlasts the connection.
  QTemporaryDir dir;
  core::DbTool db;
  if (!testsupport::OpenFreshDatabase(db, pg ? 1 : 0, dir.path() + QStringLiteral("/bench.sys"))) {
    std::fprintf(stderr, "no database: %s %s\n", qPrintable(db.LastError()), qPrintable(testsupport::PgCluster::instance().error()));
    return 1;
  }
  // The plain query gets a connection of its own to the same database.
  QSqlDatabase plain = QSqlDatabase::addDatabase(pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), QStringLiteral("plain"));
  if (pg) {
    const auto& cluster = testsupport::PgCluster::instance();
    plain.setHostName(cluster.host());
    plain.setPort(cluster.port());
    plain.setUserName(cluster.user());
    plain.setPassword(cluster.password());
    plain.setDatabaseName(db.DBName());
  } else {
    plain.setDatabaseName(db.FileName());
  }
  // The order counts: fill() commits first, and only then does the second connection open, since
  // it could not see uncommitted rows.
  if (!fill(db, rows) || !plain.open()) {
    std::fprintf(stderr, "setup failed: %s\n", qPrintable(db.LastError()));
    return 1;
  }
  // Both readers get the same text and the same bound 0, so they differ only in the access layer.
  const QString sql = QStringLiteral("Select ID, Code, Name, Price, Qty, EditDate, Remark From Goods Where ID > ?");
  std::vector<double> plainMs, rsMs;
  // Counts the cells that are not null, from both readers. Printing it at the end gives the reads
  // a visible result.
  qint64 sink = 0;
  for (int run = 0; run < kRuns; ++run) {
    QElapsedTimer t;
    t.start();
    {
      // Preparing, binding and destroying the query all fall within the measured time, as opening
      // and releasing the recordset do below. Forward-only spares the driver from caching rows for
      // moving back.
      QSqlQuery q(plain);
      q.setForwardOnly(true);
      q.prepare(sql);
      q.addBindValue(0);
      q.exec();
      while (q.next())
        for (int c = 0; c < 7; ++c) sink += q.value(c).isNull() ? 0 : 1;
    }
    plainMs.push_back(t.nsecsElapsed() / 1e6);
    t.start();
    {
      core::RecordsetPtr rs = db.OpenRecordset(sql, {0});
      // The check on rs covers a failed open: a null recordset ends the loop before anything is
      // read.
      for (; rs && !rs->Eof(); rs->MoveNext())
        for (int c = 0; c < 7; ++c) sink += rs->Field(c).isNull() ? 0 : 1;
    }
    rsMs.push_back(t.nsecsElapsed() / 1e6);
  }
  // The printed factor is recordset over plain: 150 ms against 100 ms shows as 1.50x.
  const double p = median(plainMs), r = median(rsMs);
  std::printf("%s, %d rows x 7 columns, median of %d runs\n", pg ? "PostgreSQL" : "SQLite", rows, kRuns);
  std::printf("  plain prepared QSqlQuery: %8.1f ms\n", p);
  std::printf("  DbTool::OpenRecordset:    %8.1f ms  (%.2fx)\n", r, r / p);
  std::printf("  (checksum %lld)\n", sink);
  return 0;
}
