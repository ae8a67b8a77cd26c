// The one way a code that rows name changes (bills::ChangeCodes): a
// vendor's or customer's bills and totals, a goods' lines, desk lines,
// stock and prices, a member's desk rows and totals follow the new code in
// one transaction; a change it cannot carry is refused and changes nothing.
// On both engines, on the shipped account-set template.

#include <QtTest>

#include "bills/CodeCarry.h"
#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/mdlJxcMember.h"
#include "goods/LineTable.h"
#include "support/BooksCheck.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using billstest::D;
using billstest::Header;
using core::Decimal;

namespace {

// Runs code changes against real account books and reads the tables back to see which rows
// followed. Each test sets up owners and their rows, through SaveStock where a properly posted
// bill is needed and by plain inserts elsewhere, then hands ChangeCodes the owner's row ID with
// the old and new code and, for partners, the old and new name. IdOf looks that ID up by code, so
// it has to run before the change. The data functions repeat the cases for both engines, and the
// refusal test also compares ChangeCodes with CodeChangeRefusal.
bool SaveStock(billstest::Books& b, bills::clsOrder& o, const QString& goods, const char* amount, const char* price) {
  auto grid = billstest::GoodsGrid({billstest::Line(goods, amount, price)});
  bills::BillSave s;
  s.order = &o;
  s.isNew = true;
  s.goodsGrid = grid.get();
  return bills::mdlJxc::SaveOrderPosted(b.session(), s);
}

// The table name is spliced into the text because SQL cannot bind an identifier; the code itself
// is bound as a parameter.
qint64 IdOf(billstest::Books& b, const QString& table, const QString& code) {
  return b.scalar(QStringLiteral("Select ID From %1 Where Code=?").arg(table), {code}).toLongLong();
}

}  // namespace

class TestCodeCarry : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void partnerKeepsHisBillsAndTotals_data();
  void partnerKeepsHisBillsAndTotals();
  void goodsCodeReachesEveryRow_data() { testsupport::AddEngineRows(); }
  void goodsCodeReachesEveryRow();
  void memberCardTakesHisDeskRows_data() { testsupport::AddEngineRows(); }
  void memberCardTakesHisDeskRows();
  void refusedChangeChangesNothing_data();
  void refusedChangeChangesNothing();
  void swappedCodesKeepTheirRows_data() { testsupport::AddEngineRows(); }
  void swappedCodesKeepTheirRows();
};

// Two engines times two stock types make four rows; 31 takes the vendor path in the test and 41
// the customer path.
void TestCodeCarry::partnerKeepsHisBillsAndTotals_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("stockType");
  for (int e : {0, 1}) {
    QTest::newRow(qPrintable(testsupport::EngineName(e) + "-vendor")) << e << 31;
    QTest::newRow(qPrintable(testsupport::EngineName(e) + "-customer")) << e << 41;
  }
}

// A bill of 1000 under V01 东方; the partner becomes G001 东方饮料; the next
// bill of 500 under the new code and name counts with the first.
void TestCodeCarry::partnerKeepsHisBillsAndTotals() {
  BILLS_OPEN(b);
  QFETCH(int, stockType);
  // This one flag picks the owner table, the CodeOwner value and, further down, the name column on
  // the bill.
  const bool vendor = stockType == 31;
  const QString table = vendor ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer");
  const bills::CodeOwner owner = vendor ? bills::CodeOwner::Vendor : bills::CodeOwner::Customer;
  QVERIFY(vendor ? b.addVender("V01", "东方") : b.addCustomer("V01", "东方"));
  QVERIFY(b.addGoods("A01", "矿泉水"));
  bills::clsOrder first = Header(stockType, "B1", "1000");
  billstest::SetPartner(first, "V01", "东方");
  QVERIFY(SaveStock(b, first, "A01", "10", "100"));
  // Read while V01 still finds the row. The ID survives the change, so the later queries use it to
  // reach the same partner.
  const qint64 id = IdOf(b, table, "V01");

  const bills::CodeCarryResult r = bills::ChangeCodes(b.db(), owner, {{id, "V01", "G001", "东方", "东方饮料"}});
  QVERIFY2(r.ok, qPrintable(r.reason));
  QCOMPARE(r.carried, 1);
  QCOMPARE(b.scalar("Select CustomerCode From JXC_IOCK Where Code='B1'").toString(), QStringLiteral("G001"));
  // The partner's code sits in CustomerCode for both kinds, but his name has a separate column for
  // each, Vender or Customer.
  QCOMPARE(b.scalar(QStringLiteral("Select %1 From JXC_IOCK Where Code='B1'").arg(vendor ? "Vender" : "Customer")).toString(),
           QStringLiteral("东方饮料"));
  QCOMPARE(b.scalar(QStringLiteral("Select Name From %1 Where ID=?").arg(table), {id}).toString(), QStringLiteral("东方饮料"));

  bills::clsOrder second = Header(stockType, "B2", "500");
  billstest::SetPartner(second, "G001", "东方饮料");
  QVERIFY(SaveStock(b, second, "A01", "5", "100"));
  // 1000 from B1 plus 500 from B2. Had B1 stayed under V01, a total gathered by the new code would
  // show just 500.
  QCOMPARE(b.dec(QStringLiteral("Select TotalJE From %1 Where ID=?").arg(table), {id}), D("1500"));
  QCOMPARE(b.dec(QStringLiteral("Select TotalWSFMoney From %1 Where ID=?").arg(table), {id}), D("1500"));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK Where CustomerCode='V01'"), 0);
}

