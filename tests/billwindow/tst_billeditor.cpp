// The bill window's lifecycle without its widgets, on both engines: saving a
// new bill and then modifying it, the refusals before anything is written, a
// save that fails half way, deleting and voiding, and the line checks of a
// goods bill (quantities, the stock of the whole bill, the bar warehouse of
// front-desk consumption).

#include <QtTest>

#include "billwindow/BillEditor.h"
#include "billwindow/BillKinds.h"
#include "bills/clsFee.h"
#include "billwindow/helpers/EditorFixture.h"
#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"
#include "core/db/Recordset.h"
#include "goods/GoodsContext.h"
#include "goods/LineTable.h"
#include "goods/mdlMtlGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using billstest::D;
using billstest::Line;
using billwindow::BillEditor;

using bwtest::HeaderRows;
using bwtest::PutStock;
using bwtest::Window;

// Qt Test runs a slot once for each row of its _data function, and here the rows carry the engine.
// The bodies fetch only their own columns and begin with BILLS_OPEN, which gives them the books b.
// Most then add goods, set up a ScriptedPrompter, open a Window with its lines, give it a header
// through fresh and call ProcSaveOrder. Results are checked on both sides: mRet and Order() in the
// editor, and the rows read back by SQL.
class TestBillEditor : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void savedTwiceAddsThenModifies_data() { testsupport::AddEngineRows(); }
  void savedTwiceAddsThenModifies();
  void refusalsWriteNothing_data();
  void refusalsWriteNothing();
  void failedSaveKeepsTheBill_data() { testsupport::AddEngineRows(); }
  void failedSaveKeepsTheBill();
  void faultAfterTheLinesLeavesStockAndPartnerTotals_data();
  void faultAfterTheLinesLeavesStockAndPartnerTotals();
  void deleteAndVoidAsk_data() { testsupport::AddEngineRows(); }
  void deleteAndVoidAsk();
  void zeroQuantitiesNameTheLastRow_data() { testsupport::AddEngineRows(); }
  void zeroQuantitiesNameTheLastRow();
  void stockIsCheckedForTheWholeBill_data();
  void stockIsCheckedForTheWholeBill();
  void deskConsumptionLeavesTheBarWarehouse_data() { testsupport::AddEngineRows(); }
  void deskConsumptionLeavesTheBarWarehouse();
  void windowWithoutMsgIdChecksTheKindsRights_data() { testsupport::AddEngineRows(); }
  void windowWithoutMsgIdChecksTheKindsRights();
  void applicationLinesAreWrittenAsTheWindowHoldsThem_data() { testsupport::AddEngineRows(); }
  void applicationLinesAreWrittenAsTheWindowHoldsThem();
};

void TestBillEditor::savedTwiceAddsThenModifies() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  testsupport::ScriptedPrompter prompter;
  Window w(b, 31, {Line("A01", "2", "10")});
  w.fresh("CG1", "20");
  // With the bill man cleared, the name read back at the end can only have been filled in by the
  // first save, from the user of the session at that time.
  w.editor.Order()->BillMan.clear();
  // mRet is 2 until a save succeeds and 1 afterwards; refused and failed saves in the tests below
  // must leave it at 2.
  QCOMPARE(w.editor.mRet, 2);
  QVERIFY(w.editor.ProcSaveOrder());
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  QCOMPARE(w.editor.mRet, 1);
  // ID tells a stored bill from a new one: 0 before the first save, not 0 after it. The second
  // save must therefore modify, which shows in its different message and in the header count
  // staying 1.
  QVERIFY(w.editor.Order()->ID != 0);
  QCOMPARE(HeaderRows(b, "CG1"), 1);
  // Another user modifies it: the bill man stays whoever made the bill.
  params::SessionUser other = b.session().user();
  // Only the name is replaced in a copy of the user, so the rest of the session user stays the
  // same for the second save.
  other.name = QStringLiteral("李四");
  b.session().SetUser(other);
  QVERIFY(w.editor.ProcSaveOrder());
  QCOMPARE(prompter.lastMessage(), QStringLiteral("保存或修改单据成功！"));
  QCOMPARE(HeaderRows(b, "CG1"), 1);
  auto rs = b.db().OpenRecordset(QStringLiteral("Select BillMan From JXC_IOCK Where Code=?"), {QStringLiteral("CG1")});
  QVERIFY(rs && !rs->Eof());
  QCOMPARE(rs->Text(QStringLiteral("BillMan")), QStringLiteral("张三"));
}

