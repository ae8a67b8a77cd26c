// Derived bills and the execution tracking they cause, on both engines: a
// purchase receipt from a purchase order, a return from the receipt, the
// follow-up menu, and what happens when a build fails.

#include <QtTest>

#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/mdlJxcGuards.h"
#include "bills/mdlJxcNextOrder.h"
#include "core/db/Recordset.h"
#include "goods/LineTable.h"
#include "params/ParamGlobals.h"
#include "support/BooksCheck.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace bills;
using billstest::D;
using billstest::GoodsGrid;
using billstest::Header;
using billstest::Line;
using core::Decimal;

namespace {

// The vendor's net business, held to the books after each build: the
// receipts built from an order add their own share, the ones they replace
// take theirs off.
Decimal vendorBusiness(billstest::Books& b) {
  // The books are checked first, and a failed read or any break turns the result into -1 instead
  // of the vendor's TotalJE. None of the expected totals is -1, so a caller's comparison fails as
  // well, and the warning carries the report text that says why.
  const testsupport::BooksReport books = testsupport::CheckBooks(b.db());
  if (!books.read || !books.breaks.empty()) qWarning("%s", qPrintable(books.text()));
  return books.read && books.breaks.empty() ? b.dec("Select TotalJE From Pub_Vender Where Code='P01'") : D("-1");
}

// What the window opener was told, copied out during the callback so that the checks don't depend
// on the clsOrder reference after the build has returned.
struct Opened {
  QString code;
  int id = 0;
  bool modal = false;
};

// Keeps the menu in memory. Captions are stored as "key=caption" in the order they were added, so
// one list comparison covers keys, captions and order.
class Menu final : public OperMenu {
 public:
  QStringList items;
  QSet<QString> disabled;
  bool visible = true;
  // Only the captions are dropped; disabled and visible keep what earlier calls set. A check of
  // those two therefore needs a fresh Menu.
  void ClearItems() override { items.clear(); }
  void AddItem(const QString& key, const QString& caption) override { items << key + '=' + caption; }
  void SetItemEnabled(const QString& key, bool on) override {
    // The set holds just the keys switched off. A key that was never mentioned counts as enabled,
    // and the whole set can be compared at once.
    if (on) disabled.remove(key);
    else disabled.insert(key);
  }
  void SetVisible(bool on) override { visible = on; }
};

// Reads the executed quantity of one goods line. The table name goes into the SQL text because a
// placeholder can't stand for an identifier; bill and goods code are bound as values.
Decimal exec(billstest::Books& b, const char* table, const char* bill, const char* code) {
  return b.dec(QStringLiteral("Select AmountExec From %1 Where BillCode=? And CLCode=?").arg(table), {bill, code});
}

}  // namespace

class TestDerived : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // QtTest calls the slot named like the test plus _data first and runs the test once for each row
  // it adds, so every engine gets its own run.
  void receiptAndReturnTrackTheOrder_data() { testsupport::AddEngineRows(); }
  void receiptAndReturnTrackTheOrder();
  void failedBuildSaysNoSuccess_data() { testsupport::AddEngineRows(); }
  void failedBuildSaysNoSuccess();
  void receiptIssuesToItsDepartment_data() { testsupport::AddEngineRows(); }
  void receiptIssuesToItsDepartment();
  void usageBillFromReport_data() { testsupport::AddEngineRows(); }
  void usageBillFromReport();
  // Has no _data slot and opens no account set: the menu functions are called with plain objects,
  // so one run is enough.
  void operMenuByOrderType();
};

