// Whole-table work on an account set, on both engines: row copies (plain,
// typed, with new ids) and their progress, replacing a table from another
// database, group views, per-user work tables and the value test.

#include <QtTest>

#include "core/Progress.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/helpers/TestDb.h"
#include "core/mdlSystemTables.h"
#include "support/PgCluster.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace core;

namespace {
// Runs the table helpers of mdlSystem on small fixture databases and compares the resulting rows
// as text, with | between columns and ; between rows. Most tests take the engine from a data slot,
// 0 for SQLite and 1 for PostgreSQL, and get a fresh database from open(). Before each test init()
// renews the program folder, where the error log is written. The sink registers itself with
// Progress for as long as it lives and gathers the reported values, so it must exist before the
// copy starts.
struct ValueSink final : Progress::Sink {
  QList<int> values;
  ValueSink() { Progress::SetSink(this); }
  // Unregisters while the object still exists, or Progress would keep a pointer to a dead local.
  // It sets null and not an earlier sink, so two of these can't be nested.
  ~ValueSink() override { Progress::SetSink(nullptr); }
  void SetProgressOn(const QString&, const QString&) override {}
  void SetProgressValue(int v) override { values << v; }
  void SetProgressOff() override {}
};
}  // namespace

class TestTableCopy : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void copySkipsOnlyTheExactName_data();
  void copySkipsOnlyTheExactName();
  void typedCopyWithNewIds_data() { engines(); }
  void typedCopyWithNewIds();
  void progressOfACopy();
  void replaceTable_data() { engines(); }
  void replaceTable();
  void replaceKeepsTableOnFailure_data() { engines(); }
  void replaceKeepsTableOnFailure();
  void groupView_data() { engines(); }
  void groupView();
  void userTempTable_data() { engines(); }
  void userTempTable();
  void valueTest_data() { engines(); }
  void valueTest();

 private:
  void engines();
  bool open(DbTool& db, int engine);
  // Held by pointer so that init() can destroy the old folder before it builds the next.
  std::unique_ptr<testsupport::TempProgramFolder> tmp_;
  // Shared by all tests and data rows; the numbered names from open() keep their databases apart.
  QTemporaryDir dir_;
};

void TestTableCopy::init() {
  // Assigning alone would build the new folder before destroying the old one, and the old one's
  // clean-up would then come last.
  tmp_.reset();  // the old folder lets go of the program folder first
  tmp_ = std::make_unique<testsupport::TempProgramFolder>();
}

void TestTableCopy::engines() {
  QTest::addColumn<int>("engine");
  QTest::newRow("sqlite") << 0;
  QTest::newRow("pg") << 1;
}

// The static counter runs on across tests and rows, giving t1, t2 and so on, so a test that opens
// two databases gets two separate ones. The fixture is loaded only if opening succeeded.
bool TestTableCopy::open(DbTool& db, int engine) {
  static int n = 0;
  return testdb::OpenFresh(db, engine, dir_, QStringLiteral("t%1").arg(++n)) &&
         testdb::LoadFixture(db, QStringLiteral("tablecopy"), {QStringLiteral("CopySrc")});
}

void TestTableCopy::copySkipsOnlyTheExactName_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("skip");
  QTest::addColumn<QString>("rows");
  // Skipping "ID" leaves the target to number its rows; "id" matches no column.
  for (int e : {0, 1}) {
    const QString en = testdb::EngineName(e);
    // The source rows carry the IDs 10, 20 and 30. Numbers 1 to 3 here show that the column was
    // left out, while the next row shows the IDs copied because the name is matched by case.
    QTest::newRow(qPrintable(en + " ID")) << e << "ID" << "1|a|1.5|dft;2|b||dft;3|O'Brien|3|dft";
    QTest::newRow(qPrintable(en + " id")) << e << "id" << "10|a|1.5|dft;20|b||dft;30|O'Brien|3|dft";
  }
}

void TestTableCopy::copySkipsOnlyTheExactName() {
  QFETCH(int, engine);
  QFETCH(QString, skip);
  QFETCH(QString, rows);
  // Comes before open(), which needs the server for engine 1.
  if (engine == 1) TV_REQUIRE_PG();
  DbTool db;
  QVERIFY2(open(db, engine), qPrintable(db.LastError()));
  RecordsetPtr src = db.OpenRecordset(QStringLiteral("Select * From CopySrc Order By ID"));
  // The condition holds for no row, so this gives the target's columns with nothing in them, ready
  // for adding rows.
  RecordsetPtr dst = db.OpenRecordset(QStringLiteral("Select * From CopyDst Where 1=-1"));
  QVERIFY(src && dst);
  ValueSink sink;
  mdlSystem::CopyRecords(*src, *dst, skip);
  QCOMPARE(testdb::Rows(db, QStringLiteral("Select ID, Name, Qty, Extra From CopyDst Order By ID")), rows);
  // One report for each of the three rows copied: 1/3 gives 33, 2/3 gives 67 and 3/3 gives 100.
  QCOMPARE(sink.values, (QList<int>{33, 67, 100}));
}

