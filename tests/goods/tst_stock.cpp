// Stock per warehouse and batch on both engines: the movement views, the
// check before saving, stock tips, stock-take book quantities and the cache.

#include <QtTest>

#include "core/Globals.h"
#include "goods/GoodsContext.h"
#include "goods/LineTable.h"
#include "goods/helpers/GoodsTestDb.h"
#include "goods/mdlMtlStock.h"
#include "support/BooksCheck.h"
#include "support/RowWriter.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;
using namespace goods;

namespace {
using testsupport::D;
using testsupport::V;

// A movement is the amount times io: 1 brings goods in, -1 takes them out, and 0 leaves the stock
// as it is. The amount itself stays positive. The name is the same for every code, so tests tell
// goods apart by code only.
QVariantMap moved(const char* code, const char* ck, const char* amount, int io) {
  return {{"CLCode", code}, {"CLName", "矿泉水"}, {"CKName", ck}, {"Amount", V(amount)}, {"IOType", io}};
}

// A fresh parameter object is passed on with this one value changed, so its other settings are at
// their defaults whenever a test calls this.
void setAllowZeroKC(int v) {
  GoodsParms p;
  p.AllowZeroKC = v;
  SetParms(p);
}

// The code is always A01; tests that need other goods change it afterwards. The bill number
// matters, since the stock check leaves out stored movements of the same bill.
MtlPtr saleLine(const QString& bill, const char* amount, int mtlType = 0) {
  auto m = std::make_shared<clsMtl>();
  m->Code = QStringLiteral("A01");
  m->name = QStringLiteral("矿泉水");
  m->BillCode = bill;
  m->MtlType = mtlType;
  m->SetAmount(D(amount));
  return m;
}

// The whole text is compared, blanks and line breaks included. The callers pass the stock as " 3"
// with a blank in front, so two blanks stand between the bracket and the number.
QString zeroStockText(const QString& stock, const QString& after) {
  return QStringLiteral("  商品[A01  矿泉水]在仓库 [吧台]中当前库存为 [ ") + stock + QStringLiteral("],将出现负库存") + after +
         QStringLiteral("小于零!\n\n 因为您在系统选项中设置了不允许零库存出库,整张单据将无法保存，请您先增加该商品库存再做出库操作！\n\n"
                        "您可以在【系统维护】-【系统选项】中的【常规】设置中 【仓库选项设置】中设置 是否运行负库存出库！");
}
}  // namespace

// The tests set up stock bills and front desk lines in an empty account set and compare what
// views, checks and cache make of them. Expected quantities are worked out from the movements,
// while JXC_CKCJB holds the cached amount and the limits per warehouse and goods.
class TestStock : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // The warehouse cache and these two settings are global and outlive a test, and some tests
  // change them: bookQuantity() switches the view off and stockCheck() allows negative stock in
  // one row. Qt Test calls init() before each data row, so every row starts from the same state.
  void init() {
    mdlMtl::ResetCKInfo();
    core::gUseYLStockView = 1;
    setAllowZeroKC(0);
  }
  void viewsCountTheRightLines_data() { testsupport::AddEngineRows(); }
  void viewsCountTheRightLines();
  void stockCheck_data();
  void stockCheck();
  void stockCheckReadsEveryGoodsAtOnce_data() { testsupport::AddEngineRows(); }
  void stockCheckReadsEveryGoodsAtOnce();
  void stockTips_data() { testsupport::AddEngineRows(); }
  void stockTips();
  void bookQuantity_data() { testsupport::AddEngineRows(); }
  void bookQuantity();
  void stockTakeLines_data() { testsupport::AddEngineRows(); }
  void stockTakeLines();
  void cacheRefreshKeepsLimitsOfMergedRows_data() { testsupport::AddEngineRows(); }
  void cacheRefreshKeepsLimitsOfMergedRows();
  void cacheRefreshAddsAndUpdates_data() { testsupport::AddEngineRows(); }
  void cacheRefreshAddsAndUpdates();
};