void TestDerived::receiptAndReturnTrackTheOrder() {
  BILLS_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QList<Opened> opened;
  SetBillWindowOpener([&](const clsOrder& o, int id, bool modal, int, SeeMode see) {
    opened << Opened{o.Code, id, modal};
    // A failing QCOMPARE returns from the lambda only. The build goes on and the entry is already
    // in the list, but the test is marked as failed.
    QCOMPARE(int(see), int(SeeMode::Normal));
  });
  QVERIFY(b.addGoods("A01", "矿泉水"));
  QVERIFY(b.addGoods("A02", "可乐"));
  QVERIFY(b.addVender("P01", "东方饮料"));

  // The total has to fit the two lines below: 10 x 10 for A01 plus 5 x 10 for A02 gives 150.
  clsOrder po = Header(1, "PO1", "150");
  po.OrderCaption = "采购订单";
  billstest::SetPartner(po, "P01", "东方饮料");
  auto poGrid = GoodsGrid({Line("A01", "10", "10"), Line("A02", "5", "10")});
  BillSave s;
  s.order = &po;
  s.isNew = true;
  s.goodsGrid = poGrid.get();
  QVERIFY(mdlJxc::SaveOrderPosted(b.session(), s));
  // Taken after the save and before the build, which is handed the same grid. The comparison
  // further down shows that building a receipt does not renumber the order's lines.
  const int poLineID = poGrid->RowMtl(1)->ID;

  const goods::Outcome built = mdlJxc::BuildNextOrder(po, 31, *poGrid, QDate(2026, 1, 15));
  QVERIFY(built.ok);
  // The 150 comes from the receipt alone. A saved order puts nothing on the vendor, as the test of
  // the failed build shows with a total of 0.
  QCOMPARE(vendorBusiness(b), D("150"));
  auto rk = b.db().OpenRecordset("Select * From JXC_IOCK Where OldCode='PO1' And OrderType=31");
  QCOMPARE(rk->RecordCount(), 1);
  QCOMPARE(rk->Text("OrderCaption"), QStringLiteral("采购入库单"));
  QCOMPARE(rk->Text("Remark"), QStringLiteral("采购订单[PO1在2026-01-15 09:30:00]产生"));
  QCOMPARE(rk->Text("InCK"), QStringLiteral("主仓库"));
  const QString rkCode = rk->Text("Code");
  // Both lines must name the order and its type, not just the header through OldCode, because a
  // bill's source is recorded line by line.
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode=? And RelBillCode='PO1' And RelOrderType=1", {rkCode}), 2);
  // The order knows it was carried out in full.
  QCOMPARE(exec(b, "JXC_OrderCJB", "PO1", "A01"), D("10"));
  QCOMPARE(exec(b, "JXC_OrderCJB", "PO1", "A02"), D("5"));
  // FlagF is read through count() merely because that returns an integer. It is 1 here with both
  // lines carried out in full, 10 of 10 and 5 of 5.
  QCOMPARE(b.count("Select FlagF From JXC_Order Where Code='PO1'"), 1);
  QCOMPARE(b.db().Scalar("Select SJJHDate From JXC_OrderCJB Where BillCode='PO1' And CLCode='A01'").toDateTime().date(),
           QDate(2026, 1, 15));
  QCOMPARE(built.notes, QStringList({"已经成功生成[采购入库单]，还有部分信息未完善，请继续完善并保存"}));
  QVERIFY(prompter.asked().isEmpty());
  QCOMPARE(opened.size(), 1);
  QCOMPARE(opened[0].code, rkCode);
  QCOMPARE(opened[0].id, 31);
  // The order's own lines kept their IDs.
  QCOMPARE(poGrid->RowMtl(1)->ID, poLineID);

  // Built again: the earlier receipt is replaced, not doubled.
  QVERIFY(mdlJxc::BuildNextOrder(po, 31, *poGrid, QDate(2026, 1, 15)).ok);
  // The receipt found by OldCode and type was not audited, so it gave way to the new one. Were it
  // kept, there would be four lines, a vendor total of 300 and 20 executed for A01.
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK Where OldCode='PO1' And OrderType=31"), 1);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where RelBillCode='PO1'"), 2);
  QCOMPARE(vendorBusiness(b), D("150"));
  QCOMPARE(exec(b, "JXC_OrderCJB", "PO1", "A01"), D("10"));
  // An audited receipt is never removed by a later build.
  QVERIFY(b.exec("Update JXC_IOCK Set CheckFlag=1 Where OldCode='PO1'"));
  // Has to be read now, while a single receipt has OldCode PO1. After the next build two match,
  // and the query could no longer tell which one was audited.
  const QString audited = b.scalar("Select Code From JXC_IOCK Where OldCode='PO1'").toString();
  QVERIFY(mdlJxc::BuildNextOrder(po, 31, *poGrid, QDate(2026, 1, 15)).ok);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK Where OldCode='PO1' And OrderType=31"), 2);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK Where Code=?", {audited}), 1);
  // The audited receipt and the new one both count: 10 + 10 = 20, although only 10 were ordered.
  // The vendor total doubles in the same way, 150 + 150 = 300.
  QCOMPARE(exec(b, "JXC_OrderCJB", "PO1", "A01"), D("20"));
  QCOMPARE(vendorBusiness(b), D("300"));

  // A return of the audited receipt: out of its warehouse, lines outgoing.
  clsOrder receipt;
  receipt.Code = audited;
  auto rrs = b.db().OpenRecordset("Select * From JXC_IOCK Where Code=?", {audited});
  // With true as its first argument, Serial fills the order from the row, so the return is built
  // from the receipt as stored.
  receipt.Serial(true, *rrs);
  auto receiptGrid = GoodsGrid({Line("A01", "4", "10")});
  // The hand-made line names PO1 of type 1 as its source, just as the stored lines of a built
  // receipt do. The check that the order's own figure falls needs an order behind the receipt.
  receiptGrid->RowMtl(1)->RelBillCode = "PO1";
  receiptGrid->RowMtl(1)->RelOrderType = 1;
  // Forgets what was asked so far, so the later check for no messages speaks for the return alone.
  prompter.clear();
  QVERIFY(mdlJxc::BuildNextOrder(receipt, 33, *receiptGrid, QDate(2026, 1, 16)).ok);
  auto th = b.db().OpenRecordset("Select * From JXC_IOCK Where OldCode=? And OrderType=33", {audited});
  QCOMPARE(th->RecordCount(), 1);
  QCOMPARE(th->Text("OutCK"), QStringLiteral("主仓库"));
  QCOMPARE(th->Text("InCK"), QString());
  QCOMPARE(th->Int("InOutType"), -1);
  const QString thCode = th->Text("Code");
  // The total is read from the stored return, so the vendor check holds the books to what the bill
  // itself says: 300 less that amount.
  const Decimal returned = th->Dec("TotalPrice");
  QCOMPARE(vendorBusiness(b), D("300") - returned);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode=? And IOType=-1 And CKName='主仓库'", {thCode}), 1);
  QVERIFY(prompter.messageTexts().isEmpty());
  QCOMPARE(opened.last().id, 33);
  // The receipt shows what came back; the order behind it follows.
  QCOMPARE(exec(b, "JXC_IOCKCJB", qPrintable(audited), "A01"), D("4"));
  QCOMPARE(b.dec("Select YTMoney From JXC_IOCK Where Code=?", {audited}), D("40"));
  QCOMPARE(exec(b, "JXC_OrderCJB", "PO1", "A01"), D("16"));
  // The receipt is referenced now.
  QString message;
  receipt.SetOrderType(31);
  QVERIFY(mdlJxc::IsHasYY(receipt, message));
  // Only the end of the message is compared; the part before it is left open.
  QVERIFY(message.endsWith("\n请先删除引用该单据的单据号，然后再试着修改或者删除本单据！"));

  // Deleting the return brings both back.
  clsOrder ret;
  auto trs = b.db().OpenRecordset("Select * From JXC_IOCK Where Code=?", {thCode});
  // The return is loaded from its stored row, so the deletion works on the bill as it was saved.
  ret.Serial(true, *trs);
  QVERIFY(mdlJxc::DeleteOrderPosted(b.session(), ret));
  QCOMPARE(vendorBusiness(b), D("300"));
  QCOMPARE(exec(b, "JXC_IOCKCJB", qPrintable(audited), "A01"), Decimal());
  QCOMPARE(exec(b, "JXC_OrderCJB", "PO1", "A01"), D("20"));
  // The message still held the text of the earlier call. It must be emptied when nothing refers to
  // the receipt any more, or a caller would show a stale reason.
  QVERIFY(!mdlJxc::IsHasYY(receipt, message));
  QVERIFY(message.isEmpty());
  // The opener captured the local list by reference, so it is taken back before the list goes out
  // of scope.
  SetBillWindowOpener(nullptr);
}

