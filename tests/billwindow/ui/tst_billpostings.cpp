// What a bill saved through its window leaves outside itself, on both
// engines: the prices a price-change bill gives the catalogue (and so the
// next sale), and the totals of the vendor or customer a re-save moves the
// bill away from.

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QtTest>

#include "billwindow/helpers/EditorFixture.h"
#include "billwindow/helpers/WindowFixture.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "bills/helpers/BillsTestDb.h"
#include "goods/ModelLineGrid.h"
#include "goods/clsMtl.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;
using core::Decimal;

namespace {

const QString kSavedNew = QStringLiteral("已经成功保存到数据库中!");
const QString kResaved = QStringLiteral("保存或修改单据成功！");

dlgOrder* ShownPosting(dlgOrder* w) {
  if (!QTest::qWaitForWindowExposed(w)) qWarning("the bill window was not shown");
  return w;
}

// A goods line typed into the window's input row: its code, Enter, the
// quantity, Enter. The price the row offered for it.
QString TypePostingLine(dlgOrder& w, const QString& code, const QString& amount) {
  if (!w.EntryStrip()->isVisible()) w.chkShowFZInPut()->click();
  w.findChild<QRadioButton*>(QStringLiteral("optInputMode1"))->click();
  QTest::keyClicks(w.InputCodeBox(), code);
  QTest::keyClick(w.InputCodeBox(), Qt::Key_Return);
  const QString offered = w.InputPriceBox()->text();
  // Enter after the quantity adds the line (the price is not asked next).
  const int keyEnter = params::gKeyEnter;
  params::gKeyEnter = 0;
  QTest::keyClicks(w.InputAmountBox(), amount);
  QTest::keyClick(w.InputAmountBox(), Qt::Key_Return);
  params::gKeyEnter = keyEnter;
  return offered;
}

void SetPostingHeader(dlgOrder& w, const QString& field, const QString& text) {
  bills::HeaderControl* c = w.Header() ? w.Header()->GetItem(field) : nullptr;
  QVERIFY2(c, qPrintable(field));
  c->SetText(text);
}

}  // namespace

class TestBillPostings : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void priceChangeReachesCatalogueAndNextSale_data() { testsupport::AddEngineRows(); }
  void priceChangeReachesCatalogueAndNextSale();
  void resaveWithAnotherPartnerRecomputesTheFirst_data();
  void resaveWithAnotherPartnerRecomputesTheFirst();
  void statusCommandsActOnTheStoredBill_data();
  void statusCommandsActOnTheStoredBill();
  void reauditBesideAnAuditedPrepaymentSaysWhy_data() { testsupport::AddEngineRows(); }
  void reauditBesideAnAuditedPrepaymentSaysWhy();
  void cleanup() { params::gKeyEnter = 0; }
};

