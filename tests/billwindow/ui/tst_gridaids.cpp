// The line grid's aids on the bill window: the price and goods-code cell
// buttons of unsaved lines (a press away from the button only draws it),
// the goods-code picker's code, empty and "Find" answers, the date picker
// over a date cell (today for the empty date, Esc restores the text), the
// tips over remarks and goods names; the header's "..." opening the value
// dictionary of its field, and lists 41 and 42 refused without the right;
// the line menu's stock-take book quantities, current stock and renumbering
// by goods code.

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include "billwindow/BillCommands.h"
#include "billwindow/StockTake.h"
#include "billwindow/helpers/EditorFixture.h"
#include "billwindow/ui/LineDialogs.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "bills/helpers/BillsTestDb.h"
#include "billwindow/helpers/WindowFixture.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "fields/CtrlType.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ItemHeaderControls.h"
#include "goods/ModelLineGrid.h"
#include "goods/clsMtl.h"
#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/GridUiHooks.h"
#include "platform/Clock.h"
#include "records/ListPickers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;

namespace {

// Wraps the grid's model afresh on each call and hands out the row's goods object, so a caller
// reads and changes the line itself and not its cell texts. Rows count from the top of the grid,
// fixed rows included: the first goods line is at FixedRows(), not at 0.
goods::MtlPtr AidsLine(dlgOrder& w, int row) { return goods::ModelLineGrid(*w.LineGrid()->model()).RowMtl(row); }

using bwtest::PressCell;

// Puts in a line of 3 at price 2, so its total starts at 6. The returned row is simply the last
// one of the grid, which holds only as long as InsertMtl appends at the end.
int AddWater(dlgOrder& w, bool saved = false) {
  goods::clsMtl water;
  water.Code = QStringLiteral("A01");
  water.name = QStringLiteral("矿泉水");
  water.SetOriginPrice(2);
  water.SetAmount(3);
  w.InsertMtl(water, true);
  const int row = w.LineGrid()->Rows() - 1;
  // Only the flag on the line object is set. Nothing is stored, so a "saved" line here has no row
  // in the database behind it.
  if (saved) AidsLine(w, row)->IsSaved = true;
  return row;
}

// A header field of kind 31 with its "..." button.
bool AddButtonField(billstest::Books& b, int id, const QString& field, const QString& title) {
  // The four placeholders take id, title and twice the field name, since Field and Code get the
  // same text. ObjID and OrderType are both 31, which ties the field to that bill kind. False
  // means the insert failed.
  return b.sys().Execute(
      QStringLiteral("Insert Into OrderField (ID,ObjID,OrderType,GridType,Row,Col,RowCount,ColCount,Title,Field,Code,"
                     "Style,DataFormat,HasButton,DataType,IsMultiLine,CmbStyle,IsLocked,NotNull,btncaption) "
                     "Values (?,31,31,0,4,2,1,1,?,?,?,1,0,1,0,0,0,0,0,'')"),
      {id, title, field, field});
}

// Finds a button by control type and field name together, ignoring the case of the name. Returns
// nullptr when the window has no header or no such button, so callers check the result before they
// click.
fields::ControlItem* HeaderButton(dlgOrder& w, const QString& field) {
  bills::HeaderControls* h = w.Header();
  // The header counts its items from 1, so the loop runs up to and including Count(). The test of
  // h in the condition keeps a missing header from being asked for its count.
  for (int i = 1; h && i <= h->Count(); ++i) {
    auto* c = dynamic_cast<fields::ItemHeaderControl*>(h->Item(i));
    if (c && c->Item() && c->Item()->ControlType == fields::ctCommandButton &&
        c->Item()->FieldName.compare(field, Qt::CaseInsensitive) == 0)
      return c->Item();
  }
  return nullptr;
}

}  // namespace

// One set of books serves the whole class, while each test opens its own bill window. What a test
// stores stays there for the tests after it, so stored bill codes must differ. Qt Test runs the
// slots in the order they are declared.
class TestGridAids : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase();
  void cleanupTestCase();
  void priceButtonActsOnItsRightEdgeOnly();
  void goodsCodeButtonPicksIntoTheRow();
  void datePickerOverADateCell();
  void tipsOverRemarksAndGoodsNames();
  void headerButtonOpensTheFieldsDictionary();
  void vendorPickerShowsOverTheBill();
  void stockTakeCommandsNeedTheWarehouse();
  void stockTakeBookReplacesTheLines();
  void sortByCodeReadsTheStoredLinesInCodeOrder();

 private:
  billstest::Books b_;
  // Answers for the coming pickers, used up from the front. An empty list means the next picker is
  // cancelled; an empty string in the list is a real answer.
  QStringList popAnswers_;
  // Titles of the pickers asked for, in order. The list grows across tests, so a test that counts
  // them clears it first.
  QStringList popAsked_;
};

