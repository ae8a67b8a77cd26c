// The recordset on both engines: count, navigation, names, missing fields,
// writing back by key, paging.

#include <QtTest>

#include "core/db/DbSession.h"
#include "core/db/DbTool.h"
#include "core/db/Dialect.h"
#include "core/db/Recordset.h"
#include "core/db/RowSet.h"
#include "core/db/UnitOfWork.h"
#include "core/helpers/TestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;
using core::Recordset;

class TestDbRecordset : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup() { db_.reset(); }
  void navigation_data() { engines(); }
  void navigation();
  void fieldsByNameIgnoreCase_data() { engines(); }
  void fieldsByNameIgnoreCase();
  void missingFieldIsRecognisable_data() { engines(); }
  void missingFieldIsRecognisable();
  void addNewInsertsAndReadsGeneratedKey_data() { engines(); }
  void addNewInsertsAndReadsGeneratedKey();
  void updateAndDeleteByKey_data() { engines(); }
  void updateAndDeleteByKey();
  void tableWithoutKeyUsesIdColumn_data() { engines(); }
  void tableWithoutKeyUsesIdColumn();
  void movingSavesPendingEdit_data() { engines(); }
  void movingSavesPendingEdit();
  void paging_data() { engines(); }
  void paging();
  void notUpdatableAndVanishedRows_data() { engines(); }
  void notUpdatableAndVanishedRows();
  void batchWritesRowsOfOneShapeTogether_data() { engines(); }
  void batchWritesRowsOfOneShapeTogether();
  void batchStoresWhatSingleInsertsStore_data() { engines(); }
  void batchStoresWhatSingleInsertsStore();
  void newRowsKnowTheTableAsItIs_data() { engines(); }
  void newRowsKnowTheTableAsItIs();
  void batchOfManyRowsStoresEveryRow_data() { engines(); }
  void batchOfManyRowsStoresEveryRow();

 private:
  void engines() { testsupport::AddEngineRows(); }
  bool open();

  QTemporaryDir dir_;
  std::unique_ptr<core::DbTool> db_;
};

void TestDbRecordset::init() { db_ = std::make_unique<core::DbTool>(); }

bool TestDbRecordset::open() {
  static int n = 0;
  QFETCH(int, engine);
  return testdb::OpenFresh(*db_, engine, dir_, QStringLiteral("rs%1").arg(++n)) &&
         testdb::LoadFixture(*db_, QStringLiteral("bills"), {QStringLiteral("Bill")});
}

#define OPEN_OR_SKIP()                               \
  do {                                               \
    QFETCH(int, engine);                             \
    if (engine == 1) TV_REQUIRE_PG();                \
    QVERIFY2(open(), qPrintable(db_->LastError()));  \
  } while (0)

void TestDbRecordset::navigation() {
  OPEN_OR_SKIP();
  auto rs = db_->OpenRecordset(QStringLiteral("Select ID From Bill Order By ID"));
  QVERIFY(rs);
  QCOMPARE(rs->RecordCount(), 4);
  QVERIFY(!rs->Eof() && !rs->Bof());
  QCOMPARE(rs->AbsolutePosition(), 1);
  QList<int> seen;
  for (; !rs->Eof(); rs->MoveNext()) seen << rs->Field(0).toInt();
  QCOMPARE(seen, (QList<int>{1, 2, 3, 4}));
  QCOMPARE(rs->AbsolutePosition(), Recordset::kPosEOF);
  QVERIFY(!rs->Field(0).isValid());  // no current row
  rs->MoveLast();
  QCOMPARE(rs->Field("ID").toInt(), 4);
  rs->MovePrevious();
  QCOMPARE(rs->Field("ID").toInt(), 3);
  rs->MoveFirst();
  rs->MovePrevious();
  QVERIFY(rs->Bof());
  QCOMPARE(rs->AbsolutePosition(), Recordset::kPosBOF);
  QVERIFY(rs->SetAbsolutePosition(2));
  QCOMPARE(rs->Field("ID").toInt(), 2);
  QVERIFY(!rs->SetAbsolutePosition(5));
  rs->Move(10);
  QVERIFY(rs->Eof());

  auto empty = db_->OpenRecordset(QStringLiteral("Select * From Bill Where 1=-1"));
  QVERIFY(empty);
  QCOMPARE(empty->RecordCount(), 0);
  QVERIFY(empty->Eof() && empty->Bof());
  QCOMPARE(empty->FieldCount(), 14);  // the field list is there without rows

  auto agg = db_->OpenRecordset(QStringLiteral("Select Max(ID) From Bill Where ID > 100"));
  QCOMPARE(agg->RecordCount(), 1);  // one aggregate row, holding NULL
  QVERIFY(agg->Field(0).isNull());
}

