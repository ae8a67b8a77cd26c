// The stock cache and the moving cost price after bills of each direction,
// on both engines.

#include <QtTest>

#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/mdlJxcGuards.h"
#include "core/db/Recordset.h"
#include "params/ParamGlobals.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace bills;
using billstest::D;
using billstest::GoodsGrid;
using billstest::Header;
using billstest::Line;
using core::Decimal;

namespace {

bool save(billstest::Books& b, clsOrder& o, std::vector<goods::MtlPtr> lines, bool isNew = true, const clsOrder* loaded = nullptr) {
  auto grid = GoodsGrid(lines);
  BillSave s;
  s.order = &o;
  s.isNew = isNew;
  s.loaded = loaded;
  s.goodsGrid = grid.get();
  return mdlJxc::SaveOrderPosted(b.session(), s);
}

goods::MtlPtr costLine(const char* amount, const char* cost) {
  auto m = Line("A01", amount, cost);
  m->CostPrice = D(cost);
  return m;
}

// The costing rule, for the saves (the session) and for the checks that are
// called without one.
void costing(billstest::Books& b, int type) {
  b.tune([type](params::SystemParams& p) { p.GoodsPriceCalcType = type; });
  params::gGoodsPriceCalcType = type;
}

Decimal cache(billstest::Books& b, const char* ck, const char* code = "A01") {
  return b.dec("Select Amount From JXC_CKCJB Where CKName=? And CLCode=?", {ck, code});
}

}  // namespace

class TestStockCost : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cacheFollowsEachDirection_data() { testsupport::AddEngineRows(); }
  void cacheFollowsEachDirection();
  void resaveDoesNotAverageAgain_data() { testsupport::AddEngineRows(); }
  void resaveDoesNotAverageAgain();
  void fixedCostPriceIsNeverWritten_data() { testsupport::AddEngineRows(); }
  void fixedCostPriceIsNeverWritten();
  void laterStockBillsBlockChanges_data() { testsupport::AddEngineRows(); }
  void laterStockBillsBlockChanges();
  void eachLineHoldsTheStockAfterIt_data();
  void eachLineHoldsTheStockAfterIt();
};

void TestStockCost::cacheFollowsEachDirection() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  clsOrder in = Header(31, "RK1", "100");
  QVERIFY(save(b, in, {Line("A01", "10", "10")}));
  QCOMPARE(cache(b, "主仓库"), D("10"));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode='RK1' And IOType=1 And CKName='主仓库'"), 1);

  clsOrder out = Header(41, "XS1", "40");
  QVERIFY(save(b, out, {Line("A01", "4", "10")}));
  QCOMPARE(cache(b, "主仓库"), D("6"));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode='XS1' And IOType=-1"), 1);

  // A transfer stores each line twice: out of one warehouse, into the other.
  clsOrder move = Header(57, "DB1", "0");
  move.InOutType = -1;
  move.OutCK = "主仓库";
  move.InCK = "吧台";
  QVERIFY(save(b, move, {Line("A01", "2", "10")}));
  QCOMPARE(cache(b, "主仓库"), D("4"));
  QCOMPARE(cache(b, "吧台"), D("2"));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode='DB1'"), 2);
  QCOMPARE(b.count("Select Count(Distinct ID) From JXC_IOCKCJB Where BillCode='DB1'"), 2);

  // Voiding the sale puts its goods back; deleting the transfer moves them home.
  QVERIFY(mdlJxc::VoidOrderPosted(b.session(), out));
  QCOMPARE(cache(b, "主仓库"), D("8"));
  QVERIFY(mdlJxc::DeleteOrderPosted(b.session(), move));
  QCOMPARE(cache(b, "主仓库"), D("10"));
  QCOMPARE(cache(b, "吧台"), Decimal());

  // A changed warehouse: the old one is recomputed too.
  const clsOrder loaded = in;
  in.InCK = "吧台";
  QVERIFY(save(b, in, {Line("A01", "10", "10")}, false, &loaded));
  QCOMPARE(cache(b, "主仓库"), Decimal());
  QCOMPARE(cache(b, "吧台"), D("10"));
}

