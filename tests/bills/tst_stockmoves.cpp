// The stock cache kept by each bill's own movements: after every kind of
// change to bills it equals the stock summed from history, rows it cannot
// take as running figures are recomputed, a failed save moves nothing, and a
// save sends few statements per line; on both engines.

#include <QtTest>

#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/mdlJxcOrder.h"
#include "core/Globals.h"
#include "goods/mdlMtlStock.h"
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

bool movesSave(billstest::Books& b, clsOrder& o, const std::vector<goods::MtlPtr>& lines, bool isNew = true,
               const clsOrder* loaded = nullptr) {
  auto grid = GoodsGrid(lines);
  BillSave s;
  s.order = &o;
  s.isNew = isNew;
  s.loaded = loaded;
  s.goodsGrid = grid.get();
  return mdlJxc::SaveOrderPosted(b.session(), s);
}

// The pairs whose cache differs from the summed stock, as "warehouse/goods
// cached summed"; "unreadable" when the check could not read.
QString movesDrift(billstest::Books& b) {
  const auto drift = goods::mdlMtl::StockCacheDrift(b.db());
  if (!drift) return QStringLiteral("unreadable");
  QStringList out;
  for (const goods::mdlMtl::StockDrift& d : *drift)
    out << d.ckName + '/' + d.code + ' ' + d.cached.toString() + ' ' + d.summed.toString();
  return out.join(QStringLiteral("; "));
}

Decimal movesCache(billstest::Books& b, const char* ck, const char* code) {
  return b.dec("Select Sum(Amount) From JXC_CKCJB Where CKName=? And CLCode=?", {ck, code});
}

// The stock view and the costing rule of the checks called without a
// session, set for one test and restored after it.
struct MovesGlobals {
  int view = core::gUseYLStockView;
  int costing = params::gGoodsPriceCalcType;
  MovesGlobals(int deskView, int calcType) {
    core::gUseYLStockView = deskView;
    params::gGoodsPriceCalcType = calcType;
  }
  ~MovesGlobals() {
    core::gUseYLStockView = view;
    params::gGoodsPriceCalcType = costing;
  }
};

}  // namespace

class TestStockMoves : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cacheEqualsTheSumAfterEveryChange_data();
  void cacheEqualsTheSumAfterEveryChange();
  void rowsNotKeptByMovesAreRecomputed_data();
  void rowsNotKeptByMovesAreRecomputed();
  void runningRowMovesByTheBillsOwnQuantities_data() { testsupport::AddEngineRows(); }
  void runningRowMovesByTheBillsOwnQuantities();
  void failedSaveMovesNothing_data() { testsupport::AddEngineRows(); }
  void failedSaveMovesNothing();
  void fewStatementsPerLine_data();
  void fewStatementsPerLine();
};

void TestStockMoves::cacheEqualsTheSumAfterEveryChange_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("calcType");
  QTest::addColumn<int>("deskView");
  for (int e : {0, 1}) {
    const QString name = testsupport::EngineName(e);
    QTest::newRow(qPrintable(name + "-fixed-cost")) << e << 0 << 0;
    QTest::newRow(qPrintable(name + "-moving-cost")) << e << 1 << 0;
    QTest::newRow(qPrintable(name + "-desk-view")) << e << 0 << 1;
  }
}

