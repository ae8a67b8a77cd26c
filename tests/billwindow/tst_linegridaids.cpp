// The line grid's aids without a screen: which cells carry a button and
// where a press hits it, which bills pick goods in a cell, the line a
// picked code gives, the tips, the date a date cell's picker opens on, the
// voucher subject node; the header's "..." pickers by field, the
// dictionary right of lists 41 and 42, and goods picked into the header.

#include <QtTest>

#include "billwindow/HeaderClicks.h"
#include "billwindow/LineGridAids.h"
#include "billwindow/PickHandback.h"
#include "bills/HeaderControls.h"
#include "bills/helpers/BillsTestDb.h"
#include "fields/CtrlType.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using billwindow::CellButton;
using billwindow::CellTip;
using billwindow::HeaderPicker;

// Most slots here hand literals straight to billwindow functions and compare the answers; only the
// picked-code slot opens a test database, once for each engine row. A slot with a matching _data
// function runs once per row of that table and fetches its columns by name. The header slot works
// on in-memory controls in place of a real form. The slots share no members, so their order does
// not matter and each can be run alone.
class TestLineGridAids : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void buttonCellsAndTheirHitArea();
  void datePickerStart_data();
  void datePickerStart();
  void tipsAndVoucherCells();
  void headerPickerByField_data();
  void headerPickerByField();
  void pickedCodeTakesAmountOneAndTheBillDiscount_data() { testsupport::AddEngineRows(); }
  void pickedCodeTakesAmountOneAndTheBillDiscount();
  void headerGoodsFillTheFieldsTheHeaderHas();
};

void TestLineGridAids::buttonCellsAndTheirHitArea() {
  QCOMPARE(billwindow::CellButtonOf(QStringLiteral("Price")), CellButton::Price);
  // Two field names lead to the same price button, so the answer depends on the kind of cell and
  // not on one fixed name.
  QCOMPARE(billwindow::CellButtonOf(QStringLiteral("CJPrice")), CellButton::Price);
  QCOMPARE(billwindow::CellButtonOf(QStringLiteral("CLCode")), CellButton::GoodsCode);
  QCOMPARE(billwindow::CellButtonOf(QStringLiteral("Amount")), CellButton::None);
  QCOMPARE(billwindow::CellButtonOf(QStringLiteral("PiHao")), CellButton::None);
  // A cell from 1000 to 2500 twips: its rightmost 345 are the button.
  QVERIFY(!billwindow::PressOnCellButton(1000, 1500, 1200, 345));
  // The button is measured back from the cell's right edge: 1000 + 1500 - 345 = 2155. So 2154
  // still belongs to the text and 2155 is the first position that hits.
  QVERIFY(!billwindow::PressOnCellButton(1000, 1500, 2154, 345));
  QVERIFY(billwindow::PressOnCellButton(1000, 1500, 2155, 345));
  // The right edge itself, 1000 + 1500 = 2500, still counts as the button; 2600 lies past the cell
  // and does not.
  QVERIFY(billwindow::PressOnCellButton(1000, 1500, 2500, 345));
  QVERIFY(!billwindow::PressOnCellButton(1000, 1500, 2600, 345));
  // Fee and money bills pick no goods in a cell.
  QVERIFY(billwindow::CellPicksGoods(31));
  // The next four checks pin both ends of the refused kinds: 60 and 2100 are refused, while their
  // neighbours 59 and 2101 pick goods.
  QVERIFY(billwindow::CellPicksGoods(59));
  QVERIFY(!billwindow::CellPicksGoods(60));
  QVERIFY(!billwindow::CellPicksGoods(2100));
  QVERIFY(billwindow::CellPicksGoods(2101));
}

void TestLineGridAids::datePickerStart_data() {
  QTest::addColumn<QString>("cell");
  QTest::addColumn<QDate>("start");
  QTest::newRow("a date") << "2026-03-05" << QDate(2026, 3, 5);
  // The time of day has to be dropped, not make the text unreadable as a date.
  QTest::newRow("date and time") << "2026-03-05 14:30:00" << QDate(2026, 3, 5);
  // Month and day come without leading zeros here, so a parser that insists on two digits would
  // fall through to yesterday.
  QTest::newRow("slashes") << "2026/3/5" << QDate(2026, 3, 5);
  // Text that is no date falls back to the day before the given today, 2026-12-14, hence the 13th.
  QTest::newRow("no date: yesterday") << "明天" << QDate(2026, 12, 13);
  QTest::newRow("empty: yesterday") << "" << QDate(2026, 12, 13);
  // This text would parse as a real date, but it marks an unset one. It must be recognised before
  // the parsed value is used, or the picker would open in 1901. Note that it leads to today, while
  // empty text leads to yesterday.
  QTest::newRow("the empty date: today") << "1901-01-01" << QDate(2026, 12, 14);
}

