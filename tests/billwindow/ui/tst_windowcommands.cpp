// The bill window's own choices and the commands of its menus, through the
// window: the options and place it keeps per bill kind, the follow-up bills
// of the operation drop-down, the reference button of each kind, a
// customer's discount typed into the header reaching the lines, the header
// goods and quantity of an assembly, the quantity dialog of a room line, the
// column settings of the lines and the code details typed into.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "billwindow/helpers/EditorFixture.h"
#include "billwindow/helpers/WindowFixture.h"
#include "billwindow/ui/LineDialogs.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "bills/helpers/BillsTestDb.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ItemHeaderControls.h"
#include "goods/ModelLineGrid.h"
#include "goods/clsMtl.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/dlgGridSet.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;

namespace {

dlgOrder* Ready(dlgOrder* w) {
  w->activateWindow();
  if (!QTest::qWaitForWindowExposed(w)) qWarning("the bill window was not shown");
  return w;
}

// Enter typed into a header text box after its text.
using bwtest::TypeHeader;

goods::MtlPtr WindowLine(dlgOrder& w, int row) { return goods::ModelLineGrid(*w.LineGrid()->model()).RowMtl(row); }

}  // namespace

class TestWindowCommands : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // The goods the bills pick by hand is on file.
  void initTestCase() {
    QVERIFY2(b_.open(0), qPrintable(b_.error()));
    QVERIFY2(b_.catalogueGoods(QStringLiteral("A01"), QStringLiteral("A01")), qPrintable(b_.error()));
  }
  void cleanupTestCase() { params::gKeyEnter = 0; }
  void optionsAndPlaceAreKeptPerKind();
  void operationMenuOffersTheFollowUpBills();
  void operationMenuOpensWithOneClickOnItsArrow();
  void referenceButtonFollowsTheKind_data();
  void referenceButtonFollowsTheKind();
  void customersDiscountReachesTheLines();
  void assemblysHeaderGoodsAndQuantity();
  void roomLineQuantityChangesWithAReason();
  void columnSettingsOfTheLinesOpen();
  void codeDetailsTypedSumIntoTheLine();
  void enterWalksTheLineAsSet_data();
  void enterWalksTheLineAsSet();
  void openAmountStandsBesideTheFlags_data();
  void openAmountStandsBesideTheFlags();
  void typedEmployeeCodeFillsTheHandler();
  void saveShowsTheLineCheckInTheStatusBar();
  void storedLinesLoadUnderTheProgressDisplay();
  void f4TypesTheCurrentLinesQuantity();
  void linesGoWhereTheCurrentLineIs();
  void lineDialogsKeepTheirPlace();
  void initClearsTheChainFlag();

 private:
  billstest::Books b_;
  bwtest::IniSettings settings_;
};