void TestDbRecordset::fieldsByNameIgnoreCase() {
  OPEN_OR_SKIP();
  auto rs = db_->OpenRecordset(QStringLiteral("Select billcode, Amount As SumHK From Bill Where ID = 1"));
  QVERIFY(rs);
  QCOMPARE(rs->Field("BillCode").toString(), QStringLiteral("B001"));
  QCOMPARE(rs->Field("BILLCODE").toString(), QStringLiteral("B001"));
  QCOMPARE(rs->Field("sumhk").value<Decimal>(), Decimal::Parse("12.5").value());
  // Names as the schema spells them, aliases as written (as SQLite answers).
  QCOMPARE(rs->FieldNames(), (QStringList{"BillCode", "SumHK"}));
  auto all = db_->OpenRecordset(QStringLiteral("Select * From Bill"));
  QCOMPARE(all->FieldName(all->FieldIndex("billdate")), QStringLiteral("BillDate"));
  QCOMPARE(all->FieldName(all->FieldIndex("left")), QStringLiteral("Left"));
  // Asked again, a statement answers under the same names; statements whose
  // columns the server names alike keep their own spellings, also once the
  // statements' translations are made afresh.
  const struct {
    const char* sql;
    QStringList names;
  } asked[] = {
      {"Select billcode, Amount As SumHK From Bill Where ID = 1", {"BillCode", "SumHK"}},
      {"Select billcode, Amount As sumhk From Bill Where ID = 1", {"BillCode", "sumhk"}},
      {"Select billcode, Amount As SUMHK From Bill Where ID = 1", {"BillCode", "SUMHK"}},
  };
  for (int round = 0; round < 4; ++round) {
    if (round == 2) core::Dialect::ClearCache();
    for (const auto& a : asked) {
      auto again = db_->OpenRecordset(QString::fromLatin1(a.sql));
      QVERIFY(again);
      QCOMPARE(again->FieldNames(), a.names);
    }
  }
}

// An older database may lack a column: reading it must be recognisable and
// skippable, and writing it must not touch anything.
void TestDbRecordset::missingFieldIsRecognisable() {
  OPEN_OR_SKIP();
  auto rs = db_->OpenRecordset(QStringLiteral("Select * From Bill Where ID = 1"));
  QVERIFY(rs);
  QVERIFY(!rs->HasField("NoSuchColumn"));
  QVERIFY(!rs->Field("NoSuchColumn").isValid());
  QVERIFY(rs->Field("Remark").isValid());
  QCOMPARE(rs->Text("NoSuchColumn"), QString());
  QVERIFY(!rs->SetField("NoSuchColumn", 1));
  QVERIFY(!rs->EditPending());
}

