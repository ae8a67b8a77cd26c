// A bill and all its postings as one unit of work, on both engines: partner
// totals and settled amounts after purchase, sales, returns and payments and
// after voiding them; a save that fails half way; finding a bill by its ID;
// the operation log's rows.

#include <QtTest>

#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/mdlJxcGuards.h"
#include "bills/mdlJxcLog.h"
#include "bills/mdlJxcOrder.h"
#include "core/Globals.h"
#include "core/db/Recordset.h"
#include "goods/LineTable.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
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

// Saves a new stock bill of one goods line.
bool saveStockBill(billstest::Books& b, clsOrder& o, const QString& code, const char* amount, const char* price) {
  auto grid = GoodsGrid({Line(code, amount, price)});
  BillSave s;
  s.order = &o;
  s.isNew = true;
  s.goodsGrid = grid.get();
  return mdlJxc::SaveOrderPosted(b.session(), s);
}

// Saves a new payment or receipt bill of one fee line settling `rel`.
bool saveMoneyBill(billstest::Books& b, clsOrder& o, const QString& rel, int relType, const char* amount) {
  goods::LineTable grid({"RelBillCode", "RelOrderType", "BCSFMoney", "Remark"});
  const int r = grid.AddRow();
  grid.setRowValues(r, {{"RelBillCode", rel}, {"RelOrderType", relType}, {"BCSFMoney", QVariant::fromValue(D(amount))}});
  auto fee = std::make_shared<clsFee>();
  fee->RelBillCode = rel;
  fee->RelOrderType = relType;
  SetRowFee(grid, r, fee);
  BillSave s;
  s.order = &o;
  s.isNew = true;
  s.lineGrid = &grid;
  return mdlJxc::SaveOrderPosted(b.session(), s);
}

struct Totals {
  Decimal je, ysf, wsf;
};

Totals partnerTotals(billstest::Books& b, const QString& table, const QString& code) {
  auto rs = b.db().OpenRecordset(QStringLiteral("Select * From %1 Where Code=?").arg(table), {code});
  if (!rs || rs->Eof()) return {};
  return {rs->Dec("TotalJE"), rs->Dec("TotalYSFMoney"), rs->Dec("TotalWSFMoney")};
}

}  // namespace

class TestBillSave : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void partnerTotalsFollowBills_data();
  void partnerTotalsFollowBills();
  void partnerTotalsMoveWithEachResave_data();
  void partnerTotalsMoveWithEachResave();
  void failedSaveLeavesNoTrace_data() { testsupport::AddEngineRows(); }
  void failedSaveLeavesNoTrace();
  void failedResaveKeepsStoredLines_data() { testsupport::AddEngineRows(); }
  void failedResaveKeepsStoredLines();
  void billIsFoundByIdAndKind_data() { testsupport::AddEngineRows(); }
  void billIsFoundByIdAndKind();
  void deleteTakesOnlyItsOwnLines_data() { testsupport::AddEngineRows(); }
  void deleteTakesOnlyItsOwnLines();
  void newCodeIsDrawnWhenTakenMeanwhile_data() { testsupport::AddEngineRows(); }
  void newCodeIsDrawnWhenTakenMeanwhile();
  void logRowsNameUserAndMachine_data() { testsupport::AddEngineRows(); }
  void logRowsNameUserAndMachine();
  void saveFollowsItsSession_data() { testsupport::AddEngineRows(); }
  void saveFollowsItsSession();
  void linesCostAFewStatementsEach_data();
  void linesCostAFewStatementsEach();
  void goodsGoneAmongTheLinesIsNamed_data() { testsupport::AddEngineRows(); }
  void goodsGoneAmongTheLinesIsNamed();
};

void TestBillSave::partnerTotalsFollowBills_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("stockType");
  QTest::addColumn<int>("returnType");
  QTest::addColumn<int>("moneyType");
  QTest::addColumn<QString>("stockTotal");
  QTest::addColumn<QString>("returnTotal");
  QTest::addColumn<QString>("paid");
  QTest::addColumn<QString>("net");
  QTest::addColumn<QString>("open");
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e);
    QTest::newRow(qPrintable(n + "-vendor")) << e << 31 << 33 << 71 << "1000" << "200" << "500" << "800" << "300";
    QTest::newRow(qPrintable(n + "-customer")) << e << 41 << 42 << 81 << "1000" << "100" << "400" << "900" << "500";
  }
}

