// Typing into the bill window's lines through the view: a table of cell
// edits on goods, fee and stock-take lines, each with the cell it leaves,
// the message or question it brings, and what the bill stores after F9;
// a saved line's locked cells and the derived sums that refuse typing; and a
// consumption line's quantity typed on a hand card opened for adding
// consumption, on both engines.

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTreeWidget>
#include <QtTest>

#include "app/InstallServices.h"
#include "billwindow/helpers/EditorFixture.h"
#include "billwindow/helpers/WindowFixture.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/ShippedData.h"
#include "core/db/Recordset.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "goods/ModelLineGrid.h"
#include "goods/clsMtl.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExTotals.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "params/ValueDicts.h"
#include "road/helpers/RoadTiles.h"
#include "rooms/clsHotel.h"
#include "rooms/mdlHotelRate.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;

namespace {

goods::MtlPtr RowLine(dlgOrder& w, int row) { return goods::ModelLineGrid(*w.LineGrid()->model()).RowMtl(row); }

// The demo's rooms and goods on the books, with the checkout (and the goods
// services when asked), at 20:00.
bool DemoBooks(billstest::Books& b, bool goodsServices = false) {
  app::InstallCheckout();
  if (goodsServices) app::InstallGoods();
  b.clock().set(QDateTime(QDate(2026, 12, 14), QTime(20, 0)));
  QString error;
  const bool ok = core::ShippedData::LoadDemoRows(b.db(), &error);
  if (!ok) qWarning("%s", qPrintable(error));
  return ok;
}

// The hand card A001 opened for adding consumption, shown.
dlgOrder* AddingConsumption(billstest::Books& b) {
  auto* w = new dlgOrder(b.session(), b.sys());
  w->InitEx(roadtest::TileByCode(b.db(), QStringLiteral("YL_SP"), QStringLiteral("A001")), 2603, 0, 0, {});
  w->SetMsgID(1164);
  w->LoadWindow();
  w->show();
  return w;
}

// A new line of goods 0511 (list price 10), as the goods picker hands it
// over; its row, or -1.
int PickedConsumptionLine(dlgOrder& w) {
  grid::FlexGrid& g = *w.LineGrid();
  const int rows = g.Rows();
  if (w.InsertMtl(bwtest::PickedLine(QStringLiteral("0511"), "1", "3", "10")) != fields::PickAnswer::Done ||
      g.Rows() != rows + 1)
    return -1;
  int row = -1;
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    if (RowLine(w, r) && !RowLine(w, r)->IsSaved) row = r;
  return row;
}

}  // namespace

class TestCellEdits : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void typedCellIsCheckedAndStored_data();
  void typedCellIsCheckedAndStored();
  void savedLineAndSumsRefuseTyping();
  void consumptionQuantityTypedChangesLineAndTotal_data() { testsupport::AddEngineRows(); }
  void consumptionQuantityTypedChangesLineAndTotal();
  void emptyInputRowIsNotStored_data() { testsupport::AddEngineRows(); }
  void emptyInputRowIsNotStored();
  void consumptionPriceAsksTheCheckoutRight_data();
  void consumptionPriceAsksTheCheckoutRight();
  void priceDialogAsksTheCheckoutRight_data();
  void priceDialogAsksTheCheckoutRight();
  void lineCellsOfferTheDictionaryAndItsEditor_data() { testsupport::AddEngineRows(); }
  void lineCellsOfferTheDictionaryAndItsEditor();
  void rateChosenFromTheListIsStoredAsItsNumber_data() { testsupport::AddEngineRows(); }
  void taxRateHasNoTotalUnderTheLines_data() { testsupport::AddEngineRows(); }
  void taxRateHasNoTotalUnderTheLines();
  void rateChosenFromTheListIsStoredAsItsNumber();
};