// The kind's boxes, place, pane sizes and line column widths come back in its
// next window; another kind keeps its own.
void TestWindowCommands::optionsAndPlaceAreKeptPerKind() {
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Ready(bwtest::OpenBillWindow(b_, 31));
  QVERIFY(!w->chkShowFZInPut()->isChecked());
  w->chkShowFZInPut()->click();
  w->chkPrintDirect()->click();
  w->chkMergeCode()->click();
  w->findChild<QRadioButton*>(QStringLiteral("optInputMode1"))->click();
  auto* sep = w->findChild<QComboBox*>(QStringLiteral("cmbSep"));
  QVERIFY(sep);
  sep->setFocus();
  QTest::keyClick(sep, Qt::Key_Down);  // Tab键 → 逗号, as a cashier picks it
  QCOMPARE(sep->currentText(), QStringLiteral("逗号"));
  w->resize(1010, 610);
  // The header pane dragged lower and a line column widened, as a user drags their borders.
  auto* main = w->findChild<QSplitter*>(QStringLiteral("elcMain"));
  QVERIFY(main);
  QTRY_VERIFY(main->sizes().value(1) > 0);
  QList<int> panes = main->sizes();
  panes[1] -= 60;
  panes[0] += 60;
  main->setSizes(panes);
  panes = main->sizes();
  const int col = w->LineGrid()->model()->Cols() - 1;
  QVERIFY(col > 1);
  w->LineGrid()->setColWidth(col, 173);
  w->close();
  QTRY_VERIFY(!w);

  QPointer<dlgOrder> again = Ready(bwtest::OpenBillWindow(b_, 31));
  QVERIFY(again->chkShowFZInPut()->isChecked());
  QVERIFY(again->EntryStrip()->isVisible());
  QVERIFY(again->chkPrintDirect()->isChecked());
  QVERIFY(again->chkMergeCode()->isChecked());
  QCOMPARE(again->InputMode(), 1);
  QCOMPARE(again->size(), QSize(1010, 610));
  QCOMPARE(again->LineGrid()->ColWidth(col), 173);
  auto* mainAgain = again->findChild<QSplitter*>(QStringLiteral("elcMain"));
  QTRY_VERIFY2(qAbs(mainAgain->sizes().value(1) - panes.value(1)) <= 2,
               qPrintable(QString::number(mainAgain->sizes().value(1)) + QStringLiteral(" <> ") +
                          QString::number(panes.value(1))));
  auto* sepAgain = again->findChild<QComboBox*>(QStringLiteral("cmbSep"));
  QCOMPARE(sepAgain->currentText(), QStringLiteral("逗号"));
  sepAgain->setFocus();
  QTest::keyClick(sepAgain, Qt::Key_Up);  // the separator is program-wide: leave Tab键 for the scan tests
  again->close();

  QPointer<dlgOrder> other = Ready(bwtest::OpenBillWindow(b_, 41));
  QVERIFY(!other->chkShowFZInPut()->isChecked());
  QVERIFY(!other->chkPrintDirect()->isChecked());
  QCOMPARE(other->InputMode(), 0);
  other->close();
}

void TestWindowCommands::operationMenuOffersTheFollowUpBills() {
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Ready(bwtest::OpenBillWindow(b_, 31));
  QMenu* oper = w->Action("Oper")->menu();
  QVERIFY(oper);
  QStringList captions;
  for (QAction* a : oper->actions())
    if (!a->isSeparator() && a->isVisible()) captions << a->text();
  QCOMPARE(captions, (QStringList{"执行", "反执行", "引用完成", "反引用", "生成采购退货单"}));
  QCOMPARE(w->Action("Oper")->toolTip(), QStringLiteral("反审核单据"));
  QCOMPARE(w->Action("SaveAdd")->toolTip(), QStringLiteral("保存当前单据并增加一个新的单据"));
  w->close();
}

// One click on 操作 of a saved bill ran its first item, 反执行, at once: the
// drop-down opened only when the button was held down. Its arrow now opens
// the menu with one click, and nothing runs until an entry is chosen.
void TestWindowCommands::operationMenuOpensWithOneClickOnItsArrow() {
  const QString code = QStringLiteral("OPER1");
  QVERIFY(bwtest::StoredBill(b_, 31, code));
  QVERIFY(b_.db().Execute(QStringLiteral("Update JXC_IOCK Set FlagE=1 Where Code=?"), {code}));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Ready(bwtest::OpenStoredBill(b_, 31, code, 3));
  QAction* oper = w->Action("Oper");
  QVERIFY(oper && oper->isVisible() && oper->isEnabled());
  QToolButton* button = nullptr;
  for (QToolBar* bar : w->findChildren<QToolBar*>())
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(oper)); b && b->isVisible()) button = b;
  QVERIFY(button);
  QStyleOptionToolButton option;
  option.initFrom(button);
  option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
  option.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
  const QRect arrow = button->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button);
  QVERIFY(arrow.isValid());
  QStringList shown;
  QTimer::singleShot(0, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator()) shown << a->text();
      menu->close();
    }
  });
  QTest::mouseClick(button, Qt::LeftButton, {}, arrow.center());
  QTRY_VERIFY(!shown.isEmpty());
  QCOMPARE(shown.mid(0, 4), (QStringList{"执行", "反执行", "引用完成", "反引用"}));
  // Nothing ran: the bill is still executed, and nobody was told anything.
  QCOMPARE(b_.db().Scalar(QStringLiteral("Select FlagE From JXC_IOCK Where Code=?"), {code}).toInt(), 1);
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join(u'|')));
  w->close();
}

