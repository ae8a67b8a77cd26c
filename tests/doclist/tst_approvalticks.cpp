// The approval columns of a list grid: the edit gate by the row's lock, pass
// and not pass excluding each other, and the select-all row handing its
// tick to every row that is not locked.

#include <QtTest>

#include "doclist/ApprovalTicks.h"
#include "grid/FlexGridModel.h"
#include "support/TestRegistry.h"

namespace {

// One fixed row, a select-all row, then rows 2..4; row 3 locked.
void MakeApprovalGrid(grid::FlexGridModel& g) {
  // A key's position here is its column number: 2 is @AuthPass, 3 is @AuthNoPass and 5 is @IsLock.
  // The literal columns below and in ticksSpreadAndExclude rely on this order.
  const QStringList keys{"ID", "Name", "@AuthPass", "@AuthNoPass", "@AuthNote", "@IsLock"};
  g.setCols(keys.size());
  g.setRows(5);
  g.setFixedRows(1);
  for (int c = 0; c < keys.size(); ++c) g.setColKey(c, keys[c]);
  for (int r = 1; r < 5; ++r) {
    g.setTextMatrix(r, 2, "False");
    g.setTextMatrix(r, 3, "False");
    g.setTextMatrix(r, 5, r == 3 ? "True" : "");
  }
}

// One character per row from row 1 on, x for ticked and a dot for not, so "xx.x" means that rows
// 1, 2 and 4 are ticked and row 3 is not. The fixed row 0 is left out.
QString Ticks(const grid::FlexGridModel& g, int col) {
  QString s;
  for (int r = 1; r < g.Rows(); ++r) s += doclist::IsTicked(g.TextMatrix(r, col)) ? QLatin1Char('x') : QLatin1Char('.');
  return s;
}

}  // namespace

class TestApprovalTicks : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void approvalViewOfNavigation_data();
  void approvalViewOfNavigation();
  void editGateHonoursTheLock_data();
  void editGateHonoursTheLock();
  void ticksSpreadAndExclude_data();
  void ticksSpreadAndExclude();
};

void TestApprovalTicks::editGateHonoursTheLock_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("key");
  QTest::addColumn<bool>("editable");
  QTest::newRow("pass of an open row") << 2 << "@AuthPass" << true;
  // The key is spelled in lower case while the column is @AuthNote, so the gate has to match keys
  // without regard to case.
  QTest::newRow("note of an open row, any case") << 4 << "@authnote" << true;
  QTest::newRow("pass of a locked row") << 3 << "@AuthPass" << false;
  QTest::newRow("note of a locked row") << 3 << "@AuthNote" << false;
  QTest::newRow("a record column") << 2 << "Name" << false;
  QTest::newRow("the lock itself") << 2 << "@IsLock" << false;
  // MakeApprovalGrid leaves row 0 without a lock value, so the refusal here has to come from the
  // row being fixed, not from its lock.
  QTest::newRow("the header row") << 0 << "@AuthPass" << false;
}

void TestApprovalTicks::editGateHonoursTheLock() {
  QFETCH(int, row);
  QFETCH(QString, key);
  grid::FlexGridModel g;
  MakeApprovalGrid(g);
  QTEST(doclist::IsAuthCellEditable(g, row, key), "editable");
}

void TestApprovalTicks::ticksSpreadAndExclude_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("value");
  QTest::addColumn<bool>("selectAll");
  QTest::addColumn<QString>("pass");    // rows 1..4
  QTest::addColumn<QString>("noPass");
  // Row 4 starts with 未通过 ticked in every case.
  QTest::newRow("pass clears the row's not pass") << 4 << "@AuthPass" << "True" << true << "...x" << "....";
  // Only a tick clears the opposite column: writing False to pass leaves row 4's not pass as it
  // was.
  QTest::newRow("untick changes nothing else") << 4 << "@AuthPass" << "False" << true << "...." << "...x";
  // Locked row 3 keeps its dot, and row 4 loses its not pass because the tick spread to it
  // excludes the other column just as a direct tick does.
  QTest::newRow("select-all ticks every open row") << 1 << "@AuthPass" << "True" << true << "xx.x" << "....";
  QTest::newRow("select-all not pass") << 1 << "@AuthNoPass" << "True" << true << "...." << "xx.x";
  // Without select-all, row 1 is an ordinary record: its tick stays in its own row, and row 4
  // keeps its not pass.
  QTest::newRow("first row of a list without select-all") << 1 << "@AuthPass" << "True" << false << "x..." << "...x";
}

void TestApprovalTicks::ticksSpreadAndExclude() {
  QFETCH(int, row);
  QFETCH(QString, key);
  QFETCH(QString, value);
  QFETCH(bool, selectAll);
  grid::FlexGridModel g;
  MakeApprovalGrid(g);
  g.setTextMatrix(4, 3, "True");
  // The new value goes into the cell first, because GridAuthSel is handed only the key and the row
  // and has to find the value in the grid.
  g.setTextMatrix(row, g.ColIndex(key), value);
  doclist::GridAuthSel(g, key, row, selectAll);
  QTEST(Ticks(g, 2), "pass");
  QTEST(Ticks(g, 3), "noPass");
}

void TestApprovalTicks::approvalViewOfNavigation_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("submit");
  QTest::addColumn<bool>("done");
  QTest::newRow("not submitted") << QStringLiteral("未提交/未通过") << true << false;
  QTest::newRow("waiting") << QStringLiteral("等待办理") << false << true;
  QTest::newRow("concluded") << QStringLiteral("办理审结") << false << true;
  // A text that is none of the three known views sets neither flag, and the null string of the
  // next row is treated the same way.
  QTest::newRow("other view") << QStringLiteral("待我审批") << false << false;
  QTest::newRow("none") << QString() << false << false;
}

void TestApprovalTicks::approvalViewOfNavigation() {
  QFETCH(QString, text);
  const doclist::ApprovalView v = doclist::ApprovalViewOf(text);
  QTEST(v.submit, "submit");
  QTEST(v.done, "done");
}

TV_TEST_GUILESS_MAIN(TestApprovalTicks)
#include "tst_approvalticks.moc"
