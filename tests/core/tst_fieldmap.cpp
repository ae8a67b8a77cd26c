// The record mapper on both engines: a row into a record and back, bound
// inserts and updates, a table of an older set that lacks a column, values
// that do not fit, derived columns written but never read, and columns the
// map does not know.

#include <memory>

#include <QtTest>

#include "core/db/DbTool.h"
#include "core/db/FieldMap.h"
#include "core/db/Recordset.h"
#include "core/helpers/TestDb.h"
#include "support/FakeClock.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;
using core::FieldDir;

namespace {

// The record under test. Its defaults matter: a column that a query does not supply leaves them in
// place, and the tests compare against them.
struct MapLine {
  int ID = 0;
  QString Code;
  int Qty = 0;
  Decimal Price;
  QDateTime XFDate;
  QString Remark;
  QStringList unknownColumns;  // filled by the Unmapped hook
  Decimal Sum() const { return Price * Decimal(Qty); }
};

// One call of the map's Refused hook, kept so that a test can look at it afterwards.
struct Refusal {
  QString column;
  QString error;
};

// Builds the map that the tests share: seven fields and two hooks. The refused pointer is captured
// by the hook, so the list must outlive the map; with null, refusals are dropped.
core::FieldMap<MapLine> lineMap(QList<Refusal>* refused = nullptr) {
  // LoadOnly lets the key be read but leaves it out of writes. keyedLineMap() lifts this by
  // declaring ID again.
  return core::FieldMap<MapLine>()
      .Int("ID", &MapLine::ID, FieldDir::LoadOnly)
      .Text("Code", &MapLine::Code)
      .Int("Qty", &MapLine::Qty)
      .Number("Price", &MapLine::Price)
      .Date("XFDate", &MapLine::XFDate)
      .Text("Remark", &MapLine::Remark)
      .Custom("SumP", {}, [](MapLine& l) { return l.Sum().toVariant(); })
      .Unmapped([](MapLine& l, core::Recordset& rs, int column, bool load) {
        // The hook has a load flag, and names are collected only while reading, so a save adds
        // nothing to the list.
        if (load) l.unknownColumns << rs.FieldName(column);
      })
      .Refused([refused](const QString& column, const QString& error) {
        if (refused) refused->append({column, error});
      });
}

// The same map with its key written too, for tables whose key the record sets.
core::FieldMap<MapLine> keyedLineMap() { return core::FieldMap<MapLine>(lineMap()).Int("ID", &MapLine::ID); }

// Both tables share ID, Code, Qty, Price and XFDate. Extra exists only in MapLines and has no
// field in the map, which is what sets off the Unmapped hook.
const char* kCreate =
    "CREATE TABLE MapLines (ID INTEGER NOT NULL PRIMARY KEY, Code VARCHAR(50), Qty INTEGER DEFAULT 0, "
    "Price MONEY DEFAULT 0, XFDate DATETIME, Remark VARCHAR(50), SumP MONEY DEFAULT 0, Extra VARCHAR(10));\n"
    // An older set: no Remark, no SumP.
    "CREATE TABLE OldLines (ID INTEGER NOT NULL PRIMARY KEY, Code VARCHAR(20), Qty INTEGER DEFAULT 0, "
    "Price MONEY DEFAULT 0, XFDate DATETIME);\n";

}  // namespace

// Tests with a _data partner run once per database engine; the others need no database, because
// they use a hand-made row set or only look at the map and its SQL text.
class TestFieldMap : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void rowToRecordAndBack_data() { testsupport::AddEngineRows(); }
  void rowToRecordAndBack();
  void boundInsertAndUpdate_data() { testsupport::AddEngineRows(); }
  void boundInsertAndUpdate();
  void olderTableLacksColumns_data() { testsupport::AddEngineRows(); }
  void olderTableLacksColumns();
  void valueThatDoesNotFitKeepsTheMember();
  void unsetDateIsStoredAsNull_data() { testsupport::AddEngineRows(); }
  void unsetDateIsStoredAsNull();
  void statementsQuoteNamesAndBindValues();
  void declaringAColumnAgainReplacesIt();
  void rowsOfTwoTablesInTurn_data() { testsupport::AddEngineRows(); }
  void rowsOfTwoTablesInTurn();

 private:
  // The returned tool is owned by db_ and is valid only until the next call of open(). Null means
  // that the database or its tables could not be set up.
  core::DbTool* open(int engine);
  testsupport::FakeClock clock_{QDateTime(QDate(2026, 1, 15), QTime(9, 0, 0))};
  // Declared before db_, so the database tool is destroyed before the folder is removed.
  QTemporaryDir dir_;
  std::unique_ptr<core::DbTool> db_;
  // Counts the databases opened by this one test object, which Qt Test uses for all functions and
  // rows.
  int opened_ = 0;
};