void TestDbRecordset::addNewInsertsAndReadsGeneratedKey() {
  OPEN_OR_SKIP();
  auto rs = db_->OpenRecordset(QStringLiteral("Select * From AutoNo Where 1=-1"));
  QVERIFY(rs);
  for (const char* name : {"first", "second"}) {
    QVERIFY(rs->AddNew());
    QVERIFY(rs->SetField("Name", QString::fromLatin1(name)));
    QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
  }
  QCOMPARE(rs->RecordCount(), 2);
  QCOMPARE(rs->Field("ID").toInt(), 2);
  rs->MoveFirst();
  QCOMPARE(rs->Field("ID").toInt(), 1);
  QCOMPARE(testdb::Rows(*db_, QStringLiteral("Select ID, Name From AutoNo Order By ID")), QStringLiteral("1|first;2|second"));
  // The engine filled the default date.
  QVERIFY(db_->Scalar(QStringLiteral("Select Made From AutoNo Where ID = 1")).toDateTime().isValid());

  auto bills = db_->OpenRecordset(QStringLiteral("Select * From Bill Where 1=-1"));
  QVERIFY(bills->AddNew());
  bills->SetField("ID", 10);
  bills->SetField("BillCode", QStringLiteral("N010"));
  bills->SetField("BillDate", QDate(2026, 3, 1));
  bills->SetField("Amount", Decimal::Parse("9.99")->toVariant());
  bills->SetField("Left", 5);
  QVERIFY2(bills->Update(), qPrintable(bills->LastError()));
  QCOMPARE(testdb::Rows(*db_, QStringLiteral("Select BillCode, BillDate, Amount, [Left], IsVoid From Bill Where ID = 10")),
           QStringLiteral("N010|2026-03-01 00:00:00|9.99|5|0"));
}

void TestDbRecordset::updateAndDeleteByKey() {
  OPEN_OR_SKIP();
  auto rs = db_->OpenRecordset(QStringLiteral("Select * From Bill Order By ID"));
  QVERIFY(rs);
  rs->SetAbsolutePosition(2);
  QVERIFY(rs->SetField("Amount", Decimal::Parse("7.5")->toVariant()));
  QVERIFY(rs->SetField("ID", 20));  // the key itself may change: the row is found by its old key
  QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
  QCOMPARE(testdb::Rows(*db_, QStringLiteral("Select ID, Amount From Bill Where BillCode = 'b002'")), QStringLiteral("20|7.5"));
  QCOMPARE(db_->Scalar(QStringLiteral("Select count(*) From Bill")).toInt(), 4);

  rs->MoveFirst();
  QVERIFY2(rs->Delete(), qPrintable(rs->LastError()));
  QCOMPARE(rs->RecordCount(), 3);
  QCOMPARE(rs->Field("BillCode").toString(), QStringLiteral("b002"));  // the next row is current
  QCOMPARE(testdb::Rows(*db_, QStringLiteral("Select ID From Bill Order By ID")), QStringLiteral("3;4;20"));
}

void TestDbRecordset::tableWithoutKeyUsesIdColumn() {
  OPEN_OR_SKIP();
  QVERIFY(db_->ExecuteScript(QStringLiteral("CREATE TABLE NoKey (ID INTEGER, Name VARCHAR(10));\n"
                                            "INSERT INTO NoKey (ID, Name) VALUES (1, 'a');\n"
                                            "INSERT INTO NoKey (ID, Name) VALUES (2, 'b');\n")));
  auto rs = db_->OpenRecordset(QStringLiteral("Select * From NoKey Where ID = 2"));
  rs->SetField("Name", QStringLiteral("B"));
  QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
  QCOMPARE(testdb::Rows(*db_, QStringLiteral("Select Name From NoKey Order By ID")), QStringLiteral("a;B"));
}

void TestDbRecordset::movingSavesPendingEdit() {
  OPEN_OR_SKIP();
  auto rs = db_->OpenRecordset(QStringLiteral("Select ID, Remark From Bill Order By ID"));
  rs->SetField("Remark", QStringLiteral("changed"));
  QVERIFY(rs->EditPending());
  QVERIFY(rs->MoveNext());
  QVERIFY(!rs->EditPending());
  QCOMPARE(db_->Scalar(QStringLiteral("Select Remark From Bill Where ID = 1")).toString(), QStringLiteral("changed"));
  rs->SetField("Remark", QStringLiteral("dropped"));
  rs->CancelUpdate();
  QVERIFY(rs->MoveNext());
  QCOMPARE(db_->Scalar(QStringLiteral("Select Remark From Bill Where ID = 2")).toString(), QStringLiteral("quote \" inside"));
}

