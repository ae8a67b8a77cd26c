// Re-coding the records of a list: the codes each rule gives, and one
// transaction that a refused code rolls back whole.

#include <QtTest>

#include "grid/FlexGridModel.h"
#include "records/ReCode.h"
#include "records/helpers/RecordsDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Tests re-coding at two levels: PlanReCode turns rows and options into a list of changes without
// a database, and ObjectReCode takes its rows from a grid, writes the new codes to the table and
// then shows them in the grid. The refusal tests therefore look at the table and, in two of them,
// at the grid as well. The rows here have gaps on purpose: the second has no Code and the third no
// CodeEx, so each rule meets a row it must skip.
QList<records::ReCodeRow> ThreeRows() {
  return {{1, 15, "A1", "", "X1"}, {2, 16, "", "", "X2"}, {3, 17, "A3", "", ""}};
}

}  // namespace

class TestReCode : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void plansCodes_data();
  void plansCodes();
  void writesCodesThenTheGrid_data() { testsupport::AddEngineRows(); }
  void writesCodesThenTheGrid();
  void refusedCodeChangesNoRecord_data() { testsupport::AddEngineRows(); }
  void refusedCodeChangesNoRecord();
  void copyFromAbsentColumnChangesNoCode_data() { testsupport::AddEngineRows(); }
  void copyFromAbsentColumnChangesNoCode();
  void newCodesStayUnique_data() { testsupport::AddEngineRows(); }
  void newCodesStayUnique();
};

void TestReCode::plansCodes_data() {
  QTest::addColumn<int>("rule");
  QTest::addColumn<QString>("prefix");
  QTest::addColumn<QString>("length");
  QTest::addColumn<bool>("useStart");
  QTest::addColumn<double>("start");
  QTest::addColumn<bool>("addId");
  QTest::addColumn<bool>("onlyBlank");
  QTest::addColumn<QStringList>("codes");
  // Without a start number counting begins at 1. The length pads the digits alone, so prefix A and
  // length 6 give seven characters.
  QTest::newRow("prefix, no start") << 0 << "A" << "6" << false << 0.0 << false << false
                                    << QStringList{"A000001", "A000002", "A000003"};
  // The length is a minimum: 98 and 99 fit into two digits, and 100 simply grows to three.
  QTest::newRow("start 98, length 2") << 0 << "" << "2" << true << 98.0 << false << false
                                      << QStringList{"98", "99", "100"};
  // A half goes to the even neighbour, so 2.5 starts at 2; ordinary rounding up would start at 3.
  QTest::newRow("start 2.5 rounds to even") << 0 << "" << "1" << true << 2.5 << false << false
                                            << QStringList{"2", "3", "4"};
  // A length that cannot be read as a number means no padding.
  QTest::newRow("length not a number") << 0 << "K" << "abc" << false << 0.0 << false << false
                                       << QStringList{"K1", "K2", "K3"};
  // Only the second row has a blank code. The rows passed over use up no number, so it gets B01
  // and not B02.
  QTest::newRow("only blank codes use numbers") << 0 << "B" << "2" << false << 0.0 << false << true
                                                << QStringList{"B01"};
  // The ID is added after an underscore, X1 and 15 giving X1_15. The third row has no CodeEx to
  // copy and is left out.
  QTest::newRow("Code from CodeEx with ID") << 1 << "" << "" << false << 0.0 << true << false
                                           << QStringList{"X1_15", "X2_16"};
  QTest::newRow("CodeEx from Code, empty Code kept") << 2 << "" << "" << false << 0.0 << false << false
                                                     << QStringList{"A1", "A3"};
}

void TestReCode::plansCodes() {
  QFETCH(int, rule);
  QFETCH(QString, prefix);
  QFETCH(QString, length);
  QFETCH(bool, useStart);
  QFETCH(double, start);
  QFETCH(bool, addId);
  QFETCH(bool, onlyBlank);
  QFETCH(QStringList, codes);
  records::ReCodeOptions o;
  o.reCodeType = rule;
  o.prefix = prefix;
  // The length stays text as typed, since making sense of it is part of what PlanReCode is tested
  // for.
  o.lengthText = length;
  o.useStartNo = useStart;
  o.startNo = start;
  // One column sets the flag of both copy rules; the rule chosen above decides which of them
  // counts.
  o.addIdRule1 = o.addIdRule2 = addId;
  o.onlyBlank = onlyBlank;
  QStringList got;
  // Skipped rows make no entry, so the list can be shorter than the three rows given.
  for (const records::ReCodeChange& c : records::PlanReCode(ThreeRows(), o)) got << c.newCode;
  QCOMPARE(got, codes);
}

