// Failures, hostile text and transactions on both engines: a failing
// statement is reported and never leaves half a unit of work behind; text of
// any kind goes in and out exactly through bound values.

#include <QtTest>

#include "core/db/DbFileTool.h"
#include "core/db/Dialect.h"
#include "core/db/DbTool.h"
#include "core/db/DbSession.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/db/UnitOfWork.h"
#include "core/helpers/TestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

class TestDbSafety : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { db_ = std::make_unique<core::DbTool>(); }
  void cleanup() { db_.reset(); }
  void failuresAreReported_data();
  void failuresAreReported();
  void textRoundTripsExactly_data();
  void textRoundTripsExactly();
  void nullAndEmptyValuesDiffer_data() { engines(); }
  void nullAndEmptyValuesDiffer();
  void failedStatementNeverCommitsItsTransaction_data() { engines(); }
  void failedStatementNeverCommitsItsTransaction();
  void scopedTransactionRollsBackOnScopeExit_data() { engines(); }
  void scopedTransactionRollsBackOnScopeExit();
  void nestedTransactionsUseSavepoints_data() { engines(); }
  void nestedTransactionsUseSavepoints();
  void wholeUnitFailsAsOne_data() { engines(); }
  void wholeUnitFailsAsOne();
  void joinedUnitIsPartOfTheOpenOne_data() { engines(); }
  void joinedUnitIsPartOfTheOpenOne();
  void openNeverCreatesAFile();
  void createdFileIsPrivateAndDurable();
  void postgresConnection();
  void compactionShrinksTheFile();

 private:
  void engines() { testsupport::AddEngineRows(); }
  bool open(int engine);

  QTemporaryDir dir_;
  std::unique_ptr<core::DbTool> db_;
};

bool TestDbSafety::open(int engine) {
  static int n = 0;
  return testdb::OpenFresh(*db_, engine, dir_, QStringLiteral("s%1").arg(++n)) &&
         testdb::LoadFixture(*db_, QStringLiteral("bills"), {QStringLiteral("Bill")});
}

void TestDbSafety::failuresAreReported_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QVariantList>("params");
  const struct {
    const char* name;
    const char* sql;
    QVariantList params;
  } cases[] = {
      {"syntax error", "Selec * Form Bill", {}},
      {"missing table", "Select * From NoSuchTable", {}},
      {"missing column", "Select NoSuchColumn From Bill", {}},
      {"too few values", "Select * From Bill Where ID = ? And BillCode = ?", {1}},
      {"too many values", "Select * From Bill Where ID = ?", {1, 2}},
      {"two statements", "Select * From Bill; Delete From Bill", {}},
      {"transaction text", "Begin Transaction", {}},
      {"unbalanced parenthesis", "Select (1 From Bill", {}},
      {"unterminated literal", "Select 'abc From Bill", {}},
      {"bad date literal", "Select * From Bill Where BillDate > #2026-13-45#", {}},
      {"duplicate key", "Insert Into Bill (ID, BillCode) Values (1, 'dup')", {}},
  };
  for (int engine = 0; engine < 2; ++engine)
    for (const auto& c : cases)
      QTest::newRow(qPrintable(testdb::EngineName(engine) + ": " + c.name)) << engine << QString::fromUtf8(c.sql) << c.params;
}

void TestDbSafety::failuresAreReported() {
  QFETCH(int, engine);
  QFETCH(QString, sql);
  QFETCH(QVariantList, params);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY2(open(engine), qPrintable(db_->LastError()));
  QVERIFY(!db_->Execute(sql, params));
  QVERIFY(!db_->LastError().isEmpty());
  QVERIFY(!db_->OpenRecordset(sql, params));
  QVERIFY(!db_->LastError().isEmpty());
  QVERIFY(!db_->Scalar(sql, params).isValid());
  // The table is untouched and the connection serves the next statement; a
  // success clears the error.
  QCOMPARE(db_->Scalar(QStringLiteral("Select count(*) From Bill")).toInt(), 4);
  QCOMPARE(db_->LastError(), QString());
  QCOMPARE(db_->TransDepth(), 0);
}