// Goods 0501 bought (an executed receipt), sold at the desk, priced, in a
// bill of material, cached in stock: every row takes 0501A.
void TestCodeCarry::goodsCodeReachesEveryRow() {
  BILLS_OPEN(b);
  QVERIFY(b.addVender("V01", "东方"));
  QVERIFY(b.addGoods("0501", "矿泉水"));
  QVERIFY(b.addGoods("0900", "套餐"));
  bills::clsOrder in = Header(31, "RK1", "100");
  billstest::SetPartner(in, "V01", "东方");
  QVERIFY(SaveStock(b, in, "0501", "10", "10"));
  // Marks the receipt executed directly in the table, so the change must also reach the lines of a
  // bill in that state.
  QVERIFY(b.exec("Update JXC_IOCK Set FlagE=1 Where Code='RK1'"));
  // Inserted straight into the table, this sale of 2 does not pass through stock, which is why the
  // cached amount below is still 10.
  QVERIFY(b.insert("Hotel_XFMX", {{"ID", 1}, {"BillCode", "K1"}, {"CLCode", "0501"}, {"MtlType", 0}, {"IsRoom", 0},
                                  {"CKName", "主仓库"}, {"Amount", testsupport::V("2")}}));
  // A room line whose room bears the same code is no goods line.
  QVERIFY(b.insert("Hotel_XFMX", {{"ID", 2}, {"BillCode", "K1"}, {"CLCode", "0501"}, {"MtlType", 6}, {"IsRoom", 1}}));
  QVERIFY(b.insert("Pub_CJPrice", {{"ID", 1}, {"Code", "0501"}, {"Name", "矿泉水"}}));
  QVERIFY(b.insert("SC_BOM", {{"ID", 1}, {"ParentCode", "0900"}, {"Code", "0501"}}));
  // Pins the cached stock to a known 10 before the change, so the comparison afterwards cannot
  // pass on two equally empty readings.
  const Decimal cached = b.dec("Select Amount From JXC_CKCJB Where CLCode='0501'");
  QCOMPARE(cached, D("10"));

  // The empty last two fields leave the name alone; the goods row is found again by that unchanged
  // name below.
  const bills::CodeCarryResult r =
      bills::ChangeCodes(b.db(), bills::CodeOwner::Goods, {{IdOf(b, "Pub_CJB", "0501"), "0501", "0501A", {}, {}}});
  QVERIFY2(r.ok, qPrintable(r.reason));
  QCOMPARE(b.scalar("Select CLCode From JXC_IOCKCJB Where BillCode='RK1'").toString(), QStringLiteral("0501A"));
  QCOMPARE(b.scalar("Select CLCode From Hotel_XFMX Where ID=1").toString(), QStringLiteral("0501A"));
  // Both desk lines carried 0501, so the code alone cannot decide; MtlType 6 with IsRoom 1 is what
  // sets this one apart.
  QCOMPARE(b.scalar("Select CLCode From Hotel_XFMX Where ID=2").toString(), QStringLiteral("0501"));
  QCOMPARE(b.scalar("Select Code From Pub_CJPrice Where ID=1").toString(), QStringLiteral("0501A"));
  QCOMPARE(b.scalar("Select Code From SC_BOM Where ID=1").toString(), QStringLiteral("0501A"));
  // The cache row has to move, not be copied: the same 10 under 0501A and nothing left under 0501.
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where CLCode='0501A'"), cached);
  QCOMPARE(b.count("Select Count(*) From JXC_CKCJB Where CLCode='0501'"), 0);
  QCOMPARE(b.scalar("Select Code From Pub_CJB Where Name='矿泉水'").toString(), QStringLiteral("0501A"));
  // The desk lines were put in by hand with no desk bill K1 behind them, so they are taken out
  // before the test ends.
  QVERIFY(b.exec("Delete From Hotel_XFMX"));
}