void TestLineGridAids::datePickerStart() {
  QFETCH(QString, cell);
  QFETCH(QDate, start);
  // Today is an argument and not read from the clock, which keeps the fallback rows true on
  // whatever day the test runs.
  QCOMPARE(billwindow::DatePickStart(cell, QDate(2026, 12, 14)), start);
}

void TestLineGridAids::tipsAndVoucherCells() {
  QCOMPARE(billwindow::CellTipOf(QStringLiteral("Remark"), false), CellTip::Remark);
  // The flag makes no difference to a remark; it is the goods name below whose tip changes with
  // it, from Stock to Hide.
  QCOMPARE(billwindow::CellTipOf(QStringLiteral("Remark"), true), CellTip::Remark);
  QCOMPARE(billwindow::CellTipOf(QStringLiteral("CLName"), false), CellTip::Stock);
  QCOMPARE(billwindow::CellTipOf(QStringLiteral("CLName"), true), CellTip::Hide);
  // A field without a tip answers Hide, so moving on to such a cell also takes away a tip shown
  // before.
  QCOMPARE(billwindow::CellTipOf(QStringLiteral("Price"), false), CellTip::Hide);
  // Below the cell when it fits, else over its lower part.
  QCOMPARE(billwindow::CellTipTop(100, 20, 50, 400, 0), 120);
  // Below the cell the tip would end at 350 + 20 + 50 = 420, past the limit of 400. It is
  // therefore moved up until its lower edge meets the cell's: 350 + 20 - 50 = 320.
  QCOMPARE(billwindow::CellTipTop(350, 20, 50, 400, 0), 320);
  // 330 + 20 + 50 is exactly 400, so the limit is inclusive and the tip stays below at 330 + 20 =
  // 350.
  QCOMPARE(billwindow::CellTipTop(330, 20, 50, 400, 0), 350);  // just fits
  QCOMPARE(billwindow::VoucherPickOf(QStringLiteral("SubCode")), billwindow::VoucherPick::Subject);
  // The lower-case spelling must match as well, so a case-sensitive comparison would break this.
  QCOMPARE(billwindow::VoucherPickOf(QStringLiteral("subname")), billwindow::VoucherPick::Subject);
  QCOMPARE(billwindow::VoucherPickOf(QStringLiteral("CertMemo")), billwindow::VoucherPick::Memo);
  QCOMPARE(billwindow::VoucherPickOf(QStringLiteral("Remark")), billwindow::VoucherPick::None);
  // Only the first bar separates code from name. Later bars belong to the name, so the second part
  // keeps "库存现金|人民币" whole.
  const auto split = billwindow::SplitSubjectNode(QStringLiteral("1001|库存现金|人民币"));
  QVERIFY(split);
  QCOMPARE(split->first, QStringLiteral("1001"));
  QCOMPARE(split->second, QStringLiteral("库存现金|人民币"));
  // Without a bar there is no code to take, and the result is empty instead of a pair with one
  // blank half. Callers must test it before reading first or second.
  QVERIFY(!billwindow::SplitSubjectNode(QStringLiteral("库存现金")));
}

void TestLineGridAids::headerPickerByField_data() {
  QTest::addColumn<QString>("base");
  // The enum travels through the table as an int, a type that Qt's test data and failure messages
  // handle without further registration.
  QTest::addColumn<int>("picker");
  QTest::newRow("vendor") << "vender" << int(HeaderPicker::Vender);
  // The capital letter is deliberate input: field names are matched whatever their case.
  QTest::newRow("customer") << "Customer" << int(HeaderPicker::Customer);
  QTest::newRow("source bill") << "oldcode" << int(HeaderPicker::OldCode);
  QTest::newRow("goods") << "clcode" << int(HeaderPicker::Goods);
  // The free field custom10 opens the goods picker because it can hold the goods code, as the
  // header fill further down shows for a header without CLCode.
  QTest::newRow("goods in custom10") << "custom10" << int(HeaderPicker::Goods);
  QTest::newRow("contract") << "htcode" << int(HeaderPicker::FieldDictionary);
  QTest::newRow("project") << "projname" << int(HeaderPicker::FieldDictionary);
  QTest::newRow("person") << "empman" << int(HeaderPicker::Employee);
  QTest::newRow("department") << "department" << int(HeaderPicker::ValueDictionary);
}

void TestLineGridAids::headerPickerByField() {
  QFETCH(QString, base);
  QFETCH(int, picker);
  QCOMPARE(int(billwindow::HeaderPickerOf(base)), picker);
  // These four checks do not use the fetched row; they simply run again with each one.
  QVERIFY(billwindow::DictionaryNeedsRight(41));
  QVERIFY(billwindow::DictionaryNeedsRight(42));
  QVERIFY(!billwindow::DictionaryNeedsRight(51));
  QVERIFY(!billwindow::DictionaryNeedsRight(0));
}