void TestWindowCommands::referenceButtonFollowsTheKind_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("shown");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QStringList>("items");  // the drop-down entries offered
  QTest::newRow("purchase receipt") << 31 << true << QStringLiteral("引用采购订单") << QStringList{"引用采购计划"};
  QTest::newRow("sales delivery") << 41 << true << QStringLiteral("引用销售订单") << QStringList{};
  QTest::newRow("payment") << 71 << true << QStringLiteral("引用采购收货单") << QStringList{};
  QTest::newRow("purchase order") << 1 << false << QString() << QStringList{"引用销售订单"};
  QTest::newRow("other receipt") << 35 << false << QString() << QStringList{};
}

void TestWindowCommands::referenceButtonFollowsTheKind() {
  QFETCH(int, kind);
  QFETCH(bool, shown);
  QFETCH(QString, caption);
  QFETCH(QStringList, items);
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Ready(bwtest::OpenBillWindow(b_, kind));
  QAction* rel = w->Action("relrelorder");
  QCOMPARE(rel->isVisible(), shown);
  if (shown) QCOMPARE(rel->text(), caption);
  QStringList offered;
  for (QAction* a : rel->menu()->actions())
    if (a->isVisible()) offered << a->text();
  QCOMPARE(offered, items);
  w->close();
}

// The customer's discount goes to the bill and to the lines that take discounts.
void TestWindowCommands::customersDiscountReachesTheLines() {
  QVERIFY(b_.addGoods("D01", "啤酒", {{"AgioFlag", 1}, {"SalePrice", 10}}));
  QVERIFY(b_.addGoods("D02", "香烟", {{"AgioFlag", 0}, {"SalePrice", 20}}));
  // Customers are the members here: theirs is the discount.
  QVERIFY(b_.addMember(901, QStringLiteral("C901"), QStringLiteral("ACME")));
  QVERIFY(b_.db().Execute(QStringLiteral("Update Member Set YHAgio=0.8, HomeAddress='长街1号' Where ID=901")));
  const int memberAsCustomer = params::gMemberAsCustomer;
  params::gMemberAsCustomer = 1;
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Ready(bwtest::OpenBillWindow(b_, 41));
  w->InsertMtl(bwtest::PickedLine(QStringLiteral("D01"), "1", "6", "10"));
  w->InsertMtl(bwtest::PickedLine(QStringLiteral("D02"), "1", "12", "20"));
  TypeHeader(*w, QStringLiteral("customer"), QStringLiteral("ACME"));
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("agio")), QStringLiteral("0.8"));
  // Picked goods take the current line's place: the second one stands first.
  QCOMPARE(WindowLine(*w, 2)->Agio(), core::Decimal::Parse("0.8").value());
  QCOMPARE(WindowLine(*w, 1)->Agio(), core::Decimal(1));
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("totalprice")), QStringLiteral("28"));
  // The member's home address is where the goods go (it used to land in the
  // bill's company address).
  QCOMPARE(w->editor().Order()->JHAddress, QStringLiteral("长街1号"));
  QVERIFY(w->editor().Order()->CorpAddress.isEmpty());
  params::gMemberAsCustomer = memberAsCustomer;
  w->editor().SetChanged(false);
  w->close();
}

// The main goods typed by code fill its boxes; a typed quantity prices it from the parts.
void TestWindowCommands::assemblysHeaderGoodsAndQuantity() {
  QVERIFY(b_.addGoods("KIT", "礼盒", {{"CostPrice", 30}, {"Unit", "box"}}));
  QVERIFY(b_.addGoods("P01", "茶叶", {{"CostPrice", 10}}));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Ready(bwtest::OpenBillWindow(b_, 58));
  w->InsertMtl(bwtest::PickedLine(QStringLiteral("P01"), "3", "10"));
  TypeHeader(*w, QStringLiteral("clcode"), QStringLiteral("KIT"));
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("clname")), QStringLiteral("礼盒"));
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("unit")), QStringLiteral("box"));
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("amount")), QStringLiteral("1"));
  // Two kits take twice the parts; each costs the parts' total halved.
  TypeHeader(*w, QStringLiteral("amount"), QStringLiteral("2"));
  QCOMPARE(WindowLine(*w, 1)->Amount(), core::Decimal(6));
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("totalprice")), QStringLiteral("60"));
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("price")), QStringLiteral("30"));
  w->editor().SetChanged(false);
  w->close();
}

