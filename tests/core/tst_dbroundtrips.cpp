// Transactions with fewer waits for the server: on PostgreSQL a BEGIN goes
// out with the transaction's first statement, statements queued for the
// commit go out with it, and a number drawn ahead goes out in front of
// whatever reaches the server next. Whatever travels together, a transaction still
// holds, shows and fails as one, on both engines.

#include <memory>

#include <QtTest>

#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/ScopedTransaction.h"
#include "core/helpers/TestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

const QString kInsertDoc = QStringLiteral("Insert Into Doc (ID, Who) Values (?, ?)");

}  // namespace

class TestDbRoundTrips : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void uncommittedWorkStaysHidden_data() { engines(); }
  void uncommittedWorkStaysHidden();
  void failedFirstStatementRollsBack_data();
  void failedFirstStatementRollsBack();
  void emptyAndNestedTransactions_data() { engines(); }
  void emptyAndNestedTransactions();
  void firstUseGoesWithItsPreparation_data() { engines(); }
  void firstUseGoesWithItsPreparation();
  void roundTripsOfATransaction_data();
  void roundTripsOfATransaction();
  void queuedStatementsRunInOrderAtCommit_data() { engines(); }
  void queuedStatementsRunInOrderAtCommit();
  void queuedDuplicateFailsTheCommit_data() { engines(); }
  void queuedDuplicateFailsTheCommit();
  void rollbackDropsQueuedStatements_data() { engines(); }
  void rollbackDropsQueuedStatements();
  void drawAheadGoesWithTheNextExchange_data();
  void drawAheadGoesWithTheNextExchange();
  void drawAheadOutlivesTheTransactionThatCarriedIt_data();
  void drawAheadOutlivesTheTransactionThatCarriedIt();
  void drawAheadOnItsOwnFailingAndDropped_data() { engines(); }
  void drawAheadOnItsOwnFailingAndDropped();
  void statementsTogetherGoInOneExchange_data() { engines(); }
  void statementsTogetherGoInOneExchange();
  void failureInABatchUndoesIt_data();
  void failureInABatchUndoesIt();
  void readsAfterTheCommitGoWithIt_data() { engines(); }
  void readsAfterTheCommitGoWithIt();

 private:
  void engines() { testsupport::AddEngineRows(); }
  // The engine's database with an empty Doc table; a second connection to it in `other`.
  core::DbTool* fixture(int engine, core::DbTool* other = nullptr);
  static QString ids(core::DbTool& db) { return testdb::Rows(db, QStringLiteral("Select ID From Doc Order By ID")); }

  QTemporaryDir dir_;
  std::unique_ptr<core::DbTool> db_[2];
};

core::DbTool* TestDbRoundTrips::fixture(int engine, core::DbTool* other) {
  if (!db_[engine]) {
    auto db = std::make_unique<core::DbTool>();
    if (!testdb::OpenFresh(*db, engine, dir_, QStringLiteral("roundtrips")) ||
        !db->ExecuteScript(QStringLiteral("CREATE TABLE Doc (ID INTEGER PRIMARY KEY, Who INTEGER);"))) {
      qWarning() << "fixture:" << db->LastError();
      return nullptr;
    }
    db_[engine] = std::move(db);
  }
  core::DbTool* db = db_[engine].get();
  // A case that failed half-way leaves its transaction to the next one.
  while (db->TransDepth() > 0) db->RollbackTrans();
  if (!db->ClearTable(QStringLiteral("Doc"))) return nullptr;
  if (other) {
    testdb::SameTarget(*other, *db);
    if (!other->Open()) return nullptr;
  }
  return db;
}

// A BEGIN that never reached the server would leave each statement committed
// on its own, visible to everybody at once.
void TestDbRoundTrips::uncommittedWorkStaysHidden() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool other;
  core::DbTool* db = fixture(engine, &other);
  QVERIFY(db);
  QVERIFY(db->BeginTrans());
  QVERIFY2(db->Execute(kInsertDoc, {1, 0}), qPrintable(db->LastError()));
  QVERIFY(db->Execute(kInsertDoc, {2, 0}));
  QCOMPARE(ids(other), QString());
  QVERIFY(db->RollbackTrans());
  QCOMPARE(ids(*db), QString());

  QVERIFY(db->BeginTrans());
  QVERIFY(db->Execute(kInsertDoc, {3, 0}));
  QCOMPARE(ids(other), QString());
  QVERIFY2(db->CommitTrans(), qPrintable(db->LastError()));
  QCOMPARE(ids(other), QStringLiteral("3"));
}

