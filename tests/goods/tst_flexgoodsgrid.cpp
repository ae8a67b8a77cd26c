// Goods lines through the real grid control: a line written into a row and
// read back keeps its numbers, whatever the column's display format shows.

#include <QtTest>

#include "goods/FlexGoodsGrid.h"
#include "goods/GoodsContext.h"
#include "goods/mdlMtlGrid.h"
#include "grid/ui/FlexGrid.h"
#include "support/RowWriter.h"
#include "support/TestRegistry.h"

using core::Decimal;
using namespace goods;

namespace {
using testsupport::D;
}  // namespace

class TestFlexGoodsGrid : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { SetParms(GoodsParms{}); }
  void lineRoundTripThroughTheControl();
  void outsideTheGridIsHarmless();
};

void TestFlexGoodsGrid::lineRoundTripThroughTheControl() {
  grid::FlexGrid fg;
  const QStringList keys = {"", "Code", "CLName", "Amount", "CJPrice", "SumP"};
  fg.setCols(keys.size());
  fg.setRows(2);
  for (int c = 0; c < keys.size(); ++c) fg.setColKey(c, keys[c]);
  fg.setColFormat(fg.ColIndex("Amount"), "#,##0");
  fg.setColFormat(fg.ColIndex("SumP"), "#,##0.00");
  FlexGoodsGrid g(fg);

  auto m = std::make_shared<clsMtl>();
  m->Code = "A01";
  m->name = "矿泉水";
  m->SetAmount(D("1200"));
  m->SetCJPrice(D("2.5"));
  QVERIFY(mdlMtl::UpdateMtlToGrid(g, m, 1, true));

  // The row holds the very line; the display shows grouping, the value not.
  QCOMPARE(g.RowMtl(1).get(), m.get());
  QCOMPARE(fg.DisplayText(1, fg.ColIndex("Amount")), QString("1,200"));
  QCOMPARE(fg.TextMatrix(1, fg.ColIndex("Amount")), QString("1200"));

  clsMtl back;
  mdlMtl::UpdateGridRowToMtl(g, 1, back);
  QCOMPARE(back.Code, QString("A01"));
  QCOMPARE(back.Amount(), D("1200"));
  QCOMPARE(back.CJPrice(), D("2.5"));
  QCOMPARE(back.SumP(), D("3000"));
}

void TestFlexGoodsGrid::outsideTheGridIsHarmless() {
  grid::FlexGrid fg;
  fg.setCols(2);
  fg.setRows(1);
  FlexGoodsGrid g(fg);
  g.setTextMatrix(5, 5, "x");
  g.setRowMtl(7, std::make_shared<clsMtl>());
  QVERIFY(g.TextMatrix(5, 5).isEmpty());
  QVERIFY(!g.RowMtl(7));
  QVERIFY(!FlexGoodsGrid::LineOf(QVariant(42)));
}

TV_TEST_MAIN(TestFlexGoodsGrid)
#include "tst_flexgoodsgrid.moc"