// "修改数量" changes a room line's quantity once a reason is given.
void TestWindowCommands::roomLineQuantityChangesWithAReason() {
  testsupport::ScriptedPrompter prompter;
  testsupport::DialogScript script;
  QPointer<dlgOrder> w = Ready(bwtest::OpenBillWindow(b_, 41));
  goods::clsMtl room = bwtest::PickedLine(QStringLiteral("R01"), "1", "0", "50");
  room.MtlType = int(goods::LineKind::Room);
  w->InsertMtl(room);
  w->LineGrid()->setRow(1);
  script.on(QStringLiteral("dlgEditAmount"), [](QDialog& d) {
    QVERIFY(testsupport::SetText(d, QStringLiteral("txtAmount"), QStringLiteral("3")));
    d.findChild<QPlainTextEdit*>(QStringLiteral("txtRemark"))->setPlainText(QStringLiteral("续住"));
    auto* dlg = static_cast<billwindow::ui::dlgEditAmount*>(&d);
    dlg->cmdOK_Click();
  });
  QVERIFY(w->CmdBars_Execute(1202));
  QCOMPARE(WindowLine(*w, 1)->Amount(), core::Decimal(3));
  QCOMPARE(WindowLine(*w, 1)->Remark, QStringLiteral("续住"));
  QVERIFY(w->editor().Changed());
  w->editor().SetChanged(false);
  w->close();
}

void TestWindowCommands::columnSettingsOfTheLinesOpen() {
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Ready(bwtest::OpenBillWindow(b_, 31));
  QVERIFY(w->CmdBars_Execute(1261));
  // A modeless bill window opens them modeless.
  QPointer<grid::dlgGridSet> settings;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<grid::dlgGridSet*>(t); d && d->isVisible()) settings = d;
  QVERIFY(settings);
  QCOMPARE(settings->CurrentGridType(), 5);
  settings->close();
  w->close();
}

// The code details show once scans carry codes with the input row open; a
// detail amount typed into them becomes its line's quantity.
void TestWindowCommands::codeDetailsTypedSumIntoTheLine() {
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Ready(bwtest::OpenBillWindow(b_, 31));
  w->InsertMtl(bwtest::PickedLine(QStringLiteral("A01"), "1", "5"));
  grid::FlexGrid& d = *w->DetailGrid();
  if (!w->chkShowFZInPut()->isChecked()) w->chkShowFZInPut()->click();
  auto* manual = w->findChild<QRadioButton*>(QStringLiteral("optInputMode1"));
  const bool wasManual = manual->isChecked();
  w->findChild<QRadioButton*>(QStringLiteral("optInputMode0"))->click();  // the scanning strip
  QVERIFY(!d.isVisible());
  auto* codes = w->findChild<QCheckBox*>(QStringLiteral("chkBarCodeMode"));
  QVERIFY(codes && codes->isVisible());
  codes->click();
  QVERIFY(d.isVisible());
  const int code = d.ColIndex(QStringLiteral("CLCode")), amount = d.ColIndex(QStringLiteral("Amount"));
  QVERIFY(code > 0 && amount > 0);
  // Two scanned boxes of A01.
  d.model()->setRows(d.FixedRows() + 2);
  for (int r = d.FixedRows(); r < d.Rows(); ++r) {
    d.setTextMatrix(r, code, QStringLiteral("A01"));
    d.setTextMatrix(r, amount, QStringLiteral("1"));
  }
  QVERIFY(testsupport::TypeIntoCell(d, d.FixedRows(), amount, QStringLiteral("3x")));
  QCOMPARE(d.TextMatrix(d.FixedRows(), amount), QStringLiteral("3"));
  QCOMPARE(WindowLine(*w, 1)->Amount(), core::Decimal(4));
  // The choice is the kind's: leave it off for the other tests.
  codes->click();
  QVERIFY(!d.isVisible());
  if (wasManual) manual->click();
  w->editor().SetChanged(false);
  w->close();
}

void TestWindowCommands::enterWalksTheLineAsSet_data() {
  QTest::addColumn<int>("setting");  // the user's KeyEnter
  QTest::addColumn<int>("row");      // the current cell after Enter in row 1's 数量
  QTest::addColumn<QString>("key");
  QTest::addColumn<bool>("editing");
  QTest::newRow("next line's code") << 0 << 2 << QStringLiteral("CLCode") << true;
  QTest::newRow("next column") << 2 << 1 << QString() << false;
  QTest::newRow("stays") << 3 << 1 << QStringLiteral("Amount") << false;
}

