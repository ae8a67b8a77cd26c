// Execution of related bills as the bills that take over their lines change,
// on both engines: a re-saved bill that no longer references an order, and
// the acceptance of processing orders whose lines have parts lists.

#include <QtTest>

#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/mdlJxcRelExec.h"
#include "core/db/Recordset.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

using billstest::D;

bool saveBill(billstest::Books& b, bills::clsOrder& o, const std::vector<goods::MtlPtr>& lines, bool isNew,
              const bills::clsOrder* loaded = nullptr) {
  auto grid = billstest::GoodsGrid(lines);
  bills::BillSave s;
  s.order = &o;
  s.isNew = isNew;
  s.loaded = loaded;
  s.goodsGrid = grid.get();
  return bills::mdlJxc::SaveOrderPosted(b.session(), s);
}

goods::MtlPtr orderLine(const QString& code, const char* amount, const QString& order) {
  goods::MtlPtr m = billstest::Line(code, amount, "10");
  m->RelBillCode = order;
  m->RelOrderType = 2;
  return m;
}

}  // namespace

class TestRelExec : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void resaveWithoutOrderLinesReopensTheOrder_data() { testsupport::AddEngineRows(); }
  void resaveWithoutOrderLinesReopensTheOrder();
  void acceptanceGoesOnAfterALineWithoutPartsList_data() { testsupport::AddEngineRows(); }
  void acceptanceGoesOnAfterALineWithoutPartsList();
};

// A sales bill saved again without its lines from an order left the order
// marked carried out (AmountExec and FlagF as before).
void TestRelExec::resaveWithoutOrderLinesReopensTheOrder() {
  BILLS_OPEN(b);
  for (const char* code : {"A01", "A02", "A03"}) QVERIFY(b.addGoods(code, code));
  bills::clsOrder order = billstest::Header(2, "SO1", "150");
  QVERIFY(saveBill(b, order, {billstest::Line("A01", "10", "10"), billstest::Line("A02", "5", "10")}, true));

  bills::clsOrder sale = billstest::Header(41, "XS1", "150");
  QVERIFY(saveBill(b, sale, {orderLine("A01", "10", "SO1"), orderLine("A02", "5", "SO1")}, true));
  auto exec = [&](const char* code) {
    return b.dec("Select AmountExec From JXC_OrderCJB Where BillCode='SO1' And CLCode=?", {code});
  };
  QCOMPARE(exec("A01"), D("10"));
  QCOMPARE(exec("A02"), D("5"));
  QCOMPARE(b.count("Select FlagF From JXC_Order Where Code='SO1'"), 1);

  // Only part of the order left: the rest is open again.
  const bills::clsOrder loaded = sale;
  QVERIFY(saveBill(b, sale, {orderLine("A02", "5", "SO1")}, false, &loaded));
  QCOMPARE(exec("A01"), D("0"));
  QCOMPARE(exec("A02"), D("5"));
  QCOMPARE(b.count("Select FlagF From JXC_Order Where Code='SO1'"), 0);

  // Back to the whole order, then no line of it at all.
  QVERIFY(saveBill(b, sale, {orderLine("A01", "10", "SO1"), orderLine("A02", "5", "SO1")}, false, &loaded));
  QCOMPARE(b.count("Select FlagF From JXC_Order Where Code='SO1'"), 1);
  QVERIFY(saveBill(b, sale, {billstest::Line("A03", "1", "10")}, false, &loaded));
  QCOMPARE(exec("A01"), D("0"));
  QCOMPARE(exec("A02"), D("0"));
  QCOMPARE(b.count("Select FlagF From JXC_Order Where Code='SO1'"), 0);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode='XS1'"), 1);
}

// The acceptance of a processing order stopped at the first accepted line
// without a parts list, so the components of later lines kept no amounts.
void TestRelExec::acceptanceGoesOnAfterALineWithoutPartsList() {
  BILLS_OPEN(b);
  for (const char* code : {"Z", "B", "Y"}) QVERIFY(b.addGoods(code, code));
  QVERIFY(b.insert("SC_BOM", {{"ID", 1}, {"ParentCode", "B"}, {"Code", "Y"}, {"Amount", 3}, {"OrderNo", 1}}));
  QVERIFY(b.insert("SC_JGD", {{"ID", 1}, {"Code", "JG1"}, {"OrderType", 4702}}));
  QVERIFY(b.insert("SC_JGDetail", {{"ID", 1}, {"BillCode", "JG1"}, {"CLCode", "Y"}}));
  int id = 0;
  for (const char* code : {"Z", "B"})
    QVERIFY(b.insert("SC_YSDetail", {{"ID", ++id}, {"BillCode", "YS1"}, {"CLCode", code}, {"RelBillCode", "JG1"},
                                     {"YSAmount", 4}, {"FPAmount", 1}}));
  bills::clsOrder acceptance = billstest::Header(4704, "YS1");
  QVERIFY(bills::mdlJxc::UpdateRelOrderExec("JG1", 4704, 4702, &acceptance));
  QCOMPARE(b.dec("Select SYAmount From SC_JGDetail Where BillCode='JG1' And CLCode='Y'"), D("15"));
  QCOMPARE(b.dec("Select FPAmount From SC_JGDetail Where BillCode='JG1' And CLCode='Y'"), D("3"));
}

TV_TEST_GUILESS_MAIN(TestRelExec)
#include "tst_relexec.moc"