void TestBillEditor::refusalsWriteNothing_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("what");
  QTest::addColumn<QString>("message");
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e);
    QTest::newRow(qPrintable(n + "-audited")) << e << "audited" << "单据已经审核过，不能修改!";
    QTest::newRow(qPrintable(n + "-no lines")) << e << "empty" << "单据没有数据，将无法保存！";
    QTest::newRow(qPrintable(n + "-payment 0")) << e << "payment" << "付款金额不能为零！";
    // The text comes from the editor itself, so this row follows a change of the wording; the
    // other rows hold their messages literally.
    QTest::newRow(qPrintable(n + "-no code")) << e << "nocode" << BillEditor::EmptyCodeMessage();
  }
}

void TestBillEditor::refusalsWriteNothing() {
  BILLS_OPEN(b);
  QFETCH(QString, what);
  QFETCH(QString, message);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  testsupport::ScriptedPrompter prompter;
  const int type = what == "payment" ? 71 : 31;
  // Only the empty case sets ChildGridType to 1. The payment case has no lines either, so with 1
  // it could be stopped for missing lines; with 0 it has to get as far as the check of the amount.
  QVERIFY(b.sys().Execute(QStringLiteral("Update OrderList Set ChildGridType=? Where ID=?"), {what == "empty" ? 1 : 0, type}));
  Window w(b, type, what == "empty" || what == "payment" ? std::vector<goods::MtlPtr>{} : std::vector{Line("A01", "1", "5")});
  w.fresh(what == "nocode" ? QString() : QStringLiteral("R1"), what == "payment" ? "0" : "5");
  if (what == "audited") w.editor.Order()->CheckFlag = 1;
  QVERIFY(!w.editor.ProcSaveOrder());
  QCOMPARE(prompter.lastMessage(), message);
  QCOMPARE(w.editor.mRet, 2);
  // The ID must still be 0, or the editor would hold a bill as stored that has no row.
  QCOMPARE(w.editor.Order()->ID, 0);
  // The table name is asked from the editor because the cases use two kinds, 71 for the payment
  // and 31 for the others.
  auto rs = b.db().OpenRecordset(QStringLiteral("Select Count(*) As N From %1 Where Code=?").arg(w.editor.HeaderTable()),
                                 {QStringLiteral("R1")});
  QVERIFY(rs && !rs->Eof());
  QCOMPARE(rs->Text(QStringLiteral("N")).toInt(), 0);
}

void TestBillEditor::failedSaveKeepsTheBill() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  testsupport::ScriptedPrompter prompter;
  Window w(b, 31, {Line("A01", "2", "10")});
  w.fresh("CG2", "20");
  // The lines cannot be written: the header written before them goes too.
  QVERIFY(b.db().Execute(QStringLiteral("Alter Table JXC_IOCKCJB Rename To JXC_IOCKCJB_Gone")));
  QVERIFY(!w.editor.ProcSaveOrder());
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("保存失败")));
  QCOMPARE(w.editor.mRet, 2);
  // The ID is back at 0 although the header had been written before the lines failed. The retry
  // further down depends on this: the bill is still new and has to be added, not modified.
  QCOMPARE(w.editor.Order()->ID, 0);
  QCOMPARE(w.editor.Order()->Code, QStringLiteral("CG2"));
  QCOMPARE(HeaderRows(b, "CG2"), 0);
  // With the table back, the same window saves without anything being typed again, and exactly one
  // header results from the two attempts.
  QVERIFY(b.db().Execute(QStringLiteral("Alter Table JXC_IOCKCJB_Gone Rename To JXC_IOCKCJB")));
  QVERIFY(w.editor.ProcSaveOrder());
  QCOMPARE(HeaderRows(b, "CG2"), 1);
}

void TestBillEditor::faultAfterTheLinesLeavesStockAndPartnerTotals_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("fault");
  for (int e : {0, 1})
    for (const char* f : {"last write", "stock rows"})
      QTest::newRow(qPrintable(testsupport::EngineName(e) + QLatin1Char('-') + QLatin1String(f))) << e << f;
}