void TestDbRecordset::paging() {
  OPEN_OR_SKIP();
  auto rs = db_->OpenRecordset(QStringLiteral("Select ID From Bill Order By ID"));
  rs->SetPageSize(3);
  QCOMPARE(rs->PageCount(), 2);
  QCOMPARE(rs->AbsolutePage(), 1);
  QVERIFY(rs->SetAbsolutePage(2));
  QCOMPARE(rs->AbsolutePosition(), 4);
  QCOMPARE(rs->Field("ID").toInt(), 4);
  QCOMPARE(rs->AbsolutePage(), 2);
  QVERIFY(!rs->SetAbsolutePage(3));
  rs->SetPageSize(4);
  QCOMPARE(rs->PageCount(), 1);
}

void TestDbRecordset::notUpdatableAndVanishedRows() {
  OPEN_OR_SKIP();
  auto joined = db_->OpenRecordset(QStringLiteral("Select A.ID, B.BillCode From Bill A Inner Join Bill B On A.ID = B.ID"));
  QVERIFY(joined);
  joined->SetField("BillCode", QStringLiteral("x"));
  QVERIFY(!joined->Update());
  QVERIFY(!joined->LastError().isEmpty());
  joined->CancelUpdate();

  auto rs = db_->OpenRecordset(QStringLiteral("Select * From Bill Where ID = 1"));
  QVERIFY(db_->Execute(QStringLiteral("Delete From Bill Where ID = 1")));
  rs->SetField("Remark", QStringLiteral("late"));
  QVERIFY(!rs->Update());
  QVERIFY(!rs->LastError().isEmpty());
  rs->CancelUpdate();
  // A recordset outliving its connection fails cleanly.
  db_->Close();
  rs->SetField("Remark", QStringLiteral("closed"));
  QVERIFY(!rs->Update());
}

// New rows kept by a batch reach the table only with UpdateBatch, rows that
// set the same columns in one statement; a row that sets fewer columns gets
// the table's defaults for the others, as a row written alone does.
void TestDbRecordset::batchWritesRowsOfOneShapeTogether() {
  OPEN_OR_SKIP();
  QVERIFY(db_->Execute(QStringLiteral("Delete From Bill")));
  auto rs = db_->OpenRecordset(QStringLiteral("Select * From Bill Where 1=-1"));
  QVERIFY(rs);
  rs->SetBatch(true);
  auto add = [&](int id, const QVariant& amount) {
    if (!rs->AddNew()) return false;
    rs->SetField("ID", id);
    rs->SetField("BillCode", QStringLiteral("k%1").arg(id));
    if (amount.isValid()) rs->SetField("Amount", amount);
    return rs->Update();
  };
  for (int id : {1, 2, 3}) QVERIFY(add(id, Decimal(id).toVariant()));
  QVERIFY(add(4, QVariant()));
  QVERIFY(add(5, Decimal(5).toVariant()));
  QCOMPARE(db_->Scalar(QStringLiteral("Select count(*) From Bill")).toInt(), 0);
  const qint64 before = db_->StatementCount();
  QVERIFY2(rs->UpdateBatch(), qPrintable(rs->LastError()));
  // Three shapes in a row: 1-3, 4 (no amount), 5.
  QCOMPARE(db_->StatementCount() - before, 3);
  QCOMPARE(testdb::Rows(*db_, QStringLiteral("Select ID, BillCode, Amount, IsVoid From Bill Order By ID")),
           QStringLiteral("1|k1|1|0;2|k2|2|0;3|k3|3|0;4|k4|0|0;5|k5|5|0"));
  QCOMPARE(rs->RecordCount(), 5);
  const qint64 written = db_->StatementCount();
  QVERIFY(rs->UpdateBatch());  // nothing left to write
  QCOMPARE(db_->StatementCount(), written);

  // A row that fails fails the batch, and the caller's transaction undoes it.
  QVERIFY(db_->BeginTrans());
  QVERIFY(add(6, Decimal(6).toVariant()));
  QVERIFY(add(1, Decimal(1).toVariant()));
  QVERIFY(!rs->UpdateBatch());
  QVERIFY(!rs->LastError().isEmpty());
  QVERIFY(db_->RollbackTrans());
  QCOMPARE(db_->Scalar(QStringLiteral("Select count(*) From Bill")).toInt(), 5);

  // Rows whose key the engine makes are written at once, their key read back.
  auto autoNo = db_->OpenRecordset(QStringLiteral("Select * From AutoNo Where 1=-1"));
  autoNo->SetBatch(true);
  QVERIFY(autoNo->AddNew());
  autoNo->SetField("Name", QStringLiteral("now"));
  QVERIFY(autoNo->Update());
  QCOMPARE(autoNo->Field("ID").toInt(), 1);
  QCOMPARE(testdb::Rows(*db_, QStringLiteral("Select Name From AutoNo")), QStringLiteral("now"));
}

