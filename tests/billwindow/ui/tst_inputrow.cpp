// The manual input row of the bill window: Enter in the code box fills the
// row from the goods (cost price on incoming bills, sale price otherwise),
// Enter in the amount box adds the line or, with KeyEnter set, goes on to
// the price; a code no goods carries adds nothing; the mode is remembered
// per bill kind.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "billwindow/ui/dlgOrder.h"
#include "core/mdlReg.h"
#include "bills/helpers/BillsTestDb.h"
#include "billwindow/helpers/WindowFixture.h"
#include "goods/ModelLineGrid.h"
#include "goods/clsMtl.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/mdlSysSetting.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

using billwindow::ui::dlgOrder;

namespace {


}  // namespace

// Each test opens books and windows of its own. What they share is the global KeyEnter setting and
// the remembered input mode, so both have to be put back.
class TestInputRow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void typedGoodsBecomeALine_data();
  void typedGoodsBecomeALine();
  void unknownCodeAddsNothing();
  void modeIsRememberedPerKind();
  void unitBoxOffersTheUnitList();
  // Qt Test calls this after each test function and each data row, also after a failed one, so the
  // KeyEnter of one row does not reach the next.
  void cleanup() { params::gKeyEnter = 0; }
};

// The goods cost 2 and sell at 3. Kind 31 must therefore offer 2 and kind 41 must offer 3, and a
// typed 2.5 must win over the offered price.
void TestInputRow::typedGoodsBecomeALine_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("keyEnter");
  QTest::addColumn<QString>("shownPrice");
  QTest::addColumn<QString>("typedPrice");  // empty: Enter after the amount
  QTest::addColumn<QString>("linePrice");
  QTest::newRow("receipt: the cost price, Enter after the amount") << 31 << 0 << "2" << "" << "2";
  QTest::newRow("receipt: the price typed after the amount") << 31 << 1 << "2" << "2.5" << "2.5";
  QTest::newRow("sales delivery: the sale price") << 41 << 0 << "3" << "" << "3";
}

// Goes the way of a user: show the strip, choose the mode, then code, amount and perhaps price,
// each ended with Enter.
void TestInputRow::typedGoodsBecomeALine() {
  QFETCH(int, kind);
  QFETCH(int, keyEnter);
  QFETCH(QString, shownPrice);
  QFETCH(QString, typedPrice);
  QFETCH(QString, linePrice);
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(b.addGoods(QStringLiteral("A01"), QStringLiteral("矿泉水"),
                     {{"Unit", "瓶"}, {"CostPrice", 2}, {"SalePrice", 3}}));
  testsupport::ScriptedPrompter prompter;
  // Set before the window opens, so the setting holds from its first moment on.
  params::gKeyEnter = keyEnter;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, kind);
  // isVisible() is true only for widgets in a shown window, so the checks below have to wait for
  // it.
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  // "辅助输入" shows the entry strip.
  QVERIFY(!w->EntryStrip()->isVisible());
  w->chkShowFZInPut()->click();
  QVERIFY(w->EntryStrip()->isVisible());
  // A real click, so the way from the radio button to the mode is tested as well. The other tests
  // call the handler directly.
  w->findChild<QRadioButton*>(QStringLiteral("optInputMode1"))->click();
  QCOMPARE(w->InputMode(), 1);
  QVERIFY(w->InputCodeBox()->isVisible());
  QVERIFY(!w->BarcodeBox()->isVisible());

  w->InputCodeBox()->setText(QStringLiteral("A01"));
  // Enter looks the goods up and fills in name, unit and price. No line is added yet.
  QTest::keyClick(w->InputCodeBox(), Qt::Key_Return);
  QCOMPARE(w->InputNameBox()->text(), QStringLiteral("矿泉水"));
  QCOMPARE(w->findChild<QComboBox*>(QStringLiteral("cmbUnit"))->currentText(), QStringLiteral("瓶"));
  QCOMPARE(w->InputPriceBox()->text(), shownPrice);
  w->InputAmountBox()->setText(QStringLiteral("3"));
  QTest::keyClick(w->InputAmountBox(), Qt::Key_Return);
  if (!typedPrice.isEmpty()) {
    // KeyEnter set: the price comes next, the line with it.
    QCOMPARE(bwtest::WindowLines(*w), 0);
    // The offered price is cleared on the way to the price box, so what is typed there does not
    // mix with it.
    QCOMPARE(w->InputPriceBox()->text(), QString());
    w->InputPriceBox()->setText(typedPrice);
    QTest::keyClick(w->InputPriceBox(), Qt::Key_Return);
  }
  QCOMPARE(bwtest::WindowLines(*w), 1);
  goods::ModelLineGrid view(*w->LineGrid()->model());
  const goods::MtlPtr line = view.RowMtl(view.FixedRows());
  QVERIFY(line);
  QCOMPARE(line->Code, QStringLiteral("A01"));
  QCOMPARE(line->Amount().toString(), QStringLiteral("3"));
  // The line takes the price in force at the last Enter: 2, 2.5 or 3 in the three rows.
  QCOMPARE(line->OriginPrice().toString(), linePrice);
  // The emptied code box makes the row ready for the next goods.
  QCOMPARE(w->InputCodeBox()->text(), QString());
  QVERIFY(w->editor().Changed());
  w->editor().SetChanged(false);
  w->close();
}