void TestDbRoundTrips::failedFirstStatementRollsBack_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QString>("state");
  for (int engine = 0; engine < 2; ++engine) {
    const QString e = testdb::EngineName(engine) + QStringLiteral(": ");
    const auto on = [engine](const char* state) { return engine == 1 ? QString::fromLatin1(state) : QString(); };
    // The server refuses the statement when it runs, or already when it is prepared.
    QTest::newRow(qPrintable(e + "duplicate key")) << engine << QStringLiteral("Insert Into Doc (ID, Who) Values (1, 9)") << on("23505");
    QTest::newRow(qPrintable(e + "missing table")) << engine << QStringLiteral("Insert Into NoSuchTable (ID) Values (1)") << on("42P01");
  }
}

void TestDbRoundTrips::failedFirstStatementRollsBack() {
  QFETCH(int, engine);
  QFETCH(QString, sql);
  QFETCH(QString, state);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = fixture(engine);
  QVERIFY(db);
  QVERIFY(db->Execute(kInsertDoc, {1, 0}));
  {
    core::ScopedTransaction tx(*db);
    QVERIFY(tx.ok());
    QVERIFY(!db->Execute(sql));
    QVERIFY(!db->LastError().isEmpty());
    QCOMPARE(db->LastErrorState(), state);
    QVERIFY(!db->Execute(kInsertDoc, {2, 0}));  // the transaction is failed
    QVERIFY(!tx.Commit());
  }
  QCOMPARE(db->TransDepth(), 0);
  // The connection goes on as before.
  QVERIFY2(db->Execute(kInsertDoc, {3, 0}), qPrintable(db->LastError()));
  QCOMPARE(db->LastErrorState(), QString());
  QVERIFY(db->BeginTrans());
  QVERIFY(db->Execute(kInsertDoc, {4, 0}));
  QVERIFY(db->CommitTrans());
  QCOMPARE(ids(*db), QStringLiteral("1;3;4"));
}

void TestDbRoundTrips::emptyAndNestedTransactions() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool other;
  core::DbTool* db = fixture(engine, &other);
  QVERIFY(db);
  const qint64 statements = db->StatementCount(), trips = db->RoundTrips();
  QVERIFY(db->BeginTrans());
  QVERIFY(db->CommitTrans());
  QVERIFY(db->BeginTrans());
  QVERIFY(db->RollbackTrans());
  QCOMPARE(db->StatementCount(), statements + 4);
  // PostgreSQL: nothing of them had to reach the server.
  QCOMPARE(db->RoundTrips(), engine == 1 ? trips : trips + 4);
  QCOMPARE(db->TransDepth(), 0);

  // A savepoint as the first thing of a transaction.
  QVERIFY(db->BeginTrans());
  QVERIFY(db->BeginTrans());
  QVERIFY(db->Execute(kInsertDoc, {1, 0}));
  QVERIFY(db->RollbackTrans());
  QVERIFY(db->BeginTrans());
  QVERIFY(db->Execute(kInsertDoc, {2, 0}));
  QVERIFY(db->CommitTrans());
  QCOMPARE(ids(other), QString());
  QVERIFY2(db->CommitTrans(), qPrintable(db->LastError()));
  QCOMPARE(ids(other), QStringLiteral("2"));
  QVERIFY(db->Execute(kInsertDoc, {3, 0}));
  QCOMPARE(ids(other), QStringLiteral("2;3"));
}