void TestCellEdits::typedCellIsCheckedAndStored_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("answer");     // the answer to a question (0: none asked)
  QTest::addColumn<bool>("accepted");  // the cell took the text
  QTest::addColumn<QString>("cell");   // the cell's text afterwards
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("column");  // the stored column of the line after F9 (empty: not saved)
  QTest::addColumn<QString>("stored");
  const int yes = platform::Yes, no = platform::No;
  const struct {
    const char* name;
    int kind;
    const char* key;
    const char* typed;
    int answer;
    bool accepted;
    const char* cell;
    const char* message;
    const char* column;
    const char* stored;
  } rows[] = {
      {"quantity", 31, "Amount", "3", 0, true, "3", "", "Amount", "3"},
      {"quantity read by its leading number", 31, "Amount", "2x", 0, true, "2", "", "Amount", "2"},
      {"price with tax gives the deal price", 31, "Price", "4", 0, true, "4", "", "CJPrice", "4"},
      {"list price", 31, "OriginPrice", "6", 0, true, "6", "", "CJPrice", "6"},
      {"tax rate keeps the deal price", 31, "Cess", "17", 0, true, "17", "", "CJPrice", "5"},
      {"discount", 41, "Agio", "0.8", 0, true, "0.8", "", "Agio", "0.8"},
      {"remark trimmed", 31, "Remark", "  no ice  ", 0, true, "no ice", "", "Remark", "no ice"},
      {"unit converted", 31, "Unit", "box", 0, true, "box", "", "OriginPrice", "50"},
      {"unit without conversion kept on Yes", 31, "Unit", "bag", yes, true, "bag", "不支持单位pc 到 bag换算，确信要更改吗？",
       "Unit", "bag"},
      {"unit without conversion refused on No", 31, "Unit", "bag", no, false, "pc", "不支持单位pc 到 bag换算，确信要更改吗？",
       "", ""},
      {"another goods code replaces the line", 31, "CLCode", "B01", 0, true, "B01", "", "CLCode", "B01"},
      {"delivery above the order asked, No", 41, "Amount", "6", no, false, "1", "您输入的出库数量[6]已超出该订单的未执行数量[5]您确认保存吗？",
       "", ""},
      {"delivery above the order asked, Yes", 41, "Amount", "6", yes, true, "6", "您输入的出库数量[6]已超出该订单的未执行数量[5]您确认保存吗？",
       "Amount", "6"},
      {"counted quantity against the book", 56, "PDAmount", "5", 0, true, "5", "", "Amount", "-3"},
      {"settled above what the bill owes", 71, "BCSFMoney", "10.01", 0, false, "", "本次收付金额不能大于未收付的金额", "", ""},
      {"settled within what the bill owes", 71, "BCSFMoney", "10", 0, true, "10", "", "BCSFMoney", "10"},
  };
  for (int engine : {0, 1})
    for (const auto& r : rows)
      QTest::newRow(qPrintable(QString::fromLatin1(engine == 0 ? "sqlite " : "pg ") + QString::fromUtf8(r.name)))
          << engine << r.kind << QString::fromLatin1(r.key) << QString::fromUtf8(r.typed) << r.answer << r.accepted
          << QString::fromUtf8(r.cell) << QString::fromUtf8(r.message) << QString::fromLatin1(r.column)
          << QString::fromUtf8(r.stored);
}

