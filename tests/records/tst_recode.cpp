// Re-coding the records of a list: the codes each rule gives, and one
// transaction that a refused code rolls back whole.

#include <QtTest>

#include "grid/FlexGridModel.h"
#include "records/ReCode.h"
#include "records/helpers/RecordsDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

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
  QTest::newRow("prefix, no start") << 0 << "A" << "6" << false << 0.0 << false << false
                                    << QStringList{"A000001", "A000002", "A000003"};
  QTest::newRow("start 98, length 2") << 0 << "" << "2" << true << 98.0 << false << false
                                      << QStringList{"98", "99", "100"};
  QTest::newRow("start 2.5 rounds to even") << 0 << "" << "1" << true << 2.5 << false << false
                                            << QStringList{"2", "3", "4"};
  QTest::newRow("length not a number") << 0 << "K" << "abc" << false << 0.0 << false << false
                                       << QStringList{"K1", "K2", "K3"};
  QTest::newRow("only blank codes use numbers") << 0 << "B" << "2" << false << 0.0 << false << true
                                                << QStringList{"B01"};
  QTest::newRow("Code from CodeEx with ID") << 1 << "" << "" << false << 0.0 << true << false
                                           << QStringList{"X1_15", "X2_16", "_17"};
  QTest::newRow("CodeEx from Code") << 2 << "" << "" << false << 0.0 << false << false
                                    << QStringList{"A1", "", "A3"};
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
  o.lengthText = length;
  o.useStartNo = useStart;
  o.startNo = start;
  o.addIdRule1 = o.addIdRule2 = addId;
  o.onlyBlank = onlyBlank;
  QStringList got;
  for (const records::ReCodeChange& c : records::PlanReCode(ThreeRows(), o)) got << c.newCode;
  QCOMPARE(got, codes);
}

void TestReCode::writesCodesThenTheGrid() {
  RECORDS_OPEN(b);
  QVERIFY(b.exec("CREATE TABLE TRc (ID INTEGER, Code VARCHAR(20), Name VARCHAR(20))"));
  for (int id = 1; id <= 4; ++id) QVERIFY(b.insert("TRc", {{"ID", id}, {"Code", QStringLiteral("old%1").arg(id)}}));
  grid::FlexGridModel grid;
  recordstest::FillGrid(grid, {{1, "old1", ""}, {2, "old2", ""}, {3, "old3", ""}, {4, "old4", ""}});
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
  QCOMPARE(b.scalar("Select Code From TRc Where ID = 3").toString(), QStringLiteral("M0099"));
  QCOMPARE(b.scalar("Select Code From TRc Where ID = 4").toString(), QStringLiteral("M0100"));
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
  QCOMPARE(b.count("Select Count(*) From TRc Where Code Like 'old%'"), 3);
  QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("old1"));
}

TV_TEST_GUILESS_MAIN(TestReCode)
#include "tst_recode.moc"