core::DbTool* TestFieldMap::open(int engine) {
  db_ = std::make_unique<core::DbTool>();
  // The counter goes up before use, giving fieldmap1, fieldmap2 and so on, so no two tests share a
  // database name.
  if (!testdb::OpenFresh(*db_, engine, dir_, QStringLiteral("fieldmap%1").arg(++opened_)) ||
      !db_->ExecuteScript(QString::fromLatin1(kCreate))) {
    qWarning() << "fixture:" << db_->LastError();
    return nullptr;
  }
  return db_.get();
}

void TestFieldMap::rowToRecordAndBack() {
  QFETCH(int, engine);
  // Engine 1 needs a PostgreSQL server, so this is checked before open() tries to reach one.
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = open(engine);
  QVERIFY(db);
  // SumP is stored as 99 although 3 * 2.5 is 7.5. The wrong value makes it visible later that the
  // save computes the sum anew.
  QVERIFY(db->Execute(QStringLiteral("Insert Into MapLines (ID, Code, Qty, Price, XFDate, Remark, SumP, Extra) "
                                     "Values (7, 'A01', 3, 2.5, ?, 'r', 99, 'x')"),
                      {QDateTime(QDate(2026, 1, 2), QTime(8, 30))}));
  const auto map = lineMap();

  // Names in another letter case still find their fields.
  core::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select id, CODE, qty, Price, XFDate, Remark, SumP, Extra "
                                                           "From MapLines Where ID=7"));
  QVERIFY(rs);
  MapLine line;
  map.Load(line, *rs);
  QCOMPARE(line.ID, 7);
  QCOMPARE(line.Code, QStringLiteral("A01"));
  QCOMPARE(line.Qty, 3);
  // Raw values count millionths: 2'500'000 is 2.5.
  QCOMPARE(line.Price, Decimal::FromRaw(2'500'000));
  QCOMPARE(line.XFDate, QDateTime(QDate(2026, 1, 2), QTime(8, 30)));
  QCOMPARE(line.Remark, QStringLiteral("r"));
  // SumP is derived: written, never read back. Extra is nobody's.
  QCOMPARE(line.unknownColumns, QStringList{QStringLiteral("Extra")});

  // Back into the row: the key is not written, the derived sum is.
  line.ID = 999;
  // The derived sum becomes 4 * 2.5 = 10 and replaces the stored 99. The ID of 999 set above must
  // not reach the row.
  line.Qty = 4;
  line.Remark = QString();
  // Save() only puts the values into the recordset; Update() is what writes the row.
  QVERIFY(map.Save(line, *rs));
  QVERIFY(rs->Update());
  // The third value is blank because Remark was emptied, and ID is still 7.
  QCOMPARE(testdb::Rows(*db, QStringLiteral("Select ID, Qty, Remark, SumP From MapLines")), QStringLiteral("7|4||10"));
}

void TestFieldMap::boundInsertAndUpdate() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = open(engine);
  QVERIFY(db);
  const auto map = keyedLineMap();
  MapLine line;
  line.ID = 1;
  // The quote and the semicolon would break a statement built by pasting text together. Bound as a
  // value, the text comes back unchanged.
  line.Code = QStringLiteral("O'Brien; Drop Table MapLines");
  line.Qty = 2;
  // 1.25, so the first sum is 2 * 1.25 = 2.5, and after the change of Qty it is 6 * 1.25 = 7.5.
  line.Price = Decimal::FromRaw(1'250'000);
  line.XFDate = QDateTime(QDate(2026, 1, 3), QTime(10, 0));
  QVERIFY2(map.Insert(*db, QStringLiteral("MapLines"), line), qPrintable(db->LastError()));
  QCOMPARE(testdb::Rows(*db, QStringLiteral("Select ID, Code, Qty, Price, SumP From MapLines")),
           QStringLiteral("1|O'Brien; Drop Table MapLines|2|1.25|2.5"));

  line.Qty = 6;
  line.Remark = QStringLiteral("changed");
  // The last two arguments name the key column and the value to look for.
  QVERIFY2(map.Update(*db, QStringLiteral("MapLines"), line, QStringLiteral("ID"), 1), qPrintable(db->LastError()));
  QCOMPARE(testdb::Rows(*db, QStringLiteral("Select ID, Qty, Remark, SumP From MapLines")),
           QStringLiteral("1|6|changed|7.5"));
  // The key column is never in the Set list of its own update.
  QVERIFY(!map.Values(line, {}, {QStringLiteral("id")}).columns.contains(QStringLiteral("ID")));
}