// A statement met for the first time on the connection goes to the server
// with its preparation, in one exchange; one the server refuses tells why
// and leaves the connection as it was.
void TestDbRoundTrips::firstUseGoesWithItsPreparation() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool other;
  core::DbTool* db = fixture(engine, &other);
  QVERIFY(db);
  const QString count = QStringLiteral("Select Count(*) From Doc Where ID > ?");
  for (int pass = 0; pass < 2; ++pass) {
    const qint64 before = db->RoundTrips();
    QCOMPARE(db->Scalar(count, {0}).toInt(), 0);
    QCOMPARE(db->RoundTrips() - before, 1);
  }
  const qint64 before = db->RoundTrips();
  QVERIFY(!db->Scalar(QStringLiteral("Select NoSuchColumn From Doc Where ID > ?"), {0}).isValid());
  QVERIFY2(db->LastError().contains(QStringLiteral("nosuchcolumn"), Qt::CaseInsensitive), qPrintable(db->LastError()));
  if (engine == 1) QCOMPARE(db->RoundTrips() - before, 1);
  QVERIFY(db->Execute(kInsertDoc, {7, 0}));
  QCOMPARE(db->Scalar(count, {0}).toInt(), 1);
}

void TestDbRoundTrips::roundTripsOfATransaction_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("atCommit");  // how many of the two inserts wait for the commit
  QTest::addColumn<int>("trips");
  for (int engine = 0; engine < 2; ++engine) {
    const QString e = testdb::EngineName(engine) + QStringLiteral(": ");
    // PostgreSQL: BEGIN with the first, the second, COMMIT with what waits for it.
    QTest::newRow(qPrintable(e + "both at once")) << engine << 0 << (engine == 1 ? 3 : 4);
    QTest::newRow(qPrintable(e + "second at commit")) << engine << 1 << (engine == 1 ? 2 : 4);
    QTest::newRow(qPrintable(e + "both at commit")) << engine << 2 << (engine == 1 ? 1 : 4);
  }
}

void TestDbRoundTrips::roundTripsOfATransaction() {
  QFETCH(int, engine);
  QFETCH(int, atCommit);
  QFETCH(int, trips);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool other;
  core::DbTool* db = fixture(engine, &other);
  QVERIFY(db);
  const QString update = QStringLiteral("Update Doc Set Who = Who + 1 Where ID = ?");
  // Prepared once, as a front desk's statements are after the first checkout.
  QVERIFY(db->Execute(kInsertDoc, {1, 0}));
  QVERIFY(db->Execute(update, {1}));
  const qint64 trips0 = db->RoundTrips(), statements0 = db->StatementCount();
  QVERIFY(db->BeginTrans());
  QVERIFY(atCommit == 2 ? db->ExecuteAtCommit(kInsertDoc, {2, 5}) : db->Execute(kInsertDoc, {2, 5}));
  QVERIFY(atCommit >= 1 ? db->ExecuteAtCommit(update, {2}) : db->Execute(update, {2}));
  QCOMPARE(ids(other), QStringLiteral("1"));
  const qint64 tripsBeforeCommit = db->RoundTrips();
  QVERIFY2(db->CommitTrans(), qPrintable(db->LastError()));
  QCOMPARE(db->RoundTrips() - trips0, qint64(trips));
  if (engine == 1) QCOMPARE(db->RoundTrips() - tripsBeforeCommit, 1);
  QCOMPARE(db->StatementCount() - statements0, 4);
  QCOMPARE(testdb::Rows(other, QStringLiteral("Select ID, Who From Doc Order By ID")), QStringLiteral("1|1;2|6"));
}

void TestDbRoundTrips::queuedStatementsRunInOrderAtCommit() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool other;
  core::DbTool* db = fixture(engine, &other);
  QVERIFY(db);
  QCOMPARE(db->ExecuteAtCommit(kInsertDoc, {1, 1}), true);  // no transaction: at once
  QCOMPARE(ids(other), QStringLiteral("1"));
  QVERIFY(db->BeginTrans());
  QVERIFY(db->ExecuteAtCommit(kInsertDoc, {2, 1}));
  QVERIFY(db->ExecuteAtCommit(QStringLiteral("Update Doc Set Who = Who * 10 Where ID = ?"), {2}));
  QVERIFY(db->ExecuteAtCommit(QStringLiteral("Update Doc Set Who = Who + 3 Where ID = ?"), {2}));
  QVERIFY(db->Execute(kInsertDoc, {3, 1}));
  QCOMPARE(ids(other), QStringLiteral("1"));
  QVERIFY2(db->CommitTrans(), qPrintable(db->LastError()));
  // Inserted, multiplied, then added to: (1 * 10) + 3.
  QCOMPARE(testdb::Rows(other, QStringLiteral("Select ID, Who From Doc Order By ID")), QStringLiteral("1|1;2|13;3|1"));
}