void TestTableCopy::typedCopyWithNewIds() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  DbTool db;
  QVERIFY2(open(db, engine), qPrintable(db.LastError()));
  RecordsetPtr src = db.OpenRecordset(QStringLiteral("Select * From CopySrc Order By ID"));
  RecordsetPtr dst = db.OpenRecordset(QStringLiteral("Select * From CopyDst Where 1=-1"));
  // Passed in as the first new ID and handed back as the next free one: three rows take 100, 101
  // and 102, leaving 103.
  int next = 100;
  mdlSystem::CopyRecordsNewID(*src, *dst, next);
  QCOMPARE(next, 103);
  // A null number stays null (not the column's default), a missing date too.
  QCOMPARE(testdb::Rows(db, QStringLiteral("Select ID, Name, Qty, Made From CopyDst Order By ID")),
           QStringLiteral("100|a|1.5|2026-01-02 03:04:05;101|b||;102|O'Brien|3|"));
}

// Calls the formula directly with rows done and rows in total, so it needs neither a database nor
// engine rows.
void TestTableCopy::progressOfACopy() {
  // Halves go to the even number: 12.5 -> 12, 37.5 -> 38.
  const QList<int> got{mdlSystem::CopyProgress(1, 3), mdlSystem::CopyProgress(2, 3), mdlSystem::CopyProgress(3, 3),
                       mdlSystem::CopyProgress(1, 8), mdlSystem::CopyProgress(3, 8)};
  QCOMPARE(got, (QList<int>{33, 67, 100, 12, 38}));
}

void TestTableCopy::replaceTable() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  DbTool source, ado;
  // The source is SQLite in both rows; only the target changes with the engine.
  QVERIFY(open(source, 0));
  QVERIFY(open(ado, engine));
  QVERIFY(source.Execute(QStringLiteral("Insert Into Cfg (ID, Name) Values (1, 'new')")));
  // A different ID from the source row, so a copy that added rows without emptying the table would
  // show both.
  QVERIFY(ado.Execute(QStringLiteral("Insert Into Cfg (ID, Name) Values (7, 'old')")));
  QVERIFY(mdlSystem::DBUpdateTableSysToAdo(source, QStringLiteral("Cfg"), ado));
  QCOMPARE(testdb::Rows(ado, QStringLiteral("Select * From Cfg")), QStringLiteral("1|new"));
  // A table the source lacks: false, the account set's table untouched.
  QVERIFY(source.Execute(QStringLiteral("Drop Table Cfg")));
  QVERIFY(!mdlSystem::DBUpdateTableSysToAdo(source, QStringLiteral("Cfg"), ado));
  QCOMPARE(testdb::Rows(ado, QStringLiteral("Select * From Cfg")), QStringLiteral("1|new"));
}

// A row the target refused used to leave the table emptied and half filled.
void TestTableCopy::replaceKeepsTableOnFailure() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  DbTool source, ado;
  QVERIFY(open(source, 0));
  QVERIFY(open(ado, engine));
  QVERIFY(source.Execute(QStringLiteral("Drop Table Cfg")));
  // Remade with a Name that may be null, so that the source can hold a row the target's own Cfg
  // refuses.
  QVERIFY(source.ExecuteScript(QStringLiteral("CREATE TABLE Cfg (\n ID INTEGER NOT NULL,\n Name VARCHAR(50)\n);\n")));
  QVERIFY(source.Execute(QStringLiteral("Insert Into Cfg (ID, Name) Values (1, 'a')")));
  QVERIFY(source.Execute(QStringLiteral("Insert Into Cfg (ID, Name) Values (2, Null)")));
  QVERIFY(ado.Execute(QStringLiteral("Insert Into Cfg (ID, Name) Values (7, 'keep')")));
  QVERIFY(!mdlSystem::DBUpdateTableSysToAdo(source, QStringLiteral("Cfg"), ado));
  // Row 1 alone would have been accepted, so a copy kept up to the failure would show 1|a here.
  // The old row must be back instead.
  QCOMPARE(testdb::Rows(ado, QStringLiteral("Select * From Cfg")), QStringLiteral("7|keep"));
}

