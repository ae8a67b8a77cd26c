// Goods lookups by code, barcode, field, price level, customer's last price,
// anti-counterfeit code and serial barcode, on both engines.

#include <QtTest>

#include "goods/GoodsContext.h"
#include "goods/helpers/GoodsTestDb.h"
#include "goods/mdlMtlLookup.h"
#include "support/RowWriter.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;
using namespace goods::mdlMtl;

namespace {
using testsupport::D;
using testsupport::V;
// Bills differ in the day alone, so a higher number is a newer bill.
QDateTime Day(int d) { return QDateTime(QDate(2026, 1, d), QTime(10, 0)); }

// An outgoing line of one piece. Price and CJPrice get the same value, so a test cannot tell from
// the figure which of the two a lookup has read.
QVariantMap saleLine(const char* code, const char* unit, const char* price) {
  return {{"CLCode", code}, {"Unit", unit}, {"CKName", "吧台"}, {"Amount", 1}, {"IOType", -1},
          {"CJPrice", V(price)}, {"Price", V(price)}};
}

// Replaces the whole settings object. The base currency is set as well, since lookups put it on
// the lines they find.
void setParms(int priceType) {
  goods::GoodsParms p;
  p.DftPriceType = priceType;
  p.BaseMoney = QStringLiteral("人民币");
  goods::SetParms(p);
}
}  // namespace

// Each test opens an account set, seeds it with the two goods and adds the stock bills it needs.
// The lookups take no database argument, so OPEN has to come before the first of them. What they
// return also depends on the global settings, above all on the default price type.
class TestMtlLookup : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Runs after each data row, so that price type 3 from customersLastPrice does not change the
  // prices in a later test.
  void cleanup() { setParms(0); }
  void priceLevels_data();
  void priceLevels();
  void customersLastPrice_data() { testsupport::AddEngineRows(); }
  void customersLastPrice();
  void codesAreBoundNotPasted_data() { testsupport::AddEngineRows(); }
  void codesAreBoundNotPasted();
  void barcodeAndFieldLookups_data() { testsupport::AddEngineRows(); }
  void barcodeAndFieldLookups();
  void antiCounterfeitCodes_data() { testsupport::AddEngineRows(); }
  void antiCounterfeitCodes();
  void serialBarcodeStock_data() { testsupport::AddEngineRows(); }
  void serialBarcodeStock();

 private:
  bool seed(goodstest::AccountSet& a);
};

// The prices of A01 all differ (10, 9, 8 and 6), so a result shows which column it came from. Its
// GroupID of 2 has to match the ID of the group row for the group name to be found. B02 is the
// counterpart with AgioFlag 0. The chain stops at the first insert that fails.
bool TestMtlLookup::seed(goodstest::AccountSet& a) {
  return a.addGoods("A01", "矿泉水",
                    {{"Unit", "瓶"}, {"SalePrice", 10}, {"Price1", 9}, {"Price2", 8}, {"CostPrice", 6},
                     {"BarCode", "6901"}, {"AgioFlag", 1}, {"GroupID", 2}}) &&
         a.addGoods("B02", "毛巾", {{"Unit", "条"}, {"SalePrice", 15}, {"AgioFlag", 0}}) &&
         a.insert("Pub_CJGroup", {{"ID", 2}, {"Code", "02"}, {"Name", "饮料"}});
}

// A macro and not a function, because QVERIFY2 has to return from the test itself when seeding
// fails, and the account set has to live until the test ends.
#define OPEN(a)            \
  GOODS_OPEN_ACCOUNT_SET(a); \
  QVERIFY2(seed(a), qPrintable(a.error()))