// Saves, edits (quantities, dropped and new goods, another warehouse,
// another code), audits, voids, deletes and derived bills, with the check
// after each step.
void TestStockMoves::cacheEqualsTheSumAfterEveryChange() {
  BILLS_OPEN(b);
  QFETCH(int, calcType);
  QFETCH(int, deskView);
  const MovesGlobals globals(deskView, calcType);
  b.tune([calcType](params::SystemParams& p) { p.GoodsPriceCalcType = calcType; });
  for (const char* code : {"A01", "A02", "A03", "A04", "A05"}) QVERIFY(b.addGoods(code, code));
  const QString none;
#define STEP(what, call)                                                     \
  do {                                                                       \
    QVERIFY2(call, qPrintable(QStringLiteral(what) + ": " + b.db().LastError())); \
    QCOMPARE(movesDrift(b), none);                                           \
  } while (false)

  clsOrder opening = Header(35, "QC1", "0");
  STEP("opening stock", movesSave(b, opening, {Line("A01", "10", "1"), Line("A02", "5", "1")}));
  QCOMPARE(movesCache(b, "主仓库", "A01"), D("10"));

  clsOrder rk = Header(31, "RK1", "10");
  STEP("receipt", movesSave(b, rk, {Line("A01", "2", "1"), Line("A02", "1", "1"), Line("A01", "3", "1"), Line("A03", "4", "1")}));
  QCOMPARE(movesCache(b, "主仓库", "A01"), D("15"));

  clsOrder xs = Header(41, "XS1", "3");
  STEP("sale", movesSave(b, xs, {Line("A01", "1", "1"), Line("A03", "1", "1"), Line("A01", "2", "1")}));
  QCOMPARE(movesCache(b, "主仓库", "A01"), D("12"));

  std::vector<goods::MtlPtr> withVoid{Line("A01", "1", "1"), Line("A02", "5", "1")};
  withVoid[1]->EditFlag = -1;
  clsOrder xs2 = Header(41, "XS2", "1");
  STEP("sale with a void line", movesSave(b, xs2, withVoid));
  QCOMPARE(movesCache(b, "主仓库", "A02"), D("6"));

  clsOrder move = Header(57, "DB1", "0");
  move.InOutType = -1;
  move.OutCK = "主仓库";
  move.InCK = "吧台";
  STEP("transfer", movesSave(b, move, {Line("A01", "1", "1"), Line("A02", "2", "1")}));
  QCOMPARE(movesCache(b, "吧台", "A02"), D("2"));

  STEP("receipt edited: quantities, a goods dropped, one added",
       movesSave(b, rk, {Line("A01", "7", "1"), Line("A03", "4", "1"), Line("A05", "6", "1")}, false));
  QCOMPARE(movesCache(b, "主仓库", "A02"), D("3"));
  QCOMPARE(movesCache(b, "主仓库", "A05"), D("6"));

  const clsOrder loadedRk = rk;
  rk.InCK = "吧台";
  STEP("receipt moved to another warehouse",
       movesSave(b, rk, {Line("A01", "7", "1"), Line("A03", "4", "1"), Line("A05", "6", "1")}, false, &loadedRk));
  QCOMPARE(movesCache(b, "主仓库", "A05"), Decimal());
  QCOMPARE(movesCache(b, "吧台", "A05"), D("6"));

  // Audited and taken back as the bill window does: the header alone.
  xs.CheckFlag = 1;
  xs.AuthMan = "张三";
  STEP("sale audited", mdlJxc::EditOrder(xs));
  STEP("audited sale saved again", movesSave(b, xs, {Line("A01", "4", "1")}, false));
  xs.CheckFlag = 0;
  xs.AuthMan.clear();
  STEP("sale audit taken back", mdlJxc::EditOrder(xs));

  const clsOrder loadedXs2 = xs2;
  xs2.Code = "XS2B";
  STEP("sale saved under another code", movesSave(b, xs2, {Line("A04", "2", "1")}, false, &loadedXs2));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode='XS2'"), 0);

  STEP("sale voided", mdlJxc::VoidOrderPosted(b.session(), xs));
  STEP("void sale saved again", movesSave(b, xs, {Line("A01", "1", "1")}, false));
  STEP("transfer deleted", mdlJxc::DeleteOrderPosted(b.session(), move));
  QCOMPARE(movesCache(b, "吧台", "A02"), Decimal());

  // A receipt issued straight to its department builds a usage bill; saving
  // it again deletes that bill and builds it anew inside the same save.
  b.tune([calcType](params::SystemParams& p) {
    p.GoodsPriceCalcType = calcType;
    p.AutoBuildLLD = 1;
  });
  clsOrder issued = Header(31, "RK2", "20");
  issued.InDepartMent = "洗浴部";
  STEP("receipt issued to its department", movesSave(b, issued, {Line("A01", "5", "1"), Line("A02", "5", "1")}));
  STEP("issued receipt saved again", movesSave(b, issued, {Line("A01", "3", "1")}, false));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK Where OldCode='RK2' And OrderType=51"), 1);

  STEP("receipt deleted", mdlJxc::DeleteOrderPosted(b.session(), rk));
  QCOMPARE(movesCache(b, "吧台", "A05"), Decimal());

  // Quantities no binary fraction holds, one goods on two lines.
  const Decimal a01 = movesCache(b, "主仓库", "A01");
  clsOrder fractions = Header(41, "XS3", "1");
  STEP("sale in fractions",
       movesSave(b, fractions, {Line("A01", "0.1", "1"), Line("A02", "0.7", "1"), Line("A01", "0.2", "1")}));
  QCOMPARE(movesCache(b, "主仓库", "A01"), a01 - D("0.3"));
#undef STEP
}