// The save fails after the lines were written: at the last write of the
// unit (after the partner totals) or when the stock moves; first for a new
// receipt, then for a modify of the stored one. Nothing of it may stay.
void TestBillEditor::faultAfterTheLinesLeavesStockAndPartnerTotals() {
  BILLS_OPEN(b);
  QFETCH(QString, fault);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  QVERIFY(b.addVender("V01", "供应商甲"));
  testsupport::ScriptedPrompter prompter;
  const bool lastWrite = fault == QLatin1String("last write");
  // Two ways to fail late: the extra write returns false, which must count as a failed save, or
  // the stock table is renamed away so that the stock statements fail.
  const auto inject = [&](BillEditor& e) {
    if (lastWrite) e.SetExtraWrites([](core::DbTool&) { return false; });
    else QVERIFY(b.db().Execute(QStringLiteral("Alter Table JXC_CKCJB Rename To JXC_CKCJB_Gone")));
  };
  const auto mend = [&](BillEditor& e) {
    if (lastWrite) e.SetExtraWrites({});
    else QVERIFY(b.db().Execute(QStringLiteral("Alter Table JXC_CKCJB_Gone Rename To JXC_CKCJB")));
  };
  const auto scalar = [&b](const QString& sql) {
    auto rs = b.db().OpenRecordset(sql, {});
    return rs && !rs->Eof() ? core::Decimal::LeadingNumber(rs->Field(0).toString()).toString() : QStringLiteral("<none>");
  };
  // The values in order: total of the header, quantity and number of its lines, quantity of A01 in
  // stock, total of the partner.
  const auto snapshot = [&] {
    return QStringList{
        scalar(QStringLiteral("Select TotalPrice From JXC_IOCK Where Code='CG6'")),
        scalar(QStringLiteral("Select Sum(Amount) From JXC_IOCKCJB Where BillCode='CG6'")),
        scalar(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode='CG6'")),
        scalar(QStringLiteral("Select Sum(Amount) From JXC_CKCJB Where CLCode='A01'")),
        scalar(QStringLiteral("Select TotalJE From Pub_Vender Where Code='V01'")),
    };
  };
  const QStringList nothing = snapshot();
  QCOMPARE(nothing, (QStringList{"<none>", "0", "0", "0", "0"}));

  Window w(b, 31, {Line("A01", "2", "10")});
  w.fresh("CG6", "20");
  // The bill needs a partner, otherwise the last value of the snapshot could not move and the
  // rollback of the partner total would go unchecked.
  billstest::SetPartner(*w.editor.Order(), QStringLiteral("V01"), QStringLiteral("供应商甲"));
  inject(w.editor);
  QVERIFY(!w.editor.ProcSaveOrder());
  mend(w.editor);
  QCOMPARE(w.editor.mRet, 2);
  QCOMPARE(w.editor.Order()->ID, 0);
  QCOMPARE(snapshot(), nothing);
  QVERIFY(w.editor.ProcSaveOrder());
  const QStringList stored = snapshot();
  // One line of 2 at 10: total 20, quantity 2 on 1 line, stock 2, partner total 20.
  QCOMPARE(stored, (QStringList{"20", "2", "1", "2", "20"}));

  // A second line of 3 and the new total.
  const int r = w.grid->Rows();
  // Rows() is a count, so the old count r is the index of the row added here.
  w.grid->setRows(r + 1);
  QVERIFY(goods::mdlMtl::UpdateMtlToGrid(*w.grid, Line("A01", "3", "10"), r, false));
  // The header total is set by hand along with the line: 2 x 10 + 3 x 10 = 50.
  w.editor.Order()->TotalPrice = D("50");
  w.editor.SetChanged();
  inject(w.editor);
  QVERIFY(!w.editor.ProcSaveOrder());
  mend(w.editor);
  // The failed modify must leave the values of the first save: the partner total is 20, neither 0
  // with the old bill taken out nor 50 with the new one put in.
  QCOMPARE(snapshot(), stored);
  // The window keeps what was typed: with the fault gone the same save goes through.
  QCOMPARE(w.editor.Order()->TotalPrice, D("50"));
  QVERIFY(w.editor.ProcSaveOrder());
  // The modify replaces the earlier amounts and does not add to them: the partner total is 50, not
  // 20 + 50 = 70, and the stock is 2 + 3 = 5.
  QCOMPARE(snapshot(), (QStringList{"50", "5", "2", "5", "50"}));
}

void TestBillEditor::deleteAndVoidAsk() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  testsupport::ScriptedPrompter prompter;
  Window w(b, 31, {Line("A01", "2", "10")});
  w.fresh("CG3", "20");
  // The bill is not stored yet, so the deletion is refused before any question; no answer is
  // scripted for it.
  QVERIFY(!w.editor.DeleteOrder());
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据还未增加到数据库，无法删除！"));
  QVERIFY(w.editor.ProcSaveOrder());
  // Answers are scripted before the call, since the question comes up inside it.
  prompter.answerMessage(platform::No);
  QVERIFY(!w.editor.DeleteOrder());
  QCOMPARE(prompter.lastMessage(), QStringLiteral("确实要删除单据【编号=CG3】的单据吗？"));
  QCOMPARE(HeaderRows(b, "CG3"), 1);
  prompter.answerMessage(platform::Yes);
  QVERIFY(w.editor.VoidOrder());
  // Voiding keeps the row and sets FlagE to -1; the voided bill can still be deleted afterwards.
  QCOMPARE(w.editor.Order()->FlagE, -1);
  prompter.answerMessage(platform::Yes);
  QVERIFY(w.editor.DeleteOrder());
  QCOMPARE(HeaderRows(b, "CG3"), 0);
  // After a deletion the editor holds no order, so Order() has to be tested before it is used
  // again.
  QVERIFY(!w.editor.Order());
}