void TestCellEdits::typedCellIsCheckedAndStored() {
  QFETCH(int, kind);
  QFETCH(QString, key);
  QFETCH(QString, typed);
  QFETCH(int, answer);
  QFETCH(bool, accepted);
  QFETCH(QString, cell);
  QFETCH(QString, message);
  QFETCH(QString, column);
  QFETCH(QString, stored);
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", 5}, {"SalePrice", 5}, {"Unit", "pc"}}));
  QVERIFY(b.addGoods("B01", "可乐", {{"CostPrice", 3}, {"SalePrice", 3}}));
  QVERIFY(bwtest::PutStock(b, QStringLiteral("IN0"), QStringLiteral("主仓库"), QStringLiteral("A01"), "8"));
  if (kind == 71) QVERIFY(bwtest::StoredBill(b, 31, QStringLiteral("P1")));
  // A box holds ten pieces.
  params::mdlSystem::gUnitDict.Clear();
  params::mdlSystem::gUnitDict.Add(QStringLiteral("Kpc"), {QStringLiteral("pc"), 1, QStringLiteral("pc")});
  params::mdlSystem::gUnitDict.Add(QStringLiteral("Kbox"), {QStringLiteral("pc"), 10, QStringLiteral("box")});
  // The shipped purchase layout keeps 单位 and 含税单价 read-only; an
  // administrator opens them for typing in the column settings.
  QVERIFY(b.sys().Execute(
      QStringLiteral("Update GridDisp Set EditType='tpEdit' Where GridType=5 And [Key] In ('Unit','Price')")));
  testsupport::ScriptedPrompter prompter;
  // Enter closes the cell and stays: the test looks at that cell alone.
  params::gKeyEnter = 3;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, kind);
  if (bills::HeaderControl* ck = w->Header()->GetItem(kind == 41 ? QStringLiteral("outck") : QStringLiteral("inck")))
    ck->SetText(QStringLiteral("主仓库"));
  if (bills::HeaderControl* customer = w->Header()->GetItem(QStringLiteral("customer")))
    customer->SetText(QStringLiteral("散客"));
  if (kind == 71) {
    QCOMPARE(w->InsertFeeByRelOrder(QStringLiteral("P1"), 31), fields::PickAnswer::Done);
  } else {
    goods::clsMtl line = bwtest::PickedLine(QStringLiteral("A01"), kind == 56 ? "0" : "1", "5");
    if (kind == 41) {
      // Drawn from a sales order that still holds 5.
      line.RelBillCode = QStringLiteral("SO1");
      line.RelOrderType = 2;
      line.UnAmountExec = 5;
    }
    w->InsertMtl(line);
  }
  grid::FlexGrid& g = *w->LineGrid();
  const int col = g.ColIndex(key);
  QVERIFY2(col > 0, qPrintable(key));
  if (answer != 0) prompter.answerMessage(platform::Answer(answer));
  prompter.clear();
  QCOMPARE(testsupport::TypeIntoCell(g, 1, col, typed), accepted);
  if (!accepted) {
    // A refused text stays in the cell's editor; Esc drops it.
    QVERIFY(g.IsEditing());
    QCOMPARE(g.EditText(), typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!g.IsEditing());
  }
  if (message.isEmpty()) QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  else QVERIFY2(prompter.lastMessage().startsWith(message), qPrintable(prompter.lastMessage()));
  QCOMPARE(g.TextMatrix(1, col), cell);
  if (!column.isEmpty()) {
    QTest::keyClick(w.data(), Qt::Key_F9);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
    const QString table = kind == 71 ? QStringLiteral("JXC_SFDetail") : QStringLiteral("JXC_IOCKCJB");
    const QVariant v = b.scalar(QStringLiteral("Select %1 From %2 Where BillCode=?").arg(column, table), {w->CodeBox()->text()});
    bool number = false;
    stored.toDouble(&number);
    if (number) QVERIFY2(core::Decimal::FromVariant(v) == core::Decimal::Parse(stored).value(), qPrintable(v.toString()));
    else QCOMPARE(v.toString(), stored);
  }
  w->editor().SetChanged(false);
  w->close();
  params::mdlSystem::gUnitDict.Clear();
  params::gKeyEnter = 0;
}