// Used to go wrong: the typed 新售价 stayed in its cell and the save wrote
// a sale price of 0 into the catalogue, so every later sale was priced 0.
void TestBillPostings::priceChangeReachesCatalogueAndNextSale() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", 3}, {"SalePrice", 5}, {"Price1", 6}, {"Price2", 7}}));
  QVERIFY(bwtest::PutStock(b, QStringLiteral("IN0"), QStringLiteral("主仓库"), QStringLiteral("A01"), "10"));
  testsupport::ScriptedPrompter prompter;
  params::gKeyEnter = 3;  // Enter closes a cell and stays on it

  QPointer<dlgOrder> w = ShownPosting(bwtest::OpenBillWindow(b, 54));
  TypePostingLine(*w, QStringLiteral("A01"), QStringLiteral("1"));
  QCOMPARE(bwtest::WindowLines(*w), 1);
  grid::FlexGrid& g = *w->LineGrid();
  QCOMPARE(g.TextMatrix(0, g.ColIndex("SalePrice")), QStringLiteral("新售价"));
  QCOMPARE(g.DecimalMatrix(1, g.ColIndex("SalePrice")), Decimal(5));
  QVERIFY(testsupport::TypeIntoCell(g, 1, g.ColIndex("SalePrice"), QStringLiteral("8")));
  QVERIFY(testsupport::TypeIntoCell(g, 1, g.ColIndex("Price1"), QStringLiteral("9")));
  QCOMPARE(g.DecimalMatrix(1, g.ColIndex("SalePrice")), Decimal(8));
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), kSavedNew);
  const QString code = w->CodeBox()->text();
  QCOMPARE(b.dec("Select SalePrice From Pub_CJB Where Code='A01'"), Decimal(8));
  QCOMPARE(b.dec("Select Price1 From Pub_CJB Where Code='A01'"), Decimal(9));
  QCOMPARE(b.dec("Select Price2 From Pub_CJB Where Code='A01'"), Decimal(7));
  QCOMPARE(b.dec("Select SalePrice From JXC_IOCKCJB Where BillCode=?", {code}), Decimal(8));
  w->close();
  QTRY_VERIFY(!w);

  // Opened again and saved again, the bill keeps the price it set.
  QVERIFY(b.db().Execute(QStringLiteral("Update Pub_CJB Set SalePrice=5 Where Code='A01'")));
  w = ShownPosting(bwtest::OpenStoredBill(b, 54, code, 3));
  QCOMPARE(w->LineGrid()->DecimalMatrix(1, w->LineGrid()->ColIndex("SalePrice")), Decimal(8));
  w->editor().SetChanged();
  prompter.clear();
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), kResaved);
  QCOMPARE(b.dec("Select SalePrice From Pub_CJB Where Code='A01'"), Decimal(8));
  w->close();
  QTRY_VERIFY(!w);

  // The next sale is offered and priced at 8.
  w = ShownPosting(bwtest::OpenBillWindow(b, 41));
  SetPostingHeader(*w, QStringLiteral("outck"), QStringLiteral("主仓库"));
  SetPostingHeader(*w, QStringLiteral("customer"), QStringLiteral("散客"));
  QCOMPARE(TypePostingLine(*w, QStringLiteral("A01"), QStringLiteral("2")), QStringLiteral("8"));
  prompter.clear();
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), kSavedNew);
  QCOMPARE(b.dec("Select CJPrice From JXC_IOCKCJB Where BillCode=?", {w->CodeBox()->text()}), Decimal(8));
  QCOMPARE(b.dec("Select TotalPrice From JXC_IOCK Where Code=?", {w->CodeBox()->text()}), Decimal(16));
  w->close();
}

void TestBillPostings::resaveWithAnotherPartnerRecomputesTheFirst_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("table");
  QTest::addColumn<QString>("ck");
  for (int engine : {0, 1}) {
    const char* e = engine == 0 ? "sqlite " : "pg ";
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "purchase receipt, vendor"))
        << engine << 31 << "vender" << "Pub_Vender" << "inck";
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "sales delivery, customer"))
        << engine << 41 << "customer" << "Pub_Customer" << "outck";
  }
}

// Used to go wrong: a bill re-saved under another partner was added to the
// second one and stayed owed to the first.
void TestBillPostings::resaveWithAnotherPartnerRecomputesTheFirst() {
  QFETCH(int, kind);
  QFETCH(QString, field);
  QFETCH(QString, table);
  QFETCH(QString, ck);
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", 10}, {"SalePrice", 10}}));
  QVERIFY(bwtest::PutStock(b, QStringLiteral("IN0"), QStringLiteral("主仓库"), QStringLiteral("A01"), "10"));
  const bool vendor = kind == 31;
  QVERIFY(vendor ? b.addVender("P1", "ACME") : b.addCustomer("P1", "ACME"));
  QVERIFY(vendor ? b.addVender("P2", "BETA") : b.addCustomer("P2", "BETA"));
  testsupport::ScriptedPrompter prompter;
  const auto owed = [&](const char* partner) {
    return b.dec(QStringLiteral("Select TotalWSFMoney From %1 Where Code=?").arg(table), {QString::fromLatin1(partner)});
  };

  QPointer<dlgOrder> w = ShownPosting(bwtest::OpenBillWindow(b, kind));
  SetPostingHeader(*w, ck, QStringLiteral("主仓库"));
  bwtest::TypeHeader(*w, field, QStringLiteral("ACME"));
  TypePostingLine(*w, QStringLiteral("A01"), QStringLiteral("3"));
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), kSavedNew);
  const QString code = w->CodeBox()->text();
  QCOMPARE(owed("P1").abs(), Decimal(30));
  w->close();
  QTRY_VERIFY(!w);

  w = ShownPosting(bwtest::OpenStoredBill(b, kind, code, 3));
  bwtest::TypeHeader(*w, field, QStringLiteral("BETA"));
  QCOMPARE(w->editor().Order()->CustomerCode, QStringLiteral("P2"));
  prompter.clear();
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), kResaved);
  QCOMPARE(owed("P1"), Decimal(0));
  QCOMPARE(owed("P2").abs(), Decimal(30));
  w->close();
}

