// Numbers drawn inside a transaction that rolls back: the counter table the
// first draw made went with it, and the next draws still never repeat. A
// draw inside a transaction is part of it.

#include <QtTest>

#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/ScopedTransaction.h"
#include "core/helpers/TestDb.h"
#include "core/db/Recordset.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

class TestIdCounterRollback : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void firstDrawRolledBackRepeatsNoNumber_data() { testsupport::AddEngineRows(); }
  void firstDrawRolledBackRepeatsNoNumber();
  void drawInsideATransactionIsPartOfIt_data() { testsupport::AddEngineRows(); }
  void drawInsideATransactionIsPartOfIt();
  void drawsInsideTransactionsLeaveTheSchemaAlone_data() { testsupport::AddEngineRows(); }
  void drawsInsideTransactionsLeaveTheSchemaAlone();
  void counterTableMadeInACommittedTransactionIsKnown_data() { testsupport::AddEngineRows(); }
  void counterTableMadeInACommittedTransactionIsKnown();
  void counterTableMadeInAnOpenTransactionIsKnownThere_data() { testsupport::AddEngineRows(); }
  void counterTableMadeInAnOpenTransactionIsKnownThere();
  void drawAloneLeavesLaterCommitsDurable();
  void severalTablesDrawnInOneStatement_data() { testsupport::AddEngineRows(); }
  void severalTablesDrawnInOneStatement();

 private:
  // A fresh account set of the engine with an empty table Doc.
  bool openDoc(core::DbTool& db, int engine, const QString& name) {
    return testdb::OpenFresh(db, engine, dir_, name) &&
           db.Execute(QStringLiteral("Create Table Doc (ID Integer Primary Key, Note Varchar(20))"));
  }

  // Statements of one draw once the counter table is known: the look-up and
  // the raise in one, and on SQLite the read of the raised counter.
  static qint64 drawStatements(int engine) { return engine == 0 ? 2 : 1; }

  QTemporaryDir dir_;
};

// On a server a draw alone is one statement whose own commit skips the log's
// flush; that must stay its own: neither the connection's later
// transactions nor a caller's transaction around a draw may commit without it.
void TestIdCounterRollback::drawAloneLeavesLaterCommitsDurable() {
  TV_REQUIRE_PG();
  core::DbTool db;
  QVERIFY2(openDoc(db, 1, QStringLiteral("iddur")), qPrintable(db.LastError()));
  QVERIFY(db.Execute(QStringLiteral("Insert Into Doc (ID, Note) Values (7, 'kept')")));
  const auto flushed = [&] {
    return db.Scalar(QStringLiteral("Select current_setting('synchronous_commit')")).toString();
  };
  const QString setting = flushed();
  QCOMPARE(setting, QStringLiteral("on"));  // the test cluster's, as a durable server's
  const qint64 before = db.StatementCount();
  const auto alone = core::DrawIds(db, QStringLiteral("Doc"), QStringLiteral("ID"));
  QVERIFY2(alone, qPrintable(db.LastError()));
  QCOMPARE(*alone, 8);
  QCOMPARE(db.StatementCount() - before, 1);
  QCOMPARE(flushed(), setting);
  core::ScopedTransaction tx(db);
  const auto inside = core::DrawIds(db, QStringLiteral("Doc"), QStringLiteral("ID"));
  QVERIFY2(inside, qPrintable(db.LastError()));
  QCOMPARE(*inside, 9);
  QCOMPARE(flushed(), setting);
  QVERIFY(tx.Commit());
}

// The first draw of a connection inside a rolled-back transaction left the
// connection believing its counter table existed; later draws then failed
// and a bill's header took a number already in use.
void TestIdCounterRollback::firstDrawRolledBackRepeatsNoNumber() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool db;
  QVERIFY2(openDoc(db, engine, QStringLiteral("idrb")), qPrintable(db.LastError()));
  QVERIFY(db.Execute(QStringLiteral("Insert Into Doc (ID, Note) Values (4, 'kept')")));
  {
    core::ScopedTransaction tx(db);
    const auto id = core::DrawIds(db, QStringLiteral("Doc"), QStringLiteral("ID"));
    QVERIFY2(id, qPrintable(db.LastError()));
    QCOMPARE(*id, 5);
    QVERIFY(db.Execute(QStringLiteral("Insert Into Doc (ID, Note) Values (?, 'gone')"), {*id}));
    tx.Rollback();
  }
  core::ScopedTransaction tx(db);
  const auto a = core::DrawIds(db, QStringLiteral("Doc"), QStringLiteral("ID"));
  QVERIFY2(a, qPrintable(db.LastError()));
  QVERIFY(db.Execute(QStringLiteral("Insert Into Doc (ID, Note) Values (?, 'a')"), {*a}));
  const auto b = core::DrawIds(db, QStringLiteral("Doc"), QStringLiteral("ID"));
  QVERIFY2(b, qPrintable(db.LastError()));
  QVERIFY(*b != *a);
  QVERIFY(db.Execute(QStringLiteral("Insert Into Doc (ID, Note) Values (?, 'b')"), {*b}));
  QVERIFY(tx.Commit());
}