void TestReCode::writesCodesThenTheGrid() {
  RECORDS_OPEN(b);
  QVERIFY(b.exec("CREATE TABLE TRc (ID INTEGER, Code VARCHAR(20), Name VARCHAR(20))"));
  for (int id = 1; id <= 4; ++id) QVERIFY(b.insert("TRc", {{"ID", id}, {"Code", QStringLiteral("old%1").arg(id)}}));
  grid::FlexGridModel grid;
  recordstest::FillGrid(grid, {{1, "old1", ""}, {2, "old2", ""}, {3, "old3", ""}, {4, "old4", ""}});
  // Row 2 is taken out of the selection, and range 1 below re-codes selected rows only.
  grid.setIsSelected(2, false);
  records::ReCodeOptions o;
  o.range = 1;
  o.prefix = "M";
  o.lengthText = "4";
  o.useStartNo = true;
  o.startNo = 98;
  const records::ReCodeResult r = records::ObjectReCode(b.db(), grid, "TRc", o);
  QVERIFY2(r.ok, qPrintable(r.reason));
  QCOMPARE(b.scalar("Select Code From TRc Where ID = 1").toString(), QStringLiteral("M0098"));
  QCOMPARE(b.scalar("Select Code From TRc Where ID = 2").toString(), QStringLiteral("old2"));
  // Record 2 was passed over without using a number, so record 3 follows record 1 directly with
  // 99.
  QCOMPARE(b.scalar("Select Code From TRc Where ID = 3").toString(), QStringLiteral("M0099"));
  QCOMPARE(b.scalar("Select Code From TRc Where ID = 4").toString(), QStringLiteral("M0100"));
  // Column 2 of the grid holds the code, and row 0 is the header.
  QCOMPARE(grid.TextMatrix(4, 2), QStringLiteral("M0100"));
  QCOMPARE(grid.TextMatrix(2, 2), QStringLiteral("old2"));
}

// A code the table refused stopped the run half way, and its row already
// showed the new code.
void TestReCode::refusedCodeChangesNoRecord() {
  RECORDS_OPEN(b);
  QVERIFY(b.exec("CREATE TABLE TRc (ID INTEGER, Code VARCHAR(20), Name VARCHAR(20))"));
  QVERIFY(b.exec("CREATE UNIQUE INDEX ix_TRc_Code ON TRc (Code)"));
  for (int id = 1; id <= 3; ++id) QVERIFY(b.insert("TRc", {{"ID", id}, {"Code", QStringLiteral("old%1").arg(id)}}));
  // This record is not in the grid but already has the code that the second row would get: 98 goes
  // to record 1 and 99 to record 2.
  QVERIFY(b.insert("TRc", {{"ID", 9}, {"Code", "M0099"}}));
  grid::FlexGridModel grid;
  recordstest::FillGrid(grid, {{1, "old1", ""}, {2, "old2", ""}, {3, "old3", ""}});
  records::ReCodeOptions o;
  o.range = 1;
  o.prefix = "M";
  o.lengthText = "4";
  o.useStartNo = true;
  o.startNo = 98;
  const records::ReCodeResult r = records::ObjectReCode(b.db(), grid, "TRc", o);
  QVERIFY(!r.ok);
  QVERIFY(r.reason.contains(QStringLiteral("M0099")));
  // Record 1 could have taken M0098 without trouble. That all three old codes are still there
  // shows the run is all or nothing.
  QCOMPARE(b.count("Select Count(*) From TRc Where Code Like 'old%'"), 3);
  // The grid may change only after the table has accepted the codes; otherwise it would show codes
  // that were never stored.
  QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("old1"));
}

