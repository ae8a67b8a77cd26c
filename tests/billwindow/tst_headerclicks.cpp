// Choices in the bill header: the invoice kind's tax rate, a discount type
// (its row's discount, 1 for an empty value or a missing row, nothing
// without the discount right), a customer change that drops the lines taken
// from related orders, a currency for this bill only, the clearing entry,
// the payment kind's columns, and charging by the hour.

#include <QtTest>

#include "billwindow/HeaderClicks.h"
#include "bills/HeaderControls.h"
#include "bills/clsOrder.h"
#include "bills/helpers/BillsTestDb.h"
#include "params/ValueDicts.h"
#include "rooms/clsHotel.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Feeds combo choices and a checkbox click to the header handlers and checks what changes in the
// order, the header controls and the bill lines. The fixture joins one order, one in-memory
// header, the context and the hooks; its callbacks append to the shared calls list, so comparing
// the whole list shows both what was passed on and that nothing else was. The context points at
// the fixture's own members and the lambdas capture this, so a fixture must not be copied or
// moved. Starting values must be set before choose() runs the handler.
struct Clicks {
  bills::clsOrder order;
  bills::MemoryHeaderControls header;
  billwindow::HeaderKeyContext ctx;
  billwindow::HeaderClickHooks hooks;
  QStringList calls;  // what reached the lines and the generic rules
  // A null database is enough for the invoice, currency, payment way and payment kind tests; the
  // discount type and customer tests pass an open one.
  explicit Clicks(core::DbTool* db) {
    order.Agio = 1;
    // The tests read Cess, Agio and payway back through Control(), so those fields have to be
    // registered here first.
    for (const char* f : {"Cess", "Agio", "customer", "vender", "moneytype", "payway"})
      header.Add(QLatin1String(f), bills::kTextBox);
    ctx.db = db;
    ctx.order = &order;
    ctx.header = &header;
    // Recorded as key=value, so a rate of 17 for every line reads "Cess=17".
    ctx.updateLinesAll = [this](const QString& k, const core::Decimal& v) { calls << k + '=' + v.toString(); };
    hooks.orderType = 41;
    hooks.softID = 27;
    hooks.clearLines = [this] { calls << QStringLiteral("clear"); };
    // One entry holds the whole set of columns joined by plus signs, so the order of the keys
    // matters to the comparison.
    hooks.hideColumns = [this](const QStringList& keys, bool hidden) {
      calls << keys.join('+') + (hidden ? QStringLiteral(" hidden") : QStringLiteral(" shown"));
    };
    hooks.setLinesMoneyType = [this](const QString& m) { calls << QStringLiteral("money=") + m; };
    hooks.generic = [this] { calls << QStringLiteral("generic"); };
  }
  bool choose(const char* field, const QString& text, int index, qint64 data) {
    return billwindow::HeaderComboClick(ctx, hooks, {QLatin1String(field), text, index, data});
  }
};

}  // namespace

class TestHeaderClicks : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void invoiceKindSetsTheTaxRate_data();
  void invoiceKindSetsTheTaxRate();
  void discountTypeOfAnEmptyValueGivesNoDiscount_data();
  void discountTypeOfAnEmptyValueGivesNoDiscount();
  void customerChangeDropsRelatedLines_data();
  void customerChangeDropsRelatedLines();
  void currencyChangesOnlyThisBill();
  void clearingEntryEmptiesTheField();
  void paymentKindHidesTheAmountColumns();
  void hourBoxSwitchesTheRoomPrice_data();
  void hourBoxSwitchesTheRoomPrice();
};

void TestHeaderClicks::invoiceKindSetsTheTaxRate_data() {
  QTest::addColumn<qint64>("kind");
  QTest::addColumn<QString>("rate");
  // The text and index are the same in both rows, so the kind passed as the entry's data is what
  // decides the rate: 2 gives 17 and 1 gives 0.
  QTest::newRow("VAT invoice") << qint64(2) << "17";
  QTest::newRow("ordinary invoice") << qint64(1) << "0";
}