// Inside a transaction a draw opens no savepoint (one statement looks up
// and raises, SQLite reads the counter after), and one that fails fails the transaction instead of leaving it to
// go on without a number.
void TestIdCounterRollback::drawInsideATransactionIsPartOfIt() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool db;
  QVERIFY2(openDoc(db, engine, QStringLiteral("idin")), qPrintable(db.LastError()));
  QVERIFY(core::DrawIds(db, QStringLiteral("Doc"), QStringLiteral("ID")));  // the counter table exists
  {
    core::ScopedTransaction tx(db);
    const qint64 before = db.StatementCount();
    const auto id = core::DrawIds(db, QStringLiteral("Doc"), QStringLiteral("ID"), 3);
    QVERIFY2(id, qPrintable(db.LastError()));
    QCOMPARE(*id, 2);
    QCOMPARE(db.StatementCount() - before, drawStatements(engine));
    QVERIFY(tx.Commit());
  }
  QCOMPARE(*core::DrawIds(db, QStringLiteral("Doc"), QStringLiteral("ID")), 5);
  core::ScopedTransaction tx(db);
  QVERIFY(db.Execute(QStringLiteral("Insert Into Doc (ID, Note) Values (9, 'lost')")));
  QVERIFY(!core::DrawIds(db, QStringLiteral("Nowhere"), QStringLiteral("ID")));
  QVERIFY(!tx.Commit());
  QCOMPARE(db.Scalar(QStringLiteral("Select count(*) From Doc")).toInt(), 0);
}

// A connection whose draws all ran inside transactions (each bill's save)
// made its counter table again on every draw; on SQLite that schema
// statement made the connection forget every prepared statement and table
// it knew, so each save prepared all its statements afresh. Now the second
// draw sends only the look-up and raise (and on SQLite the read of the
// counter), and the tables stay known.
void TestIdCounterRollback::drawsInsideTransactionsLeaveTheSchemaAlone() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool first;
  QVERIFY2(openDoc(first, engine, QStringLiteral("idschema")), qPrintable(first.LastError()));
  QVERIFY(core::DrawIds(first, QStringLiteral("Doc"), QStringLiteral("ID")));  // the counter table exists
  core::DbTool db;
  testdb::SameTarget(db, first);
  QVERIFY2(db.Open(), qPrintable(db.LastError()));
  for (int round = 0; round < 3; ++round) {
    core::ScopedTransaction tx(db);
    const auto id = core::DrawIds(db, QStringLiteral("Doc"), QStringLiteral("ID"));
    QVERIFY2(id, qPrintable(db.LastError()));
    // A table's layout is read once and kept, as long as no schema changes.
    core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Doc Where 1=2"));
    QVERIFY(rs && rs->AddNew());
    rs->SetField(QStringLiteral("ID"), *id);
    const qint64 before = db.StatementCount();
    QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
    if (round > 0) QCOMPARE(db.StatementCount() - before, 1);
    const qint64 drawn = db.StatementCount();
    QVERIFY(core::DrawIds(db, QStringLiteral("Doc"), QStringLiteral("ID")));
    if (round > 0) QCOMPARE(db.StatementCount() - drawn, drawStatements(engine));
    QVERIFY(tx.Commit());
  }
  QCOMPARE(db.Scalar(QStringLiteral("Select count(*) From Doc")).toInt(), 3);
}

// A counter table made by a draw inside a transaction that then committed
// was never taken as there for good: every later draw (each bill's save)
// looked it up in the catalogue again. Numbers go on from the largest.
void TestIdCounterRollback::counterTableMadeInACommittedTransactionIsKnown() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool db;
  QVERIFY2(openDoc(db, engine, QStringLiteral("idmade")), qPrintable(db.LastError()));
  QVERIFY(db.Execute(QStringLiteral("Insert Into Doc (ID, Note) Values (7, 'there')")));
  QList<qint64> drawn, sent;
  for (int round = 0; round < 3; ++round) {
    core::ScopedTransaction tx(db);
    const qint64 before = db.StatementCount();
    const auto id = core::DrawIds(db, QStringLiteral("Doc"), QStringLiteral("ID"), 2);
    QVERIFY2(id, qPrintable(db.LastError()));
    sent << db.StatementCount() - before;
    drawn << *id;
    QVERIFY(tx.Commit());
  }
  QCOMPARE(drawn, (QList<qint64>{8, 10, 12}));
  QCOMPARE(sent.mid(1), (QList<qint64>{drawStatements(engine), drawStatements(engine)}));
}

