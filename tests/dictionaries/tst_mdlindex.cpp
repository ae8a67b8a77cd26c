// Next numbers, largest and smallest numbers of a column, on both engines.

#include <QtTest>

#include "core/db/DbTool.h"
#include "dictionaries/mdlIndex.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace dictionaries::mdlIndex;

// init and cleanup run around each data row, so each test starts from a new connection.
// noConnection has no _data slot, runs once and leaves db_ unopened.
class TestMdlIndex : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup() { db_.reset(); }
  void emptyAndMissingTables_data() { engines(); }
  void emptyAndMissingTables();
  void largestPlusOne_data() { engines(); }
  void largestPlusOne();
  void negativeNumbers_data() { engines(); }
  void negativeNumbers();
  void drawnNumberIsNeverHandedOutAgain_data() { engines(); }
  void drawnNumberIsNeverHandedOutAgain();
  void blockOfNumbers_data() { engines(); }
  void blockOfNumbers();
  void numbersWithinTheAccountingMonth_data() { engines(); }
  void numbersWithinTheAccountingMonth();
  void numberBeyond32BitsGivesZero_data() { engines(); }
  void numberBeyond32BitsGivesZero();
  void failedDrawIsNoNumber_data() { engines(); }
  void failedDrawIsNoNumber();
  void noConnection();

 private:
  void engines() { testsupport::AddEngineRows(); }
  bool open(int engine);
  bool insertIds(const QList<int>& ids);

  QTemporaryDir dir_;
  std::unique_ptr<core::DbTool> db_;
};

void TestMdlIndex::init() { db_ = std::make_unique<core::DbTool>(); }

bool TestMdlIndex::open(int engine) {
  // dir_ is shared by the whole run, so a fixed file name would meet the file of an earlier test.
  // The counter gives idx1.sys, idx2.sys and so on.
  static int n = 0;
  return testsupport::OpenFreshDatabase(*db_, engine, dir_.path() + QStringLiteral("/idx%1.sys").arg(++n)) &&
         db_->ExecuteScript(QStringLiteral("CREATE TABLE Voucher (ID INTEGER PRIMARY KEY, CertOrderNo INTEGER, BillDate DATETIME);"));
}

// Stops at the first row that fails; rows written before it stay.
bool TestMdlIndex::insertIds(const QList<int>& ids) {
  for (int id : ids)
    if (!db_->Execute(QStringLiteral("Insert Into Voucher (ID, CertOrderNo, BillDate) Values (?, 0, #2026-01-05#)"), {id}))
      return false;
  return true;
}

// Without a block around it, engine is declared in the test body itself, so this can stand once
// per test. A failed open leaves the test at once.
#define OPEN()                                          \
  QFETCH(int, engine);                                  \
  if (engine == 1) TV_REQUIRE_PG();                     \
  QVERIFY2(open(engine), qPrintable(db_->LastError()))

void TestMdlIndex::emptyAndMissingTables() {
  OPEN();
  // For the reading functions 0 means an empty table as well as a missing one. Drawing a number
  // tells them apart: 1 for the empty table, 0 for a failure.
  QCOMPARE(GetMaxID(db_.get(), "Voucher"), 0);
  QCOMPARE(GetMinID(db_.get(), "Voucher"), 0);
  QCOMPARE(GetNextID(db_.get(), "Voucher"), 1);
  QCOMPARE(GetNextIDInMonth(db_.get(), "Voucher", "CertOrderNo", 2026, 1), 1);
  QCOMPARE(GetMaxID(db_.get(), "NoSuchTable"), 0);
}

// A draw that failed used to hand out 1, a number callers wrote rows with;
// it is 0 now, which the callers refuse.
void TestMdlIndex::failedDrawIsNoNumber() {
  OPEN();
  QCOMPARE(GetNextID(db_.get(), "NoSuchTable"), 0);
  QCOMPARE(GetNextID(db_.get(), "Voucher", "NoSuchColumn"), 0);
  // A block follows the same rule: 0 in place of its first number means that no number was
  // reserved.
  QCOMPARE(GetNextIDs(db_.get(), "NoSuchTable", "ID", 3), 0);
  QCOMPARE(GetNextIDInMonth(db_.get(), "NoSuchTable", "CertOrderNo", 2026, 1), 0);
  // The name ends up in a query. The table must still be there afterwards, so the second statement
  // was not run.
  QCOMPARE(GetNextID(db_.get(), "Voucher; Drop Table Voucher"), 0);
  QVERIFY(db_->TableExists("Voucher"));
}