void TestBillSave::partnerTotalsFollowBills() {
  BILLS_OPEN(b);
  QFETCH(int, stockType);
  QFETCH(int, returnType);
  QFETCH(int, moneyType);
  QFETCH(QString, stockTotal);
  QFETCH(QString, returnTotal);
  QFETCH(QString, paid);
  QFETCH(QString, net);
  QFETCH(QString, open);
  const bool vendor = stockType == 31;
  const QString table = vendor ? "Pub_Vender" : "Pub_Customer";
  QVERIFY(vendor ? b.addVender("P01", "东方饮料") : b.addCustomer("P01", "东方饮料"));
  QVERIFY(b.addGoods("A01", "矿泉水"));
  // Another partner's bill stays out of the totals.
  QVERIFY(vendor ? b.addVender("P02", "西湖食品") : b.addCustomer("P02", "西湖食品"));

  clsOrder stock = Header(stockType, "B1", qPrintable(stockTotal));
  billstest::SetPartner(stock, "P01", "东方饮料");
  QVERIFY(saveStockBill(b, stock, "A01", "10", "100"));
  clsOrder ret = Header(returnType, "B2", qPrintable(returnTotal));
  billstest::SetPartner(ret, "P01", "东方饮料");
  QVERIFY(saveStockBill(b, ret, "A01", "1", returnType == 33 ? "200" : "100"));
  clsOrder other = Header(stockType, "B9", "777");
  billstest::SetPartner(other, "P02", "西湖食品");
  QVERIFY(saveStockBill(b, other, "A01", "1", "777"));
  clsOrder money = Header(moneyType, "M1", qPrintable(paid));
  billstest::SetPartner(money, "P01", "东方饮料");
  QVERIFY(saveMoneyBill(b, money, "B1", stockType, qPrintable(paid)));

  Totals t = partnerTotals(b, table, "P01");
  QCOMPARE(t.je, D(qPrintable(net)));
  QCOMPARE(t.ysf, D(qPrintable(paid)));
  QCOMPARE(t.wsf, D(qPrintable(open)));
  // The stock bill shows what was settled against it.
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='B1'"), D(qPrintable(paid)));
  if (vendor)
    QCOMPARE(b.db().Scalar("Select LastRKDate From Pub_Vender Where Code='P01'").toDateTime(), stock.BillDate);

  // The settled stock bill is referenced by the money bill.
  QString message;
  QVERIFY(mdlJxc::IsHasYY(stock, message));
  QCOMPARE(message, QStringLiteral("单据%1:M1").arg(moneyType));

  // Voiding the money bill takes its amount out again, and off the stock bill.
  QVERIFY(mdlJxc::VoidOrderPosted(b.session(), money));
  QVERIFY(!mdlJxc::IsHasYY(stock, message));
  QCOMPARE(money.FlagE, -1);
  t = partnerTotals(b, table, "P01");
  QCOMPARE(t.ysf, Decimal());
  QCOMPARE(t.wsf, D(qPrintable(net)));
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='B1'"), Decimal());
  QCOMPARE(b.count("Select Count(*) From JXC_SFDetail Where BillCode='M1' And EditFlag=-1"), 1);

  // Voiding the return gives the full stock amount back.
  QVERIFY(mdlJxc::VoidOrderPosted(b.session(), ret));
  t = partnerTotals(b, table, "P01");
  QCOMPARE(t.je, D(qPrintable(stockTotal)));
  QCOMPARE(t.wsf, D(qPrintable(stockTotal)));
  QCOMPARE(partnerTotals(b, table, "P02").je, D("777"));
}

void TestBillSave::partnerTotalsMoveWithEachResave_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("stockType");
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e);
    QTest::newRow(qPrintable(n + "-vendor")) << e << 31;
    QTest::newRow(qPrintable(n + "-customer")) << e << 41;
  }
}

