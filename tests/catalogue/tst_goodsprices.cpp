// The extra prices of a goods: a typed cell is bound and a number column
// takes only numbers (the stored value stays otherwise), new rows take
// distinct ids in order, and a price row becomes the goods' default prices,
// the cost price only for those who may see it; on both engines.

#include <QtTest>

#include "catalogue/GoodsPrices.h"
#include "catalogue/helpers/CatalogueRows.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

class TestGoodsPrices : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void typedCellIsCheckedAndBound_data();
  void typedCellIsCheckedAndBound();
  void newRowsAndDefaultPrice_data() { testsupport::AddEngineRows(); }
  void newRowsAndDefaultPrice();
};

void TestGoodsPrices::typedCellIsCheckedAndBound_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("column");
  QTest::addColumn<int>("dataType");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QString>("sale");  // SalePrice afterwards
  QTest::addColumn<QString>("unit");  // Unit afterwards
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? " pg" : " sqlite";
    QTest::newRow("price" + e) << engine << "SalePrice" << 5 << "12.5" << true << "12.5" << "瓶";
    QTest::newRow("price with letters refused" + e) << engine << "SalePrice" << 5 << "12abc" << false << "8" << "瓶";
    QTest::newRow("empty price refused" + e) << engine << "SalePrice" << 5 << "" << false << "8" << "瓶";
    QTest::newRow("fraction in a whole-number column" + e) << engine << "OrderNo" << 3 << "2.5" << false << "8" << "瓶";
    QTest::newRow("text with a quote" + e) << engine << "unit" << 8 << "O'Brien" << true << "8" << "O'Brien";
    QTest::newRow("no such column" + e) << engine << "Unit = 'x', Remark" << 8 << "y" << false << "8" << "瓶";
    QTest::newRow("the code is not edited here" + e) << engine << "Code" << 8 << "0999" << false << "8" << "瓶";
  }
}

void TestGoodsPrices::typedCellIsCheckedAndBound() {
  FINDER_OPEN(b);
  QFETCH(QString, column);
  QFETCH(int, dataType);
  QFETCH(QString, typed);
  QFETCH(bool, ok);
  QFETCH(QString, sale);
  QFETCH(QString, unit);
  QVERIFY(b.insert("Pub_CJPrice", {{"ID", 3}, {"Code", "0501"}, {"Unit", "瓶"}, {"SalePrice", 8}}));
  QVERIFY(b.insert("Pub_CJPrice", {{"ID", 4}, {"Code", "0502"}, {"Unit", "瓶"}, {"SalePrice", 8}}));
  QVariant stored;
  const goods::Outcome o = catalogue::SavePriceCell(b.db(), 3, column, dataType, typed, &stored);
  QCOMPARE(o.ok, ok);
  QCOMPARE(o.reason.isEmpty(), ok);
  QCOMPARE(b.dec("Select SalePrice From Pub_CJPrice Where ID = 3").toString(), sale);
  QCOMPARE(b.scalar("Select Unit From Pub_CJPrice Where ID = 3").toString(), unit);
  // The other goods' row is never touched.
  QCOMPARE(b.scalar("Select Unit From Pub_CJPrice Where ID = 4").toString(), QStringLiteral("瓶"));
  QCOMPARE(b.dec("Select SalePrice From Pub_CJPrice Where ID = 4").toString(), QStringLiteral("8"));
  if (ok) QVERIFY(stored.isValid());
  // A row without an ID is never written.
  QVERIFY(!catalogue::SavePriceCell(b.db(), 0, "SalePrice", 5, "1").ok);
}

void TestGoodsPrices::newRowsAndDefaultPrice() {
  FINDER_OPEN(b);
  QVERIFY(cataloguetest::Goods(b, 1, "0501", "矿泉水", 0, {{"CostPrice", 2}, {"SalePrice", 5}}));
  const qint64 first = catalogue::AddPriceRow(b.db(), "0501");
  const qint64 second = catalogue::AddPriceRow(b.db(), "0501");
  QVERIFY(first > 0 && second > 0 && first != second);
  QCOMPARE(b.count("Select OrderNo From Pub_CJPrice Where ID = ?", {second}), 2);
  QCOMPARE(b.count("Select Count(*) From Pub_CJPrice Where Code = '0501'"), 2);

  // Without the right to see cost prices only the sale price is taken.
  QVERIFY(catalogue::TakeDefaultPrice(b.db(), 1, core::Decimal(3), core::Decimal(7), false).ok);
  QCOMPARE(b.dec("Select CostPrice From Pub_CJB Where ID = 1"), core::Decimal(2));
  QCOMPARE(b.dec("Select SalePrice From Pub_CJB Where ID = 1"), core::Decimal(7));
  QVERIFY(catalogue::TakeDefaultPrice(b.db(), 1, core::Decimal(3), core::Decimal(9), true).ok);
  QCOMPARE(b.dec("Select CostPrice From Pub_CJB Where ID = 1"), core::Decimal(3));
  QCOMPARE(b.dec("Select SalePrice From Pub_CJB Where ID = 1"), core::Decimal(9));
  QVERIFY(!catalogue::TakeDefaultPrice(b.db(), 0, core::Decimal(3), core::Decimal(9), true).ok);
}

TV_TEST_GUILESS_MAIN(TestGoodsPrices)
#include "tst_goodsprices.moc"