void TestDerived::failedBuildSaysNoSuccess() {
  // The success message and the window came even when nothing was stored.
  BILLS_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  int opened = 0;
  SetBillWindowOpener([&](const clsOrder&, int, bool, int, SeeMode) { ++opened; });
  QVERIFY(b.addGoods("A01", "矿泉水"));
  QVERIFY(b.addVender("P01", "东方饮料"));
  clsOrder po = Header(1, "PO1", "100");
  billstest::SetPartner(po, "P01", "东方饮料");
  auto grid = GoodsGrid({Line("A01", "10", "10")});
  BillSave s;
  s.order = &po;
  s.isNew = true;
  s.goodsGrid = grid.get();
  QVERIFY(mdlJxc::SaveOrderPosted(b.session(), s));
  // The stock cache can no longer be computed.
  QVERIFY(b.exec("Drop View v_cjkcYL"));
  goods::Outcome built = mdlJxc::BuildNextOrder(po, 31, *grid, QDate(2026, 1, 15));
  QVERIFY(!built.ok);
  // Header, lines, executed quantity and vendor total are written to different tables. Each is
  // checked, because a build that was only partly undone would leave its trace in just one of
  // them.
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK"), 0);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB"), 0);
  QCOMPARE(exec(b, "JXC_OrderCJB", "PO1", "A01"), Decimal());
  QCOMPARE(b.dec("Select TotalJE From Pub_Vender Where Code='P01'"), Decimal());
  QCOMPARE(opened, 0);
  // The failure reaches the caller as a reason in the outcome, and the notes, which carry the
  // success text after a good build, stay empty.
  QCOMPARE(built.reason, QStringLiteral("生成[采购入库单]失败，没有保存任何数据！"));
  QVERIFY(built.notes.isEmpty());

  // A usage bill from a fully executed source is refused.
  prompter.clear();
  clsOrder done = Header(31, "RK9", "0");
  // This receipt is never stored. The refusal rests on the FlagF of the order passed in, the same
  // flag the first test sees set on a fully received order.
  done.FlagF = 1;
  QCOMPARE(mdlJxc::BuildNextOrder(done, 51, *grid, QDate(2026, 1, 15)).reason,
           QStringLiteral("已经引用完毕，不能再生成领料出库单！"));
  // A pair outside the builds does nothing.
  QVERIFY(!mdlJxc::BuildNextOrder(po, 42, *grid, QDate(2026, 1, 15)).ok);
  QVERIFY(prompter.asked().isEmpty());
  SetBillWindowOpener(nullptr);
}