void TestWindowCommands::enterWalksTheLineAsSet() {
  QFETCH(int, setting);
  QFETCH(int, row);
  QFETCH(QString, key);
  QFETCH(bool, editing);
  testsupport::ScriptedPrompter prompter;
  params::gKeyEnter = setting;
  QPointer<dlgOrder> w = Ready(bwtest::OpenBillWindow(b_, 31));
  w->InsertMtl(bwtest::PickedLine(QStringLiteral("A01"), "1", "5"));
  w->InsertMtl(bwtest::PickedLine(QStringLiteral("B01"), "1", "3"));
  grid::FlexGrid& g = *w->LineGrid();
  const int amount = g.ColIndex(QStringLiteral("Amount"));
  QVERIFY(testsupport::TypeIntoCell(g, 1, amount, QStringLiteral("2")));
  QCOMPARE(WindowLine(*w, 1)->Amount(), core::Decimal(2));
  QCOMPARE(g.Row(), row);
  if (key.isEmpty()) QVERIFY(g.Col() > amount);
  else QCOMPARE(g.ColKey(g.Col()), key);
  QCOMPARE(g.IsEditing(), editing);
  if (g.IsEditing()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  params::gKeyEnter = 0;
  w->editor().SetChanged(false);
  w->close();
}

void TestWindowCommands::openAmountStandsBesideTheFlags_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("update");  // applied to the stored header
  QTest::addColumn<bool>("shown");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("red");
  QTest::newRow("receipt owing") << 31 << QString() << true << QStringLiteral("未收付款：10") << true;
  QTest::newRow("delivery partly paid") << 41 << QStringLiteral("YSFMoney=2.555") << true
                                        << QStringLiteral("未收付款：7.45") << true;
  QTest::newRow("receipt paid") << 31 << QStringLiteral("YSFMoney=10") << true << QStringLiteral("无欠款") << false;
  QTest::newRow("voided receipt") << 31 << QStringLiteral("FlagE=-1") << false << QString() << false;
  QTest::newRow("other receipt") << 35 << QString() << false << QString() << false;
  QTest::newRow("points gift") << 46 << QString() << false << QString() << false;
}

void TestWindowCommands::openAmountStandsBesideTheFlags() {
  QFETCH(int, kind);
  QFETCH(QString, update);
  QFETCH(bool, shown);
  QFETCH(QString, text);
  QFETCH(bool, red);
  static int serial = 0;
  const QString code = QStringLiteral("SFK%1").arg(++serial);
  const auto stored = bwtest::StoredBill(b_, kind, code);
  QVERIFY(stored);
  // A bill is voided with its postings (its stock goes back), as the window voids it.
  if (update.startsWith(QStringLiteral("FlagE")))
    QVERIFY(bills::mdlJxc::VoidOrderPosted(b_.session(), *stored));
  else if (!update.isEmpty())
    QVERIFY(b_.db().Execute(QStringLiteral("Update JXC_IOCK Set %1 Where Code=?").arg(update), {code}));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Ready(bwtest::OpenStoredBill(b_, kind, code, 3));
  QLabel* label = w->OpenAmountLabel();
  QCOMPARE(label->isVisible(), shown);
  if (shown) QCOMPARE(label->text(), text);
  QCOMPARE(label->styleSheet().contains(QStringLiteral("red")), red);
  if (update.startsWith(QStringLiteral("FlagE"))) QCOMPARE(w->FlagLabel()->text(), QStringLiteral("作废"));
  // The audit word stands beside the bill, but a points gift shows none until audited.
  QCOMPARE(w->FlagLabel()->isVisible(), kind != 46);
  w->close();
}