namespace {

// Columns of every sort of default: none, zero, one, the empty text, a text.
const QStringList kShapeColumns{"N", "M", "A", "F", "T", "E", "X", "D", "Q"};
const char* const kShapeTable =
    "(ID Integer Primary Key, N Integer Default 0, M Money Default 0, A Money Default 1, F Double Default 0,"
    " T VarChar(20), E VarChar(20) Default '', X VarChar(20) Default 'x', D DateTime, Q Integer)";

// The stored form of every column of a row, NULL told from the empty text
// and 0 from 0.0 (the engine's own quoting of the value).
QStringList storedShape(core::DbTool& db, const QString& table) {
  QStringList cols{"ID"};
  for (const QString& c : kShapeColumns)
    cols << (db.engine() == core::Engine::Postgres ? QStringLiteral("quote_nullable(%1::text)") : QStringLiteral("quote(%1)")).arg(c.toLower());
  core::RowSet r;
  const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(cols.join(", "), table.toLower());
  if (!db.session()->runNative(sql, {}, &r)) return {QStringLiteral("<failed: %1>").arg(db.LastError())};
  QStringList out;
  for (int row = 0; row < r.rows(); ++row) {
    QStringList f;
    for (int c = 0; c < r.columns(); ++c) f << r.at(row, c).toString();
    out << f.join('|');
  }
  return out;
}

// Adds a row of the shape columns to the batch of `rs` and the same row
// to `refTable` by a single insert naming every column; "" or the reason.
QString addShapeRow(core::DbTool& db, core::Recordset& rs, const QString& refTable, int id, const QVariantList& values) {
  if (!rs.AddNew() || !rs.SetField("ID", id)) return rs.LastError();
  QVariantList ref{id};
  for (int c = 0; c < kShapeColumns.size(); ++c) {
    if (!rs.SetField(kShapeColumns[c], values[c])) return rs.LastError();
    ref << values[c];
  }
  if (!rs.Update()) return rs.LastError();
  if (!db.Execute(QStringLiteral("Insert Into %1 (ID, %2) Values (?%3)")
                      .arg(refTable, kShapeColumns.join(", "), QString(", ?").repeated(int(kShapeColumns.size()))),
                  ref))
    return db.LastError();
  return {};
}

}  // namespace

