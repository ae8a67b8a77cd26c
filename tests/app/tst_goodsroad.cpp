// The goods and room services on the program's real start-up road: what the
// grid routines need of goods lines and size groups, and the technicians'
// setting, were installed by test fixtures only, so in the program a
// goods-mode import stopped at the first known code, size columns never
// appeared, Enter on the last goods line appended a plain placeholder, and
// saving a service line never made a technician busy.

#include <QtTest>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "goods/MtlRowObject.h"
#include "goods/mdlJxcColorSize.h"
#include "grid/FlexGridModel.h"
#include "grid/GridHooks.h"
#include "grid/mdlGridExCopy.h"
#include "helpers/RoadFixture.h"
#include "rooms/mdlHotelJS.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

namespace {

void keyGrid(grid::FlexGridModel& g, const QStringList& keys, int rows) {
  g.setCols(int(keys.size()));
  g.setRows(rows);
  for (int c = 0; c < keys.size(); ++c) g.setColKey(c, keys[c]);
}

}  // namespace

class TestGoodsRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void goodsServicesServeTheGrids();
};

void TestGoodsRoad::goodsServicesServeTheGrids() {
  apptest::RoadFixture f;
  QVERIFY(f.install());
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  rooms::gChageJSState = 0;
  const auto r = f.run();
  QVERIFY2(!r.ended, qPrintable(prompter.lastMessage()));
  QVERIFY(core::gDbAdo);
  core::DbTool& db = *core::gDbAdo;

  // The technicians' setting is read at start-up (default: busy on saving).
  QCOMPARE(rooms::gChageJSState, 1);

  // Goods-mode import: known codes become goods lines of the goods master.
  QVERIFY(grid::GoodsLinesInstalled());
  QVERIFY2(db.Execute(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit) Values (9001, 'T01', '毛巾', '条')")),
           qPrintable(db.LastError()));
  grid::FlexGridModel src, dst;
  keyGrid(src, {"", "CLCode", "Amount"}, 1);
  src.AddItem(QStringLiteral("1\tT01\t2"));
  src.AddItem(QStringLiteral("2\tX99\t1"));
  src.SelectRowRange(1, 2, true);
  keyGrid(dst, {"", "CLCode", "CLName", "Unit", "Amount"}, 1);
  prompter.clear();
  grid::mdlGridEx::GridCopySrcToDst(src, dst, 1, QString(), 0, 0, 0);
  QCOMPARE(dst.Rows(), 2);
  const goods::MtlPtr line = goods::LineOfRowData(dst.RowData(1));
  QVERIFY(line);
  QCOMPARE(line->Code, QStringLiteral("T01"));
  QCOMPARE(line->Amount(), core::Decimal(2));
  QCOMPARE(dst.TextMatrix(1, dst.ColIndex("CLName")), QStringLiteral("毛巾"));
  QCOMPARE(dst.TextMatrix(1, dst.ColIndex("Unit")), QStringLiteral("条"));
  QCOMPARE(prompter.lastMessage(),
           QStringLiteral("成功导入1条记录!\n以下编码 X99 在系统中的基本商品资料不存在，无法导入!"));

  // A new row of a goods grid holds a goods line.
  QVERIFY(goods::LineOfRowObject(grid::GoodsLines().NewLine().get()));

  // Size columns come from the open set's size groups.
  QVERIFY(grid::SizeGroupSourceInstalled());
  QVERIFY(db.Execute(QStringLiteral("Insert Into FZ_SizeGroup (ID, Name, OrderNo) Values (2, '鞋码', 1)")));
  QVERIFY(db.Execute(QStringLiteral("Insert Into FZ_Size (ID, Code, Name, OrderNo) Values (40, '40', '四十', 1)")));
  QVERIFY(db.Execute(QStringLiteral("Insert Into FZ_SizeRel (ID, ObjID) Values (40, 2)")));
  goods::mdlJxc::InitColorSizeDicAll();
  const auto sizes = grid::SizeGroup(2);
  QVERIFY(sizes);
  QCOMPARE(sizes->size(), 1);
  QCOMPARE(sizes->first().Key, QStringLiteral("40K"));
  QCOMPARE(sizes->first().name, QStringLiteral("四十"));
  QVERIFY(!grid::SizeGroup(3));
}

TV_TEST_MAIN(TestGoodsRoad)
#include "tst_goodsroad.moc"
