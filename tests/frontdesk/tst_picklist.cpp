// The pick-one list's check boxes on the grid model: cleared after a load,
// at most one row checked, the pick read back.

#include <QtTest>

#include "frontdesk/PickList.h"
#include "grid/FlexGridModel.h"
#include "support/TestRegistry.h"

namespace {

// Header row and three data rows: columns 0 row number, 1 IsSel, 2 BillCode.
void pickGrid(grid::FlexGridModel& g) {
  g.setCols(3);
  g.setRows(4);
  g.setFixedRows(1);
  g.setColKey(1, QStringLiteral("IsSel"));
  g.setColKey(2, QStringLiteral("BillCode"));
  for (int r = 1; r < 4; ++r) {
    g.setTextMatrix(r, 1, QStringLiteral("1"));
    g.setTextMatrix(r, 2, QStringLiteral("YD%1").arg(r));
  }
}

}  // namespace

class TestPickList : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void clearedThenOneChecked();
  void noPickColumn();
};

void TestPickList::clearedThenOneChecked() {
  grid::FlexGridModel g;
  pickGrid(g);
  QCOMPARE(frontdesk::PickedRow(g), 1);
  frontdesk::ClearPicks(g);
  QCOMPARE(frontdesk::PickedRow(g), -1);
  g.setTextMatrix(2, 1, QStringLiteral("True"));
  frontdesk::KeepOnePick(g, 2);
  QCOMPARE(frontdesk::PickedRow(g), 2);
  // Checking a second row unchecks the first.
  g.setTextMatrix(3, 1, QStringLiteral("-1"));
  frontdesk::KeepOnePick(g, 3);
  QCOMPARE(frontdesk::PickedRow(g), 3);
  QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("0"));
  // Unchecking the only checked row leaves none.
  g.setTextMatrix(3, 1, QStringLiteral("False"));
  frontdesk::KeepOnePick(g, 3);
  QCOMPARE(frontdesk::PickedRow(g), -1);
}

void TestPickList::noPickColumn() {
  grid::FlexGridModel g;
  g.setCols(2);
  g.setRows(3);
  g.setFixedRows(1);
  g.setTextMatrix(1, 1, QStringLiteral("1"));
  frontdesk::KeepOnePick(g, 1);
  QCOMPARE(frontdesk::PickedRow(g), -1);
}

TV_TEST_GUILESS_MAIN(TestPickList)
#include "tst_picklist.moc"