void TestStockMoves::rowsNotKeptByMovesAreRecomputed_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("row");
  for (int e : {0, 1})
    for (const char* row : {"missing", "unmarked", "duplicated", "without-the-bill"})
      QTest::newRow(qPrintable(testsupport::EngineName(e) + '-' + row)) << e << QString::fromLatin1(row);
}

// A cache row a bill cannot move (none, one not written as the running
// figure, two for the pair, or the book quantity of a stock-take written
// without its bill) is recomputed by the next bill that moves the goods,
// keeping the limits the rows carried.
void TestStockMoves::rowsNotKeptByMovesAreRecomputed() {
  BILLS_OPEN(b);
  QFETCH(QString, row);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  clsOrder rk = Header(31, "RK1", "10");
  QVERIFY(movesSave(b, rk, {Line("A01", "10", "1")}));
  if (row == "missing") {
    QVERIFY(b.exec("Delete From JXC_CKCJB"));
  } else if (row == "unmarked") {
    QVERIFY(b.exec("Update JXC_CKCJB Set Amount = 99, GG = Null, UpAmount = 50"));
  } else if (row == "duplicated") {
    QVERIFY(b.exec("Update JXC_CKCJB Set UpAmount = 50"));
    QVERIFY(b.insert("JXC_CKCJB", {{"ID", 900}, {"CKName", "主仓库"}, {"CLCode", "A01"}, {"Amount", 10}, {"GG", "1"}}));
  } else {
    // The stock-take figure leaves the stored bill out: 0, not 10.
    QVERIFY(b.exec("Update JXC_CKCJB Set UpAmount = 50"));
    Decimal stock;
    QVERIFY(goods::mdlMtl::UpdateCKKCStock("主仓库", "A01", "RK1", stock));
    QCOMPARE(stock, Decimal());
  }
  clsOrder xs = Header(41, "XS1", "3");
  QVERIFY(movesSave(b, xs, {Line("A01", "3", "1")}));
  QCOMPARE(movesDrift(b), QString());
  QCOMPARE(b.count("Select Count(*) From JXC_CKCJB Where CLCode='A01'"), 1);
  QCOMPARE(movesCache(b, "主仓库", "A01"), D("7"));
  QCOMPARE(b.dec("Select UpAmount From JXC_CKCJB Where CLCode='A01'"), row == "missing" ? Decimal() : D("50"));
  QCOMPARE(b.scalar("Select GG From JXC_CKCJB Where CLCode='A01'").toString(), QStringLiteral("1"));
}