void TestStockCost::resaveDoesNotAverageAgain() {
  // Saving a receipt again used to average its own price in once more.
  BILLS_OPEN(b);
  costing(b, 1);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", QVariant::fromValue(D("5"))}}));
  clsOrder opening = Header(35, "QC1", "50");  // opening stock: 10 at 5, no cost posting
  QVERIFY(save(b, opening, {costLine("10", "5")}));
  QCOMPARE(b.dec("Select CostPrice From Pub_CJB Where Code='A01'"), D("5"));

  clsOrder rk = Header(31, "RK1", "70");
  QVERIFY(save(b, rk, {costLine("10", "7")}));
  QCOMPARE(b.dec("Select CostPrice From Pub_CJB Where Code='A01'"), D("6"));
  QVERIFY(save(b, rk, {costLine("10", "7")}, false));
  QCOMPARE(b.dec("Select CostPrice From Pub_CJB Where Code='A01'"), D("6"));
  // Changed: 20 at 8 over 10 at 5 gives (160 + 50) / 30 = 7.
  QVERIFY(save(b, rk, {costLine("20", "8")}, false));
  QCOMPARE(b.dec("Select CostPrice From Pub_CJB Where Code='A01'"), D("7"));
  // Two lines of the goods count together: 10 at 6 and 10 at 10 over 10 at 5.
  QVERIFY(save(b, rk, {costLine("10", "6"), costLine("10", "10")}, false));
  QCOMPARE(b.dec("Select CostPrice From Pub_CJB Where Code='A01'"), D("7"));

  // A return leaves at its own price: (-5 * 10 + 30 * 7) / 25 = 6.4.
  clsOrder th = Header(33, "TH1", "50");
  QVERIFY(save(b, th, {costLine("5", "10")}));
  QCOMPARE(b.dec("Select CostPrice From Pub_CJB Where Code='A01'"), D("6.4"));
  // Deleting it brings the earlier price back; voiding the receipt too.
  QVERIFY(mdlJxc::DeleteOrderPosted(b.session(), th));
  QCOMPARE(b.dec("Select CostPrice From Pub_CJB Where Code='A01'"), D("7"));
  QVERIFY(mdlJxc::VoidOrderPosted(b.session(), rk));
  QCOMPARE(b.dec("Select CostPrice From Pub_CJB Where Code='A01'"), D("5"));

  // A return of the whole stock leaves the price as it was.
  clsOrder all = Header(33, "TH2", "50");
  QVERIFY(save(b, all, {costLine("10", "9")}));
  QCOMPARE(b.dec("Select CostPrice From Pub_CJB Where Code='A01'"), D("5"));
}

void TestStockCost::fixedCostPriceIsNeverWritten() {
  BILLS_OPEN(b);
  costing(b, 0);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", QVariant::fromValue(D("5"))}}));
  clsOrder rk = Header(31, "RK1", "70");
  QVERIFY(save(b, rk, {costLine("10", "7")}));
  QCOMPARE(b.dec("Select CostPrice From Pub_CJB Where Code='A01'"), D("5"));
  QCOMPARE(b.count("Select Count(*) From JXC_CostBase"), 0);
}

void TestStockCost::laterStockBillsBlockChanges() {
  BILLS_OPEN(b);
  costing(b, 1);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  clsOrder rk = Header(31, "RK1", "70");
  QVERIFY(save(b, rk, {costLine("10", "7")}));
  QString message;
  QVERIFY(!mdlJxc::IsHasNextOrder(rk, message));
  QVERIFY(message.isEmpty());
  clsOrder xs = Header(41, "XS1", "10");
  xs.OrderCaption = "销售出库单";
  QVERIFY(save(b, xs, {Line("A01", "1", "10")}));
  QVERIFY(mdlJxc::IsHasNextOrder(rk, message));
  QCOMPARE(message, QStringLiteral("销售出库单:XS1\n采用加权平均价计算方法，后面有相关的出入库单号，请先删除后面的出入库单号，才能修改本单的商品出入信息！"));
  // An outgoing bill, and any bill with a fixed cost price, is never blocked.
  QVERIFY(!mdlJxc::IsHasNextOrder(xs, message));
  costing(b, 0);
  QVERIFY(!mdlJxc::IsHasNextOrder(rk, message));
}