// Prepares the books, fields and lists before the first window opens. When a check fails here, Qt
// Test runs none of the test functions.
void TestGridAids::initTestCase() {
  QVERIFY2(b_.open(0), qPrintable(b_.error()));
  // The hook answers at once from the two lists, so no picker window comes up. It is global and
  // captures this object, which is why cleanupTestCase takes it out again.
  grid::SetPopParmsHook([this](const grid::PopParmsRequest& r, const std::function<void(QWidget*)>&)
                            -> std::optional<QString> {
    popAsked_ << r.title;
    // No value stands for a cancelled picker. It must stay distinct from an empty string, which
    // clears the row.
    if (popAnswers_.isEmpty()) return std::nullopt;
    return popAnswers_.takeFirst();
  });
  // The apostrophes in code and name would end a string literal in SQL put together without
  // escaping, so picking and storing these goods exercises that case too.
  QVERIFY(b_.addGoods(QStringLiteral("B'02"), QStringLiteral("O'Brien 果汁"), {{"SalePrice", 12}}));
  QVERIFY(AddButtonField(b_, 93101, QStringLiteral("department"), QStringLiteral("部门")));
  // List 41 has to exist for the refusal test: with the list in place, the right is what decides
  // whether the payterm button opens it.
  QVERIFY(b_.insert(QStringLiteral("Pub_TypeList"), {{"ID", 41}, {"ParentID", 0}, {"OrderNo", 41}, {"Code", "PayTerm"},
                                                     {"Name", "付款条件"}, {"GridType", 12}, {"IsTree", 0}}));
  QVERIFY(AddButtonField(b_, 93102, QStringLiteral("payterm"), QStringLiteral("付款条件")));
}

void TestGridAids::cleanupTestCase() { grid::SetPopParmsHook({}); }

// Presses the same cell twice, first off the button and then on it, and goes on to a saved line.
// The script is set up before the first press, so a dialog opened too early would show in met().
void TestGridAids::priceButtonActsOnItsRightEdgeOnly() {
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b_, 31);
  const int row = AddWater(*w);
  const int priceCol = w->LineGrid()->ColIndex(QStringLiteral("Price"));
  testsupport::DialogScript script;
  // Stands in for the user while the price dialog is open. The text is set from code and not
  // typed, so ApplyBox takes the new price over before OK is clicked. A failed check in here
  // leaves only this function, not the test.
  script.on(QStringLiteral("dlgPrice"), [](QDialog& d) {
    auto& price = static_cast<billwindow::ui::dlgPrice&>(d);
    price.Box(QStringLiteral("txtOriginPrice"))->setText(QStringLiteral("5"));
    price.ApplyBox(billwindow::PriceBox::OriginPrice);
    QVERIFY(testsupport::Click(d, QStringLiteral("cmdOK")));
  });
  // Away from the right edge: the button is drawn, nothing opens.
  PressCell(*w, row, QStringLiteral("Price"), 28);
  QVERIFY(script.met().isEmpty());
  QVERIFY(w->LineGrid()->Cell(grid::CellPicture, row, priceCol, row, priceCol).isValid());
  // On it: the price dialog; the picture goes.
  PressCell(*w, row, QStringLiteral("Price"), 4);
  QCOMPARE(script.met(), QStringList{"dlgPrice"});
  QCOMPARE(AidsLine(*w, row)->OriginPrice().toString(), QStringLiteral("5"));
  QVERIFY(!w->LineGrid()->Cell(grid::CellPicture, row, priceCol, row, priceCol).isValid());
  // The line's 3 at the new price 5 make 15, where 3 at 2 made 6. The bill's total must follow the
  // dialog, not only the line.
  QCOMPARE(w->editor().Order()->TotalPrice.toString(), QStringLiteral("15"));
  // A saved line offers no button.
  const int stored = AddWater(*w, true);
  PressCell(*w, stored, QStringLiteral("Price"), 4);
  // Still the one dialog from before: the press on the saved line opened none.
  QCOMPARE(script.met().size(), 1);
  QVERIFY(!w->LineGrid()->Cell(grid::CellPicture, stored, priceCol, stored, priceCol).isValid());
  w->close();
}