// A batch leaves out a column only when every row of its insert sets it to
// what the table stores without it; the rows stored are the same as rows
// inserted one by one with every column named.
void TestDbRecordset::batchStoresWhatSingleInsertsStore() {
  OPEN_OR_SKIP();
  for (const char* t : {"BatchShape", "BatchShapeRef"})
    QVERIFY2(db_->Execute(QStringLiteral("Create Table %1 %2").arg(QLatin1String(t), QLatin1String(kShapeTable))),
             qPrintable(db_->LastError()));
  const QVariant noText{QMetaType(QMetaType::QString)};
  const QVariant noDate{QMetaType(QMetaType::QDateTime)};
  const QVariant noInt{QMetaType(QMetaType::Int)};
  const QVariant zero = Decimal().toVariant();
  const QVariant when = QDateTime(QDate(2026, 3, 1), QTime(8, 15));
  // Two batches of rows, each row N, M, A, F, T, E, X, D, Q.
  const std::vector<std::vector<QVariantList>> batches{
      // Every column as it would be left out where that stores the same:
      // zeros against zero defaults, the empty text against '', NULLs
      // against none; but 0 against a default of 1, '' against no default
      // and against 'x', and 0 against no default must be written.
      {{0, zero, zero, 0.0, QString(""), QString(""), QString(""), noDate, 0},
       {0, zero, zero, 0.0, QString(""), QString(""), QString(""), noDate, 0}},
      // Mixed: a column one row sets otherwise is written for all rows.
      {{0, zero, Decimal(1).toVariant(), 0.0, noText, QString(""), QString("x"), noDate, noInt},
       {7, Decimal::Parse("2.5")->toVariant(), Decimal(1).toVariant(), 1.5, QString("t"), QString("e"), QString("x"), when, 3}},
  };
  // The columns each batch's insert names.
  const QStringList named[] = {{"id", "a", "t", "x", "q"}, QStringList{"id"} + kShapeColumns};
  int id = 0;
  for (size_t b = 0; b < batches.size(); ++b) {
    const auto& batch = batches[b];
    auto rs = db_->OpenRecordset(QStringLiteral("Select * From BatchShape Where 1=-1"));
    QVERIFY(rs);
    rs->SetBatch(true);
    for (const QVariantList& values : batch) {
      const QString error = addShapeRow(*db_, *rs, QStringLiteral("BatchShapeRef"), ++id, values);
      QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    QVERIFY2(rs->UpdateBatch(), qPrintable(rs->LastError()));
    const QString sql = db_->LastSql();
    const qsizetype open = sql.indexOf('('), close = sql.indexOf(')');
    QStringList columns = sql.mid(open + 1, close - open - 1).remove('"').toLower().split(", ");
    QStringList want = named[b];
    for (QString& w : want) w = w.toLower();
    columns.sort();
    want.sort();
    QCOMPARE(columns, want);
  }
  const QStringList stored = storedShape(*db_, "BatchShape");
  const QStringList expected = storedShape(*db_, "BatchShapeRef");
  QCOMPARE(stored.size(), 4);
  QCOMPARE(stored, expected);
}

// Many rows of one shape: SQLite takes them in several statements of a few
// hundred values each, every one naming the columns some row of them all
// sets; what is stored is what single inserts store.
void TestDbRecordset::batchOfManyRowsStoresEveryRow() {
  OPEN_OR_SKIP();
  for (const char* t : {"BatchMany", "BatchManyRef"})
    QVERIFY2(db_->Execute(QStringLiteral("Create Table %1 %2").arg(QLatin1String(t), QLatin1String(kShapeTable))),
             qPrintable(db_->LastError()));
  constexpr int kRows = 150;
  auto rs = core::OpenNewRows(*db_, QStringLiteral("BatchMany"));
  QVERIFY(rs);
  rs->SetBatch(true);
  for (int id = 1; id <= kRows; ++id) {
    // Only the last row sets N, A and T to something of their own.
    const bool last = id == kRows;
    const QVariantList values{last ? 9 : 0,
                              Decimal(id).toVariant(),
                              last ? Decimal(2).toVariant() : Decimal(1).toVariant(),
                              0.0,
                              last ? QVariant(QStringLiteral("t")) : QVariant(QMetaType(QMetaType::QString)),
                              QString(""),
                              QStringLiteral("x"),
                              QDateTime(QDate(2026, 3, 1), QTime(8, id % 60)),
                              id};
    const QString error = addShapeRow(*db_, *rs, QStringLiteral("BatchManyRef"), id, values);
    QVERIFY2(error.isEmpty(), qPrintable(error));
  }
  const qint64 before = db_->StatementCount();
  QVERIFY2(rs->UpdateBatch(), qPrintable(rs->LastError()));
  const qint64 statements = db_->StatementCount() - before;
  if (db_->engine() == core::Engine::Postgres) QCOMPARE(statements, 1);
  else QVERIFY2(statements > 1, qPrintable(QString::number(statements)));
  const QStringList stored = storedShape(*db_, "BatchMany");
  QCOMPARE(stored.size(), kRows);
  QCOMPARE(stored, storedShape(*db_, "BatchManyRef"));
}

TV_TEST_GUILESS_MAIN(TestDbRecordset)
// The empty recordset to add rows to has the columns, types and spellings of
// the query it stands for; only the first one of a table costs a statement,
// and a change of the table is seen at once.
void TestDbRecordset::newRowsKnowTheTableAsItIs() {
  OPEN_OR_SKIP();
  auto read = db_->OpenRecordset(QStringLiteral("Select * From Bill Where 1=2"));
  QVERIFY(read);
  for (int round = 0; round < 2; ++round) {
    const qint64 before = db_->StatementCount();
    auto rs = core::OpenNewRows(*db_, QStringLiteral("Bill"));
    QVERIFY2(rs, qPrintable(db_->LastError()));
    QCOMPARE(db_->StatementCount() - before, round == 0 ? 1 : 0);
    QCOMPARE(rs->FieldNames(), read->FieldNames());
    QCOMPARE(rs->RecordCount(), 0);
    for (int c = 0; c < read->FieldCount(); ++c) QCOMPARE(rs->FieldKind(c), read->FieldKind(c));
    QVERIFY(rs->AddNew());
    QVERIFY(rs->SetField("ID", 20 + round));
    QVERIFY(rs->SetField("BillCode", QStringLiteral("R%1").arg(round)));
    QVERIFY(rs->SetField("Amount", Decimal::Parse("1.25")->toVariant()));
    QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
  }
  QCOMPARE(testdb::Rows(*db_, QStringLiteral("Select BillCode, Amount From Bill Where ID >= 20 Order By ID")),
           QStringLiteral("R0|1.25;R1|1.25"));
  // Each is a recordset of its own: rows added to one are not in another.
  auto one = core::OpenNewRows(*db_, QStringLiteral("Bill"));
  auto other = core::OpenNewRows(*db_, QStringLiteral("Bill"));
  QVERIFY(one && other);
  one->SetBatch(true);
  QVERIFY(one->AddNew());
  QVERIFY(one->SetField("ID", 30));
  QVERIFY(one->Update());
  QCOMPARE(one->RecordCount(), 1);
  QCOMPARE(other->RecordCount(), 0);
  QVERIFY(other->UpdateBatch());
  QCOMPARE(db_->Scalar(QStringLiteral("Select count(*) From Bill Where ID = 30")).toInt(), 0);
  // Copies share the texts of their inserts: one moved to a table of the same
  // columns writes there, another still into its own.
  QVERIFY2(db_->Execute(QStringLiteral("Select * Into BillTwin From Bill Where 1=-1")), qPrintable(db_->LastError()));
  QVERIFY(core::OpenNewRows(*db_, QStringLiteral("Bill")));  // after the schema change: the model of the copies below
  auto twin = core::OpenNewRows(*db_, QStringLiteral("Bill"));
  auto own = core::OpenNewRows(*db_, QStringLiteral("Bill"));
  QVERIFY(twin && own);
  twin->SetTable(QStringLiteral("BillTwin"));
  for (core::Recordset* r : {twin.get(), own.get()}) {
    QVERIFY(r->AddNew());
    QVERIFY(r->SetField("ID", 40));
    QVERIFY(r->SetField("BillCode", QStringLiteral("T")));
    QVERIFY2(r->Update(), qPrintable(r->LastError()));
  }
  QCOMPARE(db_->Scalar(QStringLiteral("Select count(*) From BillTwin Where ID = 40")).toInt(), 1);
  QCOMPARE(db_->Scalar(QStringLiteral("Select count(*) From Bill Where ID = 40")).toInt(), 1);
  QVERIFY(db_->Execute(QStringLiteral("Alter Table Bill Add Column Extra Integer")));
  auto changed = core::OpenNewRows(*db_, QStringLiteral("Bill"));
  QVERIFY(changed && changed->HasField("Extra"));
  // A name that is no identifier is refused, and sends nothing.
  QVERIFY(!core::OpenNewRows(*db_, QStringLiteral("Bill; Drop Table Bill")));
  QVERIFY(db_->TableExists(QStringLiteral("Bill")));
}

#include "tst_dbrecordset.moc"