void TestDerived::receiptIssuesToItsDepartment() {
  BILLS_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  // With this parameter on and a department on the receipt, saving is all it takes: no build
  // function is called here, yet a bill of type 51 is expected afterwards.
  b.tune([](params::SystemParams& p) { p.AutoBuildLLD = 1; });
  QVERIFY(b.addGoods("A01", "毛巾"));
  clsOrder rk = Header(31, "RK1", "100");
  rk.InDepartMent = "洗浴部";
  auto grid = GoodsGrid({Line("A01", "10", "10")});
  BillSave s;
  s.order = &rk;
  s.isNew = true;
  s.goodsGrid = grid.get();
  QVERIFY(mdlJxc::SaveOrderPosted(b.session(), s));
  auto usage = b.db().OpenRecordset("Select * From JXC_IOCK Where OldCode='RK1' And OrderType=51");
  QCOMPARE(usage->RecordCount(), 1);
  QCOMPARE(usage->Text("OutCK"), QStringLiteral("主仓库"));
  QCOMPARE(usage->Text("Remark"), QStringLiteral("直拨领用单由采购入库单[RK1]产生"));
  // In and straight out again: the warehouse holds nothing.
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where CLCode='A01' And CKName='主仓库'"), Decimal());
  QVERIFY(prompter.messageTexts().isEmpty());
  // Saving the receipt again replaces its usage bill.
  s.isNew = false;
  // The same BillSave now counts as an edit. It still points at rk and grid, so both must live as
  // long as it is used. One bill and one line must remain, not two.
  QVERIFY(mdlJxc::SaveOrderPosted(b.session(), s));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK Where OldCode='RK1' And OrderType=51"), 1);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where RelBillCode='RK1'"), 1);
}