// The first draw of an account set made inside a long unit (the finder's
// receipts, one header and one line draw for each) made every later draw of
// that unit look the counter table up in the catalogue again. It is known
// for as long as the level that made it stands: released into the level
// around it, it stays known; rolled back, the next draw makes it again.
void TestIdCounterRollback::counterTableMadeInAnOpenTransactionIsKnownThere() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  // Statements of one draw, or -1 when it failed.
  const auto draw = [](core::DbTool& db) {
    const qint64 before = db.StatementCount();
    return core::DrawIds(db, QStringLiteral("Doc"), QStringLiteral("ID")) ? db.StatementCount() - before : qint64(-1);
  };
  core::DbTool db;
  QVERIFY2(openDoc(db, engine, QStringLiteral("idopen")), qPrintable(db.LastError()));
  {
    core::ScopedTransaction tx(db);
    {
      core::ScopedTransaction inner(db);
      QVERIFY(draw(db) > 0);  // made here
      QCOMPARE(draw(db), drawStatements(engine));
      QVERIFY(inner.Commit());
    }
    QCOMPARE(draw(db), drawStatements(engine));
    QVERIFY(tx.Commit());
  }
  QCOMPARE(db.Scalar(QStringLiteral("Select Max(val) From tv_idcounter")).toInt(), 3);

  core::DbTool undone;
  QVERIFY2(openDoc(undone, engine, QStringLiteral("idundone")), qPrintable(undone.LastError()));
  core::ScopedTransaction tx(undone);
  {
    core::ScopedTransaction inner(undone);
    QVERIFY(draw(undone) > 0);
    inner.Rollback();
  }
  const qint64 again = draw(undone);
  QVERIFY(again > 0);
  if (engine == 0) QVERIFY(again > drawStatements(engine));  // the table is made again
  QCOMPARE(draw(undone), drawStatements(engine));
  QVERIFY(tx.Commit());
}

// A bill's header and lines draw their numbers together: inside a
// transaction one statement raises both counters (SQLite reads them after
// in one more), each past the larger of its last number and its column's
// largest, as one draw at a time would; later draws go on from them.
void TestIdCounterRollback::severalTablesDrawnInOneStatement() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool db;
  QVERIFY2(openDoc(db, engine, QStringLiteral("idmany")), qPrintable(db.LastError()));
  QVERIFY(db.Execute(QStringLiteral("Create Table Line (ID Integer Primary Key, Note Varchar(20))")));
  QVERIFY(db.Execute(QStringLiteral("Insert Into Doc (ID, Note) Values (4, 'there')")));
  QVERIFY(db.Execute(QStringLiteral("Insert Into Line (ID, Note) Values (20, 'there')")));
  const auto together = [&](int lines) {
    return core::DrawIdsTogether(db, {{QStringLiteral("Doc"), QStringLiteral("ID"), 1},
                                      {QStringLiteral("Line"), QStringLiteral("ID"), lines}});
  };
  // Alone: each drawn by itself (the counter table is made here).
  QCOMPARE(together(3), (std::optional<std::vector<qint64>>{{5, 21}}));
  {
    core::ScopedTransaction tx(db);
    const qint64 before = db.StatementCount();
    QCOMPARE(together(10), (std::optional<std::vector<qint64>>{{6, 24}}));
    QCOMPARE(db.StatementCount() - before, engine == 0 ? 2 : 1);
    // A row written past the counter by hand: the next numbers pass it.
    QVERIFY(db.Execute(QStringLiteral("Insert Into Line (ID, Note) Values (50, 'by hand')")));
    QCOMPARE(together(2), (std::optional<std::vector<qint64>>{{7, 51}}));
    QCOMPARE(core::DrawIds(db, QStringLiteral("Doc"), QStringLiteral("ID")), std::optional<qint64>(8));
    QCOMPARE(core::DrawIds(db, QStringLiteral("Line"), QStringLiteral("ID")), std::optional<qint64>(53));
    QVERIFY(tx.Commit());
  }
  // The same counter twice, or a name that is none, draws nothing.
  QVERIFY(!core::DrawIdsTogether(db, {{QStringLiteral("Doc"), QStringLiteral("ID"), 1},
                                      {QStringLiteral("doc"), QStringLiteral("id"), 1}}));
  QVERIFY(!core::DrawIdsTogether(db, {{QStringLiteral("Doc"), QStringLiteral("ID"), 1},
                                      {QStringLiteral("Line;"), QStringLiteral("ID"), 1}}));
  QCOMPARE(core::DrawIds(db, QStringLiteral("Doc"), QStringLiteral("ID")), std::optional<qint64>(9));
}

TV_TEST_GUILESS_MAIN(TestIdCounterRollback)
#include "tst_idcounterrollback.moc"