void TestBillEditor::zeroQuantitiesNameTheLastRow() {
  BILLS_OPEN(b);
  for (const char* c : {"A01", "A02", "A03", "A04", "A05"}) QVERIFY(b.addGoods(c, c));
  testsupport::ScriptedPrompter prompter;
  // A02 and A05 both have quantity 0. The message must name A05, the later one, and the total of 3
  // comes from the three lines of 1 at price 1.
  Window w(b, 31, {Line("A01", "1", "1"), Line("A02", "0", "1"), Line("A03", "1", "1"), Line("A04", "1", "1"),
                   Line("A05", "0", "1")});
  w.fresh("CG4", "3");
  QVERIFY(!w.editor.ProcSaveOrder());
  QCOMPARE(prompter.lastMessage(), QStringLiteral("商品[A05]数量为0,请输入数量或者删除！"));
  QCOMPARE(HeaderRows(b, "CG4"), 0);
  // With the stock tips off the line is still named (the one nearest the
  // end, once) and made current, but the bill is saved.
  w.editor.SetLineCheckSettings({0, {}});
  // Drops the message of the refused save, so that the count below covers the second save only.
  prompter.clear();
  QVERIFY(w.editor.ProcSaveOrder());
  QCOMPARE(prompter.messageTexts().count(QStringLiteral("商品[A05]数量为0,请输入数量或者删除！")), 1);
  QVERIFY(prompter.messageTexts().filter(QStringLiteral("A02")).isEmpty());
  QCOMPARE(HeaderRows(b, "CG4"), 1);
}

void TestBillEditor::stockIsCheckedForTheWholeBill_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("autoCKTip");
  // The refusal must come with the tips on and off alike, unlike the zero quantity above, which
  // stops the save only while they are on.
  for (int e : {0, 1})
    for (int tip : {1, 0})
      QTest::newRow(qPrintable(testsupport::EngineName(e) + QStringLiteral("-AutoCKTip %1").arg(tip))) << e << tip;
}

void TestBillEditor::stockIsCheckedForTheWholeBill() {
  BILLS_OPEN(b);
  QFETCH(int, autoCKTip);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  // The stock is 3 and each line takes 2. Either line alone would pass; only the sum of 4 for the
  // same goods exceeds the stock, so a check line by line would miss it.
  QVERIFY(PutStock(b, "IN1", "主仓库", "A01", "3"));
  b.tune([](params::SystemParams& p) { p.AllowZeroKC = 0; });
  testsupport::ScriptedPrompter prompter;
  Window w(b, 41, {Line("A01", "2", "10"), Line("A01", "2", "10")});
  w.editor.SetLineCheckSettings({autoCKTip, {}});
  w.fresh("XS1", "40");
  QVERIFY(!w.editor.ProcSaveOrder());
  QCOMPARE(HeaderRows(b, "XS1"), 0);
  // One line of 2 leaves stock: saved.
  w.grid->RemoveItem(w.grid->Rows() - 1);
  QVERIFY(w.editor.ProcSaveOrder());
  QCOMPARE(HeaderRows(b, "XS1"), 1);
}