void TestStock::viewsCountTheRightLines() {
  GOODS_OPEN_ACCOUNT_SET(a);
  QVERIFY(a.addGoods("A01", "矿泉水", {{"GroupID", 2}}));
  QVERIFY(a.insert("Pub_CJGroup", {{"ID", 2}, {"Name", "饮料"}}));
  // The second line has io 0. It makes the difference between the views: v_cjio lists it, v_cjkc
  // does not, and the sum is the same in both because 4 × 0 adds nothing.
  QVERIFY(a.addStockBill("RK1", 31, {moved("A01", "吧台", "10", 1), moved("A01", "吧台", "4", 0)}));
  QVERIFY(a.addStockBill("RK2", 31, {moved("A01", "吧台", "100", 1)}, {{"FlagE", -1}}));  // void bill
  QVERIFY(a.addStockBill("XS1", 41, {moved("A01", "吧台", "2", -1)}));
  // Here the bill is valid and only its line is void, marked by EditFlag -1. With RK2, where FlagE
  // of the whole bill is -1, both ways of cancelling a movement are covered.
  QVariantMap voidLine = moved("A01", "吧台", "50", -1);
  voidLine.insert("EditFlag", -1);
  QVERIFY(a.addStockBill("XS2", 41, {voidLine}));
  // Front desk: a drink sold, a refunded drink, a service, a room line.
  QVERIFY(a.addConsumption("KD1", {{"CLCode", "A01"}, {"CKName", "吧台"}, {"Amount", 3}, {"MtlType", 0}}));
  QVERIFY(a.addConsumption("KD1", {{"CLCode", "A01"}, {"CKName", "吧台"}, {"Amount", 2}, {"TDFlag", 1}}));
  QVERIFY(a.addConsumption("KD1", {{"CLCode", "A01"}, {"CKName", "吧台"}, {"Amount", 5}, {"MtlType", 1}}));
  QVERIFY(a.addConsumption("KD1", {{"CLCode", "A01"}, {"CKName", "吧台"}, {"Amount", 1}, {"IsRoom", 1}}));

  // The sum is taken as amount times direction, the way a stock is worked out from these views,
  // and is limited to one warehouse. The count below takes in all warehouses, but the test only
  // moves goods in one.
  auto sum = [&](const char* view) {
    return Decimal::FromVariant(a.db().Scalar(QStringLiteral("Select Sum(Amount*IOType) From %1 Where CKName = ? And CLCode = ?").arg(view),
                         {"吧台", "A01"}));
  };
  auto count = [&](const char* view) {
    return a.db().Scalar(QStringLiteral("Select Count(*) From %1 Where CLCode = 'A01'").arg(view)).toInt();
  };
  // RK1 brings 10 and XS1 takes 2, which leaves 8. The three rows are the two lines of RK1 and the
  // one of XS1; the void bill and the void line are missing.
  QCOMPARE(sum("v_cjio"), Decimal(8));
  QCOMPARE(count("v_cjio"), 3);
  // The sum is unchanged, but one row fewer remains, because the line without direction is
  // dropped.
  QCOMPARE(sum("v_cjkc"), Decimal(8));
  QCOMPARE(count("v_cjkc"), 2);
  // This view adds the front desk: 8 - 3 = 5, with one more row than v_cjkc. Of the four KD1 lines
  // only the sold drink counts; the refunded one, the service and the room line stay out.
  QCOMPARE(sum("v_cjkcYL"), Decimal(5));
  QCOMPARE(count("v_cjkcYL"), 3);
  auto yl = a.db().OpenRecordset(QStringLiteral("Select * From v_cjkcYL Where BillCode = 'KD1'"));
  QCOMPARE(yl->RecordCount(), 1);
  // The consumption line was stored without a direction by this test, yet the view has to report
  // it as an outgoing movement, and with order type 0.
  QCOMPARE(yl->Int("IOType"), -1);
  QCOMPARE(yl->Int("OrderType"), 0);
  auto io = a.db().OpenRecordset(QStringLiteral("Select * From v_cjio Where BillCode = 'XS1'"));
  QCOMPARE(io->Int("OrderType"), 41);
  QCOMPARE(io->Date("BillDate"), QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
  QCOMPARE(a.db().Scalar(QStringLiteral("Select GroupName From v_PubCJB Where Code = 'A01'")).toString(),
           QStringLiteral("饮料"));
}

// Every row starts from 3 pieces of A01 in 吧台 with a lower limit of 1. The columns engine,
// allowZeroKC and mtlType set the conditions, and the rest describes the bill and the expected
// result.
void TestStock::stockCheck_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("allowZeroKC");
  QTest::addColumn<int>("mtlType");
  QTest::addColumn<QString>("amounts");      // the bill's lines of A01
  QTest::addColumn<bool>("savedBefore");     // the bill was stored with a sale of 5
  QTest::addColumn<bool>("valid");
  QTest::addColumn<QString>("lastStock");    // CurCkSumAmount of the last line checked
  QTest::addColumn<QStringList>("messages");
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e) + '/';
    QTest::newRow(qPrintable(n + "sale beyond the stock")) << e << 0 << 0 << "5" << false << false << "-2"
                                                          << QStringList{zeroStockText(" 3", "-2")};
    // The stored sale of 5 belongs to the bill being checked. It is left out, so the check starts
    // from 3 and arrives at 3 - 5 = -2. Counted as well, it would arrive at -7, and saving a bill
    // a second time would take its goods twice.
    QTest::newRow(qPrintable(n + "the bill's stored lines left out")) << e << 0 << 0 << "5" << true << false << "-2"
                                                                     << QStringList{zeroStockText(" 3", "-2")};
    // The limit for refusing is below zero, not at zero: 3 - 3 = 0 passes. The new stock is still
    // under the lower limit of 1, so a note is given.
    QTest::newRow(qPrintable(n + "stock of exactly 0 passes")) << e << 0 << 0 << "3" << false << true << "0"
                                                              << QStringList{QStringLiteral("商品[A01]在仓库 [吧台]中下限是1新库存量0")};
    // The line type 1 takes a line out of the refusal but not out of the calculation. The new
    // stock of -2 is still worked out and reported against the lower limit, as it is for type 6 in
    // the next row.
    QTest::newRow(qPrintable(n + "service line is exempt")) << e << 0 << 1 << "5" << false << true << "-2"
                                                           << QStringList{QStringLiteral("商品[A01]在仓库 [吧台]中下限是1新库存量-2")};
    QTest::newRow(qPrintable(n + "room charge is exempt")) << e << 0 << 6 << "5" << false << true << "-2"
                                                          << QStringList{QStringLiteral("商品[A01]在仓库 [吧台]中下限是1新库存量-2")};
    // The same sale that is refused in the first row passes here through the setting alone. The
    // user is still told of the lower limit, by a note in place of a refusal.
    QTest::newRow(qPrintable(n + "negative stock allowed")) << e << 1 << 0 << "5" << false << true << "-2"
                                                           << QStringList{QStringLiteral("商品[A01]在仓库 [吧台]中下限是1新库存量-2")};
    // Two lines of 2 against a stock of 3 used to pass, each checked alone.
    QTest::newRow(qPrintable(n + "stockCheckCountsWholeBill")) << e << 0 << 0 << "2,2" << false << false << "-1"
                                                              << QStringList{zeroStockText(" 3", "-1")};
  }
}