void TestBillSave::partnerTotalsMoveWithEachResave() {
  // The totals move by what each save changes (the partner's other bills
  // are not summed again): a new bill, a re-save at another amount, one
  // under another partner, and one that fails.
  BILLS_OPEN(b);
  QFETCH(int, stockType);
  const bool vendor = stockType == 31;
  const QString table = vendor ? "Pub_Vender" : "Pub_Customer";
  for (const auto& [code, name] : {std::pair{"P01", "东方饮料"}, std::pair{"P02", "西湖食品"}})
    QVERIFY(vendor ? b.addVender(code, name) : b.addCustomer(code, name));
  QVERIFY(b.addGoods("A01", "矿泉水"));
  clsOrder earlier = Header(stockType, "B0", "300");
  billstest::SetPartner(earlier, "P01", "东方饮料");
  QVERIFY(saveStockBill(b, earlier, "A01", "3", "100"));

  clsOrder o = Header(stockType, "B1", "1000");
  billstest::SetPartner(o, "P01", "东方饮料");
  BillSave s;
  s.order = &o;
  s.isNew = true;
  struct Step {
    const char* what;
    const char* partner;  // the bill's partner at this save
    const char* total;
    bool fails;
    const char* p01;  // the partners' totals after it
    const char* p02;
  };
  const Step steps[] = {
      {"a new bill", "P01", "1000", false, "1300", "0"},
      {"saved again at another amount", "P01", "600", false, "900", "0"},
      {"saved again under another partner", "P02", "600", false, "300", "600"},
      {"a save that fails moves nothing", "P01", "100", true, "300", "600"},
      {"back to the first partner", "P01", "700", false, "1000", "0"},
  };
  clsOrder loaded;
  for (const Step& step : steps) {
    billstest::SetPartner(o, step.partner, QString::fromUtf8(step.partner == QByteArray("P01") ? "东方饮料" : "西湖食品"));
    o.TotalPrice = D(step.total);
    auto lines = GoodsGrid({Line("A01", qPrintable(QString::number(D(step.total).toInt64() / 100)), "100")});
    s.goodsGrid = lines.get();
    QVERIFY2(billstest::SaveStep(b, s, loaded, step.fails), step.what);
    for (const auto& [code, want] : {std::pair{"P01", step.p01}, std::pair{"P02", step.p02}}) {
      const Totals t = partnerTotals(b, table, code);
      QVERIFY2(t.je == D(want) && t.ysf == Decimal() && t.wsf == D(want),
               qPrintable(QStringLiteral("%1: %2 has %3 / %4").arg(step.what, code, t.je.toString(), t.wsf.toString())));
    }
  }
  // Deleted, the bill leaves its partner's totals; voided, the earlier one too.
  QVERIFY(mdlJxc::DeleteOrderPosted(b.session(), o));
  QCOMPARE(partnerTotals(b, table, "P01").je, D("300"));
  QCOMPARE(partnerTotals(b, table, "P01").wsf, D("300"));
  QVERIFY(mdlJxc::VoidOrderPosted(b.session(), earlier));
  QCOMPARE(partnerTotals(b, table, "P01").je, Decimal());
  QCOMPARE(partnerTotals(b, table, "P02").je, Decimal());
}

void TestBillSave::failedSaveLeavesNoTrace() {
  // A failure after the lines used to leave the header and lines behind.
  BILLS_OPEN(b);
  QVERIFY(b.addVender("P01", "东方饮料"));
  QVERIFY(b.addGoods("A01", "矿泉水"));
  clsOrder o = Header(31, "RK1", "300");
  billstest::SetPartner(o, "P01", "东方饮料");
  auto grid = GoodsGrid({Line("A01", "3", "100")});
  BillSave s;
  s.order = &o;
  s.isNew = true;
  s.goodsGrid = grid.get();
  // A statement that fails once the header, lines and stock are written.
  s.extraWrites = [](core::DbTool& db) { return db.Execute("Update Pub_Vender Set NoSuchColumn=1"); };
  QVERIFY(!mdlJxc::SaveOrderPosted(b.session(), s));

  QCOMPARE(b.count("Select Count(*) From JXC_IOCK"), 0);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB"), 0);
  QCOMPARE(b.count("Select Count(*) From JXC_CKCJB"), 0);
  QCOMPARE(b.count("Select Count(*) From Sys_Log"), 0);
  QCOMPARE(partnerTotals(b, "Pub_Vender", "P01").je, Decimal());
  QVERIFY(b.db().Scalar("Select LastRKDate From Pub_Vender Where Code='P01'").isNull());
  QCOMPARE(o.ID, 0);
  QCOMPARE(o.Code, QStringLiteral("RK1"));

  // The same bill saves once nothing fails.
  s.extraWrites = nullptr;
  QVERIFY(mdlJxc::SaveOrderPosted(b.session(), s));
  QVERIFY(o.ID > 0);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode='RK1'"), 1);
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where CLCode='A01' And CKName='主仓库'"), D("3"));
}