// Used to go wrong: nothing in the lines took typing; now a stored line
// takes only its rate, remark, discount and quantity, and sums never.
void TestCellEdits::savedLineAndSumsRefuseTyping() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(b.addGoods("A01", "矿泉水"));
  QVERIFY(bwtest::StoredBill(b, 31, QStringLiteral("R1")));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = bwtest::OpenStoredBill(b, 31, QStringLiteral("R1"), 3);
  grid::FlexGrid& g = *w->LineGrid();
  QVERIFY(RowLine(*w, 1)->IsSaved);
  QVERIFY(!testsupport::TypeIntoCell(g, 1, g.ColIndex("OriginPrice"), QStringLiteral("9")));
  QVERIFY(!testsupport::TypeIntoCell(g, 1, g.ColIndex("SumP"), QStringLiteral("9")));
  QVERIFY(!testsupport::TypeIntoCell(g, 1, g.ColIndex("CLName"), QStringLiteral("水")));
  // The same text again changes nothing and leaves the bill unchanged.
  QVERIFY(testsupport::TypeIntoCell(g, 1, g.ColIndex("Amount"), g.TextMatrix(1, g.ColIndex("Amount"))));
  QVERIFY(!w->editor().Changed());
  QVERIFY(testsupport::TypeIntoCell(g, 1, g.ColIndex("Amount"), QStringLiteral("4")));
  QVERIFY(w->editor().Changed());
  QVERIFY(!RowLine(*w, 1)->IsSaved);
  // Once changed the line is open again.
  QVERIFY(testsupport::TypeIntoCell(g, 1, g.ColIndex("OriginPrice"), QStringLiteral("9")));
  QCOMPARE(g.TextMatrix(1, g.ColIndex("SumP")).toDouble(), 36.0);
  w->editor().SetChanged(false);
  w->close();
}

// Typing 3 into the 数量 cell of a consumption line through the view
// changes the line and the bill's total, and OK stores it. With the goods
// services the program installs, Enter after the quantity of the last line
// walks on to a new input row with its code cell open (it once looked as if
// the quantity were refused); Escape leaves that row and the save drops it.
void TestCellEdits::consumptionQuantityTypedChangesLineAndTotal() {
  BILLS_OPEN(b);
  QVERIFY(DemoBooks(b, true));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = AddingConsumption(b);
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  grid::FlexGrid& g = *w->LineGrid();
  const int amount = g.ColIndex(QStringLiteral("Amount"));
  QCOMPARE(g.TextMatrix(0, amount), QStringLiteral("数量"));
  const int row = g.FindRow(QStringLiteral("0513"), g.ColIndex(QStringLiteral("CLCode")));
  QVERIFY(row > 0);
  QCOMPARE(row, g.Rows() - 1);
  auto* sums = w->findChild<grid::FlexGrid*>(QStringLiteral("grdSum"));
  QVERIFY(sums);
  const int sumCol = g.ColIndex(QStringLiteral("SumP"));
  const core::Decimal shownBefore = sums->DecimalMatrix(0, sumCol);
  const QString bill = w->editor().Room()->BillCode;
  const core::Decimal storedBefore = b.dec(QStringLiteral("Select TotalPrice From Hotel_BKKD Where BillCode=?"), {bill});
  const int storedLines = b.count(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode=?"), {bill});
  // The quantity is taken and Enter walks on to a new line's code cell.
  QVERIFY(testsupport::TypeIntoCell(g, row, amount, QStringLiteral("3")));
  QCOMPARE(g.Row(), row + 1);
  QCOMPARE(g.Col(), g.ColIndex(QStringLiteral("CLCode")));
  QVERIFY(g.IsEditing());
  QVERIFY(RowLine(*w, row + 1) && RowLine(*w, row + 1)->Code.isEmpty());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QVERIFY(!g.IsEditing());
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(RowLine(*w, row)->Amount(), core::Decimal(3));
  QCOMPARE(g.DecimalMatrix(row, sumCol), core::Decimal(24));
  QCOMPARE(sums->DecimalMatrix(0, sumCol) - shownBefore, core::Decimal(16));
  // Insert adds an empty goods line to a consumption bill, not a fee row.
  const int rows = g.Rows();
  testsupport::PressGridKey(g, Qt::Key_Insert);
  QCOMPARE(g.Rows(), rows + 1);
  QVERIFY(RowLine(*w, g.Rows() - 1));
  QVERIFY(RowLine(*w, g.Rows() - 1)->Code.isEmpty());
  QTest::keyClick(w.data(), Qt::Key_F8);
  QTRY_VERIFY(!w || !w->isVisible());
  QCOMPARE(b.dec(QStringLiteral("Select Amount From Hotel_XFMX Where BillCode=? And CLCode='0513'"), {bill}),
           core::Decimal(3));
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode=?"), {bill}), storedLines);
  QCOMPARE(b.dec(QStringLiteral("Select TotalPrice From Hotel_BKKD Where BillCode=?"), {bill}) - storedBefore,
           core::Decimal(16));
}

void TestCellEdits::consumptionPriceAsksTheCheckoutRight_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("right");   // the cashier holds 结账修改
  QTest::addColumn<bool>("typable");
  QTest::addColumn<bool>("asked");   // the right is asked (else: the layout locks the column)
  const struct {
    const char* name;
    const char* key;
    const char* typed;
    bool right;
    bool typable;
    bool asked;
  } rows[] = {
      {"price without the right", "Price", "0", false, false, true},
      {"discount without the right", "Agio", "0.5", false, false, true},
      {"list price, locked by the layout", "OriginPrice", "0", true, false, false},
      {"price with the right", "Price", "0", true, true, false},
  };
  for (int engine : {0, 1})
    for (const auto& r : rows)
      QTest::newRow(qPrintable(QString::fromLatin1(engine == 0 ? "sqlite " : "pg ") + QString::fromLatin1(r.name)))
          << engine << QString::fromLatin1(r.key) << QString::fromLatin1(r.typed) << r.right << r.typable << r.asked;
}