void TestGridAids::goodsCodeButtonPicksIntoTheRow() {
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b_, 31);
  // Set on the bill before the pick, because the picked line is expected to take its Agio from
  // there.
  w->editor().Order()->Agio = testsupport::D("0.9");
  const int row = AddWater(*w);
  popAsked_.clear();
  // The picker answers with a goods code only. The other values of the row have to come from the
  // goods with that code.
  popAnswers_ = QStringList{QStringLiteral("B'02")};
  PressCell(*w, row, QStringLiteral("CLCode"), 4);
  QCOMPARE(popAsked_, QStringList{"请选择商品"});
  // Read again after the press, so the checks hold whether the pick changes the line object or
  // puts another in its place.
  goods::MtlPtr line = AidsLine(*w, row);
  QVERIFY(line);
  QCOMPARE(line->Code, QStringLiteral("B'02"));
  // The 3 of the water line is gone: picked goods start with an amount of 1.
  QCOMPARE(line->Amount().toString(), QStringLiteral("1"));
  QCOMPARE(line->Agio().toString(), QStringLiteral("0.9"));
  QVERIFY(w->LineGrid()->IsSelected(row));
  // The empty answer clears the row; a cancelled picker leaves it.
  popAnswers_ = QStringList{QString()};
  // This press uses up the one empty answer. The next press finds the list empty and so gets the
  // cancelled picker.
  PressCell(*w, row, QStringLiteral("CLCode"), 4);
  QVERIFY(AidsLine(*w, row)->Code.isEmpty());
  PressCell(*w, row, QStringLiteral("CLCode"), 4);
  QVERIFY(AidsLine(*w, row)->Code.isEmpty());
  // One press for the pick, one for the empty answer and one cancelled make 3. The cleared row
  // therefore still offers its button.
  QCOMPARE(popAsked_.size(), 3);
  w->close();
}

void TestGridAids::datePickerOverADateCell() {
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b_, 31);
  const int row = AddWater(*w);
  grid::FlexGrid& g = *w->LineGrid();
  const int col = g.ColIndex(QStringLiteral("Remark"));
  QVERIFY(col >= 0);
  // Turns the remark column into a date column for this window, so free text such as "不详" can
  // stand in a date cell.
  g.setColDataType(col, grid::TypeDate);
  const QDate today = platform::Today();
  struct Case {
    QString text;
    QDate start;
  };
  // Three start values: 1901-01-01 counts as the empty date and starts at today, text that is no
  // date starts at yesterday, and 2026-03-05 starts at itself.
  for (const Case& c : {Case{QStringLiteral("1901-01-01"), today}, Case{QStringLiteral("不详"), today.addDays(-1)},
                        Case{QStringLiteral("2026-03-05"), QDate(2026, 3, 5)}}) {
    g.setTextMatrix(row, col, c.text);
    // F2 on a date cell opens the picker instead of the cell's editor.
    QVERIFY(!testsupport::OpenCellEditor(g, row, col, testsupport::OpenEditor::F2));
    QVERIFY(!g.IsEditing());
    QVERIFY(w->DatePicker()->isVisible());
    // Under the picker the lines neither scroll nor resize.
    QVERIFY(!g.view()->verticalScrollBar()->isEnabled());
    QCOMPARE(g.view()->horizontalHeader()->sectionResizeMode(col), QHeaderView::Fixed);
    QCOMPARE(w->DatePicker()->date(), c.start);
    // Opening alone must not write to the cell. With "不详" the picker already shows yesterday while
    // the cell keeps its text.
    QCOMPARE(g.TextMatrix(row, col), c.text);
    // A chosen date goes into the cell; Esc puts the text back.
    w->DatePicker()->setDate(QDate(2026, 7, 8));
    // The date reaches the cell as soon as the picker changes, before a key is pressed, so Esc has
    // to put the old text back. QDateEdit signals only a real change, and this date differs from
    // the three start dates.
    QCOMPARE(g.TextMatrix(row, col), QStringLiteral("2026-07-08"));
    // The handler takes character codes, 27 for Esc and 13 for Enter, and not the values of
    // Qt::Key.
    w->dtPick_Key(27);
    QVERIFY(!w->DatePicker()->isVisible());
    // The next pass opens the picker on the same cell, so closing has to release the grid.
    QVERIFY(g.view()->verticalScrollBar()->isEnabled());
    QCOMPARE(g.TextMatrix(row, col), c.text);
  }
  // Enter keeps the chosen date.
  QVERIFY(!testsupport::OpenCellEditor(g, row, col, testsupport::OpenEditor::DoubleClick));
  // A date other than the one tried in the loop, so the result below cannot be left over from
  // there.
  w->DatePicker()->setDate(QDate(2026, 7, 9));
  w->dtPick_Key(13);
  QVERIFY(!w->DatePicker()->isVisible());
  QCOMPARE(g.TextMatrix(row, col), QStringLiteral("2026-07-09"));
  w->close();
}