void TestStockCost::eachLineHoldsTheStockAfterIt_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("calcType");
  for (int e : {0, 1})
    for (int calc : {0, 1})
      QTest::newRow(qPrintable(testsupport::EngineName(e) + (calc ? "-costed" : "-fixed-cost"))) << e << calc;
}

// A bill's lines are posted together, or one at a time where the cost price
// follows each line (purchase receipts with a moving cost): either way every
// line holds the warehouse's stock after itself and the stock rows end the
// same, with goods on several lines, a goods with no stock row yet and one
// with two rows to merge.
void TestStockCost::eachLineHoldsTheStockAfterIt() {
  BILLS_OPEN(b);
  QFETCH(int, calcType);
  costing(b, calcType);
  for (const char* code : {"A01", "A02", "A03"}) QVERIFY(b.addGoods(code, code));
  clsOrder opening = Header(35, "QC1", "0");
  QVERIFY(save(b, opening, {Line("A01", "10", "1"), Line("A02", "5", "1")}));
  QCOMPARE(cache(b, "主仓库", "A02"), D("5"));
  QVERIFY(b.insert("JXC_CKCJB", {{"ID", 900}, {"CKName", "主仓库"}, {"CLCode", "A02"}, {"Amount", 0}, {"UpAmount", 50}}));

  auto curStock = [](const std::vector<goods::MtlPtr>& lines) {
    QStringList out;
    for (const auto& m : lines) out << m->CurCkSumAmount.toString();
    return out.join(' ');
  };
  std::vector<goods::MtlPtr> in{Line("A01", "2", "1"), Line("A02", "1", "1"), Line("A01", "3", "1"), Line("A03", "4", "1")};
  clsOrder rk = Header(31, "RK1", "10");
  QVERIFY(save(b, rk, in));
  QCOMPARE(curStock(in), QStringLiteral("12 6 15 4"));
  QCOMPARE(cache(b, "主仓库", "A01"), D("15"));
  QCOMPARE(cache(b, "主仓库", "A03"), D("4"));
  QCOMPARE(b.count("Select Count(*) From JXC_CKCJB Where CLCode='A02'"), 1);
  QCOMPARE(cache(b, "主仓库", "A02"), D("6"));
  QCOMPARE(b.dec("Select UpAmount From JXC_CKCJB Where CLCode='A02'"), D("50"));

  std::vector<goods::MtlPtr> out{Line("A01", "1", "1"), Line("A03", "1", "1"), Line("A01", "2", "1")};
  clsOrder xs = Header(41, "XS1", "3");
  QVERIFY(save(b, xs, out));
  QCOMPARE(curStock(out), QStringLiteral("14 3 12"));
  QCOMPARE(cache(b, "主仓库", "A01"), D("12"));

  // A void line is not counted after itself or by the lines before it.
  std::vector<goods::MtlPtr> withVoid{Line("A01", "1", "1"), Line("A01", "5", "1"), Line("A01", "2", "1")};
  withVoid[1]->EditFlag = -1;
  clsOrder xs2 = Header(41, "XS2", "3");
  QVERIFY(save(b, xs2, withVoid));
  QCOMPARE(curStock(withVoid), QStringLiteral("11 11 9"));
  QCOMPARE(cache(b, "主仓库", "A01"), D("9"));

  // A transfer's lines end with the stock left in the warehouse they leave.
  std::vector<goods::MtlPtr> moved{Line("A01", "1", "1"), Line("A01", "2", "1")};
  clsOrder move = Header(57, "DB1", "0");
  move.InOutType = -1;
  move.OutCK = "主仓库";
  move.InCK = "吧台";
  QVERIFY(save(b, move, moved));
  QCOMPARE(curStock(moved), QStringLiteral("6 6"));
  QCOMPARE(cache(b, "主仓库", "A01"), D("6"));
  QCOMPARE(cache(b, "吧台", "A01"), D("3"));
}

TV_TEST_GUILESS_MAIN(TestStockCost)
#include "tst_stockcost.moc"