// Used to go wrong: a cashier without 结账修改 typed 单价 0 or 原价 0 into a
// consumption line and the line was stored at 0; only 折扣 was refused.
void TestCellEdits::consumptionPriceAsksTheCheckoutRight() {
  QFETCH(QString, key);
  QFETCH(QString, typed);
  QFETCH(bool, right);
  QFETCH(bool, typable);
  QFETCH(bool, asked);
  BILLS_OPEN(b);
  QVERIFY(DemoBooks(b, true));
  bwtest::UserWithRights cashier(b, 1164, right ? QStringLiteral("AAAA") : QStringLiteral("AA"));
  QVERIFY(cashier.ok);
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = AddingConsumption(b);
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  grid::FlexGrid& g = *w->LineGrid();
  const QString bill = w->editor().Room()->BillCode;
  const int stored = b.count(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode=?"), {bill});
  const int row = PickedConsumptionLine(*w);
  QVERIFY(row > 0);
  const QString code = RowLine(*w, row)->Code;
  const core::Decimal listPrice = RowLine(*w, row)->CJPrice();
  QVERIFY(listPrice > core::Decimal(0));
  prompter.clear();
  QCOMPARE(testsupport::TypeIntoCell(g, row, g.ColIndex(key), typed), typable);
  if (asked) QVERIFY2(prompter.lastMessage().contains(QStringLiteral("结账修改")), qPrintable(prompter.lastMessage()));
  else QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  if (!typable) QCOMPARE(RowLine(*w, row)->CJPrice(), listPrice);
  prompter.clear();
  QTest::keyClick(w.data(), Qt::Key_F8);
  QTRY_VERIFY2(!w || !w->isVisible(), qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode=?"), {bill}), stored + 1);
  const core::Decimal after = b.dec(
      QStringLiteral("Select CJPrice From Hotel_XFMX Where BillCode=? And CLCode=? Order By ID Desc"), {bill, code});
  if (!typable) QCOMPARE(after, listPrice);
  else QCOMPARE(after, core::Decimal(0));
}

void TestCellEdits::priceDialogAsksTheCheckoutRight_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("right");  // the cashier holds 结账修改
  QTest::addColumn<bool>("asked");
  QTest::addColumn<QString>("stored");  // the line's deal price after F8 (empty: the list price)
  const struct {
    const char* name;
    const char* box;
    const char* typed;
    bool right;
    bool asked;
    const char* stored;
  } rows[] = {
      {"list price 0 without the right", "txtOriginPrice", "0", false, true, ""},
      {"deal price lowered without the right", "txtCJPrice", "4", false, true, ""},
      {"taxed price 0 without the right", "txtPrice", "0", false, true, ""},
      {"list price raised without the right", "txtOriginPrice", "12", false, false, "12"},
      {"list price 0 with the right", "txtOriginPrice", "0", true, false, "0"},
  };
  for (int engine : {0, 1})
    for (const auto& r : rows)
      QTest::newRow(qPrintable(QString::fromLatin1(engine == 0 ? "sqlite " : "pg ") + QString::fromLatin1(r.name)))
          << engine << QString::fromLatin1(r.box) << QString::fromLatin1(r.typed) << r.right << r.asked
          << QString::fromLatin1(r.stored);
}

// Used to go wrong: a cashier without 结账修改 opened the price dialog from
// the 单价 cell's button, typed 原价 0 and pressed Enter; the line was stored
// at 0 without a word, since the dialog asked only when the discount moved.
void TestCellEdits::priceDialogAsksTheCheckoutRight() {
  QFETCH(QString, box);
  QFETCH(QString, typed);
  QFETCH(bool, right);
  QFETCH(bool, asked);
  QFETCH(QString, stored);
  BILLS_OPEN(b);
  QVERIFY(DemoBooks(b, true));
  bwtest::UserWithRights cashier(b, 1164, right ? QStringLiteral("AAAA") : QStringLiteral("AA"));
  QVERIFY(cashier.ok);
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = AddingConsumption(b);
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  const QString bill = w->editor().Room()->BillCode;
  const int row = PickedConsumptionLine(*w);
  QVERIFY(row > 0);
  const core::Decimal listPrice = RowLine(*w, row)->CJPrice();
  QVERIFY(listPrice > core::Decimal(0));
  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgPrice"), [&](QDialog& d) {
    auto* e = d.findChild<QLineEdit*>(box);
    QVERIFY(e);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, typed);
    QTest::keyClick(e, Qt::Key_Return);
  });
  prompter.clear();
  bwtest::PressCell(*w, row, QStringLiteral("Price"), 4);
  QCOMPARE(script.met(), QStringList{"dlgPrice"});
  if (asked) QVERIFY2(prompter.lastMessage().contains(QStringLiteral("结账修改")), qPrintable(prompter.lastMessage()));
  else QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  const core::Decimal expected = stored.isEmpty() ? listPrice : core::Decimal::LeadingNumber(stored);
  QCOMPARE(RowLine(*w, row)->CJPrice(), expected);
  prompter.clear();
  QTest::keyClick(w.data(), Qt::Key_F8);
  QTRY_VERIFY2(!w || !w->isVisible(), qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
  QCOMPARE(b.dec(QStringLiteral("Select CJPrice From Hotel_XFMX Where BillCode=? And CLCode='0511' Order By ID Desc"),
                 {bill}),
           expected);
}