void TestStock::stockCheck() {
  QFETCH(int, allowZeroKC);
  QFETCH(int, mtlType);
  QFETCH(QString, amounts);
  QFETCH(bool, savedBefore);
  QFETCH(bool, valid);
  QFETCH(QString, lastStock);
  QFETCH(QStringList, messages);
  GOODS_OPEN_ACCOUNT_SET(a);
  testsupport::ScriptedPrompter prompter;  // the check itself never shows anything
  setAllowZeroKC(allowZeroKC);
  // The 50 pieces in the other warehouse must not help: a check that added up all warehouses would
  // find 53 and let every row pass.
  QVERIFY(a.addStockBill("RK1", 31, {moved("A01", "吧台", "3", 1), moved("A01", "总仓库", "50", 1)}));
  QVERIFY(a.insert("JXC_CKCJB", {{"ID", 1}, {"CKName", "吧台"}, {"CLCode", "A01"}, {"Amount", 3}, {"DownAmount", 1}}));
  if (savedBefore) QVERIFY(a.addStockBill("XS1", 41, {moved("A01", "吧台", "5", -1)}));
  std::vector<MtlPtr> lines;
  for (const QString& amount : amounts.split(','))
    lines.push_back(saleLine(QStringLiteral("XS1"), qPrintable(amount), mtlType));
  // The direction -1 means that the amounts leave the warehouse. The check also writes the new
  // stock and the limits into the line objects, which are read below.
  const goods::Outcome checked = mdlMtl::IsValidMtlsEx(QStringLiteral("吧台"), lines, -1);
  QCOMPARE(checked.ok, valid);
  QCOMPARE(lines.back()->CurCkSumAmount.toString(), lastStock);
  QCOMPARE(lines.back()->DownAmount, Decimal(1));
  // Notes accompany a bill that may be saved, the reason explains one that may not. Joining them
  // also shows that a refused bill does not get the note on the lower limit on top, since the list
  // then holds the reason alone.
  QStringList told = checked.notes;
  if (!checked.ok) told << checked.reason;
  QCOMPARE(told, messages);
  QVERIFY(prompter.asked().isEmpty());
}