void TestHeaderClicks::invoiceKindSetsTheTaxRate() {
  QFETCH(qint64, kind);
  QFETCH(QString, rate);
  Clicks c(nullptr);
  // 5 differs from both expected rates, so a handler that left the rate alone would fail in either
  // row.
  c.order.Cess = 5;
  QVERIFY(c.choose("invoicetype", QStringLiteral("发票"), 0, kind));
  QCOMPARE(c.order.Cess.toString(), rate);
  QCOMPARE(c.header.Control(QStringLiteral("Cess"))->Text(), rate);
  QCOMPARE(c.calls, QStringList{QStringLiteral("Cess=") + rate});
}

void TestHeaderClicks::discountTypeOfAnEmptyValueGivesNoDiscount_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<qint64>("typeID");
  QTest::addColumn<bool>("mayDiscount");
  QTest::addColumn<QString>("agio");
  for (int engine : {0, 1}) {
    const char* e = engine == 0 ? "sqlite" : "pg";
    QTest::addRow("%s: type of 0.8", e) << engine << qint64(901) << true << "0.8";
    // Type 902 exists with a null discount and 999 is never inserted; both must end at 1, full
    // price, and not at 0, which would make the goods free.
    QTest::addRow("%s: type without a value", e) << engine << qint64(902) << true << "1";
    QTest::addRow("%s: type no longer there", e) << engine << qint64(999) << true << "1";
    QTest::addRow("%s: without the discount right", e) << engine << qint64(901) << false << "0.9";
  }
}

void TestHeaderClicks::discountTypeOfAnEmptyValueGivesNoDiscount() {
  BILLS_OPEN(b);
  QFETCH(qint64, typeID);
  QFETCH(bool, mayDiscount);
  QFETCH(QString, agio);
  QVERIFY(b.insert(QStringLiteral("Pub_TypeDetail"),
                   {{"ObjID", 5}, {"ID", 901}, {"Name", "八折"}, {"Agio", testsupport::V("0.8")}}));
  QVERIFY(b.insert(QStringLiteral("Pub_TypeDetail"), {{"ObjID", 5}, {"ID", 902}, {"Name", "未定"}, {"Agio", QVariant()}}));
  Clicks c(&b.db());
  // 0.9 is neither 0.8 nor 1, so every permitted choice shows as a change and the refused one
  // shows as 0.9 left in place.
  c.order.Agio = testsupport::D("0.9");
  c.ctx.mayDiscount = [mayDiscount] { return mayDiscount; };
  // The click reports false when the right is missing, so the return value follows mayDiscount.
  QCOMPARE(c.choose("agiotype", QStringLiteral("折扣"), 0, typeID), mayDiscount);
  QCOMPARE(c.order.Agio.toString(), agio);
  if (mayDiscount) {
    QCOMPARE(c.header.Control(QStringLiteral("Agio"))->Text(), agio);
    QCOMPARE(c.calls, QStringList{QStringLiteral("Agio=") + agio});
  } else {
    // A refused choice reaches neither the lines nor the generic rules.
    QVERIFY(c.calls.isEmpty());
  }
}

void TestHeaderClicks::customerChangeDropsRelatedLines_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<bool>("related");
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<bool>("cleared");
  // Lines are dropped when three things hold together: the field is the customer, the bill has
  // related orders, and the chosen name differs from the present one. Each later row breaks one of
  // them.
  QTest::newRow("other customer, related orders") << "customer" << true << "乙公司" << true;
  QTest::newRow("same customer, related orders") << "customer" << true << "甲公司" << false;
  QTest::newRow("other customer, no related orders") << "customer" << false << "乙公司" << false;
  QTest::newRow("other vendor, related orders") << "vender" << true << "乙公司" << false;
}