void TestTableCopy::groupView() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  DbTool db;
  QVERIFY(open(db, engine));
  QVERIFY(db.Execute(QStringLiteral("Insert Into Grp (ID, Code, Name) Values (1, '01', '洗浴')")));
  QVERIFY(db.Execute(QStringLiteral("Insert Into Goods (ID, Name, GroupID) Values (5, '门票', 1)")));
  // Group 9 doesn't exist. The view must still list this item, with empty group code and name,
  // which an inner join would drop.
  QVERIFY(db.Execute(QStringLiteral("Insert Into Goods (ID, Name, GroupID) Values (6, '毛巾', 9)")));
  // With an empty view name nothing is made, not even a view under a name derived from the table.
  mdlSystem::CreateGroupView(db, QStringLiteral("Grp"), QStringLiteral("Goods"), QString(), QStringLiteral("GroupID"));
  QVERIFY(!db.ViewExists(QStringLiteral("v_Goods")));
  mdlSystem::CreateGroupView(db, QStringLiteral("Grp"), QStringLiteral("Goods"), QStringLiteral("v_Goods"),
                             QStringLiteral("GroupID"));
  QCOMPARE(testdb::Rows(db, QStringLiteral("Select GroupCode, GroupName, ID, Name From v_Goods Order By ID")),
           QStringLiteral("01|洗浴|5|门票;||6|毛巾"));
  // An existing view is left as it is.
  mdlSystem::CreateGroupView(db, QStringLiteral("Grp"), QStringLiteral("Anly_CKCJB"), QStringLiteral("v_Goods"),
                             QStringLiteral("ID"));
  // Had the view been remade it would read Anly_CKCJB, which has no rows here, and the count would
  // be 0.
  QCOMPARE(db.Scalar(QStringLiteral("Select Count(*) From v_Goods")).toInt(), 2);
}

void TestTableCopy::userTempTable() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  DbTool db;
  QVERIFY(open(db, engine));
  QVERIFY(db.Execute(QStringLiteral("Insert Into Anly_CKCJB (ID, Name) Values (1, 'a')")));
  // The name is the table, the number and the suffix in a row. Short numbers are padded to three
  // digits, so 7 becomes 007 below, and 0071 with the suffix "1".
  QCOMPARE(mdlSystem::UserTempTableName(QStringLiteral("Anly_CKCJB"), 1234, QString()), QStringLiteral("Anly_CKCJB1234"));
  // A single user works in the shared table; a workstation of the network edition in its own copy.
  const auto plain = mdlSystem::CopyToUserTempTable(db, QStringLiteral("Anly_CKCJB"), false, QString(), 7);
  QCOMPARE(plain.value_or(QStringLiteral("<failed>")),
           engine == 0 ? QStringLiteral("Anly_CKCJB") : QStringLiteral("Anly_CKCJB007"));
  // Forcing gives a copy of its own on SQLite too, where the unforced call above returned the
  // shared table.
  const auto forced = mdlSystem::CopyToUserTempTable(db, QStringLiteral("Anly_CKCJB"), true, QStringLiteral("1"), 7);
  QCOMPARE(forced.value_or(QStringLiteral("<failed>")), QStringLiteral("Anly_CKCJB0071"));
  QCOMPARE(testdb::Rows(db, QStringLiteral("Select * From Anly_CKCJB0071")), QStringLiteral("1|a"));
  // The next request remakes the copy from the shared table.
  QVERIFY(db.Execute(QStringLiteral("Insert Into Anly_CKCJB0071 (ID, Name) Values (2, 'b')")));
  QVERIFY(mdlSystem::CopyToUserTempTable(db, QStringLiteral("Anly_CKCJB"), true, QStringLiteral("1"), 7));
  QCOMPARE(testdb::Rows(db, QStringLiteral("Select * From Anly_CKCJB0071")), QStringLiteral("1|a"));
}

void TestTableCopy::valueTest() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  DbTool db;
  QVERIFY(open(db, engine));
  QVERIFY(mdlSystem::IsExistRs(db, QStringLiteral("CopySrc"), QStringLiteral("O'Brien"), QStringLiteral("Name")));
  // Pasted into the statement as it is, this value would make the condition true for every row. It
  // must be compared as plain text, which matches no name.
  QVERIFY(!mdlSystem::IsExistRs(db, QStringLiteral("CopySrc"), QStringLiteral("x' Or '1'='1"), QStringLiteral("Name")));
  // Must come before the next call, which writes to this log. A value that isn't found is an
  // ordinary false and logs nothing.
  QVERIFY(tmp_->readFile(QStringLiteral("Log/ErrorOper.log")).isEmpty());
  QVERIFY(!mdlSystem::IsExistRs(db, QStringLiteral("NoSuchTable"), QStringLiteral("v1"), QStringLiteral("Name")));
  // A missing table returns false as well, so only the log entry, with the value asked for, tells
  // a failed query from an absent value.
  QVERIFY(QString::fromUtf8(tmp_->readFile(QStringLiteral("Log/ErrorOper.log"))).contains(QStringLiteral("mdlSystemIsExistRs(v1)")));
}

TV_TEST_GUILESS_MAIN(TestTableCopy)
#include "tst_tablecopy.moc"