// A bill of several goods: each goods' own stock and limits, read for all of
// them in one stock and one limit statement.
void TestStock::stockCheckReadsEveryGoodsAtOnce() {
  GOODS_OPEN_ACCOUNT_SET(a);
  // Negative stock is allowed, so the bill passes although A03 has no stock at all, and every line
  // gets its figures.
  setAllowZeroKC(1);
  QVERIFY(a.addStockBill("RK1", 31, {moved("A01", "吧台", "3", 1), moved("A02", "吧台", "7", 1), moved("A02", "总仓库", "9", 1)}));
  QVERIFY(a.insert("JXC_CKCJB", {{"ID", 1}, {"CKName", "吧台"}, {"CLCode", "A01"}, {"Amount", 3}, {"DownAmount", 1}}));
  QVERIFY(a.insert("JXC_CKCJB", {{"ID", 2}, {"CKName", "吧台"}, {"CLCode", "A02"}, {"Amount", 7}, {"UpAmount", 4}}));
  // This row has the same goods in another warehouse with a different upper limit. If the limits
  // were read by code alone, A02 could end up with 1 in place of 4.
  QVERIFY(a.insert("JXC_CKCJB", {{"ID", 3}, {"CKName", "总仓库"}, {"CLCode", "A02"}, {"Amount", 9}, {"UpAmount", 1}}));
  auto line = [](const char* code, const char* amount) {
    MtlPtr m = saleLine(QStringLiteral("XS1"), amount);
    m->Code = QString::fromLatin1(code);
    return m;
  };
  // A01 occurs twice with another goods in between, so the running stock has to be kept per code
  // and not just from one line to the next.
  const std::vector<MtlPtr> lines{line("A01", "1"), line("A02", "2"), line("A01", "1"), line("A03", "1")};
  // Once to learn the tables, then counted.
  QVERIFY(mdlMtl::IsValidMtlsEx(QStringLiteral("吧台"), lines, -1).ok);
  const qint64 before = a.db().StatementCount();
  const goods::Outcome checked = mdlMtl::IsValidMtlsEx(QStringLiteral("吧台"), lines, -1);
  // One statement for the stocks and one for the limits serve four lines of three goods. A query
  // per line or per goods would raise the count with the length of the bill.
  QCOMPARE(a.db().StatementCount() - before, qint64(2));
  QVERIFY(checked.ok);
  QStringList stock, limits;
  for (const MtlPtr& m : lines) {
    stock << m->CurCkSumAmount.toString();
    limits << m->UpAmount.toString() + '/' + m->DownAmount.toString();
  }
  // A01 goes from 3 to 2 and, with its second line, to 1. A02 goes from 7 to 5. A03 starts from
  // nothing and ends at -1.
  QCOMPARE(stock.join(' '), QStringLiteral("2 5 1 -1"));
  QCOMPARE(limits.join(' '), QStringLiteral("0/1 4/0 0/1 0/0"));
  // A02 ends at 5, which is 1 above its upper limit of 4, and the note gives this excess. A01 ends
  // exactly at its lower limit of 1 and gets no note. A limit of 0 counts as none: A01 has the
  // upper limit 0 and stock left, and nothing is reported.
  QCOMPARE(checked.notes, QStringList{QStringLiteral("商品[A02]在仓库 [吧台]中上限是4新库存将超过1")});
}