// A field 工号 placed in the header by the designer: Enter after a code
// fills the handler's name, quotes and all.
void TestWindowCommands::typedEmployeeCodeFillsTheHandler() {
  billstest::Books& b = b_;
  QVERIFY(b.sys().Execute(QStringLiteral("Insert Into OrderField (ID, ObjID, OrderType, GridType, Row, Col, RowCount, "
                                         "ColCount, Title, Field, Code, Style) Values (3199, 31, 31, 0, 3, 4, 1, 1, "
                                         "'工号', 'empcode', 'empcode', 0)")));
  QVERIFY(b.insert("RS_Employee", {{"ID", 1}, {"Code", "E'1"}, {"Name", "王五"}, {"NewDepartMent", "工程部"}}));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Ready(bwtest::OpenBillWindow(b, 31));
  TypeHeader(*w, QStringLiteral("empcode"), QStringLiteral("E'1"));
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("empman")), QStringLiteral("王五"));
  // An unknown code leaves the handler as it was.
  TypeHeader(*w, QStringLiteral("empcode"), QStringLiteral("E9"));
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("empman")), QStringLiteral("王五"));
  w->editor().SetChanged(false);
  w->close();
  QVERIFY(b.sys().Execute(QStringLiteral("Delete From OrderField Where ID=3199")));
}

// F9 on a purchase receipt: the status bar shows the line check running and
// is free again afterwards.
void TestWindowCommands::saveShowsTheLineCheckInTheStatusBar() {
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Ready(bwtest::OpenBillWindow(b_, 31));
  w->InsertMtl(bwtest::PickedLine(QStringLiteral("A01"), "1", "5"));
  if (bills::HeaderControl* ck = w->Header()->GetItem(QStringLiteral("inck"))) ck->SetText(QStringLiteral("主仓库"));
  bwtest::ProgressLog sink;
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  const int start = sink.calls.indexOf(QStringLiteral("开始检验数据！"));
  QVERIFY2(start >= 0, qPrintable(sink.calls.join(u',')));
  const int end = sink.calls.indexOf(QStringLiteral("off"), start);
  QVERIFY2(end > start && sink.calls.at(end - 1) == QStringLiteral("100"), qPrintable(sink.calls.join(u',')));
  w->close();
}

// A stored bill opened: the status bar shows its goods lines loading, up to
// 100, and is free again afterwards.
void TestWindowCommands::storedLinesLoadUnderTheProgressDisplay() {
  testsupport::ScriptedPrompter prompter;
  QVERIFY(bwtest::StoredBill(b_, 31, QStringLiteral("LOADED1")));
  bwtest::ProgressLog sink;
  QPointer<dlgOrder> w = Ready(bwtest::OpenStoredBill(b_, 31, QStringLiteral("LOADED1"), 3));
  QCOMPARE(bwtest::WindowLines(*w), 1);
  const int start = sink.calls.indexOf(QStringLiteral("开始加载商品资料"));
  QVERIFY2(start >= 0, qPrintable(sink.calls.join(u',')));
  QCOMPARE(sink.calls.mid(start + 1, 2), (QStringList{QStringLiteral("100"), QStringLiteral("off")}));
  w->close();
}

TV_TEST_MAIN(TestWindowCommands)
// Used to go wrong: F4 went to the quantity column but left the cell closed,
// so the cashier's digits went nowhere.
void TestWindowCommands::f4TypesTheCurrentLinesQuantity() {
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Ready(bwtest::OpenBillWindow(b_, 31));
  w->InsertMtl(bwtest::PickedLine(QStringLiteral("F1"), "1", "2"), true);
  w->InsertMtl(bwtest::PickedLine(QStringLiteral("F2"), "1", "3"), true);
  grid::FlexGrid& g = *w->LineGrid();
  QVERIFY(testsupport::ClickCell(g, 1, g.model()->ColIndex(QStringLiteral("CLCode"))));
  QTest::keyClick(w.data(), Qt::Key_F4);
  QVERIFY(g.IsEditing());
  QCOMPARE(g.Col(), g.model()->ColIndex(QStringLiteral("Amount")));
  // The cell's editor, as the view opened it.
  QLineEdit* editor = nullptr;
  for (QWidget* e : g.view()->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (auto* line = qobject_cast<QLineEdit*>(e); line && line->isVisible()) editor = line;
  QVERIFY(editor);
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("7"));
  QTest::keyClick(editor, Qt::Key_Return);
  if (g.IsEditing()) g.FinishEditing(false);
  QCOMPARE(WindowLine(*w, 1)->Code, QStringLiteral("F1"));
  QCOMPARE(WindowLine(*w, 1)->Amount(), core::Decimal(7));
  QCOMPARE(WindowLine(*w, 2)->Amount(), core::Decimal(1));
  w->editor().SetChanged(false);
  w->close();
}

