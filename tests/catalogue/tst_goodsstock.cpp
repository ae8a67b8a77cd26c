// The stock page: a row per warehouse in the user's scope, read without
// writing a cache row, and a typed limit stored for every selected goods at
// once (a row made only for a goods on file), letters read as 0, on both
// engines.

#include <QtTest>

#include "catalogue/GoodsStock.h"
#include "catalogue/helpers/CatalogueRows.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

bool Warehouses(findertest::Books& b) {
  return b.exec("Delete From JXC_CK") && b.insert("JXC_CK", {{"ID", 1}, {"Name", "总仓"}, {"OrderNo", 2}}) &&
         b.insert("JXC_CK", {{"ID", 2}, {"Name", "吧台"}, {"OrderNo", 1}}) &&
         b.insert("JXC_CK", {{"ID", 3}, {"Name", "厨房"}, {"OrderNo", 3}});
}

}  // namespace

class TestGoodsStock : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void pageReadWroteCacheRows_data() { testsupport::AddEngineRows(); }
  void pageReadWroteCacheRows();
  void limitForSeveralGoods_data();
  void limitForSeveralGoods();
  void onlyLimitsAreWritten_data() { testsupport::AddEngineRows(); }
  void onlyLimitsAreWritten();
};

// Reading the page used to write a cache row for every warehouse without one,
// for whatever code it was asked (one no goods has among them).
void TestGoodsStock::pageReadWroteCacheRows() {
  FINDER_OPEN(b);
  QVERIFY2(Warehouses(b), qPrintable(b.error()));
  QVERIFY(b.insert("JXC_CKCJB", {{"ID", 7}, {"CKName", "总仓"}, {"CLCode", "0501"}, {"Amount", 12}, {"DownAmount", 2}}));
  const auto rows = catalogue::LoadStockRows(b.db(), "0501", QString());
  QVERIFY(rows);
  QCOMPARE(rows->size(), 3);
  QCOMPARE((*rows)[0].warehouse, QStringLiteral("吧台"));
  QCOMPARE((*rows)[1].amount, core::Decimal(12));
  QCOMPARE((*rows)[1].downAmount, core::Decimal(2));
  QCOMPARE((*rows)[2].amount, core::Decimal(0));
  QCOMPARE((*rows)[0].id, 0);
  QCOMPARE(b.count("Select Count(*) From JXC_CKCJB"), 1);
  QVERIFY(catalogue::LoadStockRows(b.db(), "NOGOODS", QString()));
  QCOMPARE(b.count("Select Count(*) From JXC_CKCJB"), 1);
  // A user limited to one warehouse sees that one only.
  const auto scoped = catalogue::LoadStockRows(b.db(), "0501", "ID In (3)");
  QVERIFY(scoped);
  QCOMPARE(scoped->size(), 1);
  QCOMPARE((*scoped)[0].warehouse, QStringLiteral("厨房"));
}

void TestGoodsStock::limitForSeveralGoods_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? " pg" : " sqlite";
    QTest::newRow("number" + e) << engine << "12.5" << "12.5";
    QTest::newRow("letters" + e) << engine << "abc" << "0";
    QTest::newRow("number then letters" + e) << engine << "8箱" << "8";
  }
}

void TestGoodsStock::limitForSeveralGoods() {
  FINDER_OPEN(b);
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  QVERIFY2(Warehouses(b), qPrintable(b.error()));
  QVERIFY(b.insert("JXC_CKCJB", {{"ID", 1}, {"CKName", "吧台"}, {"CLCode", "A"}, {"DownAmount", 5}}));
  // The goods picked in the catalogue are on file.
  QVERIFY(b.insert("Pub_CJB", {{"ID", 9002}, {"Code", "B"}, {"Name", "乙"}}));
  QVERIFY(b.insert("Pub_CJB", {{"ID", 9003}, {"Code", "O'C"}, {"Name", "丙"}}));
  core::Decimal value;
  const goods::Outcome o = catalogue::SetStockLimit(b.db(), {"A", "B", "O'C"}, "吧台", "DownAmount", typed, &value);
  QVERIFY2(o.ok, qPrintable(o.reason));
  QCOMPARE(value.toString(), stored);
  for (const char* code : {"A", "B", "O'C"})
    QCOMPARE(b.dec("Select DownAmount From JXC_CKCJB Where CKName = '吧台' And CLCode = ?", {code}).toString(), stored);
  QCOMPARE(b.count("Select Count(Distinct ID) From JXC_CKCJB"), 3);
}

void TestGoodsStock::onlyLimitsAreWritten() {
  FINDER_OPEN(b);
  QVERIFY(b.insert("JXC_CKCJB", {{"ID", 1}, {"CKName", "吧台"}, {"CLCode", "A"}, {"Amount", 5}}));
  QVERIFY(!catalogue::SetStockLimit(b.db(), {"A"}, "吧台", "Amount", "9").ok);
  QVERIFY(!catalogue::SetStockLimit(b.db(), {"A"}, "吧台", "UpAmount = 1, Amount", "9").ok);
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where ID = 1"), core::Decimal(5));
}

TV_TEST_GUILESS_MAIN(TestGoodsStock)
#include "tst_goodsstock.moc"