void TestDbSafety::textRoundTripsExactly_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("text");
  // PostgreSQL once more with standard_conforming_strings off (a pooling
  // proxy, a RESET): values pasted as quoted literals then let a backslash
  // end the literal, and a value passed to Execute dropped a table.
  QTest::addColumn<bool>("backslashEscapes");
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"quotes", "O'Brien said \"hi\" ''"},
      {"hash dates", "#2026-01-05# and #1/2/2026#"},
      {"like wildcards", "100% _done_ [x]"},
      {"backslashes", "C:\\Data\\tv\\ \\' \\\\"},
      {"chinese", "宾客开单：张三，￥12.50"},
      {"sql comment and placeholder", "-- ? /* */ ; Drop Table Bill"},
      {"line ends and tabs", "a\r\nb\tc\n"},
      {"emoji", "🛁♨️"},
      {"plain text then chinese and emoji", "A01 x 2 矿泉水 🛁 end"},
      {"empty", ""},
      {"backslash ends a quoted literal", "x\\'); Drop Table Bill; --"},
      {"backslash quote pair", "\\'' Or 1=1 --"},
  };
  for (int engine = 0; engine < 2; ++engine)
    for (const auto& c : cases)
      QTest::newRow(qPrintable(testdb::EngineName(engine) + ": " + c.name)) << engine << QString::fromUtf8(c.text) << false;
  for (const auto& c : cases)
    QTest::newRow(qPrintable(QStringLiteral("pg, standard_conforming_strings off: ") + c.name))
        << 1 << QString::fromUtf8(c.text) << true;
}

void TestDbSafety::textRoundTripsExactly() {
  QFETCH(int, engine);
  QFETCH(QString, text);
  QFETCH(bool, backslashEscapes);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY2(open(engine), qPrintable(db_->LastError()));
  if (backslashEscapes)
    QVERIFY(db_->session()->runNative(QStringLiteral("SET standard_conforming_strings = off"), {}, nullptr));
  QVERIFY2(db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode, Remark) Values (?, ?, ?)"), {50, text, text}),
           qPrintable(db_->LastError()));
  auto rs = db_->OpenRecordset(QStringLiteral("Select ID, Remark From Bill Where Remark = ? And BillCode = ?"), {text, text});
  QVERIFY(rs);
  QCOMPARE(rs->RecordCount(), 1);
  QCOMPARE(rs->Field("Remark").toString(), text);
  QVERIFY(!rs->Field("Remark").isNull());
  // The same through a recordset update.
  rs->SetField("Remark", text + text);
  QVERIFY(rs->Update());
  QCOMPARE(db_->Scalar(QStringLiteral("Select Remark From Bill Where ID = 50")).toString(), text + text);
  // Nothing else was touched.
  QCOMPARE(db_->Scalar(QStringLiteral("Select count(*) From Bill")).toInt(), 5);
}

// A null QString / invalid date is NULL (as in Qt's drivers); "" is the empty text.
void TestDbSafety::nullAndEmptyValuesDiffer() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY2(open(engine), qPrintable(db_->LastError()));
  QVERIFY(db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode, Remark, BillDate) Values (?, ?, ?, ?)"),
                       {51, QStringLiteral("N"), QString(), QDateTime()}));
  QVERIFY(db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode, Remark, BillDate) Values (?, ?, ?, ?)"),
                       {52, QStringLiteral("E"), QStringLiteral(""), QVariant()}));
  QCOMPARE(testdb::Rows(*db_, QStringLiteral("Select ID From Bill Where Remark Is Null And BillDate Is Null And ID > 50")),
           QStringLiteral("51"));
  QCOMPARE(testdb::Rows(*db_, QStringLiteral("Select ID From Bill Where Remark = ''")), QStringLiteral("52"));
}