// Used to go wrong: every taken line went to the end of the bill. The
// window's own aids add below the current line; a picker's goods takes the
// current line's place and that line moves down.
void TestWindowCommands::linesGoWhereTheCurrentLineIs() {
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Ready(bwtest::OpenBillWindow(b_, 31));
  grid::FlexGrid& g = *w->LineGrid();
  const int code = g.model()->ColIndex(QStringLiteral("CLCode"));
  const auto codes = [&] {
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) out << g.model()->TextMatrix(r, code);
    return out;
  };
  w->InsertMtl(bwtest::PickedLine(QStringLiteral("P1"), "1", "2"), true);
  w->InsertMtl(bwtest::PickedLine(QStringLiteral("P2"), "1", "2"), true);
  QCOMPARE(codes(), (QStringList{"P1", "P2"}));
  QVERIFY(testsupport::ClickCell(g, 1, code));
  w->InsertMtl(bwtest::PickedLine(QStringLiteral("P3"), "1", "2"), true);
  QCOMPARE(codes(), (QStringList{"P1", "P3", "P2"}));
  QCOMPARE(g.Row(), 2);
  QVERIFY(testsupport::ClickCell(g, 1, code));
  w->InsertMtl(bwtest::PickedLine(QStringLiteral("P4"), "1", "2"));
  QCOMPARE(codes(), (QStringList{"P4", "P1", "P3", "P2"}));
  QCOMPARE(g.model()->TextMatrix(1, 0), QStringLiteral("1"));
  w->editor().SetChanged(false);
  w->close();
}

// The price dialog and the quantity dialog come back where the user left them.
void TestWindowCommands::lineDialogsKeepTheirPlace() {
  testsupport::ScriptedPrompter prompter;
  testsupport::DialogScript script;
  QPointer<dlgOrder> w = Ready(bwtest::OpenBillWindow(b_, 41));
  w->InsertMtl(bwtest::PickedLine(QStringLiteral("Q1"), "2", "3", "5"), true);
  goods::clsMtl room = bwtest::PickedLine(QStringLiteral("R02"), "1", "0", "50");
  room.MtlType = int(goods::LineKind::Room);
  w->InsertMtl(room, true);
  const QRect price(130, 90, 420, 380), amount(210, 140, 360, 260);
  script.on(QStringLiteral("dlgPrice"), [&](QDialog& d) {
    d.setGeometry(price);
    QVERIFY(testsupport::Click(d, QStringLiteral("cmdOK")));
  });
  QRect priceAgain;
  script.on(QStringLiteral("dlgPrice"), [&](QDialog& d) { priceAgain = d.geometry(); });
  QVERIFY(w->ProcEditPrice(1));
  QVERIFY(!w->ProcEditPrice(1));
  QCOMPARE(priceAgain, price);
  w->LineGrid()->setRow(2);
  script.on(QStringLiteral("dlgEditAmount"), [&](QDialog& d) {
    d.setGeometry(amount);
    d.findChild<QPlainTextEdit*>(QStringLiteral("txtRemark"))->setPlainText(QStringLiteral("续住"));
    QVERIFY(testsupport::Click(d, QStringLiteral("cmdOK")));
  });
  QRect amountAgain;
  script.on(QStringLiteral("dlgEditAmount"), [&](QDialog& d) { amountAgain = d.geometry(); });
  QVERIFY(w->CmdBars_Execute(1202));
  w->CmdBars_Execute(1202);
  QCOMPARE(amountAgain, amount);
  QCOMPARE(script.met(), (QStringList{"dlgPrice", "dlgPrice", "dlgEditAmount", "dlgEditAmount"}));
  w->editor().SetChanged(false);
  w->close();
}

// Used to go wrong: a window set up again for another bill kept the chain
// flag of the last one, so confirming went on to the next desk step.
void TestWindowCommands::initClearsTheChainFlag() {
  dlgOrder w(b_.session(), b_.sys());
  w.mlngRelOper = 1;
  w.Init(nullptr, 31, 0, 0, {});
  QCOMPARE(w.mlngRelOper, 0);
}

#include "tst_windowcommands.moc"