void TestBillEditor::deskConsumptionLeavesTheBarWarehouse() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  QVERIFY(PutStock(b, "IN2", "吧台", "A01", "3"));
  b.tune([](params::SystemParams& p) { p.AllowZeroKC = 0; });
  // CheckGoodsLines is called without an editor and takes no session as an argument; the scope
  // provides one until the end of the test.
  const goods::SessionScope scope(b.session());
  auto grid = billstest::GoodsGrid({Line("A01", "2", "10")});
  bills::clsOrder order = billstest::Header(2603, "SP1", "20");
  const auto bar = billwindow::CheckGoodsLines(*grid, order, 2603, 1164, {1, QStringLiteral("吧台")});
  QVERIFY2(bar.ok, qPrintable(bar.message));
  // The check also writes to the lines: the grid was built before the order existed, so the code
  // SP1 on the line comes from the call.
  QCOMPARE(grid->RowMtl(1)->BillCode, QStringLiteral("SP1"));
  // Without the bar warehouse the same line would leave an empty one.
  const auto none = billwindow::CheckGoodsLines(*grid, order, 2603, 1164, {1, QString()});
  QVERIFY(!none.ok);
  // Checked by the ordinary rule outside adding consumption: nothing checked for 2603.
  QVERIFY(billwindow::CheckGoodsLines(*grid, order, 2603, 1166, {1, QString()}).ok);
}

void TestBillEditor::windowWithoutMsgIdChecksTheKindsRights() {
  BILLS_OPEN(b);
  BillEditor e(b.session(), b.sys());
  // No order is given, so the rights id, the line kind and the header table below must all follow
  // from kind 31 alone.
  e.Init(nullptr, 31, 0, 0, {});
  QCOMPARE(e.GetMsgID(), 1381);
  // An id set explicitly takes precedence over the one derived from the kind.
  e.SetMsgID(1500);
  QCOMPARE(e.GetMsgID(), 1500);
  QCOMPARE(e.OrderType(), 31);
  QCOMPARE(int(e.PropType()), 1);
  QCOMPARE(e.HeaderTable(), QStringLiteral("JXC_IOCK"));
}

// Used to go wrong: an application (101) held fee lines in the window while
// the save took it for a goods bill, so its lines were never written.
void TestBillEditor::applicationLinesAreWrittenAsTheWindowHoldsThem() {
  BILLS_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QCOMPARE(billwindow::GetPropType(101), billwindow::LineKind::Fees);
  goods::LineTable grid({"No", "RelBillCode", "Remark", "CLCode"});
  BillEditor editor(b.session(), b.sys());
  editor.Init(std::make_shared<bills::clsOrder>(billstest::Header(101, "SQ1", "0")), 101, 0, 0, {});
  // The editor gets a plain pointer; the grid is declared before it and so outlives it.
  editor.SetLineGrid(&grid);
  QCOMPARE(editor.PropType(), billwindow::LineKind::Fees);
  const int r = grid.AddRow();
  grid.setRowValues(r, {{"Remark", QStringLiteral("办公用品")}, {"CLCode", "A01"}});
  // A fee line is more than its texts: the row also carries a clsFee object, and the last check of
  // the test expects one again after loading.
  bills::SetRowFee(grid, r, std::make_shared<bills::clsFee>());
  QVERIFY(editor.ProcSaveOrder());
  QCOMPARE(b.count("Select Count(*) From JXC_SQDetail Where BillCode='SQ1'"), 1);
  // Shown again, the stored line comes back as the window holds it.
  QVERIFY(editor.LoadOrder(QStringLiteral("SQ1")));
  // LoadOrder brings in the bill, and this call puts its lines into the grid. It has to come
  // second, as it shows the lines of the order loaded before.
  editor.ShowStoredLines();
  // Rows() includes the fixed heading rows. A count of 1 also proves that the line typed earlier
  // was replaced, not joined by the stored one.
  QCOMPARE(grid.Rows() - grid.FixedRows(), 1);
  QCOMPARE(grid.TextMatrix(grid.FixedRows(), grid.ColIndex("Remark")), QStringLiteral("办公用品"));
  QVERIFY(bills::RowFee(grid, grid.FixedRows()));
}

TV_TEST_GUILESS_MAIN(TestBillEditor)
#include "tst_billeditor.moc"
