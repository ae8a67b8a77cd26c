// Goods lines through the real grid control: the adapter reaches the lines
// in the control's model, makes a loaded line's row current and switches
// painting off while the lines are written.

#include <QtTest>

#include "goods/GoodsContext.h"
#include "goods/mdlMtlGrid.h"
#include "goods/ui/FlexLineGrid.h"
#include "grid/ui/FlexGrid.h"
#include "support/RowWriter.h"
#include "support/TestRegistry.h"

class TestFlexLineGrid : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { goods::SetParms(goods::GoodsParms{}); }
  void linesLiveInTheControl();
};

void TestFlexLineGrid::linesLiveInTheControl() {
  grid::FlexGrid fg;
  const QStringList keys = {"", "Code", "Amount"};
  fg.setCols(int(keys.size()));
  fg.setRows(3);
  for (int c = 0; c < keys.size(); ++c) fg.setColKey(c, keys[c]);
  goods::FlexLineGrid g(fg);
  auto m = std::make_shared<goods::clsMtl>();
  m->Code = "A01";
  m->SetAmount(testsupport::D("4"));
  g.setRedraw(false);
  QVERIFY(!fg.Redraw());
  QVERIFY(goods::mdlMtl::UpdateMtlToGrid(g, m, 2, false));
  g.setRedraw(true);
  QVERIFY(fg.Redraw());
  QCOMPARE(fg.TextMatrix(2, 1), QString("A01"));
  QCOMPARE(g.RowMtl(2).get(), m.get());
  g.ShowRow(2);
  QCOMPARE(fg.Row(), 2);
}

TV_TEST_MAIN(TestFlexLineGrid)
#include "tst_flexlinegrid.moc"
