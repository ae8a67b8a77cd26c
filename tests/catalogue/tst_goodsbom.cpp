// The bill of material of a goods: loaded in order, saved in place of the
// stored rows in one transaction (a failure keeps them, a loop writes
// nothing), the first save records its maker, and an audited goods refuses
// every change; on both engines.

#include <QtTest>

#include "catalogue/GoodsBom.h"
#include "catalogue/helpers/CatalogueRows.h"
#include "goods/LineTable.h"
#include "goods/mdlMtlGrid.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using cataloguetest::Goods;

namespace {

// Set 0900 of 0501 × 2 and 0502 × 1, stored in the reverse of code order.
bool ComboSet(findertest::Books& b) {
  return Goods(b, 1, "0501", "矿泉水", 0) && Goods(b, 2, "0502", "可乐", 0) && Goods(b, 3, "0900", "套餐", 0) &&
         Goods(b, 4, "0901", "大套餐", 0) &&
         b.insert("SC_BOM", {{"ID", 5}, {"ParentCode", "0900"}, {"Code", "0502"}, {"Amount", 1}, {"OrderNo", 1}}) &&
         b.insert("SC_BOM", {{"ID", 6}, {"ParentCode", "0900"}, {"Code", "0501"}, {"Amount", 2}, {"OrderNo", 2}});
}

goods::clsMtl Parent(const QString& code, int id) {
  goods::clsMtl p;
  p.ID = id;
  p.Code = code;
  return p;
}

QStringList Stored(findertest::Books& b, const QString& parent) {
  QStringList rows;
  const core::RecordsetPtr rs = b.db().OpenRecordset(
      "Select Code, Amount, OrderNo From SC_BOM Where ParentCode = ? Order By OrderNo", {parent});
  for (; rs && !rs->Eof(); rs->MoveNext())
    rows << rs->Text("Code") + QLatin1Char('x') + rs->Dec("Amount").toString();
  return rows;
}

void AddComponent(goods::LineTable& grid, const QString& code, int amount) {
  auto line = std::make_shared<goods::clsMtl>();
  line->Code = code;
  line->SetAmount(core::Decimal(amount));
  grid.setRows(grid.Rows() + 1);
  goods::mdlMtl::UpdateMtlToGrid(grid, line, grid.Rows() - 1, false);
}

const QDateTime kNow(QDate(2024, 3, 1), QTime(9, 30));

}  // namespace

class TestGoodsBom : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void loadsInOrderAndSavesInPlace_data() { testsupport::AddEngineRows(); }
  void loadsInOrderAndSavesInPlace();
  void loopWritesNothing_data() { testsupport::AddEngineRows(); }
  void loopWritesNothing();
  void failedSaveKeepsOldRows_data() { testsupport::AddEngineRows(); }
  void failedSaveKeepsOldRows();
  void auditedGoodsRefusesChanges_data();
  void auditedGoodsRefusesChanges();
};

void TestGoodsBom::loadsInOrderAndSavesInPlace() {
  FINDER_OPEN(b);
  QVERIFY2(ComboSet(b), qPrintable(b.error()));
  goods::LineTable grid({QString(), "Code", "Name", "Amount"});
  QCOMPARE(catalogue::LoadBom(grid, b.db(), "0900"), 2);
  QCOMPARE(grid.RowMtl(1)->Code, QStringLiteral("0502"));
  QCOMPARE(grid.RowMtl(2)->Amount(), core::Decimal(2));

  // The rows change places, one gets a new quantity, one is added and an
  // empty row is left out.
  std::swap(*grid.RowMtl(1), *grid.RowMtl(2));
  grid.RowMtl(2)->SetAmount(core::Decimal(3));
  AddComponent(grid, "0901", 1);
  AddComponent(grid, "", 1);
  goods::clsMtl parent = Parent("0900", 3);
  goods::Outcome o = catalogue::SaveBom(b.db(), grid, parent, "张三", kNow);
  QVERIFY2(o.ok, qPrintable(o.reason));
  QCOMPARE(o.notes, QStringList{"已经成功保存！"});
  QCOMPARE(Stored(b, "0900"), (QStringList{"0501x2", "0502x3", "0901x1"}));
  QCOMPARE(b.count("Select Count(Distinct ID) From SC_BOM"), 3);
  QCOMPARE(b.count("Select Count(*) From SC_BOM Where ID In (5, 6)"), 0);
  // The first save records its maker; a later one leaves it.
  QCOMPARE(parent.BillMan, QStringLiteral("张三"));
  QCOMPARE(b.scalar("Select BillMan From Pub_CJB Where ID = 3").toString(), QStringLiteral("张三"));
  o = catalogue::SaveBom(b.db(), grid, parent, "李四", kNow.addDays(1));
  QVERIFY(o.ok);
  QCOMPARE(b.scalar("Select BillMan From Pub_CJB Where ID = 3").toString(), QStringLiteral("张三"));

  // A grid without rows deletes the parent's bill of material.
  goods::LineTable empty({QString(), "Code", "Amount"});
  QVERIFY(catalogue::SaveBom(b.db(), empty, parent, "张三", kNow).ok);
  QVERIFY(Stored(b, "0900").isEmpty());
}

