// Writing the goods lines of a bill from its grid, on both engines: which
// rows are written, the IDs lines keep or draw, direction, warehouse and cost
// by order type.

#include <QtTest>

#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcRelExec.h"
#include "bills/mdlJxcSaveMtls.h"
#include "core/db/Recordset.h"
#include "goods/LineTable.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace bills;
using billstest::D;
using billstest::GoodsGrid;
using billstest::Header;
using billstest::Line;
using core::Decimal;

namespace {

// The goods A01 to A09 the lines sell.
bool SaveMtlsGoods(billstest::Books& b) {
  for (int i = 1; i <= 9; ++i)
    if (!b.catalogueGoods(QStringLiteral("A0%1").arg(i), QStringLiteral("商品%1").arg(i))) return false;
  return true;
}

}  // namespace

class TestSaveMtls : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void rowsToLines_data() { testsupport::AddEngineRows(); }
  void rowsToLines();
  void idsKeptUntilTheFirstNewLine_data() { testsupport::AddEngineRows(); }
  void idsKeptUntilTheFirstNewLine();
  void directionAndCostByOrderType_data() { testsupport::AddEngineRows(); }
  void directionAndCostByOrderType();
  void orderFullyExecutedOnlyWhenEveryLineIs_data() { testsupport::AddEngineRows(); }
  void orderFullyExecutedOnlyWhenEveryLineIs();
};

void TestSaveMtls::rowsToLines() {
  BILLS_OPEN(b);
  QVERIFY(SaveMtlsGoods(b));
  auto grid = GoodsGrid({Line("A01", "2", "5"), Line("A02", "0", "5"), Line("", "1", "5")});
  grid->RowMtl(3)->name.clear();
  // A row with cells but no line of its own.
  const int r = grid->Rows();
  grid->setRows(r + 1);
  grid->setTextMatrix(r, grid->ColIndex("CLCode"), "A03");
  grid->setValueMatrix(r, grid->ColIndex("Amount"), QVariant::fromValue(D("4")));
  clsOrder o = Header(31, "RK1");
  int newIDs = 0;
  QVERIFY(mdlJxc::SaveMtls(o, *grid, 1, "主仓库", newIDs));
  QCOMPARE(grid->Rows(), 3);  // the zero and the empty row left the grid
  QVERIFY(grid->RowMtl(2));
  QCOMPARE(grid->RowMtl(2)->Code, QStringLiteral("A03"));
  auto rs = b.db().OpenRecordset("Select * From JXC_IOCKCJB Where BillCode='RK1' Order By OrderNo");
  QCOMPARE(rs->RecordCount(), 2);
  QCOMPARE(rs->Text("CLCode"), QStringLiteral("A01"));
  QCOMPARE(rs->Int("OrderNo"), 1);
  rs->MoveNext();
  QCOMPARE(rs->Text("CLCode"), QStringLiteral("A03"));
  QCOMPARE(rs->Dec("Amount"), D("4"));
  QCOMPARE(rs->Int("OrderNo"), 2);

  // Without an Amount column a zero quantity is written.
  goods::LineTable noAmount({"CLCode", "CLName"});
  noAmount.setRows(2);
  auto zero = Line("A09", "0", "1");
  noAmount.setRowMtl(1, zero);
  clsOrder o2 = Header(31, "RK2");
  QVERIFY(mdlJxc::SaveMtls(o2, noAmount, 1, "主仓库", newIDs));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode='RK2'"), 1);
}

void TestSaveMtls::idsKeptUntilTheFirstNewLine() {
  BILLS_OPEN(b);
  QVERIFY(SaveMtlsGoods(b));
  auto a = Line("A01", "1", "5");
  auto c = Line("A02", "1", "5");
  auto fresh = Line("A03", "1", "5");
  auto after = Line("A04", "1", "5");
  a->ID = 500;
  c->ID = 501;
  after->ID = 502;
  clsOrder o = Header(31, "RK1");
  int newIDs = 0;
  QVERIFY(mdlJxc::SaveMtlLines(o, {a, c, fresh, after}, 1, "主仓库", newIDs));
  QCOMPARE(a->ID, 500);
  QCOMPARE(c->ID, 501);
  QVERIFY(fresh->ID > 501);
  QCOMPARE(after->ID, fresh->ID + 1);
  QCOMPARE(newIDs, 1);
  QCOMPARE(a->PreID, 500);
  QCOMPARE(after->PreID, 502);

  // Asked for new IDs, every line draws one (a transfer's second half).
  clsOrder o2 = Header(57, "DB1");
  newIDs = 1;
  auto d = Line("A01", "1", "5");
  d->ID = 700;
  QVERIFY(mdlJxc::SaveMtlLines(o2, {d}, 1, "吧台", newIDs));
  QVERIFY(d->ID != 700);
}