void TestInputRow::unknownCodeAddsNothing() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  testsupport::DialogScript script;  // the goods pop-up is closed without a pick
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, 31);
  w->optInputMode_Click(1);
  w->InputCodeBox()->setText(QStringLiteral("ZZ'9"));
  // Amount and price are filled in, so the unknown code is the one thing left that can stop the
  // line.
  w->InputAmountBox()->setText(QStringLiteral("1"));
  w->InputPriceBox()->setText(QStringLiteral("5"));
  QVERIFY(!w->InsertMtlByInput());
  QCOMPARE(bwtest::WindowLines(*w), 0);
  w->close();
}

void TestInputRow::modeIsRememberedPerKind() {
  // Declared first and so destroyed last: it lasts through all the opening and closing of windows
  // in this test.
  bwtest::IniSettings settings;
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> receipt = bwtest::OpenBillWindow(b, 31);
  receipt->optInputMode_Click(1);
  receipt->close();
  // The window is deleted only some time after close(), through the event loop. Waiting for the
  // pointer to turn null makes sure the next window starts anew and has to read the remembered
  // mode.
  QTRY_VERIFY(!receipt);
  receipt = bwtest::OpenBillWindow(b, 31);
  QCOMPARE(receipt->InputMode(), 1);
  QPointer<dlgOrder> delivery = bwtest::OpenBillWindow(b, 41);
  // Kind 41 still starts in mode 0 although 31 is in mode 1, so the mode is not shared between
  // kinds.
  QCOMPARE(delivery->InputMode(), 0);
  receipt->optInputMode_Click(0);
  receipt->close();
  delivery->close();
}

// The unit box fills from the value list "unit" when first entered; what was in it stays.
void TestInputRow::unitBoxOffersTheUnitList() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  // The list row carries the code "unit", and the two details below belong to it through their
  // ObjID 9901.
  QVERIFY(b.db().Execute(QStringLiteral("Insert Into Pub_TypeList (ID, Code, Name) Values (9901, 'unit', '单位')")));
  QVERIFY(b.db().Execute(QStringLiteral("Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo) Values (9901, 9902, '瓶', 1)")));
  QVERIFY(b.db().Execute(QStringLiteral("Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo) Values (9901, 9903, '箱', 2)")));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, 31);
  w->optInputMode_Click(1);
  w->findChild<QCheckBox*>(QStringLiteral("chkShowFZInPut"))->setChecked(true);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  auto* unit = w->findChild<QComboBox*>(QStringLiteral("cmbUnit"));
  QVERIFY(unit && unit->isVisible());
  // Still empty in the open window: the list is read on first entry and not when the window is
  // built.
  QCOMPARE(unit->count(), 0);
  // "盒" is not in the list, so a fill that chose an entry or cleared the text would show below.
  unit->setEditText(QStringLiteral("盒"));
  // In an editable combo box the inner line edit takes the click, so the click goes there and not
  // to the box.
  QTest::mouseClick(unit->lineEdit(), Qt::LeftButton);
  QTRY_VERIFY(unit->count() >= 2);
  QVERIFY(unit->findText(QStringLiteral("瓶")) >= 0);
  QVERIFY(unit->findText(QStringLiteral("箱")) >= 0);
  QCOMPARE(unit->currentText(), QStringLiteral("盒"));
  w->optInputMode_Click(0);
  w->close();
}

TV_TEST_MAIN(TestInputRow)
#include "tst_inputrow.moc"