void TestMdlIndex::largestPlusOne() {
  OPEN();
  QVERIFY(insertIds({3, 7, 12}));
  QCOMPARE(GetMaxID(db_.get(), "Voucher"), 12);
  QCOMPARE(GetMinID(db_.get(), "Voucher", "ID"), 3);
  QCOMPARE(GetNextID(db_.get(), "Voucher"), 13);
  // "ID" named or not: the same column and the same counter.
  QCOMPARE(GetNextID(db_.get(), "Voucher", "ID"), 14);
  // Rows written with their own numbers meanwhile are seen.
  QVERIFY(insertIds({40}));
  // The counter stands at 14 but the table reaches 40. The larger of the two counts, plus one.
  QCOMPARE(GetNextID(db_.get(), "Voucher"), 41);
}

void TestMdlIndex::negativeNumbers() {
  OPEN();
  QVERIFY(insertIds({-5, -2}));
  // The largest of -5 and -2 is -2, so -1 comes next. Numbering does not jump to 1 while rows
  // exist.
  QCOMPARE(GetNextID(db_.get(), "Voucher"), -1);
  QCOMPARE(GetMinID(db_.get(), "Voucher"), -5);
}

// Two calls used to return the same number until a row was written, so two
// workstations saving at once wrote the same ID.
void TestMdlIndex::drawnNumberIsNeverHandedOutAgain() {
  OPEN();
  QVERIFY(insertIds({1, 2}));
  const int a = GetNextID(db_.get(), "Voucher");
  const int b = GetNextID(db_.get(), "Voucher");
  QCOMPARE(a, 3);
  QCOMPARE(b, 4);
  // Writing row 4 and deleting it takes the column's largest value back to 2. From the table alone
  // the next number would be 3 again; the counter makes it 5.
  QVERIFY(insertIds({b}));
  QVERIFY(db_->Execute(QStringLiteral("Delete From Voucher Where ID = ?"), {b}));
  QCOMPARE(GetNextID(db_.get(), "Voucher"), 5);
}

void TestMdlIndex::blockOfNumbers() {
  OPEN();
  QVERIFY(insertIds({12}));
  // The return value is the first number of the block. 13, 14 and 15 are taken, so the next single
  // draw gives 16.
  QCOMPARE(GetNextIDs(db_.get(), "Voucher", "ID", 3), 13);
  QCOMPARE(GetNextID(db_.get(), "Voucher"), 16);
}

void TestMdlIndex::numbersWithinTheAccountingMonth() {
  OPEN();
  int id = 0;
  // Four rows in March, on the 5th, 10th, 15th and 20th, numbered 1 to 4.
  for (int n : {1, 2, 3, 4})
    QVERIFY(db_->Execute(QStringLiteral("Insert Into Voucher (ID, CertOrderNo, BillDate) Values (?, ?, ?)"),
                         {++id, n, QDate(2026, 3, n * 5)}));
  // The last second of February must count for February. If it slipped into March, March would
  // continue from 9 and give 10 instead of 5.
  QVERIFY(db_->Execute(QStringLiteral("Insert Into Voucher (ID, CertOrderNo, BillDate) Values (?, 9, #2026-02-28 23:59:59#)"), {++id}));
  QCOMPARE(GetNextIDInMonth(db_.get(), "Voucher", "CertOrderNo", 2026, 3), 5);
  QCOMPARE(GetNextIDInMonth(db_.get(), "Voucher", "CertOrderNo", 2026, 2), 10);
  QCOMPARE(GetNextIDInMonth(db_.get(), "Voucher", "CertOrderNo", 2026, 4), 1);
  // Months keep their own counters.
  QCOMPARE(GetNextIDInMonth(db_.get(), "Voucher", "CertOrderNo", 2026, 3), 6);
}

void TestMdlIndex::numberBeyond32BitsGivesZero() {
  OPEN();
  // This is the largest value an int can hold. One more would overflow, so the draw reports
  // failure with 0, while reading the maximum still works.
  QVERIFY(insertIds({2147483647}));
  QCOMPARE(GetMaxID(db_.get(), "Voucher"), 2147483647);
  QCOMPARE(GetNextID(db_.get(), "Voucher"), 0);
}

void TestMdlIndex::noConnection() {
  // A null pointer and a connection that was never opened both give 0 instead of a crash.
  QCOMPARE(GetNextID(nullptr, "Voucher"), 0);
  QCOMPARE(GetMaxID(nullptr, "Voucher"), 0);
  core::DbTool closed;
  QCOMPARE(GetNextID(&closed, "Voucher"), 0);
  QCOMPARE(GetMinID(&closed, "Voucher"), 0);
}

TV_TEST_GUILESS_MAIN(TestMdlIndex)
#include "tst_mdlindex.moc"