// The tips follow the selected cell. The test moves the selection about and sends no mouse moves.
void TestGridAids::tipsOverRemarksAndGoodsNames() {
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b_, 31);
  const int row = AddWater(*w);
  grid::FlexGrid& g = *w->LineGrid();
  const int remark = g.ColIndex(QStringLiteral("Remark"));
  const int name = g.ColIndex(QStringLiteral("CLName"));
  const int price = g.ColIndex(QStringLiteral("Price"));
  QVERIFY(remark >= 0 && name >= 0 && price >= 0);
  g.setTextMatrix(row, remark, QStringLiteral("客人自带杯子，请勿加冰"));
  g.Select(row, remark);
  QVERIFY(w->TipLabel()->isVisible());
  QCOMPARE(w->TipLabel()->text(), QStringLiteral("客人自带杯子，请勿加冰"));
  // Under the tip the columns keep their widths.
  QCOMPARE(g.view()->horizontalHeader()->sectionResizeMode(price), QHeaderView::Fixed);
  // Leaving the cell has to undo both effects of the tip: the label goes and the columns can be
  // resized again.
  g.Select(row, price);
  QVERIFY(!w->TipLabel()->isVisible());
  QCOMPARE(g.view()->horizontalHeader()->sectionResizeMode(price), QHeaderView::Interactive);
  // An empty remark brings no tip.
  g.setTextMatrix(row, remark, QString());
  // The remark was emptied while the price cell was selected, so this is a real change of cell
  // that could bring up the tip.
  g.Select(row, remark);
  QVERIFY(!w->TipLabel()->isVisible());
  // A goods name shows the goods' stock.
  g.Select(row, name);
  QVERIFY(w->TipLabel()->isVisible());
  // Only that there is a text is checked, not its wording or the quantities in it.
  QVERIFY(!w->TipLabel()->text().isEmpty());
  w->close();
}

// Used to go wrong: the vendor picker of a purchase receipt was shown over
// the main window; closed with its X it left the bill behind the main
// window, and the next keys went to the page under it. It shows over the
// bill, which the focus goes back to.
void TestGridAids::vendorPickerShowsOverTheBill() {
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b_, 31);
  fields::ControlItem* button = HeaderButton(*w, QStringLiteral("vender"));
  QVERIFY(button);
  QWidget* owner = nullptr;
  std::optional<records::ListPick> asked;
  // Takes the place of the real picker and just notes what it was asked, so no window opens. It
  // holds references to local variables and has to be removed before the test ends.
  records::SetListPickerOpener([&](QWidget* o, fields::PickerTarget&, const records::ListPick& pick) {
    owner = o;
    asked = pick;
  });
  w->CtrlItems_Click(button);
  records::SetListPickerOpener({});
  QVERIFY(asked);
  QCOMPARE(owner, static_cast<QWidget*>(w.data()));
  // The owner alone is not enough: the request must also say that its owner is the caller.
  QVERIFY(asked->ownerIsCaller);
  w->editor().SetChanged(false);
  w->close();
}