// Used to go wrong: an input row left empty (a new row, then Escape) was
// stored as a consumption line with no code and quantity 0, shown on the
// board, the receipt and the stock ledger.
void TestCellEdits::emptyInputRowIsNotStored() {
  BILLS_OPEN(b);
  QVERIFY(DemoBooks(b));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = AddingConsumption(b);
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  grid::FlexGrid& g = *w->LineGrid();
  const QString bill = w->editor().Room()->BillCode;
  const int stored = b.count(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode=?"), {bill});
  QVERIFY(testsupport::ClickCell(g, g.Rows() - 1, g.ColIndex(QStringLiteral("Amount"))));
  const int rows = g.Rows();
  testsupport::PressGridKey(g, Qt::Key_Insert);
  QCOMPARE(g.Rows(), rows + 1);
  QVERIFY(testsupport::TypeAndCancel(g, g.Rows() - 1, g.ColIndex(QStringLiteral("CLCode")), QStringLiteral("05")));
  prompter.clear();
  QTest::keyClick(w.data(), Qt::Key_F8);
  QTRY_VERIFY2(!w || !w->isVisible(), qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode=?"), {bill}), stored);
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode=? And (CLCode Is Null Or CLCode='')"),
                   {bill}),
           0);
}

// The line grid once had no drop-down lists at all: a column named like a
// dictionary now offers its values, and "编辑..." at the list's end opens the
// dictionary to pick from.
void TestCellEdits::lineCellsOfferTheDictionaryAndItsEditor() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  // A dictionary named like the lines' 备注 column, as an administrator makes it.
  QVERIFY(b.insert("Pub_TypeList", {{"ID", 9001}, {"ParentID", 0}, {"OrderNo", 9001}, {"Code", "Remark"},
                                    {"Name", "备注"}, {"GridType", 12}}));
  QVERIFY(b.insert("Pub_TypeDetail", {{"ObjID", 9001}, {"ID", 9001}, {"ParentID", 0}, {"Code", "01"}, {"Name", "少冰"},
                                      {"OrderNo", 1}}));
  QVERIFY(b.insert("Pub_TypeDetail", {{"ObjID", 9001}, {"ID", 9002}, {"ParentID", 0}, {"Code", "02"}, {"Name", "去冰"},
                                      {"OrderNo", 2}}));
  params::mdlSystem::InitSysComboList(b.db());
  testsupport::ScriptedPrompter prompter;
  params::gKeyEnter = 3;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, 31);
  w->Header()->GetItem(QStringLiteral("inck"))->SetText(QStringLiteral("主仓库"));
  QCOMPARE(w->InsertMtl(bwtest::PickedLine(QStringLiteral("A01"), "1", "5")), fields::PickAnswer::Done);
  grid::FlexGrid& g = *w->LineGrid();
  const int remark = g.ColIndex(QStringLiteral("Remark"));
  QVERIFY(remark > 0);
  QCOMPARE(g.ColComboList(remark), QStringLiteral("||少冰|去冰|      编辑...|"));
  QVERIFY(testsupport::TypeIntoCell(g, 1, remark, QStringLiteral("去冰")));
  QCOMPARE(g.TextMatrix(1, remark), QStringLiteral("去冰"));

  // The last entry opens the dictionary; its chosen value comes into the cell.
  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgTypeSet"), [](QDialog& d) {
    auto& set = static_cast<dictionaries::ui::dlgTypeSet&>(d);
    QCOMPARE(set.Key(), QStringLiteral("9001K"));
    grid::FlexGrid& values = *set.grdPage();
    const int row = values.FindRow(QStringLiteral("少冰"), values.ColIndex(QStringLiteral("Name")));
    QVERIFY(row > 0);
    values.setRow(row);
    set.ToolCommand(QStringLiteral("Select"));
  });
  auto* list = qobject_cast<QComboBox*>(testsupport::OpenCellEditor(g, 1, remark));
  QVERIFY(list);
  list->setCurrentIndex(list->findText(QStringLiteral("      编辑...")));
  QVERIFY(list->currentIndex() > 0);
  QTest::keyClick(list->isEditable() ? static_cast<QWidget*>(list->lineEdit()) : list, Qt::Key_Return);
  QCoreApplication::processEvents();
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgTypeSet")});
  QVERIFY(!g.IsEditing());
  QCOMPARE(g.TextMatrix(1, remark), QStringLiteral("少冰"));
  // Back in the bill window after the dictionary closed.
  w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.data()));
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  QCOMPARE(b.scalar(QStringLiteral("Select Remark From JXC_IOCKCJB Where BillCode=?"), {w->CodeBox()->text()}).toString(),
           QStringLiteral("少冰"));
  w->close();
  params::gKeyEnter = 0;
}