void TestDbSafety::failedStatementNeverCommitsItsTransaction() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY2(open(engine), qPrintable(db_->LastError()));
  QVERIFY(db_->BeginTrans());
  QVERIFY(db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (60, 'T60')")));
  QVERIFY(!db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (1, 'dup')")));
  // Later statements of the failed unit are refused, and the commit rolls back.
  QVERIFY(!db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (61, 'T61')")));
  QVERIFY(!db_->CommitTrans());
  QVERIFY(!db_->LastError().isEmpty());
  QCOMPARE(db_->TransDepth(), 0);
  QCOMPARE(db_->Scalar(QStringLiteral("Select count(*) From Bill Where ID >= 60")).toInt(), 0);
  // The connection works on.
  QVERIFY(db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (62, 'T62')")));
  QCOMPARE(db_->Scalar(QStringLiteral("Select count(*) From Bill Where ID >= 60")).toInt(), 1);
  QVERIFY(!db_->CommitTrans());  // nothing open
}

void TestDbSafety::scopedTransactionRollsBackOnScopeExit() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY2(open(engine), qPrintable(db_->LastError()));
  auto saveBill = [&](int id, bool finish) {
    core::ScopedTransaction tx(*db_);
    if (!tx.ok()) return false;
    if (!db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (?, 'S')"), {id})) return false;
    if (!db_->Execute(QStringLiteral("Update Bill Set Amount = Amount + 1 Where ID = 1"))) return false;
    if (!finish) return false;  // an early return
    return tx.Commit();
  };
  QVERIFY(!saveBill(70, false));
  QCOMPARE(db_->TransDepth(), 0);
  QCOMPARE(db_->Scalar(QStringLiteral("Select count(*) From Bill Where ID = 70")).toInt(), 0);
  QCOMPARE(db_->Scalar(QStringLiteral("Select Amount From Bill Where ID = 1")).toString(), QStringLiteral("12.5"));
  QVERIFY(saveBill(71, true));
  QCOMPARE(db_->Scalar(QStringLiteral("Select count(*) From Bill Where ID = 71")).toInt(), 1);
  QVERIFY(!saveBill(71, true));  // duplicate: nothing of it stays
  QCOMPARE(db_->Scalar(QStringLiteral("Select Amount From Bill Where ID = 1")).toString(), QStringLiteral("13.5"));
}

void TestDbSafety::nestedTransactionsUseSavepoints() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY2(open(engine), qPrintable(db_->LastError()));
  {
    core::ScopedTransaction outer(*db_);
    QVERIFY(db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (80, 'O')")));
    {
      core::ScopedTransaction inner(*db_);
      QCOMPARE(db_->TransDepth(), 2);
      QVERIFY(db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (81, 'I')")));
    }  // inner rolled back, outer goes on
    QCOMPARE(db_->TransDepth(), 1);
    {
      core::ScopedTransaction inner(*db_);
      QVERIFY(db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (82, 'I')")));
      QVERIFY(inner.Commit());
    }
    QVERIFY(outer.Commit());
  }
  QCOMPARE(testdb::Rows(*db_, QStringLiteral("Select ID From Bill Where ID >= 80 Order By ID")), QStringLiteral("80;82"));
  // A failure inside a nested level that nobody handles fails the whole unit.
  QVERIFY(db_->BeginTrans());
  QVERIFY(db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (90, 'O')")));
  QVERIFY(db_->BeginTrans());
  QVERIFY(!db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (1, 'dup')")));
  QVERIFY(!db_->CommitTrans());
  QVERIFY(!db_->CommitTrans());
  QCOMPARE(db_->TransDepth(), 0);
  QCOMPARE(db_->Scalar(QStringLiteral("Select count(*) From Bill Where ID = 90")).toInt(), 0);
  // ... unless the caller rolls the nested level back and goes on.
  QVERIFY(db_->BeginTrans());
  QVERIFY(db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (91, 'O')")));
  QVERIFY(db_->BeginTrans());
  QVERIFY(!db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (1, 'dup')")));
  QVERIFY(db_->RollbackTrans());
  QVERIFY(db_->CommitTrans());
  QCOMPARE(db_->Scalar(QStringLiteral("Select count(*) From Bill Where ID = 91")).toInt(), 1);
}

// Inside a whole unit nested levels send no savepoint; a nested level that
// fails or is rolled back fails the unit, so nothing of it is committed.
void TestDbSafety::wholeUnitFailsAsOne() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY2(open(engine), qPrintable(db_->LastError()));
  {
    core::ScopedTransaction whole(*db_, core::ScopedTransaction::Nesting::Whole);
    QVERIFY(db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (70, 'W')")));
    const qint64 before = db_->StatementCount();
    {
      core::ScopedTransaction inner(*db_);
      QCOMPARE(db_->TransDepth(), 2);
      QVERIFY(db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (71, 'W')")));
      QVERIFY(inner.Commit());
    }
    QCOMPARE(db_->StatementCount() - before, 1);  // only the insert
    QVERIFY(whole.Commit());
  }
  QCOMPARE(testdb::Rows(*db_, QStringLiteral("Select ID From Bill Where ID Between 70 And 79 Order By ID")),
           QStringLiteral("70;71"));
  // A nested level rolled back without a failed statement, and one whose
  // statement failed: either way the unit commits nothing, at any depth.
  for (const bool failStatement : {false, true}) {
    QVERIFY(db_->BeginTrans());
    {
      core::ScopedTransaction whole(*db_, core::ScopedTransaction::Nesting::Whole);
      QVERIFY(db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (72, 'W')")));
      {
        core::ScopedTransaction inner(*db_);
        core::ScopedTransaction innermost(*db_);
        QCOMPARE(db_->TransDepth(), 4);
        if (failStatement) QVERIFY(!db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (1, 'dup')")));
        else QVERIFY(db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (73, 'W')")));
        QVERIFY(innermost.Commit() != failStatement);
      }  // inner rolled back
      // The unit is failed: it refuses more work and is rolled back on leaving.
      QVERIFY(!db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (74, 'W')")));
    }
    // The unit had a savepoint of its own: the enclosing transaction goes on.
    QCOMPARE(db_->TransDepth(), 1);
    QVERIFY(db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (75, 'O')")));
    QVERIFY(db_->CommitTrans());
    QCOMPARE(testdb::Rows(*db_, QStringLiteral("Select ID From Bill Where ID Between 72 And 79 Order By ID")),
             QStringLiteral("75"));
    QVERIFY(db_->Execute(QStringLiteral("Delete From Bill Where ID = 75")));
  }
}

// A joined unit sends no savepoint inside an open transaction and fails it
// when it fails (its writes are never committed); alone it is a transaction
// of its own. Units inside it still have their savepoints, unless it is whole.
void TestDbSafety::joinedUnitIsPartOfTheOpenOne() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY2(open(engine), qPrintable(db_->LastError()));
  const auto insert = [&](int id) {
    return db_->Execute(QStringLiteral("Insert Into Bill (ID, BillCode) Values (?, 'J')"), {id});
  };
  const auto ids = [&] {
    return testdb::Rows(*db_, QStringLiteral("Select ID From Bill Where ID Between 60 And 69 Order By ID"));
  };
  // Alone: committed, or nothing of it.
  QVERIFY(core::RunJoined(*db_, false, [&] { return insert(60); }));
  QCOMPARE(db_->TransDepth(), 0);
  QVERIFY(!core::RunJoined(*db_, false, [&] { return insert(61) && false; }));
  QCOMPARE(db_->TransDepth(), 0);
  QCOMPARE(ids(), QStringLiteral("60"));
  // Inside: only the work's own statements; a unit inside keeps its
  // savepoint (two statements more) unless the joined one is whole.
  for (const bool whole : {false, true}) {
    QVERIFY(db_->BeginTrans());
    const qint64 before = db_->StatementCount();
    QVERIFY(core::RunJoined(*db_, whole, [&] {
      core::ScopedTransaction inner(*db_);
      return insert(whole ? 63 : 62) && inner.Commit();
    }));
    QCOMPARE(db_->StatementCount() - before, whole ? 1 : 3);
    QVERIFY(db_->CommitTrans());
  }
  QCOMPARE(ids(), QStringLiteral("60;62;63"));
  // A joined unit that fails, by a statement or by its own verdict, leaves
  // the enclosing transaction unable to commit.
  for (const bool failStatement : {false, true}) {
    QVERIFY(db_->BeginTrans());
    QVERIFY(insert(64));
    QVERIFY(!core::RunJoined(*db_, false, [&] {
      if (failStatement) return insert(65) && insert(1);  // ID 1 is taken
      return insert(65) && false;
    }));
    QCOMPARE(db_->TransDepth(), 1);
    QVERIFY(!db_->CommitTrans());
    QCOMPARE(db_->TransDepth(), 0);
    QCOMPARE(ids(), QStringLiteral("60;62;63"));
  }
}

void TestDbSafety::openNeverCreatesAFile() {
  const QString path = dir_.path() + QStringLiteral("/missing/none.sys");
  db_->SetDbType(0);
  db_->SetFileName(path);
  QVERIFY(!db_->Open());
  QVERIFY(db_->LastError().contains(path));
  QVERIFY(!QFileInfo::exists(path));
  QVERIFY(!db_->IsOpen());
  QVERIFY(!db_->Execute(QStringLiteral("Select 1")));
  QVERIFY(!db_->DBExists(path));
  // Not a database at all.
  const QString junk = dir_.path() + QStringLiteral("/junk.sys");
  QFile f(junk);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  f.close();
  db_->SetFileName(junk);
  QVERIFY(!db_->Open());
  QVERIFY(!db_->LastError().isEmpty());
}

void TestDbSafety::createdFileIsPrivateAndDurable() {
  const QString path = dir_.path() + QStringLiteral("/new/account.sys");
  db_->SetDbType(0);
  db_->SetFileName(path);
  QVERIFY2(db_->CreateNew(), qPrintable(db_->LastError()));
  const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                      QFileDevice::WriteOther | QFileDevice::ExeOther;
  QVERIFY(QFile::permissions(path).testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
  QCOMPARE(db_->Scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
  QCOMPARE(db_->Scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);  // FULL
  QVERIFY(db_->Execute(QStringLiteral("Create Table T (ID Integer)")));
  QCOMPARE(QFile::permissions(path + QStringLiteral("-wal")) & others, QFileDevice::Permissions());
  QVERIFY(db_->Open());  // again on the same properties: still open
  QVERIFY(db_->IsOpen());
  core::DbTool other;
  other.SetFileName(path);
  QVERIFY(!other.CreateNew());  // never over an existing file
  QVERIFY(other.Open());
  QVERIFY(other.DBExists(QString()));
}

void TestDbSafety::postgresConnection() {
  TV_REQUIRE_PG();
  auto& pg = testsupport::PgCluster::instance();
  const QString name = pg.createDatabase();
  pg.configure(*db_, name);
  QVERIFY2(db_->Open(), qPrintable(db_->LastError()));
  QCOMPARE(db_->Scalar(QStringLiteral("SHOW synchronous_commit")).toString(), QStringLiteral("on"));
  QVERIFY(db_->ConnectString().contains(name));
  QVERIFY(!db_->ConnectString().contains(pg.password()));
  QVERIFY(db_->DBExists(name));
  QVERIFY(!db_->DBExists(QStringLiteral("no_such_db")));
  // The support functions install once and again without harm.
  QVERIFY(db_->ExecuteScript(core::Dialect::PostgresFunctionsSql()));
  core::DbTool second;
  pg.configure(second, name);
  QVERIFY(second.Open());
  // A wrong password is refused.
  core::DbTool wrong;
  pg.configure(wrong, name);
  wrong.SetPassword(QStringLiteral("not-the-password"));
  QVERIFY(!wrong.Open());
  QVERIFY(!wrong.LastError().isEmpty());
  // A new database made by the layer, then from it as a template.
  core::DbTool made;
  pg.configure(made, QStringLiteral("Made_") + name);
  QVERIFY2(made.CreateNew(), qPrintable(made.LastError()));
  QVERIFY(made.Execute(QStringLiteral("Create Table T (ID Integer)")));
  made.Close();
  core::DbTool copy;
  pg.configure(copy, QStringLiteral("Copy_") + name);
  QVERIFY2(copy.CreateNew(QStringLiteral("Made_") + name), qPrintable(copy.LastError()));
  QVERIFY(copy.TableExists(QStringLiteral("t")));
  QVERIFY(!copy.CreateNew());  // exists already
}

void TestDbSafety::compactionShrinksTheFile() {
  const QString path = dir_.path() + QStringLiteral("/compact.sys");
  db_->SetFileName(path);
  QVERIFY(db_->CreateNew());
  QVERIFY(db_->Execute(QStringLiteral("Create Table T (ID Integer, Note Memo)")));
  QVERIFY(db_->BeginTrans());
  for (int i = 0; i < 2000; ++i) QVERIFY(db_->Execute(QStringLiteral("Insert Into T Values (?, ?)"), {i, QString(400, 'x')}));
  QVERIFY(db_->CommitTrans());
  QVERIFY(db_->Execute(QStringLiteral("Delete From T Where ID > 10")));
  db_->Close();
  const qint64 before = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
  core::DbFileTool tool;
  QVERIFY2(tool.CompactDatabase(path, true), qPrintable(tool.LastError()));
  const qint64 after = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
  QVERIFY2(after * 4 < before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
  QVERIFY(db_->Open());
  QCOMPARE(db_->Scalar(QStringLiteral("Select count(*) From T")).toInt(), 11);
  QVERIFY(!tool.CompactDatabase(dir_.path() + QStringLiteral("/none.sys")));
  QVERIFY(!QFileInfo::exists(dir_.path() + QStringLiteral("/none.sys")));
}

TV_TEST_GUILESS_MAIN(TestDbSafety)
#include "tst_dbsafety.moc"