void TestDbRoundTrips::queuedDuplicateFailsTheCommit() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = fixture(engine);
  QVERIFY(db);
  QVERIFY(db->Execute(kInsertDoc, {1, 0}));
  const QString duplicate = QStringLiteral("Insert Into Doc (ID, Who) Values (1, 7)");
  {
    core::ScopedTransaction tx(*db);
    QVERIFY(tx.ok());
    QVERIFY(db->Execute(kInsertDoc, {10, 0}));
    // SQLite runs it at once and fails there; PostgreSQL finds out at the commit.
    QCOMPARE(db->ExecuteAtCommit(duplicate), engine == 1);
    QVERIFY(db->ExecuteAtCommit(kInsertDoc, {11, 0}) == (engine == 1));
    QVERIFY(!tx.Commit());
  }
  const QString commitError = db->LastError();
  QVERIFY(!commitError.isEmpty());
  QCOMPARE(db->LastErrorState(), engine == 1 ? QStringLiteral("23505") : QString());
  QCOMPARE(db->TransDepth(), 0);
  QCOMPARE(ids(*db), QStringLiteral("1"));
  // The same statement on its own reports what the commit reported.
  QVERIFY(!db->Execute(duplicate));
  if (engine == 1) QCOMPARE(commitError, db->LastError());
  QVERIFY2(db->Execute(kInsertDoc, {12, 0}), qPrintable(db->LastError()));
  QCOMPARE(db->LastErrorState(), QString());
  QCOMPARE(ids(*db), QStringLiteral("1;12"));
}

void TestDbRoundTrips::rollbackDropsQueuedStatements() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = fixture(engine);
  QVERIFY(db);
  QVERIFY(db->BeginTrans());
  QVERIFY(db->ExecuteAtCommit(kInsertDoc, {1, 0}));
  QVERIFY(db->RollbackTrans());
  QVERIFY(db->BeginTrans());
  QVERIFY(db->Execute(kInsertDoc, {2, 0}));
  QVERIFY(db->CommitTrans());
  QCOMPARE(ids(*db), QStringLiteral("2"));

  // A savepoint's queued statements go with it when it is undone, and join
  // the enclosing level when it is released.
  QVERIFY(db->BeginTrans());
  QVERIFY(db->BeginTrans());
  QVERIFY(db->ExecuteAtCommit(kInsertDoc, {3, 0}));
  QVERIFY(db->RollbackTrans());
  QVERIFY(db->BeginTrans());
  QVERIFY(db->ExecuteAtCommit(kInsertDoc, {4, 0}));
  QVERIFY(db->CommitTrans());
  QVERIFY(db->ExecuteAtCommit(kInsertDoc, {5, 0}));
  QVERIFY2(db->CommitTrans(), qPrintable(db->LastError()));
  QCOMPARE(ids(*db), QStringLiteral("2;4;5"));
}

void TestDbRoundTrips::drawAheadGoesWithTheNextExchange_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("carrier");  // what reaches the server first after the draws
  QTest::addColumn<int>("extraTrips");   // PostgreSQL: the draws' cost in round trips
  for (int engine = 0; engine < 2; ++engine) {
    const QString e = testdb::EngineName(engine) + QStringLiteral(": ");
    QTest::newRow(qPrintable(e + "statement")) << engine << QStringLiteral("statement") << 0;
    QTest::newRow(qPrintable(e + "commit")) << engine << QStringLiteral("commit") << 0;
    // A savepoint goes through the driver, which cannot carry them: on their own first.
    QTest::newRow(qPrintable(e + "savepoint")) << engine << QStringLiteral("savepoint") << 1;
  }
}

