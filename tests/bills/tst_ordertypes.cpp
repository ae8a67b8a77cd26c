// Order types and bill tables: the one table map, the shipped bill kinds of
// edition 27, reading a kind's OrderList row, loading a stored header, and
// where a kind's codes are found taken (front-desk kinds included).

#include <QtTest>

#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcOrderInfo.h"
#include "core/db/Recordset.h"
#include "params/BillTables.h"
#include "params/OrderCode.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace bills;
using billstest::Header;

// Pins the mapping from an order type number to its header, line and code tables, then checks it
// against the OrderList rows and the functions that rely on it. The mapping itself is tested from
// plain data rows without a database. The other slots take their rows from AddEngineRows and open
// books through BILLS_OPEN, reading OrderList through b.sys() and bill tables through b.db(). They
// go from loading a header by type and code to finding a taken code and giving out the next free
// one.
class TestOrderTypes : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void tablesByOrderType_data();
  void tablesByOrderType();
  void shippedKindsAgreeWithTheMap_data() { testsupport::AddEngineRows(); }
  void shippedKindsAgreeWithTheMap();
  void orderListRowIntoCallerValues_data() { testsupport::AddEngineRows(); }
  void orderListRowIntoCallerValues();
  void headerByTypeAndCode_data() { testsupport::AddEngineRows(); }
  void headerByTypeAndCode();
  void frontDeskCodesAreFoundInTheirTables_data() { testsupport::AddEngineRows(); }
  void frontDeskCodesAreFoundInTheirTables();
};

// The numbers sit on both sides of each place where the answer changes: 19, 20 and 21, then 59, 60
// and 61, then 4700 against 4701 and 5100 against 5101. A change to a range limit should move a
// row here with it.
void TestOrderTypes::tablesByOrderType_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("header");
  QTest::addColumn<QString>("lines");
  QTest::addColumn<QString>("codeTable");
  QTest::addColumn<QString>("codeColumn");
  QTest::newRow("negative") << -3 << "JXC_Order" << "JXC_OrderCJB" << "JXC_Order" << "Code";
  QTest::newRow("0") << 0 << "JXC_Order" << "JXC_OrderCJB" << "JXC_Order" << "Code";
  QTest::newRow("19") << 19 << "JXC_Order" << "JXC_OrderCJB" << "JXC_Order" << "Code";
  QTest::newRow("20") << 20 << "" << "" << "" << "";
  QTest::newRow("21") << 21 << "JXC_IOCK" << "JXC_IOCKCJB" << "JXC_IOCK" << "Code";
  QTest::newRow("59") << 59 << "JXC_IOCK" << "JXC_IOCKCJB" << "JXC_IOCK" << "Code";
  QTest::newRow("60") << 60 << "" << "" << "" << "";
  QTest::newRow("61") << 61 << "JXC_SFB" << "JXC_SFDetail" << "JXC_SFB" << "Code";
  QTest::newRow("101") << 101 << "JXC_SQD" << "JXC_SQDetail" << "JXC_SQD" << "Code";
  QTest::newRow("4700") << 4700 << "JXC_SFB" << "JXC_SFDetail" << "JXC_SFB" << "Code";
  QTest::newRow("4701") << 4701 << "SC_JHD" << "" << "SC_JHD" << "Code";
  QTest::newRow("4704") << 4704 << "SC_YSD" << "SC_YSDetail" << "SC_YSD" << "Code";
  QTest::newRow("5100") << 5100 << "JXC_SFB" << "JXC_SFDetail" << "JXC_SFB" << "Code";
  QTest::newRow("5101") << 5101 << "CW_Cert" << "CW_CertDetail" << "CW_Cert" << "Code";
  QTest::newRow("2451") << 2451 << "JXC_SFB" << "JXC_SFDetail" << "JXC_SFB" << "Code";
  // Front-desk kinds keep their codes in their own tables.
  QTest::newRow("booking") << 2601 << "JXC_SFB" << "JXC_SFDetail" << "Hotel_Order" << "BillCode";
  // Header and line tables stay the JXC_SFB pair for these kinds; only the code table and its
  // column differ. 2102 and 2209 share Hotel_BKKD.
  QTest::newRow("open bill") << 2102 << "JXC_SFB" << "JXC_SFDetail" << "Hotel_BKKD" << "BillCode";
  QTest::newRow("deposit") << 2604 << "JXC_SFB" << "JXC_SFDetail" << "Hotel_YJGL" << "BillCode";
  QTest::newRow("checkout") << 2105 << "JXC_SFB" << "JXC_SFDetail" << "Hotel_SFB" << "BillCode";
  QTest::newRow("quick bill") << 2209 << "JXC_SFB" << "JXC_SFDetail" << "Hotel_BKKD" << "BillCode";
  // 2613 lies among the front-desk numbers yet keeps its codes in JXC_SFB under Code, so the
  // number range alone does not decide the code table.
  QTest::newRow("expenses") << 2613 << "JXC_SFB" << "JXC_SFDetail" << "JXC_SFB" << "Code";
}