void TestBillSave::failedResaveKeepsStoredLines() {
  // Lines were deleted before the new ones were written, outside any transaction.
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  QVERIFY(b.addGoods("A02", "可乐"));
  clsOrder o = Header(31, "RK1", "500");
  auto first = GoodsGrid({Line("A01", "3", "100"), Line("A02", "2", "100")});
  BillSave s;
  s.order = &o;
  s.isNew = true;
  s.goodsGrid = first.get();
  QVERIFY(mdlJxc::SaveOrderPosted(b.session(), s));

  const clsOrder loaded = o;
  auto second = GoodsGrid({Line("A01", "9", "100")});
  s.isNew = false;
  s.loaded = &loaded;
  s.goodsGrid = second.get();
  o.TotalPrice = D("900");
  s.extraWrites = [](core::DbTool&) { return false; };
  QVERIFY(!mdlJxc::SaveOrderPosted(b.session(), s));

  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode='RK1'"), 2);
  QCOMPARE(b.dec("Select Amount From JXC_IOCKCJB Where BillCode='RK1' And CLCode='A01'"), D("3"));
  QCOMPARE(b.dec("Select TotalPrice From JXC_IOCK Where Code='RK1'"), D("500"));
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where CLCode='A01'"), D("3"));
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where CLCode='A02'"), D("2"));

  // Saved for real, the dropped goods leaves the stock cache too.
  s.extraWrites = nullptr;
  QVERIFY(mdlJxc::SaveOrderPosted(b.session(), s));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode='RK1'"), 1);
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where CLCode='A01'"), D("9"));
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where CLCode='A02'"), Decimal());
}

void TestBillSave::billIsFoundByIdAndKind() {
  // The rewrite looked the bill up by code alone.
  BILLS_OPEN(b);
  clsOrder a = Header(31, "RK1", "100");
  QVERIFY(mdlJxc::AddOrder(a));
  clsOrder c = Header(41, "XS1", "100");
  QVERIFY(mdlJxc::AddOrder(c));
  QVERIFY(a.ID > 0 && c.ID > a.ID);

  // A new code for the stored bill: the row of its ID takes it.
  a.Code = "RK1-A";
  a.Remark = "改过";
  QVERIFY(mdlJxc::EditOrder(a));
  QCOMPARE(b.scalar("Select Remark From JXC_IOCK Where Code='RK1-A'").toString(), QStringLiteral("改过"));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK Where Code='RK1'"), 0);

  // An ID of another kind, or none stored, rewrites nothing.
  clsOrder wrong = Header(31, "XS1", "1");
  wrong.ID = c.ID;
  QVERIFY(!mdlJxc::EditOrder(wrong));
  clsOrder unsaved = Header(41, "XS1", "1");
  QVERIFY(!mdlJxc::EditOrder(unsaved));
  QCOMPARE(b.dec("Select TotalPrice From JXC_IOCK Where Code='XS1'"), D("100"));

  // A blank code is never inserted.
  clsOrder blank = Header(31, "   ", "1");
  QVERIFY(!mdlJxc::AddOrder(blank));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK"), 2);
}

void TestBillSave::deleteTakesOnlyItsOwnLines() {
  // A bill never stored (ID 0) deleted the lines of a stored bill of the same code.
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  clsOrder rk = Header(31, "RK1", "300");
  QVERIFY(saveStockBill(b, rk, "A01", "3", "100"));
  QVERIFY(b.insert("JXC_OrderAuth", {{"ID", 1}, {"BillCode", "RK1"}, {"AuthMan", "李四"}, {"AuthCont", "同意"}}));

  clsOrder ghost = Header(31, "RK1", "0");
  QVERIFY(!mdlJxc::DelOrder(ghost));
  clsOrder otherKind = Header(41, "RK1", "0");
  otherKind.ID = rk.ID;
  QVERIFY(!mdlJxc::DelOrder(otherKind));
  QVERIFY(!mdlJxc::VoidOrder(otherKind));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode='RK1' And EditFlag=0"), 1);
  QCOMPARE(b.count("Select Count(*) From JXC_OrderAuth"), 1);

  QVERIFY(mdlJxc::DeleteOrderPosted(b.session(), rk));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK"), 0);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB"), 0);
  QCOMPARE(b.count("Select Count(*) From JXC_OrderAuth"), 0);
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where CLCode='A01'"), Decimal());
}