// Member 8001 paid 200 by card at the desk (his settlement), left a deposit
// and a booking: all follow his new card number, and his balance stays.
void TestCodeCarry::memberCardTakesHisDeskRows() {
  BILLS_OPEN(b);
  QVERIFY(b.addMember(1, "8001", "李先生"));
  // The pay-in of 500 is tied to the member by ObjID, his row ID, and not by his card number.
  QVERIFY(b.insert("Mem_Pay", {{"ID", 1}, {"ObjID", 1}, {"BillCode", "CZ1"}, {"JFValue", testsupport::V("500")}}));
  QVERIFY(b.insert("Hotel_BKKD", {{"ID", 1}, {"BillCode", "K1"}, {"CustomerCode", "8001"}, {"RelBillCode", "S1"}}));
  QVERIFY(b.insert("Hotel_XFMX", {{"ID", 1}, {"BillCode", "K1"}, {"MtlType", 6}, {"IsRoom", 1}, {"Amount", testsupport::V("1")},
                                  {"OriginPrice", testsupport::V("200")}, {"SumP", testsupport::V("200")}}));
  // The settlement names the card itself and is paid by stored value (储值卡扣除), so these 200 count
  // against the balance. The bill K1 above points to it through RelBillCode.
  QVERIFY(b.insert("Hotel_SFB", {{"ID", 1}, {"BillCode", "S1"}, {"CustomerCode", "8001"}, {"SKMode", "储值卡扣除"},
                                 {"JSState", "已结账"}, {"TotalPrice", testsupport::V("200")},
                                 {"TotalSumHK", testsupport::V("200")}, {"SSMoney", testsupport::V("200")}}));
  QVERIFY(b.insert("Hotel_Order", {{"ID", 1}, {"BillCode", "YD1"}, {"CustomerCode", "8001"}}));
  QVERIFY(bills::mdlJxc::RecomputeMemberTotals(b.db(), 1, "8001"));
  // 500 paid in less 200 settled by card leaves 300.
  QCOMPARE(b.dec("Select TotalJE From Member Where ID=1"), D("300"));

  const bills::CodeCarryResult r = bills::ChangeCodes(b.db(), bills::CodeOwner::Member, {{1, "8001", "9001", {}, {}}});
  QVERIFY2(r.ok, qPrintable(r.reason));
  // Each of these tables holds a single row here, so the query needs no condition.
  for (const char* table : {"Hotel_BKKD", "Hotel_SFB", "Hotel_Order"})
    QCOMPARE(b.scalar(QStringLiteral("Select CustomerCode From %1").arg(QLatin1String(table))).toString(), QStringLiteral("9001"));
  // If the settlement had stayed on 8001, totals gathered for 9001 would show 500 left and nothing
  // spent instead of 300 and 200.
  QCOMPARE(b.dec("Select TotalJE From Member Where ID=1"), D("300"));
  QCOMPARE(b.dec("Select TotalXFCZK From Member Where ID=1"), D("200"));
}

// setup is SQL run once the members and the booking exist, empty where the starting rows already
// provoke the refusal; reason is a fragment the message must contain.
void TestCodeCarry::refusedChangeChangesNothing_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("newCode");
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QString>("reason");
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e);
    QTest::newRow(qPrintable(n + "-another's card")) << e << "8002" << "" << "已被其他记录使用";
    // Rows of a card nobody holds now would become his.
    QTest::newRow(qPrintable(n + "-rows on the new card"))
        << e << "7777"
        << "Insert Into Hotel_Order (ID, BillCode, CustomerCode) Values (2, 'YD2', '7777')" << "已被单据使用";
    QTest::newRow(qPrintable(n + "-no card")) << e << "" << "" << "不能改为空编码";
    // Another desk gave him a new number meanwhile: his rows are under it.
    QTest::newRow(qPrintable(n + "-changed meanwhile"))
        << e << "9001" << "Update Member Set Code='8005' Where ID=1" << "已被其他用户修改";
  }
}