void TestOrderTypes::tablesByOrderType() {
  QFETCH(int, type);
  QFETCH(QString, header);
  QFETCH(QString, lines);
  QFETCH(QString, codeTable);
  QFETCH(QString, codeColumn);
  // Two separate functions are held to one data row. For 2102, GetTableName must give JXC_SFB
  // while BillCodeStoreOf gives Hotel_BKKD.
  QCOMPARE(mdlJxc::GetTableName(type), header);
  QCOMPARE(mdlJxc::GetTableProp(type), lines);
  const params::BillCodeStore store = params::BillCodeStoreOf(type);
  QCOMPARE(store.table, codeTable);
  QCOMPARE(store.codeColumn, codeColumn);
}

void TestOrderTypes::shippedKindsAgreeWithTheMap() {
  BILLS_OPEN(b);
  auto rs = b.sys().OpenRecordset("Select * From OrderList Order By ID");
  QVERIFY(rs);
  QSet<int> ids;
  // A list keeps repeats, so comparing its size with that of a set built from it reveals a prefix
  // used twice.
  QStringList prefixes;
  for (; !rs->Eof(); rs->MoveNext()) {
    const int id = int(rs->Int("ID"));
    const int type = int(rs->Int("OrderType"));
    ids.insert(id);
    prefixes << rs->Text("PreCode");
    // Row 2451 is the one row whose ID and type may differ, since it carries type 51. Any other
    // mismatch fails with the ID as its message.
    QVERIFY2(id == type || (id == 2451 && type == 51), qPrintable(QString::number(id)));
    // The front desk writes where the numbering looks.
    if (params::IsFrontDeskOrderType(type))
      QCOMPARE(rs->Text("TableName"), params::BillCodeStoreOf(type).table);
    else
      QCOMPARE(rs->Text("TableName"), mdlJxc::GetTableName(type));
    QVERIFY(!rs->Text("Caption").isEmpty());
  }
  // The loop above cannot notice a row that is absent, so the required IDs are listed here.
  // Further rows are allowed.
  for (int id : {1, 2, 6, 10, 31, 33, 41, 42, 51, 71, 81, 2451, 2101, 2102, 2103, 2104, 2105, 2113, 2209, 2601, 2602, 2603,
                 2604, 2605, 2606, 2607, 2608, 2609, 2610, 2613})
    QVERIFY2(ids.contains(id), qPrintable(QString::number(id)));
  // Bills, deposits and settlements never share a prefix.
  QCOMPARE(QSet<QString>(prefixes.begin(), prefixes.end()).size(), prefixes.size());
  // A code is the prefix followed by the date and running digits, as in SPKD202601150101, so a
  // digit in the prefix would blur where the date begins.
  for (const QString& p : prefixes) QVERIFY(!p.isEmpty() && !p.contains(QRegularExpression("\\d")));
}

void TestOrderTypes::orderListRowIntoCallerValues() {
  BILLS_OPEN(b);
  OrderListInfo info;
  mdlJxc::InitOrderInfo(71, info);
  QCOMPARE(info.Caption, QStringLiteral("采购付款单"));
  QCOMPARE(info.PreCode, QStringLiteral("CGFK"));
  QCOMPARE(info.SoftID, 5);  // the module of the cash and bank bills
  QCOMPARE(info.Format, QStringLiteral("yyyymmdd"));

  // The same object goes through both calls below without a reset: its caption must survive the
  // unknown ID 9999, and its direction of 5 must survive both.
  OrderListInfo kept;
  kept.Caption = "原来的";
  kept.InOutType = 5;
  mdlJxc::InitOrderInfo(9999, kept);
  QCOMPARE(kept.Caption, QStringLiteral("原来的"));
  // A row without its direction: read up to it, then the caller's values stay.
  QVERIFY(b.sys().Execute("Update OrderList Set InOutType=Null Where ID=41"));
  // Caption is read before the direction and is replaced; PreCode comes after it and is not
  // reached. It is empty because the caller never set one, not because the row lacks a prefix.
  mdlJxc::InitOrderInfo(41, kept);
  QCOMPARE(kept.Caption, QStringLiteral("销售出库单"));
  QCOMPARE(kept.InOutType, 5);
  QCOMPARE(kept.PreCode, QString());
}