void TestGridAids::headerButtonOpensTheFieldsDictionary() {
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b_, 31);
  fields::ControlItem* button = HeaderButton(*w, QStringLiteral("department"));
  QVERIFY(button);
  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgTypeSet"), [](QDialog& d) {
    auto& set = static_cast<dictionaries::ui::dlgTypeSet&>(d);
    // Checks that the button led to the dictionary of its own field before a row is chosen in it.
    QCOMPARE(set.Key(), QStringLiteral("51K"));
    grid::FlexGrid& g = *set.grdPage();
    const int row = g.FindRow(QStringLiteral("洗浴部"), g.ColIndex(QStringLiteral("Name")));
    // Above 0 rules out both a failed search and the heading row.
    QVERIFY(row > 0);
    // "Select" works on the current row, so the row is set first.
    g.setRow(row);
    set.ToolCommand(QStringLiteral("Select"));
  });
  // Cleared just before the click, so the flag found below comes from the pick.
  w->editor().SetChanged(false);
  w->CtrlItems_Click(button);
  QCOMPARE(script.met(), QStringList{"dlgTypeSet"});
  QCOMPARE(w->Header()->GetItem(QStringLiteral("department"))->Text(), QStringLiteral("洗浴部"));
  QVERIFY(w->editor().Changed());
  // List 41 without operation 1 of the dictionary right: refused, unchanged.
  w->editor().SetDenied([](int id, int oper) { return id == 1246 && oper == 1; });
  w->editor().SetChanged(false);
  fields::ControlItem* term = HeaderButton(*w, QStringLiteral("payterm"));
  QVERIFY(term);
  w->CtrlItems_Click(term);
  // A refusal shows in three ways: no second dialog, one message, and the flag cleared above still
  // clear.
  QCOMPARE(script.met().size(), 1);
  QCOMPARE(prompter.messageTexts().size(), 1);
  QVERIFY(prompter.lastMessage().contains(QStringLiteral("没有对该操作的权限")));
  QVERIFY(!w->editor().Changed());
  // Goods picked for the header come back as the bill's header goods.
  goods::clsMtl picked;
  picked.Code = QStringLiteral("B'02");
  picked.SetAmount(core::Decimal(4));
  QCOMPARE(w->SetMtl(picked), fields::PickAnswer::Done);
  QVERIFY(w->HeaderGoods());
  QCOMPARE(w->HeaderGoods()->Code, QStringLiteral("B'02"));
  // SetMtl also writes to the caller's object: the 4 set above has become 1.
  QCOMPARE(picked.Amount().toString(), QStringLiteral("1"));
  QVERIFY(w->editor().Changed());
  w->close();
}

// Both commands read the warehouse from the header field InCK. The test goes through an empty
// field, a filled one, and a filled one without a source for the book quantities.
void TestGridAids::stockTakeCommandsNeedTheWarehouse() {
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b_, 56);
  const int row = AddWater(*w);
  w->Header()->GetItem(QStringLiteral("InCK"))->SetText(QString());
  for (int id : {billwindow::cmd::kStockTakeBook, billwindow::cmd::kCurrentStock}) {
    // Cleared for each command, so each has to bring exactly one message of its own.
    prompter.clear();
    QVERIFY(!w->CmdBars_Execute(id));
    QCOMPARE(prompter.messageTexts(), QStringList{billwindow::NoStockTakeWarehouseMessage()});
    QCOMPARE(bwtest::WindowLines(*w), 1);
  }
  // The current stock of each line in the warehouse.
  QVERIFY(bwtest::PutStock(b_, QStringLiteral("CG-PD-1"), QStringLiteral("吧台"), QStringLiteral("A01"), "7"));
  w->Header()->GetItem(QStringLiteral("InCK"))->SetText(QStringLiteral("吧台"));
  // The stock was put in for A01 in the same warehouse, and A01 is the code of the water line, so
  // its 7 is what the line must show.
  QVERIFY(w->CmdBars_Execute(billwindow::cmd::kCurrentStock));
  QCOMPARE(AidsLine(*w, row)->QMAmount.toString(), QStringLiteral("7"));
  // Without the analyses the book quantities are not available.
  billwindow::SetStockTakeBookSource({});
  prompter.clear();
  // The warehouse is filled in by now, so the refusal comes from the missing source and not from
  // the empty field.
  QVERIFY(!w->CmdBars_Execute(billwindow::cmd::kStockTakeBook));
  QCOMPARE(prompter.messageTexts().size(), 1);
  QCOMPARE(bwtest::WindowLines(*w), 1);
  w->close();
}

