// Goods lines in line grids: through the widget-free grid model the bill
// windows show, a line written into a row and read back keeps its numbers,
// whatever the column's display format shows; the row holds the line as the
// grid's own row object, so the grid routines reach the same line.

#include <QtTest>

#include "goods/GoodsContext.h"
#include "goods/LineTable.h"
#include "goods/ModelLineGrid.h"
#include "goods/MtlRowObject.h"
#include "goods/mdlMtlGrid.h"
#include "grid/FlexGridModel.h"
#include "support/RowWriter.h"
#include "support/TestRegistry.h"

namespace {
using testsupport::D;

void keyModel(grid::FlexGridModel& m, const QStringList& keys, int rows) {
  m.setCols(int(keys.size()));
  m.setRows(rows);
  for (int c = 0; c < keys.size(); ++c) m.setColKey(c, keys[c]);
}
}  // namespace

class TestLineGrid : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { goods::SetParms(goods::GoodsParms{}); }
  void lineRoundTripThroughTheModel();
  void rowObjectIsTheLine();
  void outsideTheGridIsHarmless();
  void tableKeysIgnoreCase();
};

void TestLineGrid::lineRoundTripThroughTheModel() {
  grid::FlexGridModel fg;
  keyModel(fg, {"", "Code", "CLName", "Amount", "CJPrice", "SumP"}, 2);
  fg.setColFormat(fg.ColIndex("Amount"), "#,##0");
  fg.setColFormat(fg.ColIndex("SumP"), "#,##0.00");
  goods::ModelLineGrid g(fg);

  auto m = std::make_shared<goods::clsMtl>();
  m->Code = "A01";
  m->name = "矿泉水";
  m->SetAmount(D("1200"));
  m->SetCJPrice(D("2.5"));
  QVERIFY(goods::mdlMtl::UpdateMtlToGrid(g, m, 1, true));

  // The row holds the very line; the display shows grouping, the value not.
  QCOMPARE(g.RowMtl(1).get(), m.get());
  QCOMPARE(fg.DisplayText(1, fg.ColIndex("Amount")), QString("1,200"));
  QCOMPARE(fg.TextMatrix(1, fg.ColIndex("Amount")), QString("1200"));

  goods::clsMtl back;
  goods::mdlMtl::UpdateGridRowToMtl(g, 1, back);
  QCOMPARE(back.Code, QString("A01"));
  QCOMPARE(back.Amount(), D("1200"));
  QCOMPARE(back.CJPrice(), D("2.5"));
  QCOMPARE(back.SumP(), D("3000"));
}

// Goods lines were held as a row-data type the grid's own routines did not
// know, so renumbering and the row copy never reached them.
void TestLineGrid::rowObjectIsTheLine() {
  grid::FlexGridModel fg;
  keyModel(fg, {"", "Code"}, 2);
  goods::ModelLineGrid g(fg);
  auto m = std::make_shared<goods::clsMtl>();
  g.setRowMtl(1, m);
  const grid::GridRowObjectPtr row = grid::RowObjectOf(fg.RowData(1));
  QVERIFY(row);
  row->SetOrderNo(7);
  row->SetID(42);
  row->SetAmount(D("3"));
  row->UpdatePrice(D("11.3"));
  row->SetXQDate("2026-12-12 10:30:00");
  QCOMPARE(m->OrderNo, 7);
  QCOMPARE(m->ID, 42);
  QCOMPARE(m->Amount(), D("3"));
  QCOMPARE(m->Price(), D("11.3"));
  QCOMPARE(m->XQDate, QDateTime(QDate(2026, 12, 12), QTime(10, 30)));
  row->SetXQDate("kein Datum");
  QCOMPARE(m->XQDate, QDateTime(QDate(2026, 12, 12), QTime(10, 30)));
  QCOMPARE(goods::LineOfRowObject(row.get()).get(), m.get());
  // A plain row object of the grid is no goods line.
  fg.setRowData(1, grid::RowObjectData(std::make_shared<grid::GridLineRecord>()));
  QVERIFY(!g.RowMtl(1));
}

void TestLineGrid::outsideTheGridIsHarmless() {
  grid::FlexGridModel fg;
  keyModel(fg, {"", "Code"}, 1);
  goods::ModelLineGrid g(fg);
  goods::LineTable t({"Code"});
  for (goods::LineGrid* lines : {static_cast<goods::LineGrid*>(&g), static_cast<goods::LineGrid*>(&t)}) {
    lines->setTextMatrix(5, 5, "x");
    lines->setRowMtl(7, std::make_shared<goods::clsMtl>());
    lines->setCellBackColor(0, 0, 9, 9, 1);
    lines->RemoveItem(8);
    QVERIFY(lines->TextMatrix(5, 5).isEmpty());
    QVERIFY(!lines->RowMtl(7));
    QCOMPARE(lines->Rows(), 1);
  }
  QVERIFY(!goods::LineOfRowData(QVariant(42)));
}

void TestLineGrid::tableKeysIgnoreCase() {
  goods::LineTable t({"Code", "Amount"});
  QCOMPARE(t.ColIndex("code"), 1);
  QCOMPARE(t.ColIndex("AMOUNT"), 2);
  QCOMPARE(t.ColIndex("Price"), -1);
  t.setColKey(2, "Price");
  QCOMPARE(t.ColIndex("Amount"), -1);
  QCOMPARE(t.ColIndex("price"), 2);
  const int r = t.AddRow();
  t.setRowValues(r, {{"Code", "A01"}, {"Price", QVariant::fromValue(D("2.50"))}});
  QCOMPARE(t.TextMatrix(r, 1), QString("A01"));
  QCOMPARE(t.TextMatrix(r, 2), QString("2.5"));
  QCOMPARE(t.DecimalMatrix(r, 2), D("2.5"));
}

TV_TEST_GUILESS_MAIN(TestLineGrid)
#include "tst_linegrid.moc"