void TestDbRoundTrips::drawAheadGoesWithTheNextExchange() {
  QFETCH(int, engine);
  QFETCH(QString, carrier);
  QFETCH(int, extraTrips);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = fixture(engine);
  QVERIFY(db);
  const bool pg = engine == 1;
  const QString field = QStringLiteral("ID");
  // One transaction of one statement; the draws, when given, go with it.
  std::shared_ptr<core::DrawnIds> three, one;
  const auto transaction = [&](int id, bool draws) {
    if (draws) {
      three = core::DrawIdsAhead(*db, QStringLiteral("Doc"), field, 3);
      one = core::DrawIdsAhead(*db, QStringLiteral("Doc"), field);
    }
    const qint64 start = db->RoundTrips();
    if (!db->BeginTrans()) return false;
    if (carrier == QLatin1String("savepoint") && !db->BeginTrans()) return false;
    if (!(carrier == QLatin1String("commit") ? db->ExecuteAtCommit(kInsertDoc, {id, 0}) : db->Execute(kInsertDoc, {id, 0})))
      return false;
    if (draws && carrier != QLatin1String("commit")) {
      // Already answered: asking costs nothing.
      const qint64 before = db->RoundTrips();
      if (!one->First() || db->RoundTrips() != before) return false;
      if (pg && carrier == QLatin1String("statement") && before - start != 1) return false;  // draws + BEGIN + statement
    }
    if (carrier == QLatin1String("savepoint") && !db->CommitTrans()) return false;
    return db->CommitTrans();
  };
  // Once without draws, which also prepares the statement.
  QVERIFY2(transaction(1, false), qPrintable(db->LastError()));
  qint64 trips = db->RoundTrips(), statements = db->StatementCount();
  QVERIFY2(transaction(2, false), qPrintable(db->LastError()));
  const qint64 plainTrips = db->RoundTrips() - trips, plainStatements = db->StatementCount() - statements;
  if (pg && carrier == QLatin1String("statement")) QCOMPARE(plainTrips, 2);  // BEGIN + statement, COMMIT

  trips = db->RoundTrips();
  statements = db->StatementCount();
  QVERIFY2(transaction(3, true), qPrintable(db->LastError()));
  if (pg) {
    QCOMPARE(db->RoundTrips() - trips, plainTrips + extraTrips);
    QCOMPARE(db->StatementCount() - statements, plainStatements + 2);
  }
  QCOMPARE(ids(*db), QStringLiteral("1;2;3"));
  const std::optional<qint64> first = three->First(), last = one->First();
  QVERIFY2(first && last, qPrintable(three->Error() + one->Error()));
  QVERIFY(*first >= 3);  // past the rows there before it
  // The two draws took 3 and 1 numbers, and the counter stands past both.
  QCOMPARE(*last, *first + 3);
  const std::optional<qint64> next = core::DrawIds(*db, QStringLiteral("Doc"), field);
  QVERIFY(next);
  QCOMPARE(*next, *last + 1);
}

void TestDbRoundTrips::drawAheadOutlivesTheTransactionThatCarriedIt_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("sql");  // the transaction's first statement
  for (int engine = 0; engine < 2; ++engine) {
    const QString e = testdb::EngineName(engine) + QStringLiteral(": ");
    QTest::newRow(qPrintable(e + "rolled back")) << engine << QStringLiteral("Insert Into Doc (ID, Who) Values (1, 0)");
    QTest::newRow(qPrintable(e + "failing statement")) << engine << QStringLiteral("Insert Into NoSuchTable (ID) Values (1)");
  }
}

// The draw commits by itself, before the transaction it travelled with: the
// counter stays raised whatever becomes of that transaction.
void TestDbRoundTrips::drawAheadOutlivesTheTransactionThatCarriedIt() {
  QFETCH(int, engine);
  QFETCH(QString, sql);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool other;
  core::DbTool* db = fixture(engine, &other);
  QVERIFY(db);
  const auto drawn = core::DrawIdsAhead(*db, QStringLiteral("Doc"), QStringLiteral("ID"));
  QVERIFY(db->BeginTrans());
  const bool ran = db->Execute(sql);
  QVERIFY(db->RollbackTrans());
  QCOMPARE(ran, !sql.contains(QLatin1String("NoSuchTable")));
  QCOMPARE(ids(*db), QString());
  const std::optional<qint64> first = drawn->First();
  QVERIFY2(first, qPrintable(drawn->Error()));
  const std::optional<qint64> later = core::DrawIds(other, QStringLiteral("Doc"), QStringLiteral("ID"));
  QVERIFY2(later, qPrintable(other.LastError()));
  QCOMPARE(*later, *first + 1);
}