void TestHeaderClicks::customerChangeDropsRelatedLines() {
  QFETCH(QString, field);
  QFETCH(bool, related);
  QFETCH(QString, chosen);
  QFETCH(bool, cleared);
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  Clicks c(&b.db());
  // Customer and vendor start with the same name, so 乙公司 is a real change in either field and the
  // vendor row differs from the first by its field alone.
  c.order.Customer = QStringLiteral("甲公司");
  c.order.Vender = QStringLiteral("甲公司");
  c.order.HasRelOrder = related;
  QVERIFY(billwindow::HeaderComboClick(c.ctx, c.hooks, {field, chosen, 0, 1}));
  // Looks for the clear entry alone, because other calls may be recorded beside it.
  QCOMPARE(c.calls.contains(QStringLiteral("clear")), cleared);
  // The chosen name is stored whether or not lines were dropped.
  QCOMPARE(field == QLatin1String("customer") ? c.order.Customer : c.order.Vender, chosen);
}

void TestHeaderClicks::currencyChangesOnlyThisBill() {
  Clicks c(nullptr);
  // The base currency is static and outlives the test, so it is read before the click and compared
  // afterwards.
  const QString base = params::mdlSystem::gBaseMoney;
  QVERIFY(c.choose("moneytype", QStringLiteral("美元"), 1, 2));
  QCOMPARE(c.order.MoneyType, QStringLiteral("美元"));
  QCOMPARE(c.calls, QStringList{QStringLiteral("money=美元")});
  QCOMPARE(params::mdlSystem::gBaseMoney, base);
}

void TestHeaderClicks::clearingEntryEmptiesTheField() {
  Clicks c(nullptr);
  // The box starts filled, otherwise an ignored clearing entry would pass unnoticed.
  c.header.Control(QStringLiteral("payway"))->text = QStringLiteral("现金");
  // The entry carries spaces on both sides and must still be recognised as the clearing one.
  QVERIFY(c.choose("payway", QStringLiteral("  ...置空 "), 3, 0));
  QCOMPARE(c.header.Control(QStringLiteral("payway"))->Text(), QString());
  // Clearing does not end the handling: the generic rules still run once.
  QCOMPARE(c.calls, QStringList{QStringLiteral("generic")});
}

void TestHeaderClicks::paymentKindHidesTheAmountColumns() {
  Clicks c(nullptr);
  QVERIFY(c.choose("fktype", QStringLiteral("现款"), 0, 1));
  // The capitals are deliberate: the field name must match in another letter case too. This second
  // choice also shows the columns that the first one hid.
  QVERIFY(c.choose("FKType", QStringLiteral("月结"), 1, 2));
  QCOMPARE(c.calls, (QStringList{"YSFMoney+YTMoney+WSFMoney hidden", "YSFMoney+YTMoney+WSFMoney shown"}));
}

void TestHeaderClicks::hourBoxSwitchesTheRoomPrice_data() {
  QTest::addColumn<bool>("checked");
  QTest::addColumn<QString>("agio");
  QTest::addColumn<QString>("price");
  // A discount of 0 counts as none, so the hourly price stays 50 instead of becoming 0.
  QTest::newRow("by the hour, no discount yet") << true << "0" << "50";
  // The day price is taken with the discount: 300 * 0.5 = 150.
  QTest::newRow("by the day, 0.5") << false << "0.5" << "150";
}

void TestHeaderClicks::hourBoxSwitchesTheRoomPrice() {
  QFETCH(bool, checked);
  QFETCH(QString, agio);
  QFETCH(QString, price);
  rooms::clsHotel room;
  room.PriceHour = 50;
  room.PriceDay = 300;
  room.Agio = testsupport::D(agio.toLatin1().constData());
  bills::MemoryHeaderControls header;
  bills::MemoryControl& box = header.Add(QStringLiteral("Price"), bills::kTextBox);
  billwindow::HeaderKeyContext ctx;
  ctx.room = &room;
  ctx.header = &header;
  billwindow::HeaderCheckClick(ctx, QStringLiteral("HourJF"), checked);
  QCOMPARE(room.HourJF, checked ? 1 : 0);
  QCOMPARE(room.Price.toString(), price);
  QCOMPARE(box.Text(), price);
  // The price box ends up disabled in both rows, by the hour and by the day.
  QVERIFY(!box.textBoxEnabled);
}

TV_TEST_GUILESS_MAIN(TestHeaderClicks)
#include "tst_headerclicks.moc"