void TestGridAids::stockTakeBookReplacesTheLines() {
  testsupport::ScriptedPrompter prompter;
  QString asked;
  // A source with fixed lines that also notes the warehouse asked for. It is global and refers to
  // the local variable, so it is taken out at the end of the test.
  billwindow::SetStockTakeBookSource([&asked](core::DbTool&, const QString& warehouse) {
    asked = warehouse;
    QList<goods::MtlPtr> book;
    for (const auto& [code, qty] : {std::pair{"A01", "5"}, std::pair{"B'02", "-2"}}) {
      auto l = std::make_shared<goods::clsMtl>();
      l->Code = QLatin1String(code);
      l->name = QLatin1String(code);
      // ID, the saved flag and the amount of 3 are values that must not get into the bill. The
      // checks below expect -1, false and 0 in their place.
      l->ID = 44;
      l->IsSaved = true;
      l->QMAmount = testsupport::D(qty);
      l->SetAmount(core::Decimal(3));
      book << l;
    }
    return std::optional<QList<goods::MtlPtr>>(book);
  });
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b_, 56);
  // Three additions against two book lines: the two lines found afterwards cannot come from
  // appending, only from replacing.
  AddWater(*w);
  AddWater(*w);
  AddWater(*w);
  w->Header()->GetItem(QStringLiteral("InCK"))->SetText(QStringLiteral("吧台"));
  QVERIFY(w->CmdBars_Execute(billwindow::cmd::kStockTakeBook));
  QCOMPARE(asked, QStringLiteral("吧台"));
  QCOMPARE(bwtest::WindowLines(*w), 2);
  const int first = w->LineGrid()->FixedRows();
  const goods::MtlPtr b02 = AidsLine(*w, first + 1);
  QCOMPARE(b02->Code, QStringLiteral("B'02"));
  grid::FlexGrid& g = *w->LineGrid();
  // Both columns start with the book quantity, and a negative one keeps its sign: 5 in the first
  // line, -2 in the second.
  for (const char* key : {"QMAmount", "PDAmount"}) {
    const int c = g.ColIndex(QLatin1String(key));
    QVERIFY2(c >= 0, key);
    QCOMPARE(g.DecimalMatrix(first + 1, c).toString(), QStringLiteral("-2"));
    QCOMPARE(g.DecimalMatrix(first, c).toString(), QStringLiteral("5"));
  }
  QCOMPARE(b02->PDAmount.toString(), QStringLiteral("-2"));
  QCOMPARE(b02->Amount().toString(), QStringLiteral("0"));
  QCOMPARE(b02->ID, -1);
  QVERIFY(!b02->IsSaved);
  QVERIFY(w->editor().Changed());
  billwindow::SetStockTakeBookSource({});
  w->close();
}

void TestGridAids::sortByCodeReadsTheStoredLinesInCodeOrder() {
  testsupport::ScriptedPrompter prompter;
  const QString code = QStringLiteral("CG-SORT-1");
  {
    // Stores B'02 before A01, the reverse of code order, so sorting has to move both lines.
    // BillSave holds plain pointers to the order and the grid, so both must live until the save is
    // done.
    bills::clsOrder o = billstest::Header(31, code, "0");
    o.InCK = QStringLiteral("吧台");
    auto grid = billstest::GoodsGrid({billstest::Line(QStringLiteral("B'02"), "1", "10"),
                                      billstest::Line(QStringLiteral("A01"), "2", "3")});
    bills::BillSave s;
    s.order = &o;
    s.isNew = true;
    s.goodsGrid = grid.get();
    QVERIFY(bills::mdlJxc::SaveOrderPosted(b_.session(), s));
  }
  QPointer<dlgOrder> w = bwtest::OpenStoredBill(b_, 31, code, 3);
  const int first = w->LineGrid()->FixedRows();
  // The bill opens in the order it was stored in. Without this check the sorted result below would
  // prove nothing.
  QCOMPARE(AidsLine(*w, first)->Code, QStringLiteral("B'02"));
  // Changes not saved: refused, the lines stay as they are.
  w->editor().SetChanged(true);
  QVERIFY(!w->CmdBars_Execute(billwindow::cmd::kSortByCode));
  QCOMPARE(prompter.lastMessage(), billwindow::SortNeedsSaveMessage());
  QCOMPARE(AidsLine(*w, first)->Code, QStringLiteral("B'02"));
  // Only the flag was raised and no line was touched, so it can be cleared without saving.
  w->editor().SetChanged(false);
  QVERIFY(w->CmdBars_Execute(billwindow::cmd::kSortByCode));
  QCOMPARE(bwtest::WindowLines(*w), 2);
  QCOMPARE(AidsLine(*w, first)->Code, QStringLiteral("A01"));
  QCOMPARE(AidsLine(*w, first + 1)->Code, QStringLiteral("B'02"));
  // The lines are the stored ones in a new order, so they still count as saved and are not taken
  // for new lines.
  QVERIFY(AidsLine(*w, first)->IsSaved);
  w->close();
}

// The class with Q_OBJECT is declared in a .cpp file, so its generated .moc has to be included at
// the end, after the class.
TV_TEST_MAIN(TestGridAids)
#include "tst_gridaids.moc"