void TestDbRoundTrips::drawAheadOnItsOwnFailingAndDropped() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool other;
  core::DbTool* db = fixture(engine, &other);
  QVERIFY(db);
  const bool pg = engine == 1;
  // Asked for before anything else went out: sent on its own.
  qint64 trips = db->RoundTrips();
  const auto alone = core::DrawIdsAhead(*db, QStringLiteral("Doc"), QStringLiteral("ID"));
  if (pg) QCOMPARE(db->RoundTrips(), trips);
  const std::optional<qint64> first = alone->First();
  QVERIFY2(first, qPrintable(alone->Error()));
  if (pg) QCOMPARE(db->RoundTrips(), trips + 1);
  trips = db->RoundTrips();
  QCOMPARE(alone->First(), first);
  QCOMPARE(db->RoundTrips(), trips);

  // A draw that fails fails alone: the transaction it travels with goes on.
  const auto failing = core::DrawIdsAhead(*db, QStringLiteral("NoSuchTable"), QStringLiteral("ID"));
  QVERIFY(db->BeginTrans());
  QVERIFY2(db->Execute(kInsertDoc, {1, 0}), qPrintable(db->LastError()));
  QVERIFY2(db->CommitTrans(), qPrintable(db->LastError()));
  QCOMPARE(ids(other), QStringLiteral("1"));
  QVERIFY(!failing->First());
  // DrawIds on SQLite used to lose the reason in the rollback of its own transaction.
  QVERIFY(!failing->Error().isEmpty());
  QVERIFY(!db->LastError().isEmpty());
  QVERIFY(db->Execute(kInsertDoc, {2, 0}));
  QCOMPARE(core::DrawIds(*db, QStringLiteral("Doc"), QStringLiteral("ID")), std::optional<qint64>(*first + 1));

  // A draw still waiting when its connection closes is not made.
  const auto dropped = core::DrawIdsAhead(other, QStringLiteral("Doc"), QStringLiteral("ID"));
  other.Close();
  QCOMPARE(dropped->First().has_value(), !pg);
  QCOMPARE(core::DrawIds(*db, QStringLiteral("Doc"), QStringLiteral("ID")), std::optional<qint64>(*first + (pg ? 2 : 3)));
}

TV_TEST_GUILESS_MAIN(TestDbRoundTrips)

#include "tst_dbroundtrips.moc"

// Reads and writes sent together: one exchange with a server, each answer
// with its statement, outside a transaction and inside one (its BEGIN with
// them, nothing seen by others until the commit).
void TestDbRoundTrips::statementsTogetherGoInOneExchange() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool other;
  core::DbTool* db = fixture(engine, &other);
  QVERIFY(db);
  using T = core::DbTool::Together;
  std::vector<T> batch{{kInsertDoc, {1, 10}, false}, {kInsertDoc, {2, 20}, false},
                       {QStringLiteral("Select Count(*) From Doc"), {}, true},
                       {QStringLiteral("Select ID, Who From Doc Where ID > ? Order By ID"), {1}, true}};
  qint64 before = db->RoundTrips();
  QVERIFY2(db->RunTogether(batch), qPrintable(db->LastError()));
  if (engine == 1) QCOMPARE(db->RoundTrips() - before, 1);
  QCOMPARE(batch[0].affected, 1);
  QVERIFY(!batch[0].rows);
  QVERIFY(batch[2].rows && batch[3].rows);
  QCOMPARE(batch[2].rows->Field(0).toInt(), 2);
  QCOMPARE(batch[3].rows->RecordCount(), 1);
  QCOMPARE(batch[3].rows->Int(QStringLiteral("Who")), 20);
  QCOMPARE(ids(other), QStringLiteral("1;2"));

  QVERIFY(db->BeginTrans());
  std::vector<T> inside{{kInsertDoc, {3, 30}}, {QStringLiteral("Select Count(*) From Doc"), {}, true}};
  before = db->RoundTrips();
  QVERIFY2(db->RunTogether(inside), qPrintable(db->LastError()));
  if (engine == 1) QCOMPARE(db->RoundTrips() - before, 1);
  QCOMPARE(inside[1].rows->Field(0).toInt(), 3);
  QCOMPARE(ids(other), QStringLiteral("1;2"));
  QVERIFY(db->CommitTrans());
  QCOMPARE(ids(other), QStringLiteral("1;2;3"));
}