void TestCodeCarry::refusedChangeChangesNothing() {
  BILLS_OPEN(b);
  QFETCH(QString, newCode);
  QFETCH(QString, setup);
  QFETCH(QString, reason);
  QVERIFY(b.addMember(1, "8001", "李先生"));
  QVERIFY(b.addMember(2, "8002", "王女士"));
  QVERIFY(b.insert("Hotel_Order", {{"ID", 1}, {"BillCode", "YD1"}, {"CustomerCode", "8001"}}));
  if (!setup.isEmpty()) {
    QVERIFY2(b.exec(setup), qPrintable(b.error()));
    // Either setup leaves such a booking: YD2 names 7777, or YD1 still names 8001 after member 1
    // has become 8005.
    testsupport::BooksBrokenOnPurpose(testsupport::BooksIdentity::Codes, "a booking names a card nobody holds: the case refused");
  }
  // Read after setup, because in the changed-meanwhile case the code to be preserved is 8005, not
  // 8001.
  const QString stored = b.scalar("Select Code From Member Where ID=1").toString();
  // The old code passed is 8001 in all cases; where the stored one is already 8005, that mismatch
  // is the ground for refusal.
  const bills::CodeCarryResult r = bills::ChangeCodes(b.db(), bills::CodeOwner::Member, {{1, "8001", newCode, {}, {}}});
  QVERIFY(!r.ok);
  QVERIFY2(r.reason.contains(reason), qPrintable(r.reason));
  // The check on its own must give the very reason the change gave, so a caller can ask beforehand
  // and show the same text.
  QCOMPARE(bills::CodeChangeRefusal(b.db(), bills::CodeOwner::Member, {{1, "8001", newCode, {}, {}}}), r.reason);
  QCOMPARE(b.scalar("Select Code From Member Where ID=1").toString(), stored);
  QCOMPARE(b.scalar("Select CustomerCode From Hotel_Order Where ID=1").toString(), QStringLiteral("8001"));
}

// Two goods swapping their codes in one run (a re-code of a list): each
// keeps his own lines, though the codes are unique at every step.
void TestCodeCarry::swappedCodesKeepTheirRows() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A", "茶"));
  QVERIFY(b.addGoods("B", "水"));
  // The names 茶 and 水 tell the two lines apart once their codes have changed places.
  QVERIFY(b.insert("JXC_IOCKCJB", {{"ID", 1}, {"BillCode", "X"}, {"CLCode", "A"}, {"CLName", "茶"}}));
  QVERIFY(b.insert("JXC_IOCKCJB", {{"ID", 2}, {"BillCode", "X"}, {"CLCode", "B"}, {"CLName", "水"}}));
  // Carrying these one after the other by code alone would go wrong: A to B puts both lines on B,
  // then B to A moves both to A, and the tea line would end on A instead of B.
  const bills::CodeCarryResult r = bills::ChangeCodes(
      b.db(), bills::CodeOwner::Goods, {{IdOf(b, "Pub_CJB", "A"), "A", "B", {}, {}}, {IdOf(b, "Pub_CJB", "B"), "B", "A", {}, {}}});
  QVERIFY2(r.ok, qPrintable(r.reason));
  QCOMPARE(b.scalar("Select CLCode From JXC_IOCKCJB Where CLName='茶'").toString(), QStringLiteral("B"));
  QCOMPARE(b.scalar("Select CLCode From JXC_IOCKCJB Where CLName='水'").toString(), QStringLiteral("A"));
  QCOMPARE(b.scalar("Select Code From Pub_CJB Where Name='茶'").toString(), QStringLiteral("B"));
  // These lines belong to a bill X that has no header row, so they are removed before the test
  // ends.
  QVERIFY(b.exec("Delete From JXC_IOCKCJB"));
}

TV_TEST_GUILESS_MAIN(TestCodeCarry)
#include "tst_codecarry.moc"