void TestFieldMap::olderTableLacksColumns() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = open(engine);
  QVERIFY(db);
  // The keyed map is needed here because ID is NOT NULL and the insert has to supply it.
  const auto map = keyedLineMap();
  MapLine line;
  line.ID = 5;
  line.Code = QStringLiteral("B");
  line.Remark = QStringLiteral("nowhere to go");
  // Remark and SumP are left out; the rest saves.
  QVERIFY2(map.Insert(*db, QStringLiteral("OldLines"), line), qPrintable(db->LastError()));
  QCOMPARE(testdb::Rows(*db, QStringLiteral("Select ID, Code From OldLines")), QStringLiteral("5|B"));
  line.Code = QStringLiteral("C");
  QVERIFY(map.Update(*db, QStringLiteral("OldLines"), line, QStringLiteral("ID"), 5));
  QCOMPARE(testdb::Rows(*db, QStringLiteral("Select Code From OldLines")), QStringLiteral("C"));

  // Reading such a table leaves the missing members alone.
  core::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select * From OldLines"));
  QVERIFY(rs);
  MapLine read;
  // A value other than the default shows that Load() leaves the member alone and does not clear
  // it.
  read.Remark = QStringLiteral("kept");
  map.Load(read, *rs);
  QCOMPARE(read.Code, QStringLiteral("C"));
  QCOMPARE(read.Remark, QStringLiteral("kept"));
}

void TestFieldMap::valueThatDoesNotFitKeepsTheMember() {
  QList<Refusal> refused;
  const auto map = lineMap(&refused);
  // The row is built by hand, so the size of the number does not depend on what a database column
  // would accept.
  core::RowSet rows;
  rows.names = QStringList{QStringLiteral("Qty"), QStringLiteral("Code")};
  rows.kinds = {core::dbvalue::Kind::Text, core::dbvalue::Kind::Text};
  // Cells are added in the order of the names: this one is Qty, the next is Code. 99999999999 is
  // above 2147483647, the largest 32-bit int.
  rows.add(QStringLiteral("99999999999"));
  rows.add(QStringLiteral("Z"));
  core::Recordset rs({}, rows, QString());
  MapLine line;
  // Not the default 0, so a refused value that reset the member would be noticed.
  line.Qty = 4;
  map.Load(line, rs);
  QCOMPARE(line.Qty, 4);
  // One refused column does not stop the row: Code comes after Qty and is still loaded.
  QCOMPARE(line.Code, QStringLiteral("Z"));
  QCOMPARE(refused.size(), 1);
  QCOMPARE(refused[0].column, QStringLiteral("Qty"));
}

void TestFieldMap::unsetDateIsStoredAsNull() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = open(engine);
  QVERIFY(db);
  const auto map = keyedLineMap();
  MapLine line;
  // Only the key is set. XFDate stays an invalid QDateTime and Code a null QString, and the two
  // counts below show that they are stored differently.
  line.ID = 2;
  QVERIFY(map.Insert(*db, QStringLiteral("MapLines"), line));
  QCOMPARE(db->Scalar(QStringLiteral("Select Count(*) From MapLines Where XFDate Is Null")).toInt(), 1);
  // An empty text is the empty text, not NULL.
  QCOMPARE(db->Scalar(QStringLiteral("Select Count(*) From MapLines Where Code=''")).toInt(), 1);
}