// A running figure is moved by the bill, not summed again: a figure that is
// off stays off by as much, and the check names the pair with both figures.
void TestStockMoves::runningRowMovesByTheBillsOwnQuantities() {
  BILLS_OPEN(b);
  for (const char* code : {"A01", "A02"}) QVERIFY(b.addGoods(code, code));
  clsOrder rk = Header(31, "RK1", "10");
  QVERIFY(movesSave(b, rk, {Line("A01", "10", "1"), Line("A02", "4", "1")}));
  QVERIFY(b.exec("Update JXC_CKCJB Set Amount = Amount + 100 Where CLCode = 'A01'"));
  clsOrder xs = Header(41, "XS1", "3");
  std::vector<goods::MtlPtr> lines{Line("A01", "1", "1"), Line("A02", "1", "1"), Line("A01", "2", "1")};
  QVERIFY(movesSave(b, xs, lines));
  QCOMPARE(movesCache(b, "主仓库", "A01"), D("107"));
  QCOMPARE(movesCache(b, "主仓库", "A02"), D("3"));
  // Each line holds the figure after itself.
  QCOMPARE(lines[0]->CurCkSumAmount, D("109"));
  QCOMPARE(lines[2]->CurCkSumAmount, D("107"));
  QCOMPARE(movesDrift(b), QStringLiteral("主仓库/A01 107 7"));
  // The exact recompute puts it right.
  goods::clsMtl probe;
  probe.Code = "A01";
  QVERIFY(goods::mdlMtl::RefreshStockCache("主仓库", probe));
  QCOMPARE(probe.CurCkSumAmount, D("7"));
  QCOMPARE(movesDrift(b), QString());
}

void TestStockMoves::failedSaveMovesNothing() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  clsOrder rk = Header(31, "RK1", "10");
  QVERIFY(movesSave(b, rk, {Line("A01", "10", "1")}));
  for (bool isNew : {true, false}) {
    clsOrder xs = isNew ? Header(41, "XS1", "3") : rk;
    auto grid = GoodsGrid({Line("A01", isNew ? "3" : "4", "1")});
    BillSave s;
    s.order = &xs;
    s.isNew = isNew;
    s.goodsGrid = grid.get();
    s.extraWrites = [](core::DbTool&) { return false; };
    QVERIFY(!mdlJxc::SaveOrderPosted(b.session(), s));
    QCOMPARE(movesCache(b, "主仓库", "A01"), D("10"));
    QCOMPARE(movesDrift(b), QString());
  }
  // The next save still moves it.
  clsOrder xs = Header(41, "XS2", "3");
  QVERIFY(movesSave(b, xs, {Line("A01", "3", "1")}));
  QCOMPARE(movesCache(b, "主仓库", "A01"), D("7"));
}

void TestStockMoves::fewStatementsPerLine_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("lines");
  for (int e : {0, 1})
    for (int n : {10, 100}) QTest::newRow(qPrintable(testsupport::EngineName(e) + QStringLiteral("-%1").arg(n))) << e << n;
}

// A new sales bill with all its postings: on PostgreSQL, where each
// statement is a round trip, at most three per line; on both engines a bill
// of one goods more costs at most two statements more.
void TestStockMoves::fewStatementsPerLine() {
  BILLS_OPEN(b);
  QFETCH(int, lines);
  for (int i = 0; i <= lines; ++i) QVERIFY(b.addGoods(QStringLiteral("G%1").arg(i, 3, 10, QChar('0')), "goods"));
  QVERIFY(b.addCustomer("C1", "顾客一"));
  auto bill = [&](int serial, int n) {
    clsOrder o = Header(41, QStringLiteral("XS%1").arg(serial), "0");
    billstest::SetPartner(o, "C1", "顾客一");
    std::vector<goods::MtlPtr> ms;
    for (int i = 0; i < n; ++i) ms.push_back(Line(QStringLiteral("G%1").arg(i, 3, 10, QChar('0')), "1", "10"));
    const qint64 before = b.db().StatementCount();
    if (!movesSave(b, o, ms)) return qint64(-1);
    return b.db().StatementCount() - before;
  };
  // The first bill adds the goods' stock rows.
  QVERIFY(bill(1, lines + 1) > 0);
  const qint64 n = bill(2, lines);
  const qint64 more = bill(3, lines + 1);
  QVERIFY2(n > 0 && (engine == 0 || n <= 3 * lines), qPrintable(QStringLiteral("%1 statements for %2 lines").arg(n).arg(lines)));
  QVERIFY2(more - n <= 2, qPrintable(QStringLiteral("%1 more for one line").arg(more - n)));
  QCOMPARE(movesDrift(b), QString());
}

TV_TEST_GUILESS_MAIN(TestStockMoves)
#include "tst_stockmoves.moc"