// Copying Code from CodeEx on a list without a CodeEx column read "" for
// every row and blanked every code (every member's card number) at once.
void TestReCode::copyFromAbsentColumnChangesNoCode() {
  RECORDS_OPEN(b);
  QVERIFY(b.exec("CREATE TABLE TRc (ID INTEGER, Code VARCHAR(20), CodeEx VARCHAR(20), Name VARCHAR(20))"));
  for (int id = 1; id <= 3; ++id)
    QVERIFY(b.insert("TRc", {{"ID", id}, {"Code", QStringLiteral("K%1").arg(id)}, {"CodeEx", QStringLiteral("E%1").arg(id)}}));
  grid::FlexGridModel grid;
  // The table has a CodeEx column but this grid has none, and the grid is where the rule reads
  // from.
  recordstest::FillGrid(grid, {{1, "K1", ""}, {2, "K2", ""}, {3, "K3", ""}});
  records::ReCodeOptions o;
  o.reCodeType = 1;
  o.addIdRule1 = true;
  const records::ReCodeResult r = records::ObjectReCode(b.db(), grid, "TRc", o);
  QVERIFY(!r.ok);
  QVERIFY2(r.reason.contains(QStringLiteral("CodeEx")), qPrintable(r.reason));
  QCOMPARE(b.count("Select Count(*) From TRc Where Code Like 'K%'"), 3);
  QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("K1"));
}

// Re-coding could give two records one code, or take a code another record
// kept: both are refused before anything is written.
void TestReCode::newCodesStayUnique() {
  RECORDS_OPEN(b);
  // There is no unique index this time, so a refusal has to come from ObjectReCode's own check and
  // not from the database.
  QVERIFY(b.exec("CREATE TABLE TRc (ID INTEGER, Code VARCHAR(20), Name VARCHAR(20))"));
  for (int id = 1; id <= 3; ++id) QVERIFY(b.insert("TRc", {{"ID", id}, {"Code", QStringLiteral("old%1").arg(id)}}));
  QVERIFY(b.insert("TRc", {{"ID", 7}, {"Code", "N2"}}));
  grid::FlexGridModel grid;
  recordstest::FillGrid(grid, {{1, "old1", ""}, {2, "old2", ""}, {3, "old3", ""}});
  records::ReCodeOptions o;
  o.prefix = "N";
  o.lengthText = "1";
  // N1, N2, N3: N2 belongs to record 7, which is not re-coded.
  records::ReCodeResult r = records::ObjectReCode(b.db(), grid, "TRc", o);
  QVERIFY(!r.ok);
  QVERIFY2(r.reason.contains(QStringLiteral("N2")), qPrintable(r.reason));
  QCOMPARE(b.count("Select Count(*) From TRc Where Code Like 'old%'"), 3);
  // Codes that change hands within one run are fine: 1 and 2 swap places.
  grid.setIsSelected(3, false);
  // The table is changed behind the grid's back: record 1 now has N2 and record 2 has N1. The run
  // gives them N1 and N2, and a check that counted codes held by records of the same run would
  // refuse both.
  QVERIFY(b.exec("Update TRc Set Code='N2' Where ID=1"));
  QVERIFY(b.exec("Update TRc Set Code='N1' Where ID=2"));
  // Without record 7 nobody outside the run holds N2 any more.
  QVERIFY(b.exec("Delete From TRc Where ID=7"));
  o.range = 1;
  r = records::ObjectReCode(b.db(), grid, "TRc", o);
  QVERIFY2(r.ok, qPrintable(r.reason));
  QCOMPARE(b.scalar("Select Code From TRc Where ID = 1").toString(), QStringLiteral("N1"));
  QCOMPARE(b.scalar("Select Code From TRc Where ID = 2").toString(), QStringLiteral("N2"));
  // Two rows with one CodeEx copied into Code: refused.
  grid::FlexGridModel twin;
  recordstest::FillGrid(twin, {{1, "N1", ""}, {2, "N2", ""}});
  // The filled grid gets a fifth column, and its key CodeEx is what makes it the source of the
  // copy.
  twin.setCols(5);
  twin.setColKey(4, QStringLiteral("CodeEx"));
  twin.setTextMatrix(1, 4, QStringLiteral("X"));
  twin.setTextMatrix(2, 4, QStringLiteral("X"));
  // Clears the prefix, length and range left from the runs above.
  o = {};
  o.reCodeType = 1;
  r = records::ObjectReCode(b.db(), twin, "TRc", o);
  // The ID suffix is off, so both rows would end up as plain X; with it they would differ as X_1
  // and X_2.
  QVERIFY(!r.ok);
  QVERIFY(r.reason.contains(QStringLiteral("[X]")));
  QCOMPARE(b.scalar("Select Code From TRc Where ID = 2").toString(), QStringLiteral("N2"));
}

TV_TEST_GUILESS_MAIN(TestReCode)
#include "tst_recode.moc"