void TestStock::stockTips() {
  GOODS_OPEN_ACCOUNT_SET(a);
  QVERIFY(a.insert("JXC_CK", {{"ID", 3}, {"Code", "03"}, {"Name", "厨房"}, {"OrderNo", 3}}));
  QVERIFY(a.insert("JXC_CKCJB", {{"ID", 1}, {"CKName", "总仓库"}, {"CLCode", "A01"}, {"Amount", 0}}));
  QVERIFY(a.insert("JXC_CKCJB", {{"ID", 2}, {"CKName", "吧台"}, {"CLCode", "A01"}, {"Amount", V("3.5")}}));
  QVERIFY(a.insert("JXC_CKCJB", {{"ID", 3}, {"CKName", "别处"}, {"CLCode", "A01"}, {"Amount", 9}}));  // no such warehouse
  testsupport::BooksBrokenOnPurpose(testsupport::BooksIdentity::Codes, "stock in a warehouse not on file is the case");
  clsMtl m;
  m.Code = QStringLiteral("A01");
  m.name = QStringLiteral("矿泉水");
  const QString header = QStringLiteral("A01|矿泉水\n");
  // 总仓库 is missing because its stock is 0, 厨房 because it has no stock row, and 别处 because no
  // warehouse of that name is on file.
  QCOMPARE(mdlMtl::GetCKAmountTip(m, true), header + QStringLiteral("仓库:吧台|当前库存：3.5\n"));
  QCOMPARE(gCKDict.Count(), 3);
  // Cached until asked with refresh.
  QVERIFY(a.db().Execute(QStringLiteral("Update JXC_CKCJB Set Amount = -2 Where ID = 1")));
  QCOMPARE(mdlMtl::GetCKAmountTip(m, false), header + QStringLiteral("仓库:吧台|当前库存：3.5\n"));
  // With refresh the changed row is read. A negative stock is shown, only 0 is left out, so 总仓库
  // now appears and stands before 吧台.
  QCOMPARE(mdlMtl::GetCKAmountTip(m, true),
           header + QStringLiteral("仓库:总仓库|当前库存：-2\n仓库:吧台|当前库存：3.5\n"));

  // Batches show once they were asked for.
  QVERIFY(a.insert("JXC_CKCJBPH", {{"ID", 1}, {"CKName", "吧台"}, {"CLCode", "A01"}, {"PiHao", "B1"}, {"Amount", 2}}));
  QCOMPARE(mdlMtl::GetCKAmountInfo(m, true, 1), header + QStringLiteral("仓库:吧台|批号:B1|当前库存：2\n"));
  // The batch text is kept in the line. Once it is there, a tip without refresh returns it in
  // place of the text per warehouse that was cached before.
  QCOMPARE(mdlMtl::GetCKAmountTip(m, false), m.CKPHAmountInfo);

  // A goods without stock anywhere: the header alone.
  clsMtl none;
  none.Code = QStringLiteral("Z9");
  none.name = QStringLiteral("无");
  QCOMPARE(mdlMtl::GetCKAmountTip(none, true), QStringLiteral("Z9|无\n"));
  QCOMPARE(mdlMtl::GetCKAmountInfo(none, true, 1), QStringLiteral("Z9|无\n"));
  // The header is returned from the cache as well. Having found no stock is a result of its own
  // and must not come back as an empty text.
  QCOMPARE(mdlMtl::GetCKAmountTip(none, false), QStringLiteral("Z9|无\n"));
}