void TestMtlLookup::priceLevels_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("priceType");
  QTest::addColumn<int>("businessType");
  QTest::addColumn<QString>("salePrice");
  QTest::addColumn<QString>("originPrice");
  struct Row { const char* name; int type, business; const char *sale, *origin; };
  // Types 1 and 2 pick Price1 and Price2. A type outside the list, and type 3 when no customer is
  // given, fall back to the sale price of 10. For business type 1 the list price is the cost price
  // of 6 and the sale price stays 10, even though price type 1 is set.
  const Row rows[] = {{"default price", 0, 2, "10", "10"},      {"price 1", 1, 2, "9", "9"},
                      {"price 2", 2, 2, "8", "8"},              {"outside the list", 7, 2, "10", "10"},
                      {"last price without customer", 3, 2, "10", "10"},
                      {"purchase takes the cost price", 1, 1, "10", "6"}};
  // Six rows on two engines make twelve runs; the engine name in front keeps the row names apart.
  for (int engine : {0, 1})
    for (const Row& r : rows)
      QTest::newRow(qPrintable(testsupport::EngineName(engine) + '/' + r.name))
          << engine << r.type << r.business << QString::fromLatin1(r.sale) << QString::fromLatin1(r.origin);
}

void TestMtlLookup::priceLevels() {
  QFETCH(int, priceType);
  QFETCH(int, businessType);
  QFETCH(QString, salePrice);
  QFETCH(QString, originPrice);
  OPEN(a);
  // The lookup reads the price type at the time of the call, so it has to be set before it.
  setParms(priceType);
  const goods::MtlPtr m = GetMtlFromDBByCode("A01", businessType, {}, "Code");
  QCOMPARE(m->Code, QStringLiteral("A01"));
  QCOMPARE(m->name, QStringLiteral("矿泉水"));
  QCOMPARE(m->GroupName, QStringLiteral("饮料"));
  QCOMPARE(m->SalePrice.toString(), salePrice);
  QCOMPARE(m->OriginPrice().toString(), originPrice);
  // No discount is applied on top, so the deal price equals the list price chosen above.
  QCOMPARE(m->CJPrice().toString(), originPrice);
  // A line made from the goods master gets -1 and not the ID of the master row. The line returned
  // when nothing is found has 0.
  QCOMPARE(m->ID, -1);
  QCOMPARE(m->MoneyType, QStringLiteral("人民币"));

  // By barcode through the same lookup.
  QCOMPARE(GetMtlFromDBByCode("6901", businessType, {}, "BarCode")->Code, QStringLiteral("A01"));
  // Not finding the goods still gives a line object, an empty one. Callers have to test its Code,
  // not the pointer.
  const goods::MtlPtr none = GetMtlFromDBByCode("Z99", businessType, {}, "Code");
  QVERIFY(none->Code.isEmpty());
  QCOMPARE(none->ID, 0);
  QVERIFY(none->MoneyType.isEmpty());
}

void TestMtlLookup::customersLastPrice() {
  OPEN(a);
  // The customer's sales of A01 in 瓶: the newest (by bill date) counts.
  QVERIFY(a.addStockBill("XS1", 41, {saleLine("A01", "瓶", "9.5")}, {{"Customer", "客户甲"}, {"BillDate", Day(10)}}));
  // Bill type 44 counts as a sale just like 41. Its date, the 12th, beats the 10th, so 9.2 is the
  // price expected below.
  QVERIFY(a.addStockBill("XS2", 44, {saleLine("A01", "瓶", "9.2")}, {{"Customer", "客户甲"}, {"BillDate", Day(12)}}));
  // Newer, but not counting: another unit, another customer, a purchase, a void bill.
  QVERIFY(a.addStockBill("XS3", 41, {saleLine("A01", "箱", "100")}, {{"Customer", "客户甲"}, {"BillDate", Day(20)}}));
  QVERIFY(a.addStockBill("XS4", 41, {saleLine("A01", "瓶", "7")}, {{"Customer", "客户乙"}, {"BillDate", Day(21)}}));
  // Goods, unit, customer and direction all match, so the bill type 31 alone keeps the price of 5
  // out.
  QVERIFY(a.addStockBill("CG1", 31, {saleLine("A01", "瓶", "5")}, {{"Customer", "客户甲"}, {"BillDate", Day(22)}}));
  QVERIFY(a.addStockBill("XS5", 41, {saleLine("A01", "瓶", "6")},
                         {{"Customer", "客户甲"}, {"BillDate", Day(23)}, {"FlagE", -1}}));
  // Price type 3 asks for the customer's last price.
  setParms(3);
  // The deal price used to end as the last price times the discount left from
  // the default price (9.2 x 0.92): the customer's price was discounted twice.
  const goods::MtlPtr m = GetMtlFromDBByCode("A01", kSalesBusiness, "客户甲", "Code");
  QCOMPARE(m->SalePrice, D("9.2"));
  QCOMPARE(m->OriginPrice(), D("9.2"));
  QCOMPARE(m->CJPrice(), D("9.2"));
  QCOMPARE(m->Price(), D("9.2"));
  QCOMPARE(m->ID, -1);

  // A customer with an apostrophe is just another name.
  const goods::MtlPtr o = GetMtlFromDBByCode("A01", kSalesBusiness, "O'Neil", "Code");
  // No sale to this customer exists, so the sale price from the goods master is used.
  QCOMPARE(o->OriginPrice(), Decimal(10));

  // The bill window's own call leaves out the line itself by its ID.
  goods::clsMtl own;
  // Code and unit have to be on the line before the call, since the last price is searched by
  // both.
  own.Code = "A01";
  own.Unit = "瓶";
  // No bill above is left out with this ID, so XS2 with 9.2 is still the newest.
  own.ID = -1;
  own.SetOriginPrice(Decimal(10));
  QVERIFY(LoadLastCustomerPrice("客户甲", own));
  // The deal price takes the last price although the line already had 10 from its list price.
  QCOMPARE(own.CJPrice(), D("9.2"));
}