// The rate lists are numbered entries in a list open to typing ("|#0;缺省计费|#1;…"):
// the window looked for a list starting with "#" and so stored rate 0 for
// any choice. The chosen rate's number reaches the line and the store.
void TestCellEdits::rateChosenFromTheListIsStoredAsItsNumber() {
  BILLS_OPEN(b);
  QVERIFY(DemoBooks(b, true));
  // The rate column an administrator adds to the consumption lines in the column settings.
  QVERIFY(b.sys().Execute(
      QStringLiteral("Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, Name, Width, DataType, Alignment, "
                     "IsHidden, EditType) Values (90210599, 2105, 14, 'RateType', '计费方式', '计费方式', 900, 3, 7, 0, "
                     "'tpEdit')")));
  grid::mdlGridEx::ReloadGridDisp(nullptr, 2105, 0);
  params::mdlSystem::InitSysComboList(b.db());
  rooms::mdlHotel::ReloadRateList(b.session());
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = AddingConsumption(b);
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  grid::FlexGrid& g = *w->LineGrid();
  const int rate = g.ColIndex(QStringLiteral("RateType"));
  QVERIFY(rate > 0);
  QVERIFY2(g.ColComboList(rate).startsWith(QStringLiteral("|#0;缺省计费|#1;日间钟点|#2;豪华钟点")),
           qPrintable(g.ColComboList(rate)));
  const int row = g.FindRow(QStringLiteral("0513"), g.ColIndex(QStringLiteral("CLCode")));
  QVERIFY(row > 0);
  QVERIFY(RowLine(*w, row)->IsSaved);
  QVERIFY(testsupport::TypeIntoCell(g, row, rate, QStringLiteral("豪华钟点")));
  QCOMPARE(RowLine(*w, row)->RateType, 2);
  QCOMPARE(g.DisplayText(row, rate), QStringLiteral("豪华钟点"));
  const QString bill = w->editor().Room()->BillCode;
  QTest::keyClick(w.data(), Qt::Key_F8);
  QTRY_VERIFY(!w || !w->isVisible());
  QCOMPARE(b.scalar(QStringLiteral("Select RateType From Hotel_XFMX Where BillCode=? And CLCode='0513'"), {bill}).toInt(),
           2);
  QVERIFY(b.sys().Execute(QStringLiteral("Delete From GridDisp Where ID=90210599")));
  grid::mdlGridEx::ReloadGridDisp(nullptr, 2105, 0);
}