void TestOrderTypes::headerByTypeAndCode() {
  BILLS_OPEN(b);
  clsOrder stored = Header(31, "RK1", "100");
  stored.Remark = "入库";
  QVERIFY(mdlJxc::AddOrder(stored));
  clsOrder o;
  o.Code = "RK1";
  core::RecordsetPtr rs;
  QVERIFY(mdlJxc::GetOrderInfo(o, 31, &rs));
  QVERIFY(rs);
  QCOMPARE(o.Remark, QStringLiteral("入库"));
  // AddOrder has to put the new row's ID into the caller's object for this to hold.
  QCOMPARE(o.ID, stored.ID);
  clsOrder other;
  other.Code = "RK1";
  other.Remark = "不变";
  // 31 and 33 both lie in the range that maps to JXC_IOCK, where RK1 is stored as 31. The lookup
  // must therefore match the type as well as the code, and a miss must leave the caller's fields
  // alone.
  QVERIFY(!mdlJxc::GetOrderInfo(other, 33, nullptr));
  QVERIFY(!mdlJxc::GetOrderInfo(other, 20, nullptr));
  QCOMPARE(other.Remark, QStringLiteral("不变"));
  // A code with an apostrophe is only a value.
  other.Code = "RK1' Or '1'='1";
  QVERIFY(!mdlJxc::GetOrderInfo(other, 31, nullptr));
}

void TestOrderTypes::frontDeskCodesAreFoundInTheirTables() {
  // The check looked in JXC_SFB for every front-desk kind, so a hand-card
  // bill's code always counted as free.
  BILLS_OPEN(b);
  // The bill's code is in BillCode while Code holds A01, so a lookup on the wrong column would
  // miss it.
  QVERIFY(b.insert("Hotel_BKKD", {{"ID", 1}, {"Code", "A01"}, {"BillCode", "SPKD202601150101"}, {"OrderType", 2602},
                                  {"BillDate", QDateTime(QDate(2026, 1, 15), QTime(8, 0))}}));
  // This decoy carries the deposit's code in JXC_SFB, so a deposit check that went there instead
  // of Hotel_YJGL would report it as taken.
  QVERIFY(b.insert("JXC_SFB", {{"ID", 1}, {"Code", "SPYJ202601150101"}, {"OrderType", 71}}));
  clsOrder open;
  open.SetOrderType(2602);
  open.Code = "SPKD202601150101";
  QVERIFY(mdlJxc::IsExistOrder(open));
  clsOrder deposit;
  deposit.SetOrderType(2604);
  deposit.Code = "SPYJ202601150101";
  QVERIFY(!mdlJxc::IsExistOrder(deposit));  // not a deposit's table (none here)
  clsOrder empty;
  // The code is left unset: an empty code counts as not existing, even with a row of this kind in
  // the table.
  empty.SetOrderType(2602);
  QVERIFY(!mdlJxc::IsExistOrder(empty));

  QString date = "2026-01-15";
  // 0101 is already taken in Hotel_BKKD, so the next code ends in 0102. No SPFY code exists yet,
  // so the numbering below starts at 0101.
  QCOMPARE(params::mdlSystem::GetOrderCode(b.db(), 2602, "SPKD", "yyyymmdd", date), QStringLiteral("SPKD202601150102"));
  QCOMPARE(params::mdlSystem::GetOrderCode(b.db(), 2613, "SPFY", "yyyymmdd", date), QStringLiteral("SPFY202601150101"));
  // Front-desk bills are written by the front desk, never as a bill header here.
  clsOrder header = Header(2602, "SPKD202601150109", "1");
  QVERIFY(!mdlJxc::AddOrder(header));
  // The one row is the decoy inserted above; the refused header must not have left a second.
  QCOMPARE(b.count("Select Count(*) From JXC_SFB"), 1);
}

TV_TEST_GUILESS_MAIN(TestOrderTypes)
#include "tst_ordertypes.moc"