void TestMtlLookup::codesAreBoundNotPasted() {
  OPEN(a);
  QVERIFY(a.addGoods("O'1", "引号商品", {{"AgioFlag", 1}, {"SalePrice", 3}}));
  QVERIFY(IsExistMtlCode("A01"));
  QVERIFY(IsExistMtlCode("O'1"));
  // Pasted between quotes, this text would make the condition true for every goods row. As a bound
  // value it is just a code that no row has.
  QVERIFY(!IsExistMtlCode("' Or '1'='1"));
  QCOMPARE(GetMtlAgioFlag("A01"), 1);
  QCOMPARE(GetMtlAgioFlag("B02"), 0);
  // Unknown goods give 0, the same answer as B02, so a 0 does not prove that the goods exist.
  QCOMPARE(GetMtlAgioFlag("none"), 0);
  QCOMPARE(GetMtlFromDBByCode("O'1", kSalesBusiness, {}, "Code")->name, QStringLiteral("引号商品"));
  // A field or table name that is no identifier finds nothing and runs nothing.
  QVERIFY(GetMtlFromDBByCode("A01", kSalesBusiness, {}, "Code = 'A01' Or 1")->Code.isEmpty());
  QVERIFY(GetMtlByField("A01", "Pub_CJB; Delete From Pub_CJB", "Code")->Code.isEmpty());
  // Goods A01 still has to be there after the table name with the Delete in it.
  QVERIFY(IsExistMtlCode("A01"));
}

void TestMtlLookup::barcodeAndFieldLookups() {
  OPEN(a);
  // Sets the base currency that the MoneyType check below expects.
  setParms(0);
  QVERIFY(a.addStockBill("RK1", 31,
                         {{{"ID", 77}, {"CLCode", "A01"}, {"CLName", "矿泉水"}, {"BarCode", "SN-0001"}, {"PiHao", "20260115A"},
                           {"CKName", "总仓库"}, {"Amount", 1}, {"IOType", 1}, {"CJPrice", 6}}}));
  // This barcode is on the stock line alone; the goods master has 6901 for A01. The hit therefore
  // comes from the table named in the call.
  const goods::MtlPtr byBar = GetMtlFromDBByBarCode("SN-0001", "JXC_IOCKCJB");
  QCOMPARE(byBar->Code, QStringLiteral("A01"));
  // A line read from a stock table keeps its own ID, unlike the -1 that GetMtlFromDBByCode gives.
  QCOMPARE(byBar->ID, 77);
  QCOMPARE(byBar->MoneyType, QStringLiteral("人民币"));
  const goods::MtlPtr byBatch = GetMtlByField("20260115A", "JXC_IOCKCJB", "PiHao");
  // The stock table calls the column CLCode, and it still has to end up in Code.
  QCOMPARE(byBatch->Code, QStringLiteral("A01"));
  QCOMPARE(byBatch->PiHao, QStringLiteral("20260115A"));
  QVERIFY(GetMtlByField("nothing", "JXC_IOCKCJB", "PiHao")->Code.isEmpty());
}