void TestGoodsBom::loopWritesNothing() {
  FINDER_OPEN(b);
  QVERIFY2(ComboSet(b), qPrintable(b.error()));
  // 0901 takes 0900 as a component; 0900 taking 0901 would loop.
  QVERIFY(b.insert("SC_BOM", {{"ID", 7}, {"ParentCode", "0901"}, {"Code", "0900"}, {"Amount", 1}}));
  goods::LineTable grid({QString(), "Code", "Amount"});
  QCOMPARE(catalogue::LoadBom(grid, b.db(), "0900"), 2);
  AddComponent(grid, "0901", 1);
  goods::clsMtl parent = Parent("0900", 3);
  const goods::Outcome o = catalogue::SaveBom(b.db(), grid, parent, "张三", kNow);
  QVERIFY(!o.ok);
  QVERIFY2(o.reason.startsWith("该物料清单存在循环引用问题！"), qPrintable(o.reason));
  QVERIFY2(o.reason.contains("0900->"), qPrintable(o.reason));
  QCOMPARE(Stored(b, "0900"), (QStringList{"0502x1", "0501x2"}));
  QVERIFY(b.scalar("Select BillMan From Pub_CJB Where ID = 3").toString().isEmpty());
}

void TestGoodsBom::failedSaveKeepsOldRows() {
  FINDER_OPEN(b);
  QVERIFY2(ComboSet(b), qPrintable(b.error()));
  // A component twice breaks a key on its second row, after the delete.
  QVERIFY(b.exec("Create Unique Index ix_test_bom_once On SC_BOM (ParentCode, Code)"));
  goods::LineTable grid({QString(), "Code", "Amount"});
  AddComponent(grid, "0501", 1);
  AddComponent(grid, "0501", 4);
  goods::clsMtl parent = Parent("0900", 3);
  const goods::Outcome o = catalogue::SaveBom(b.db(), grid, parent, "张三", kNow);
  QVERIFY(!o.ok);
  QVERIFY(!o.reason.isEmpty());
  QCOMPARE(Stored(b, "0900"), (QStringList{"0502x1", "0501x2"}));
  QVERIFY(parent.BillMan.isEmpty());
  QVERIFY(!grid.RowMtl(1)->IsSaved);
}

void TestGoodsBom::auditedGoodsRefusesChanges_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("change");
  QTest::addColumn<QString>("refusal");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? " pg" : " sqlite";
    QTest::newRow("add" + e) << engine << int(catalogue::BomChange::Add) << "已经审核不能再增加";
    QTest::newRow("delete" + e) << engine << int(catalogue::BomChange::Delete) << "已经审核不能再删除";
    QTest::newRow("move" + e) << engine << int(catalogue::BomChange::Move) << "已经审核不能再移动";
    QTest::newRow("save" + e) << engine << int(catalogue::BomChange::Save) << "已经审核不能再保存";
  }
}

void TestGoodsBom::auditedGoodsRefusesChanges() {
  FINDER_OPEN(b);
  QFETCH(int, change);
  QFETCH(QString, refusal);
  QVERIFY2(ComboSet(b), qPrintable(b.error()));
  const auto c = catalogue::BomChange(change);
  QVERIFY(catalogue::BomChangeRefusal(b.db(), 3, c).isEmpty());
  // Audited at another desk: the stored record decides, not the line held.
  QVERIFY(b.exec("Update Pub_CJB Set CheckFlag = 1 Where ID = 3"));
  QCOMPARE(catalogue::BomChangeRefusal(b.db(), 3, c), refusal);
  QCOMPARE(catalogue::BomChangeRefusal(b.db(), 0, c), QStringLiteral("表格上方还未选择货品！"));
  if (c == catalogue::BomChange::Save) {
    goods::LineTable grid({QString(), "Code", "Amount"});
    goods::clsMtl parent = Parent("0900", 3);
    const goods::Outcome o = catalogue::SaveBom(b.db(), grid, parent, "张三", kNow);
    QCOMPARE(o.reason, refusal);
    QCOMPARE(Stored(b, "0900").size(), 2);
  }
}

TV_TEST_GUILESS_MAIN(TestGoodsBom)
#include "tst_goodsbom.moc"