void TestDbRoundTrips::failureInABatchUndoesIt_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("inside");
  QTest::addColumn<QString>("sql");
  for (int engine = 0; engine < 2; ++engine)
    for (const bool inside : {false, true}) {
      const QString e = testdb::EngineName(engine) + (inside ? QStringLiteral(" in a transaction: ") : QStringLiteral(": "));
      // Refused when it runs, or already when it is prepared.
      QTest::newRow(qPrintable(e + "duplicate key")) << engine << inside << QStringLiteral("Insert Into Doc (ID, Who) Values (1, 9)");
      QTest::newRow(qPrintable(e + "missing table")) << engine << inside << QStringLiteral("Insert Into NoSuchTable (ID) Values (1)");
    }
}

// The statement that fails tells why, those after it do not run, and the
// writes before it are undone with it.
void TestDbRoundTrips::failureInABatchUndoesIt() {
  QFETCH(int, engine);
  QFETCH(bool, inside);
  QFETCH(QString, sql);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = fixture(engine);
  QVERIFY(db);
  QVERIFY(db->Execute(kInsertDoc, {1, 0}));
  if (inside) QVERIFY(db->BeginTrans());
  std::vector<core::DbTool::Together> batch{
      {kInsertDoc, {5, 0}}, {sql, {}}, {QStringLiteral("Select Count(*) From Doc"), {}, true}};
  QVERIFY(!db->RunTogether(batch));
  QVERIFY(batch[0].error.isEmpty());
  QVERIFY(!batch[1].error.isEmpty());
  QCOMPARE(db->LastError(), batch[1].error);
  QVERIFY(!batch[2].rows);
  if (inside) {
    // The level is failed: its commit undoes it.
    QVERIFY(!db->Execute(kInsertDoc, {6, 0}));
    QVERIFY(!db->CommitTrans());
    QCOMPARE(db->TransDepth(), 0);
  }
  QCOMPARE(ids(*db), QStringLiteral("1"));
  QVERIFY2(db->Execute(kInsertDoc, {7, 0}), qPrintable(db->LastError()));
}

// Reads sent after the commit, in its exchange: they see what it committed.
// A failed commit leaves them unrun; a transaction that never reached the
// server still reads.
void TestDbRoundTrips::readsAfterTheCommitGoWithIt() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool other;
  core::DbTool* db = fixture(engine, &other);
  QVERIFY(db);
  using T = core::DbTool::Together;
  const auto reads = [] {
    return std::vector<T>{{QStringLiteral("Select Count(*) From Doc"), {}, true},
                          {QStringLiteral("Select Who From Doc Where ID = ?"), {1}, true}};
  };
  QVERIFY(db->BeginTrans());
  QVERIFY(db->ExecuteAtCommit(kInsertDoc, {1, 11}));
  QVERIFY(db->ExecuteAtCommit(kInsertDoc, {2, 22}));
  std::vector<T> after = reads();
  qint64 before = db->RoundTrips();
  QVERIFY2(db->CommitTransThen(after), qPrintable(db->LastError()));
  if (engine == 1) QCOMPARE(db->RoundTrips() - before, 1);
  QCOMPARE(db->TransDepth(), 0);
  QCOMPARE(after[0].rows->Field(0).toInt(), 2);
  QCOMPARE(after[1].rows->Field(0).toInt(), 11);
  QCOMPARE(ids(other), QStringLiteral("1;2"));

  QVERIFY(db->BeginTrans());
  QVERIFY(db->ExecuteAtCommit(kInsertDoc, {3, 0}));
  // Taken: a server learns it with the commit, SQLite at once.
  QCOMPARE(db->ExecuteAtCommit(kInsertDoc, {1, 0}), engine == 1);
  after = reads();
  QVERIFY(!db->CommitTransThen(after));
  QCOMPARE(db->TransDepth(), 0);
  QVERIFY(!after[0].rows && !after[1].rows);
  QCOMPARE(ids(other), QStringLiteral("1;2"));

  QVERIFY(db->BeginTrans());
  after = reads();
  QVERIFY(db->CommitTransThen(after));
  QCOMPARE(after[0].rows->Field(0).toInt(), 2);
}