void TestBillSave::newCodeIsDrawnWhenTakenMeanwhile() {
  BILLS_OPEN(b);
  // Another workstation saved the code this bill drew.
  clsOrder first = Header(31, "CGRK202601150101", "1");
  QVERIFY(mdlJxc::AddOrder(first));
  clsOrder second = Header(31, "CGRK202601150101", "2");
  QVERIFY(mdlJxc::AddOrder(second));
  QCOMPARE(second.Code, QStringLiteral("CGRK202601150102"));
  QVERIFY(mdlJxc::IsExistOrder(second));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK"), 2);
}

void TestBillSave::logRowsNameUserAndMachine() {
  BILLS_OPEN(b);
  clsOrder o = Header(41, "XS1", "50");
  o.OrderCaption = "销售出库单";
  QVERIFY(mdlJxc::AddOrder(o));
  QVERIFY(mdlJxc::EditOrder(o));
  QVERIFY(mdlJxc::VoidOrder(o));
  QVERIFY(mdlJxc::DelOrder(o));
  auto rs = b.db().OpenRecordset("Select * From Sys_Log Order By ID");
  QVERIFY(rs);
  QStringList actions;
  for (; !rs->Eof(); rs->MoveNext()) {
    actions << rs->Text("Action");
    QCOMPARE(rs->Text("BillCode"), QStringLiteral("XS1"));
    QCOMPARE(rs->Text("Operation"), QStringLiteral("销售出库单"));
    QCOMPARE(rs->Text("LoginUserName"), QStringLiteral("张三"));
    QCOMPARE(rs->Text("ComputerName"), QStringLiteral("QIANTAI-1"));
    QCOMPARE(rs->Text("ComputerIP"), QStringLiteral("192.168.1.20"));
    QCOMPARE(rs->Text("ComputerUser"), QStringLiteral("cashier"));
    QCOMPARE(rs->Int("TJYear"), 2026);
    QCOMPARE(rs->Int("TJMonth"), 1);
    QCOMPARE(rs->Int("FlagO"), 1);
    QVERIFY(rs->IsNull("FlagL"));
  }
  QCOMPARE(actions, QStringList({"增加操作", "修改操作", "作废操作", "删除操作"}));

  // With the setting off only forced rows are written.
  params::gAutoLog = 0;
  clsOrder quiet = Header(41, "XS2", "1");
  QVERIFY(mdlJxc::AddOrder(quiet));
  mdlJxc::AddLogInfoEx("XS2", "销售出库单", "打印", 1);
  mdlJxc::AddLoginLog();
  QCOMPARE(b.count("Select Count(*) From Sys_Log Where BillCode='XS2'"), 1);
  QCOMPARE(b.scalar("Select Action From Sys_Log Where BillCode='XS2'").toString(), QStringLiteral("打印"));
  params::gAutoLog = 1;
  core::gLoginTime = "2026-01-15 08:00:00";
  mdlJxc::AddLoginLog();
  QCOMPARE(b.count("Select Count(*) From Sys_Log Where Action='Login' And FlagL=1 And FlagO Is Null"), 1);
}

// The save works for the session's user under the session's parameters,
// whatever the program's globals say.
void TestBillSave::saveFollowsItsSession() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  params::gUserName = QStringLiteral("李四");
  params::gAutoBuildLLD = 1;
  clsOrder rk = Header(31, "RK1", "300");
  rk.InDepartMent = QStringLiteral("洗浴部");
  rk.OrderCaption = QStringLiteral("采购入库单");
  QVERIFY(saveStockBill(b, rk, "A01", "3", "100"));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK Where OldCode='RK1'"), 0);  // no usage bill built
  QCOMPARE(b.scalar("Select LoginUserName From Sys_Log Where BillCode='RK1'").toString(), QStringLiteral("张三"));
  params::gAutoBuildLLD = 0;
}

void TestBillSave::linesCostAFewStatementsEach_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("orderType");
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e);
    QTest::newRow(qPrintable(n + "-sales-delivery")) << e << 41;
    QTest::newRow(qPrintable(n + "-other-receipt")) << e << 35;
  }
}