void TestSaveMtls::directionAndCostByOrderType() {
  BILLS_OPEN(b);
  QVERIFY(SaveMtlsGoods(b));
  // Orders keep their lines' own direction and warehouse and post no stock.
  auto l = Line("A01", "3", "5");
  l->IOType = 0;
  l->CKName = "自己的";
  clsOrder po = Header(1, "PO1");
  int newIDs = 0;
  QVERIFY(mdlJxc::SaveMtlLines(po, {l}, 1, "主仓库", newIDs));
  QCOMPARE(l->IOType, 0);
  QCOMPARE(l->CKName, QStringLiteral("自己的"));
  QCOMPARE(b.count("Select Count(*) From JXC_CKCJB"), 0);
  QCOMPARE(l->CostPrice, D("5"));  // incoming: the bill price

  // A sales return comes in at its own cost.
  auto r = Line("A01", "1", "9");
  r->CostPrice = D("4");
  clsOrder th = Header(42, "TH1");
  QVERIFY(mdlJxc::SaveMtlLines(th, {r}, 1, "主仓库", newIDs));
  QCOMPARE(r->CostPrice, D("4"));
  QCOMPARE(r->IOType, 1);
  QCOMPARE(r->CKName, QStringLiteral("主仓库"));
  QCOMPARE(r->AmountExec, Decimal());
  QCOMPARE(b.dec("Select CostPrice From JXC_IOCKCJB Where BillCode='TH1'"), D("4"));
}

void TestSaveMtls::orderFullyExecutedOnlyWhenEveryLineIs() {
  BILLS_OPEN(b);
  QVERIFY(SaveMtlsGoods(b));
  clsOrder po = Header(1, "PO1");
  int newIDs = 0;
  QVERIFY(mdlJxc::SaveMtlLines(po, {Line("A01", "10", "5"), Line("A02", "4", "5")}, 1, QString(), newIDs));
  auto l1 = Line("A01", "9.5", "5");
  auto l2 = Line("A02", "4", "5");
  for (const auto& m : {l1, l2}) {
    m->RelBillCode = "PO1";
    m->RelOrderType = 1;
  }
  clsOrder rk = Header(31, "RK1");
  QVERIFY(mdlJxc::SaveMtlLines(rk, {l1, l2}, 1, "主仓库", newIDs));
  QCOMPARE(b.dec("Select AmountExec From JXC_OrderCJB Where BillCode='PO1' And CLCode='A01'"), D("9.5"));
  QCOMPARE(b.count("Select FlagF From JXC_Order Where Code='PO1'"), 0);
  QVERIFY(b.insert("JXC_Order", {{"ID", 1}, {"Code", "PO1"}, {"OrderType", 1}}));
  QVERIFY(mdlJxc::UpdateRelOrderFlag("PO1", 1, 31));
  QCOMPARE(b.scalar("Select FlagF From JXC_Order Where Code='PO1'").toInt(), 0);
  QVERIFY(b.exec("Update JXC_IOCKCJB Set Amount=10 Where BillCode='RK1' And CLCode='A01'"));
  QVERIFY(mdlJxc::UpdateRelOrderByMtl(rk, *l1));
  QVERIFY(mdlJxc::UpdateRelOrderFlag("PO1", 1, 31));
  QCOMPARE(b.scalar("Select FlagF From JXC_Order Where Code='PO1'").toInt(), 1);
  // Related kinds 4 and 7 are never written.
  QVERIFY(b.exec("Update JXC_Order Set FlagF=5 Where Code='PO1'"));
  QVERIFY(mdlJxc::UpdateRelOrderFlag("PO1", 7, 31));
  QCOMPARE(b.scalar("Select FlagF From JXC_Order Where Code='PO1'").toInt(), 5);
}

TV_TEST_GUILESS_MAIN(TestSaveMtls)
#include "tst_savemtls.moc"