// The code is known from the JXC_IOCKCJBAnti row, while the name and CusText1 come from the stock
// line with the same bill and goods. FW-1 belongs to an incoming line and FW-2 to an outgoing one;
// otherwise the two are set up alike.
void TestMtlLookup::antiCounterfeitCodes() {
  OPEN(a);
  QVERIFY(a.addStockBill("RK1", 31, {{{"CLCode", "A01"}, {"CLName", "矿泉水"}, {"CKName", "总仓库"}, {"Amount", 2},
                                      {"IOType", 1}, {"CusText1", "产地证"}}}));
  QVERIFY(a.addStockBill("XS1", 41, {{{"CLCode", "B02"}, {"CLName", "毛巾"}, {"CKName", "总仓库"}, {"Amount", 1},
                                      {"IOType", -1}}}));
  QVERIFY(a.insert("JXC_IOCKCJBAnti", {{"ID", 1}, {"BillCode", "RK1"}, {"CLCode", "A01"}, {"BarCode", "6901"},
                                       {"AntiCode", "FW-1"}, {"Amount", 1}}));
  QVERIFY(a.insert("JXC_IOCKCJBAnti", {{"ID", 2}, {"BillCode", "XS1"}, {"CLCode", "B02"}, {"BarCode", "6902"},
                                       {"AntiCode", "FW-2"}, {"Amount", 1}}));
  // A marker value, to show whether the call writes to the argument.
  QString bar = "unchanged";
  goods::MtlPtr line;
  QCOMPARE(GetMtlCodeByAntiCode("FW-1", bar, line), QStringLiteral("A01"));
  QCOMPARE(bar, QStringLiteral("6901"));
  QVERIFY(line);
  QCOMPARE(line->name, QStringLiteral("矿泉水"));
  QCOMPARE(line->CusText1, QStringLiteral("产地证"));
  // Known only from an outgoing line: not found, nothing changes.
  bar = "unchanged";
  goods::MtlPtr none;
  QCOMPARE(GetMtlCodeByAntiCode("FW-2", bar, none), QString());
  QCOMPARE(bar, QStringLiteral("unchanged"));
  QVERIFY(!none);
}

// Follows one serial barcode through a receipt and a sale, to set the two sums apart.
void TestMtlLookup::serialBarcodeStock() {
  OPEN(a);
  QVERIFY(a.addStockBill("RK1", 31, {{{"CLCode", "A01"}, {"BarCode", "SN-9"}, {"CKName", "总仓库"}, {"Amount", 1},
                                      {"IOType", 1}}}));
  // With 1 as the last argument only incoming lines are added up, so the result is the same after
  // the sale.
  QCOMPARE(GetSumAmountByBarCode("SN-9", "v_cjio", 1), Decimal(1));
  QCOMPARE(GetSumAmountByBarCodeEx("SN-9", "v_cjio"), Decimal(1));
  QVERIFY(a.addStockBill("XS1", 41, {{{"CLCode", "A01"}, {"BarCode", "SN-9"}, {"CKName", "总仓库"}, {"Amount", 1},
                                      {"IOType", -1}}}));
  QCOMPARE(GetSumAmountByBarCode("SN-9", "v_cjio", 1), Decimal(1));
  // Here the direction counts: 1 received minus 1 sold is 0.
  QCOMPARE(GetSumAmountByBarCodeEx("SN-9", "v_cjio"), Decimal(0));
  // A barcode without any line gives 0 and not an error; this call also reads the stock table by
  // its own name.
  QCOMPARE(GetSumAmountByBarCodeEx("SN-none", "JXC_IOCKCJB"), Decimal(0));
}

TV_TEST_GUILESS_MAIN(TestMtlLookup)
#include "tst_mtllookup.moc"