// A bill's goods lines with their stock cost no more statements than writing
// each line and its stock row by hand (two a line): the lines go in
// together, their goods' stock is read for all of them at once, the line
// IDs come in one step, and nothing a line calls opens a savepoint of its
// own. (Statements, not time: on PostgreSQL each one is a round trip.)
void TestBillSave::linesCostAFewStatementsEach() {
  BILLS_OPEN(b);
  QFETCH(int, orderType);
  QVERIFY(b.addVender(QStringLiteral("V1"), QStringLiteral("供应商一")));
  QVERIFY(b.addCustomer(QStringLiteral("C1"), QStringLiteral("顾客一")));
  for (int i = 1; i <= 12; ++i) QVERIFY(b.addGoods(QStringLiteral("G%1").arg(i), QStringLiteral("商品%1").arg(i)));
  auto statementsOfSave = [&](const QString& code, int lines) -> qint64 {
    clsOrder o = Header(orderType, code);
    billstest::SetPartner(o, orderType == 41 ? QStringLiteral("C1") : QStringLiteral("V1"),
                          orderType == 41 ? QStringLiteral("顾客一") : QStringLiteral("供应商一"));
    std::vector<goods::MtlPtr> ms;
    for (int i = 1; i <= lines; ++i) ms.push_back(Line(QStringLiteral("G%1").arg(i), "2", "3"));
    auto grid = GoodsGrid(ms);
    BillSave s;
    s.order = &o;
    s.isNew = true;
    s.goodsGrid = grid.get();
    const qint64 before = b.db().StatementCount();
    if (!mdlJxc::SaveOrderPosted(b.session(), s)) return -1;
    return b.db().StatementCount() - before;
  };
  // Warm: every goods has its stock row and the statements are known.
  QVERIFY(statementsOfSave(QStringLiteral("W1"), 12) > 0);
  const qint64 two = statementsOfSave(QStringLiteral("A2"), 2);
  const qint64 twelve = statementsOfSave(QStringLiteral("A12"), 12);
  QVERIFY2(two > 0 && twelve > 0, qPrintable(b.db().LastError()));
  QVERIFY2(twelve - two <= 10 * 2, qPrintable(QStringLiteral("%1 statements for 10 more lines").arg(twelve - two)));
  // The saves posted what they always did.
  QCOMPARE(b.dec(QStringLiteral("Select Amount From JXC_CKCJB Where CKName = '主仓库' And CLCode = 'G1'")),
           D(orderType == 41 ? "-6" : "6"));
  QCOMPARE(b.count(QStringLiteral("Select count(*) From JXC_IOCKCJB Where BillCode = 'A12'")), 12);
}

// The goods of all the lines are looked up together: the first one of them,
// in the lines' order, that is no longer in the catalogue is named, and
// nothing is stored.
void TestBillSave::goodsGoneAmongTheLinesIsNamed() {
  BILLS_OPEN(b);
  QVERIFY(b.addCustomer(QStringLiteral("C1"), QStringLiteral("顾客一")));
  for (const char* g : {"A01", "A02", "A03", "A04"}) QVERIFY(b.addGoods(QString::fromLatin1(g), QStringLiteral("商品")));
  clsOrder o = Header(41, QStringLiteral("XS1"));
  billstest::SetPartner(o, QStringLiteral("C1"), QStringLiteral("顾客一"));
  auto grid = GoodsGrid({Line("A01", "1", "5"), Line("A03", "1", "5"), Line("A01", "2", "5"), Line("A04", "1", "5"),
                         Line("A02", "1", "5")});
  // Re-coded at another desk while the bill was entered.
  QVERIFY(b.exec("Update Pub_CJB Set Code='B04' Where Code='A04'"));
  QVERIFY(b.exec("Update Pub_CJB Set Code='B02' Where Code='A02'"));
  BillSave s;
  s.order = &o;
  s.isNew = true;
  s.goodsGrid = grid.get();
  QVERIFY(!mdlJxc::SaveOrderPosted(b.session(), s));
  QVERIFY2(s.reason.contains(QStringLiteral("商品[A04]已不存在")), qPrintable(s.reason));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK"), 0);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB"), 0);
  // Back under its code, the bill is saved.
  QVERIFY(b.exec("Update Pub_CJB Set Code='A04' Where Code='B04'"));
  QVERIFY(b.exec("Update Pub_CJB Set Code='A02' Where Code='B02'"));
  s.reason.clear();
  QVERIFY2(mdlJxc::SaveOrderPosted(b.session(), s), qPrintable(s.reason));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode='XS1'"), 5);
}

TV_TEST_GUILESS_MAIN(TestBillSave)
#include "tst_billsave.moc"