void TestFieldMap::statementsQuoteNamesAndBindValues() {
  // Only placeholders go into the SQL, one for each column and in the same order, so the values
  // must be bound in that order.
  const QString insert = core::fieldmap::InsertSql(QStringLiteral("MapLines"), {"Code", "Qty"});
  QCOMPARE(insert, QStringLiteral("Insert Into %1 (%2, %3) Values (?, ?)")
                       .arg(core::DbTool::QuoteIdentifier("MapLines"), core::DbTool::QuoteIdentifier("Code"),
                            core::DbTool::QuoteIdentifier("Qty")));
  // The key's placeholder comes last, so its value is bound after those of the Set list.
  const QString update = core::fieldmap::UpdateSql(QStringLiteral("MapLines"), {"Code"}, QStringLiteral("ID"));
  QCOMPARE(update, QStringLiteral("Update %1 Set %2=? Where %3=?")
                       .arg(core::DbTool::QuoteIdentifier("MapLines"), core::DbTool::QuoteIdentifier("Code"),
                            core::DbTool::QuoteIdentifier("ID")));
}

void TestFieldMap::declaringAColumnAgainReplacesIt() {
  // "code" matches the existing Code field whatever the letter case, and the replacement points it
  // at Remark.
  const auto map = core::FieldMap<MapLine>(lineMap()).Text("code", &MapLine::Remark);
  // Still the seven fields of lineMap(): ID, Code, Qty, Price, XFDate, Remark and SumP. The hooks
  // do not count as fields.
  QCOMPARE(int(map.Fields().size()), 7);
  const auto* field = map.Find(QStringLiteral("CODE"));
  QVERIFY(field);
  MapLine line;
  // Calls the field's own loader, without a recordset, to see which member it fills.
  QVERIFY(field->load(line, QStringLiteral("v")));
  QCOMPARE(line.Remark, QStringLiteral("v"));
  QVERIFY(line.Code.isEmpty());
}

// One map reading the rows of two tables in turn, their columns in other
// orders, as a header is copied into a bill of another kind: each row's
// values land in their own members every time.
void TestFieldMap::rowsOfTwoTablesInTurn() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = open(engine);
  QVERIFY(db);
  QVERIFY(db->Execute(QStringLiteral("Insert Into MapLines (ID, Code, Qty, Price, Remark) Values (1, 'NEW', 5, 1.5, 'n')")));
  QVERIFY(db->Execute(QStringLiteral("Insert Into OldLines (ID, Code, Qty, Price) Values (2, 'OLD', 9, 4)")));
  const auto map = lineMap();
  // The same column sits at a different position from one query to the next. Code, for example, is
  // at index 3, 0, 1, 2 and 3, so a position remembered from an earlier recordset would fill the
  // wrong member.
  const QString queries[] = {
      QStringLiteral("Select Remark, Price, Qty, Code, ID From MapLines"),
      QStringLiteral("Select Code, ID, Qty, Price From OldLines"),
      QStringLiteral("Select Qty, Code From MapLines"),
      QStringLiteral("Select Price, Extra, Code From MapLines"),
      QStringLiteral("Select ID, Price, Qty, Code From OldLines"),
  };
  // ID, Code, Qty, Price, Remark and the unknown columns, in the order of the queries. Columns
  // that a query leaves out show the defaults: the third gives "0|NEW|5|0||", with no ID, Price or
  // Remark.
  const char* expected[] = {"1|NEW|5|1.5|n|", "2|OLD|9|4||", "0|NEW|5|0||", "0|NEW|0|1.5||Extra", "2|OLD|9|4||"};
  // Repeating the list also covers the step from the last query back to the first, when the map
  // has already seen every layout.
  for (int round = 0; round < 3; ++round) {
    for (int q = 0; q < 5; ++q) {
      core::RecordsetPtr rs = db->OpenRecordset(queries[q]);
      QVERIFY(rs && !rs->Eof());
      // A new record each time, so no value can be left over from the row before.
      MapLine line;
      map.Load(line, *rs);
      const QString got = QStringLiteral("%1|%2|%3|%4|%5|%6")
                              .arg(line.ID)
                              .arg(line.Code)
                              .arg(line.Qty)
                              .arg(line.Price.toString(), line.Remark, line.unknownColumns.join(QLatin1Char(',')));
      QCOMPARE(got, QString::fromLatin1(expected[q]));
    }
  }
}

TV_TEST_GUILESS_MAIN(TestFieldMap)
#include "tst_fieldmap.moc"
