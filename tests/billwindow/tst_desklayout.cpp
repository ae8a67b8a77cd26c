// The layout figures of a consumption bill: the caption, the tendered amount
// and change it opens with, and the tile list beside the lines.

#include <QtTest>

#include "billwindow/ConsumptionDesk.h"
#include "billwindow/DeskLayout.h"
#include "goods/LineTable.h"
#include "rooms/clsHotel.h"
#include "support/TestRegistry.h"

// Checks three display helpers of the consumption desk without opening a window. The amounts test
// is driven by a table: each row is loaded into a fresh clsHotel, passed through ProposeTendered
// and then OpeningTendered, and compared after each step. The tile test fills a LineTable from a
// hand-built DeskBill and reads the cells back.
class TestDeskLayout : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void captionCarriesTheKeys();
  void openingTendered_data();
  void openingTendered();
  void tilesFillTheColumnsTheListHas();
};

void TestDeskLayout::captionCarriesTheKeys() {
  QCOMPARE(billwindow::DeskCaption(QStringLiteral("手牌结账")),
           QStringLiteral("手牌结账 【快捷键 F5增加消费 F7开始结账 F8确定 F9保存 F10打印】"));
}

void TestDeskLayout::openingTendered_data() {
  QTest::addColumn<QString>("total");
  QTest::addColumn<QString>("deposit");
  QTest::addColumn<QString>("tendered");  // before the bill is prepared
  QTest::addColumn<QString>("proposed");  // after ProposeTendered
  QTest::addColumn<QString>("opening");   // after OpeningTendered
  QTest::addColumn<QString>("change");
  QTest::newRow("due 120, nothing tendered") << "120" << "0" << "0" << "120" << "120" << "0";
  // An amount already entered survives the proposal, so 150 stays 150, but opening puts it back to
  // the due 120 and leaves no change.
  QTest::newRow("tendered kept, then the due") << "120" << "0" << "150" << "150" << "120" << "0";
  // The due is 70 - 100 = -30. The proposal carries the negative figure; opening turns it into 0
  // tendered and 30 change.
  QTest::newRow("deposit above consumption") << "70" << "100" << "0" << "-30" << "0" << "30";
}

void TestDeskLayout::openingTendered() {
  QFETCH(QString, total);
  QFETCH(QString, deposit);
  QFETCH(QString, tendered);
  rooms::clsHotel h;
  h.TotalPrice = core::Decimal::LeadingNumber(total);
  h.YJMoney = core::Decimal::LeadingNumber(deposit);
  h.BKZFMoney = core::Decimal::LeadingNumber(tendered);
  // Both steps work on the same object in this order, so the second starts from the proposed
  // amount and not from the one in the table.
  billwindow::ProposeTendered(h);
  QTEST(h.BKZFMoney.toString(), "proposed");
  billwindow::OpeningTendered(h);
  QTEST(h.BKZFMoney.toString(), "opening");
  QTEST(h.ZLMoney.toString(), "change");
}

void TestDeskLayout::tilesFillTheColumnsTheListHas() {
  billwindow::desk::DeskBill bill;
  bill.tiles.push_back({QStringLiteral("S01"), QStringLiteral("一号"), QStringLiteral("男宾"), QStringLiteral("B1"),
                        core::Decimal::LeadingNumber(QStringLiteral("0.8")), {}, core::Decimal(96), {}, {}});
  // Only the code and bill code are filled, to show how empty values come out.
  bill.tiles.push_back({QStringLiteral("S02"), {}, {}, QStringLiteral("B2"), {}, {}, {}, {}, {}});
  // Four columns for tiles that carry nine values each: those without a column here must simply be
  // left out.
  goods::LineTable list(QStringList{"Code", "BillCode", "Agio", "Price"});
  billwindow::ShowDeskTiles(list, bill);
  // Row 0 is the heading, so two tiles make three rows and the first tile stands in row 1.
  QCOMPARE(list.Rows(), 3);
  QCOMPARE(list.TextMatrix(1, list.ColIndex("Code")), QStringLiteral("S01"));
  QCOMPARE(list.TextMatrix(1, list.ColIndex("Agio")), QStringLiteral("0.8"));
  QCOMPARE(list.TextMatrix(1, list.ColIndex("Price")), QStringLiteral("96"));
  QCOMPARE(list.TextMatrix(2, list.ColIndex("BillCode")), QStringLiteral("B2"));
  // A tile without a price shows an empty cell, not "0".
  QCOMPARE(list.TextMatrix(2, list.ColIndex("Price")), QString());
}

TV_TEST_GUILESS_MAIN(TestDeskLayout)
#include "tst_desklayout.moc"