void TestBillPostings::statusCommandsActOnTheStoredBill_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("flag");
  QTest::addColumn<QString>("done");
  for (int engine : {0, 1}) {
    const char* e = engine == 0 ? "sqlite " : "pg ";
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "audit")) << engine << "Audit" << "CheckFlag" << "单据审核成功！";
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "execute")) << engine << "exec" << "FlagE" << "单据执行成功！";
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "reference")) << engine << "execf" << "FlagF" << "单据引用成功！";
  }
}

// Used to go wrong: 审核 of a stored bill with unsaved edits wrote the
// window's totals (1 × 10 stored, 3 typed: TotalPrice 30, the line still 1),
// and closing then asked nothing.
void TestBillPostings::statusCommandsActOnTheStoredBill() {
  QFETCH(QString, action);
  QFETCH(QString, flag);
  QFETCH(QString, done);
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", 10}, {"SalePrice", 10}}));
  QVERIFY(bwtest::StoredBill(b, 31, QStringLiteral("R1"), QStringLiteral("张三"), QStringLiteral("主仓库")));
  testsupport::ScriptedPrompter prompter;
  params::gKeyEnter = 3;
  QPointer<dlgOrder> w = ShownPosting(bwtest::OpenStoredBill(b, 31, QStringLiteral("R1"), 3));
  grid::FlexGrid& g = *w->LineGrid();
  QVERIFY(testsupport::TypeIntoCell(g, 1, g.ColIndex("Amount"), QStringLiteral("3")));
  QVERIFY(w->editor().Changed());
  const auto stored = [&](const QString& column) {
    return b.dec(QStringLiteral("Select %1 From JXC_IOCK Where Code='R1'").arg(column));
  };

  // Not saved: the command does not run.
  prompter.answerMessage(platform::No);
  prompter.clear();
  w->Action(action)->trigger();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据已经改变，是否保存当前单据?"));
  QCOMPARE(stored(flag), Decimal(0));
  QCOMPARE(stored("TotalPrice"), Decimal(10));
  QCOMPARE(b.dec("Select Amount From JXC_IOCKCJB Where BillCode='R1'"), Decimal(1));

  // Saved first: the flag goes onto the bill as now stored.
  prompter.answerMessage(platform::Yes);
  prompter.clear();
  w->Action(action)->trigger();
  QCOMPARE(prompter.lastMessage(), done);
  QCOMPARE(stored(flag), Decimal(1));
  QCOMPARE(stored("TotalPrice"), Decimal(30));
  QCOMPARE(b.dec("Select Amount From JXC_IOCKCJB Where BillCode='R1'"), Decimal(3));
  QVERIFY(!w->editor().Changed());
  prompter.clear();
  w->close();
  QTRY_VERIFY(!w);
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
}

// Used to go wrong: an order audited again while its earlier prepayment was
// already audited showed nothing at all, neither the audit nor why no
// prepayment came.
void TestBillPostings::reauditBesideAnAuditedPrepaymentSaysWhy() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", 10}, {"SalePrice", 10}}));
  QVERIFY(b.addCustomer("C01", "ACME"));
  QVERIFY(bwtest::StoredBill(b, 2, QStringLiteral("SO1")));
  QVERIFY(b.exec("Update JXC_Order Set YUSFK=4, Customer='ACME', CustomerCode='C01' Where Code='SO1'"));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = ShownPosting(bwtest::OpenStoredBill(b, 2, QStringLiteral("SO1"), 3));
  w->Action("Audit")->trigger();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据审核成功,自动产生了一张预收付款单，请注意查看！"));
  QCOMPARE(b.count("Select Count(*) From JXC_SFB Where OldCode='SO1'"), 1);
  // The prepayment is audited; the order is unaudited and audited again.
  QVERIFY(b.exec("Update JXC_SFB Set CheckFlag=1 Where OldCode='SO1'"));
  w->Action("Audit")->trigger();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据反审核成功！"));
  prompter.clear();
  w->Action("Audit")->trigger();
  QCOMPARE(prompter.lastMessage(),
           QStringLiteral("单据审核成功,该订单的预收付款单已经审核或执行，没有重新产生预收付款单！"));
  QCOMPARE(b.count("Select Count(*) From JXC_SFB Where OldCode='SO1'"), 1);
  QCOMPARE(b.dec("Select CheckFlag From JXC_Order Where Code='SO1'"), Decimal(1));
  w->close();
}

TV_TEST_MAIN(TestBillPostings)
#include "tst_billpostings.moc"