void TestStock::bookQuantity() {
  GOODS_OPEN_ACCOUNT_SET(a);
  QVERIFY(a.addStockBill("RK1", 31, {moved("A01", "吧台", "7", 1)}));
  QVERIFY(a.addStockBill("PD1", 56, {moved("A01", "吧台", "2", 1)}));
  QVERIFY(a.addConsumption("KD1", {{"CLCode", "A01"}, {"CKName", "吧台"}, {"Amount", 1}}));
  // The cached amount starts at 0, which is wrong for the movements above. This shows that the
  // quantity is worked out from the movements and then written back.
  QVERIFY(a.insert("JXC_CKCJB", {{"ID", 1}, {"CKName", "吧台"}, {"CLCode", "A01"}, {"Amount", 0}}));
  Decimal stock;
  QVERIFY(mdlMtl::UpdateCKKCStock("吧台", "A01", "PD1", stock));
  // The bill PD1 is left out, so 7 in and 1 sold at the front desk give 6. A stock take has to be
  // compared with the stock without its own earlier correction.
  QCOMPARE(stock, Decimal(6));
  QCOMPARE(a.db().Scalar(QStringLiteral("Select Amount From JXC_CKCJB Where ID = 1")).value<Decimal>(), Decimal(6));
  QVERIFY(mdlMtl::UpdateCKKCStock("吧台", "A01", {}, stock));
  // Without a bill to leave out, the 2 of PD1 count too: 7 + 2 - 1 = 8.
  QCOMPARE(stock, Decimal(8));
  // With the setting off, the sale at the front desk is no longer taken off, and the stock is 7 +
  // 2 = 9. init() switches it on again for the next row.
  core::gUseYLStockView = 0;
  QVERIFY(mdlMtl::UpdateCKKCStock("吧台", "A01", {}, stock));
  QCOMPARE(stock, Decimal(9));
}

void TestStock::stockTakeLines() {
  GOODS_OPEN_ACCOUNT_SET(a);
  QVERIFY(a.addStockBill("RK1", 31, {moved("A01", "吧台", "7", 1), moved("B02", "吧台", "7", 1)}));
  LineTable g({"CLCode", "QMAmount", "PDAmount", "Amount"});
  g.setRows(3);
  MtlPtr zero = saleLine(QStringLiteral("PD1"), "0");
  MtlPtr ten = saleLine(QStringLiteral("PD1"), "10");
  // Only this line has a counted quantity. The other one keeps 0, which is the case of a line
  // nobody has filled in.
  ten->PDAmount = Decimal(10);
  g.setRowMtl(1, zero);
  g.setRowMtl(2, ten);
  mdlMtl::UpdateCKKCAll(g, QStringLiteral("吧台"));
  // Counted as 0: taken as counted at the book quantity.
  QCOMPARE(zero->QMAmount, Decimal(7));
  QCOMPARE(zero->PDAmount, Decimal(7));
  QCOMPARE(zero->Amount(), Decimal(0));
  // The amount of a stock-take line is the difference to book: 10 counted against 7 gives 3. For
  // the uncounted line the book quantity is taken over as counted, so its difference is 0 and it
  // moves no stock.
  QCOMPARE(ten->Amount(), Decimal(3));
  QCOMPARE(g.TextMatrix(2, g.ColIndex("QMAmount")), QStringLiteral("7"));
  QCOMPARE(g.TextMatrix(2, g.ColIndex("PDAmount")), QStringLiteral("10"));
  QCOMPARE(g.TextMatrix(2, g.ColIndex("Amount")), QStringLiteral("3"));

  // Without a book-quantity column the line's own one is used.
  LineTable bare({"CLCode", "Amount"});
  bare.setRows(2);
  MtlPtr m = saleLine(QStringLiteral("PD1"), "0");
  m->Code = QStringLiteral("B02");
  m->PDAmount = Decimal(9);
  // The stock of B02 in this warehouse is 7, so the 4 set here can be told from a quantity read
  // from the database. It gives 9 - 4 = 5, where the stock would give 2.
  m->QMAmount = Decimal(4);
  bare.setRowMtl(1, m);
  mdlMtl::UpdateCKKC(bare, QStringLiteral("吧台"), *m, 1, {});
  QCOMPARE(m->QMAmount, Decimal(4));
  QCOMPARE(m->Amount(), Decimal(5));
  QCOMPARE(bare.TextMatrix(1, bare.ColIndex("Amount")), QStringLiteral("5"));
}