// The sum row under a purchase receipt's lines added the lines' tax rates:
// two lines at 13 showed 26 under 税率 (and "0" while none was typed). A rate
// has no total, as a price has none; the quantity and the amount have theirs.
void TestCellEdits::taxRateHasNoTotalUnderTheLines() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  QVERIFY(b.addGoods("A02", "苏打水"));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, 31);
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  QCOMPARE(w->InsertMtl(bwtest::PickedLine(QStringLiteral("A01"), "2", "5")), fields::PickAnswer::Done);
  QCOMPARE(w->InsertMtl(bwtest::PickedLine(QStringLiteral("A02"), "3", "4")), fields::PickAnswer::Done);
  grid::FlexGrid& g = *w->LineGrid();
  auto* sum = w->findChild<grid::FlexGrid*>(QStringLiteral("grdSum"));
  QVERIFY(sum && sum->isVisible());
  auto under = [&](const char* key) { return sum->TextMatrix(0, g.ColIndex(QString::fromLatin1(key))); };
  QCOMPARE(under("Cess"), QString());
  const int cess = g.ColIndex(QStringLiteral("Cess"));
  QVERIFY(cess > 0);
  for (int row : {1, 2}) QVERIFY(testsupport::TypeIntoCell(g, row, cess, QStringLiteral("13")));
  QCOMPARE(g.TextMatrix(2, cess).toDouble(), 13.0);
  QCOMPARE(under("Cess"), QString());
  for (const char* price : {"OriginPrice", "Agio", "Price"}) QCOMPARE(under(price), QString());
  QCOMPARE(under("Amount").toDouble(), 5.0);
  QCOMPARE(under("SumP").toDouble(), (10 + 12) * 1.13);
  w->editor().SetChanged(false);
  w->close();
}

TV_TEST_MAIN(TestCellEdits)
#include "tst_celledits.moc"