void TestDerived::usageBillFromReport() {
  BILLS_OPEN(b);
  QList<Opened> opened;
  int msg = 0;
  SetBillWindowOpener([&](const clsOrder& o, int id, bool modal, int msgID, SeeMode) {
    opened << Opened{o.Code, id, modal};
    msg = msgID;
  });
  // The report lists goods of the catalogue.
  QVERIFY(b.addGoods("A01", "用品"));
  QVERIFY(b.addGoods("A02", "用品"));
  goods::LineTable report({"CLCode", "CLName", "SumAmount", "AvgPrice"});
  // Row 0 is the heading, so three rows make room for two goods, in rows 1 and 2.
  report.setRows(3);
  for (int r : {1, 2}) {
    report.setTextMatrix(r, report.ColIndex("CLCode"), r == 1 ? "A01" : "A02");
    report.setTextMatrix(r, report.ColIndex("CLName"), "用品");
    report.setValueMatrix(r, report.ColIndex("SumAmount"), QVariant::fromValue(D(r == 1 ? "3" : "4")));
    report.setValueMatrix(r, report.ColIndex("AvgPrice"), QVariant::fromValue(D("2.5")));
  }
  QVERIFY(mdlJxc::BuildUsageOrder(report).ok);
  auto h = b.db().OpenRecordset("Select * From JXC_IOCK Where OrderType=51");
  QCOMPARE(h->RecordCount(), 1);
  QCOMPARE(h->Text("Remark"), QStringLiteral("由货品领用产生"));
  QCOMPARE(h->Text("OrderCaption"), QStringLiteral("领用出库单"));
  // Only the prefix and the day are compared, which leaves the rest of the number open.
  QVERIFY(h->Text("Code").startsWith("LYCK20260115"));
  // Sorted by OrderNo so that the first record is report row 1: A01, 3 pieces at 2.5, with IOType
  // -1 because the goods leave the warehouse.
  auto lines = b.db().OpenRecordset("Select * From JXC_IOCKCJB Where BillCode=? Order By OrderNo", {h->Text("Code")});
  QCOMPARE(lines->RecordCount(), 2);
  QCOMPARE(lines->Dec("Amount"), D("3"));
  QCOMPARE(lines->Dec("CJPrice"), D("2.5"));
  QCOMPARE(lines->Int("IOType"), -1);
  // The report was filled with cells only; after the build its last row carries a goods line too.
  QVERIFY(report.RowMtl(2));
  QCOMPARE(opened.size(), 1);
  // The window is opened under 2451, not under the stored order type 51, and the message ID is the
  // same number.
  QCOMPARE(opened[0].id, 2451);
  QCOMPARE(msg, 2451);
  SetBillWindowOpener(nullptr);
}

void TestDerived::operMenuByOrderType() {
  Menu m;
  mdlJxc::InitOperMenu(m, 6);
  QCOMPARE(m.items, QStringList({"buildcklld=生成领料出库单", "buildscddtocgdd=生成采购订单"}));
  mdlJxc::UpdateOperMenu(m, 6, clsOrder());
  // For type 6 an empty order hides the whole menu, while for 4702 below it stays visible and only
  // the undo item is switched off.
  QVERIFY(!m.visible);
  mdlJxc::InitOperMenu(m, 4701);
  // Called twice on purpose: the list must be cleared each time, or the two items would appear
  // twice, behind those left from type 6.
  mdlJxc::InitOperMenu(m, 4701);
  QCOMPARE(m.items, QStringList({"FinishWork=完工处理", "UnFinishWork=反完工处理"}));
  Menu p;
  mdlJxc::InitOperMenu(p, 4702);
  mdlJxc::UpdateOperMenu(p, 4702, clsOrder());
  QVERIFY(p.visible);
  QCOMPARE(p.disabled, QSet<QString>({"UnFinishWork"}));
  // Leads from a menu key to the type to build, here the 33 of a return. In the lookup after it, 0
  // stands for no default related type.
  QCOMPARE(mdlJxc::NextOrderTypeOfKey("BuildCGThd"), 33);
  QCOMPARE(mdlJxc::GetDftRelOrderType(2451), 7);
  QCOMPARE(mdlJxc::GetDftRelOrderType(31), 0);
}

// The test class with its Q_OBJECT is defined in a .cpp, so the moc output has to be included
// here, below the class.
TV_TEST_GUILESS_MAIN(TestDerived)
#include "tst_derived.moc"