void TestStock::cacheRefreshKeepsLimitsOfMergedRows() {
  GOODS_OPEN_ACCOUNT_SET(a);
  QVERIFY(a.addStockBill("RK1", 31, {moved("A01", "吧台", "10", 1)}));
  QVERIFY(a.addConsumption("KD1", {{"CLCode", "A01"}, {"CKName", "吧台"}, {"Amount", 3}}));
  // The limits are spread over the three rows of the pair: the first has an amount only, the
  // second the upper and the third the lower limit. Each of them has to reach the row that
  // remains.
  QVERIFY(a.insert("JXC_CKCJB", {{"ID", 5}, {"CKName", "吧台"}, {"CLCode", "A01"}, {"Amount", 1}}));
  QVERIFY(a.insert("JXC_CKCJB", {{"ID", 6}, {"CKName", "吧台"}, {"CLCode", "A01"}, {"UpAmount", 100}}));
  QVERIFY(a.insert("JXC_CKCJB", {{"ID", 7}, {"CKName", "吧台"}, {"CLCode", "A01"}, {"DownAmount", 5}}));
  clsMtl m;
  m.Code = QStringLiteral("A01");
  // Three rows of the pair used to become one new row without the limits.
  QVERIFY(mdlMtl::RefreshStockCache(QStringLiteral(" 吧台 "), m));
  // The new stock is 10 in less 3 sold at the front desk, and it is also put into the line. The 1
  // in the old row plays no part. The blanks around the warehouse name are ignored, or no movement
  // would have matched.
  QCOMPARE(m.CurCkSumAmount, Decimal(7));
  auto rs = a.db().OpenRecordset(QStringLiteral("Select * From JXC_CKCJB Where CLCode = 'A01'"));
  QCOMPARE(rs->RecordCount(), 1);
  // The row with ID 5, the first of the three, stays and takes over 100 and 5 from the others,
  // which are gone afterwards.
  QCOMPARE(rs->Int("ID"), 5);
  QCOMPARE(rs->Dec("Amount"), Decimal(7));
  QCOMPARE(rs->Dec("UpAmount"), Decimal(100));
  QCOMPARE(rs->Dec("DownAmount"), Decimal(5));
  QCOMPARE(rs->Text("GG"), QStringLiteral("1"));
}

void TestStock::cacheRefreshAddsAndUpdates() {
  GOODS_OPEN_ACCOUNT_SET(a);
  QVERIFY(a.addStockBill("RK1", 31, {moved("A01", "吧台", "10", 1), moved("B02", "吧台", "4", 1)}));
  // A01 has a cache row with limits but without an amount, B02 has none. The two calls below
  // therefore take the two ways: one updates a row, the other adds one.
  QVERIFY(a.insert("JXC_CKCJB", {{"ID", 30}, {"CKName", "吧台"}, {"CLCode", "A01"}, {"UpAmount", 50}, {"DownAmount", 2}}));
  clsMtl a1, b2;
  a1.Code = QStringLiteral("A01");
  b2.Code = QStringLiteral("B02");
  QVERIFY(mdlMtl::RefreshStockCache(QStringLiteral("吧台"), a1));
  QVERIFY(mdlMtl::RefreshStockCache(QStringLiteral("吧台"), b2));
  auto rs = a.db().OpenRecordset(QStringLiteral("Select * From JXC_CKCJB Order By ID"));
  QCOMPARE(rs->RecordCount(), 2);
  // The row keeps its ID and limits, and only the amount of 10 is filled in.
  QCOMPARE(rs->Int("ID"), 30);
  QCOMPARE(rs->Dec("Amount"), Decimal(10));
  QCOMPARE(rs->Dec("UpAmount"), Decimal(50));
  QCOMPARE(rs->Dec("DownAmount"), Decimal(2));
  rs->MoveNext();
  // The new row gets the ID after the highest one present, 30 + 1 = 31, and its amount is the 4
  // pieces that came in with RK1.
  QCOMPARE(rs->Int("ID"), 31);
  QCOMPARE(rs->Text("CLCode"), QStringLiteral("B02"));
  QCOMPARE(rs->Dec("Amount"), Decimal(4));
  QCOMPARE(rs->Text("GG"), QStringLiteral("1"));
}

TV_TEST_GUILESS_MAIN(TestStock)
#include "tst_stock.moc"