void TestLineGridAids::pickedCodeTakesAmountOneAndTheBillDiscount() {
  BILLS_OPEN(b);
  // The apostrophes in code and name would end an SQL string literal early, so this finds its
  // goods only if the code reaches the query properly bound or escaped.
  QVERIFY(b.addGoods(QStringLiteral("O'B01"), QStringLiteral("O'Brien 果汁"), {{"SalePrice", 12}}));
  const goods::MtlPtr withDiscount =
      billwindow::PickedCodeLine(QStringLiteral("O'B01"), 2, {}, testsupport::D("0.8"));
  QVERIFY(withDiscount);
  QCOMPARE(withDiscount->name, QStringLiteral("O'Brien 果汁"));
  // No amount is passed in; a picked code starts as one piece.
  QCOMPARE(withDiscount->Amount().toString(), QStringLiteral("1"));
  QCOMPARE(withDiscount->Agio().toString(), QStringLiteral("0.8"));
  // A bill discount of 0 means that none is set. The line must then carry 1, since 0 taken as a
  // factor would wipe out its price.
  const goods::MtlPtr noDiscount = billwindow::PickedCodeLine(QStringLiteral("O'B01"), 2, {}, core::Decimal(0));
  QVERIFY(noDiscount);
  QCOMPARE(noDiscount->Agio().toString(), QStringLiteral("1"));
  // An unknown code and an empty one both give a null pointer, so callers have to check the result
  // before using the line.
  QVERIFY(!billwindow::PickedCodeLine(QStringLiteral("NONE"), 2, {}, core::Decimal(1)));
  QVERIFY(!billwindow::PickedCodeLine(QString(), 2, {}, core::Decimal(1)));
}

// Each block builds its own header, so no field of the first can receive values meant for the
// second.
void TestLineGridAids::headerGoodsFillTheFieldsTheHeaderHas() {
  goods::clsMtl goods;
  goods.Code = QStringLiteral("A01");
  goods.name = QStringLiteral("浴巾");
  goods.Unit = QStringLiteral("条");
  goods.XHType = QStringLiteral("大号");
  goods.SetAmount(core::Decimal(3));
  {
    bills::MemoryHeaderControls header;
    header.Add(QStringLiteral("CLCode"), fields::ctTextBox);
    header.Add(QStringLiteral("CLName"), fields::ctTextBox);
    header.Add(QStringLiteral("Amount"), fields::ctTextBox);
    header.Add(QStringLiteral("Custom10"), fields::ctTextBox);
    // SetHeaderGoods changes the goods it is given, so each block works on a copy and the template
    // keeps its amount of 3.
    goods::clsMtl picked = goods;
    const auto kept = billwindow::SetHeaderGoods(&header, picked);
    QCOMPARE(header.Control(QStringLiteral("CLCode"))->Text(), QStringLiteral("A01"));
    QCOMPARE(header.Control(QStringLiteral("CLName"))->Text(), QStringLiteral("浴巾"));
    QCOMPARE(header.Control(QStringLiteral("Amount"))->Text(), QStringLiteral("3"));
    QVERIFY(header.Control(QStringLiteral("Custom10"))->Text().isEmpty());
    // The header has taken the 3; the goods object itself is set back to 1 by the same call.
    QCOMPARE(picked.Amount().toString(), QStringLiteral("1"));
    QVERIFY(kept);
    QCOMPARE(kept->Code, QStringLiteral("A01"));
  }
  {
    // Without a code field the goods go into the free fields; no amount is 1.
    bills::MemoryHeaderControls header;
    header.Add(QStringLiteral("Custom8"), fields::ctTextBox);
    header.Add(QStringLiteral("Custom9"), fields::ctTextBox);
    header.Add(QStringLiteral("Custom10"), fields::ctTextBox);
    header.Add(QStringLiteral("Unit"), fields::ctTextBox);
    goods::clsMtl picked = goods;
    picked.SetAmount(core::Decimal(0));
    billwindow::SetHeaderGoods(&header, picked);
    // The free fields share out the goods as code in Custom10, amount in Custom9 and name in
    // Custom8. The amount of 0 set above arrives in Custom9 as 1.
    QCOMPARE(header.Control(QStringLiteral("Custom10"))->Text(), QStringLiteral("A01"));
    QCOMPARE(header.Control(QStringLiteral("Custom9"))->Text(), QStringLiteral("1"));
    QCOMPARE(header.Control(QStringLiteral("Custom8"))->Text(), QStringLiteral("浴巾"));
    // A field that exists under its own name is still filled by that name, even while others use
    // the free fields.
    QCOMPARE(header.Control(QStringLiteral("Unit"))->Text(), QStringLiteral("条"));
  }
  // A bill without a header fills nothing but still gets goods back. The template may be passed
  // directly here because nothing reads it afterwards.
  QVERIFY(billwindow::SetHeaderGoods(nullptr, goods));
}

TV_TEST_GUILESS_MAIN(TestLineGridAids)
#include "tst_linegridaids.moc"
