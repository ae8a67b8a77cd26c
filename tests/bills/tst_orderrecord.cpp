// The bill header record: its computed amounts, its copy, and its columns in
// and out of header-table rows on both engines.

#include <QtTest>

#include "bills/clsOrder.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/db/Recordset.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace bills;
using billstest::D;
using core::Decimal;

// Pins down how clsOrder, the bill header record, derives its amounts and how it travels to and
// from a table row. Serial does both directions: false fills the current row of a Recordset from
// the record, true fills the record from the row. The amounts are tied together, since reading or
// setting the discount can change the totals, so the order of calls and of columns decides the
// result. The in-memory tests need no database; the others open one on each engine and cover a
// full round trip, then the rules for Null, repeated and empty values.
class TestOrderRecord : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void discountAndOpenAmount_data();
  void discountAndOpenAmount();
  void orderTypeSetsFlags();
  void cloneStartsFresh();
  void roundTripThroughEveryHeaderTable_data();
  void roundTripThroughEveryHeaderTable();
  void loadRules_data() { testsupport::AddEngineRows(); }
  void loadRules();
  void saveRules_data() { testsupport::AddEngineRows(); }
  void saveRules();
};

void TestOrderRecord::discountAndOpenAmount_data() {
  QTest::addColumn<QString>("sumHK");
  QTest::addColumn<QString>("price");
  QTest::addColumn<QString>("discount");  // YHMoney read
  QTest::addColumn<QString>("sumAfter");  // TotalSumHK after the read
  QTest::newRow("discount") << "100" << "85" << "15" << "100";
  // 100 - 110 is -10, but the read drops the sign, so the discount alone does not tell a surcharge
  // from a reduction.
  QTest::newRow("surcharge reads positive") << "100" << "110" << "10" << "100";
  // A sum of 0 counts as not set: the read first fills it with the price, 90, and the discount is
  // then 90 - 90 = 0.
  QTest::newRow("no sum before discount") << "0" << "90" << "0" << "90";
  QTest::newRow("to two decimals") << "100" << "33.333" << "66.67" << "100";
  // 10 - 9.875 = 0.125 lies exactly halfway and goes to the even digit, 0.12; rounding half up
  // would give 0.13.
  QTest::newRow("half to even") << "10" << "9.875" << "0.12" << "10";
}

void TestOrderRecord::discountAndOpenAmount() {
  QFETCH(QString, sumHK);
  QFETCH(QString, price);
  QFETCH(QString, discount);
  QFETCH(QString, sumAfter);
  clsOrder o;
  o.TotalSumHK = D(qPrintable(sumHK));
  o.TotalPrice = D(qPrintable(price));
  // Must stay ahead of the next check: this read is what fills in an empty TotalSumHK.
  QCOMPARE(o.YHMoney(), D(qPrintable(discount)));
  QCOMPARE(o.TotalSumHK, D(qPrintable(sumAfter)));

  clsOrder set;
  set.TotalSumHK = D("100");
  // With a sum present the price gives way: 100 - 15 = 85.
  set.SetYHMoney(D("15"));
  QCOMPARE(set.TotalPrice, D("85"));
  clsOrder unset;
  unset.TotalPrice = D("90");
  // Without a sum the price stays and the sum is worked out backwards: 90 + 10 = 100.
  unset.SetYHMoney(D("10"));
  QCOMPARE(unset.TotalSumHK, D("100"));
  QCOMPARE(unset.TotalPrice, D("90"));

  clsOrder open;
  open.TotalPrice = D("100");
  open.YSFMoney = D("30");
  open.YTMoney = D("10");
  open.YUSFK = D("20");
  // 100 - 30 - 10 - 20 = 40: all three amounts come off the price.
  QCOMPARE(open.WSFMoney(), D("40"));
  open.BKZFMoney = D("100");
  open.SSMoney = D("85.5");
  // 100 - 85.5 = 14.5; the 30, 10 and 20 above play no part in it.
  QCOMPARE(open.GetZLMoney(), D("14.5"));
  QCOMPARE(clsOrder().GetZLMoney(), Decimal());
}

void TestOrderRecord::orderTypeSetsFlags() {
  clsOrder o;
  o.SetOrderType(4702);
  QVERIFY(o.HasSCD && !o.HasCW);
  o.SetOrderType(31);
  // A record reused for another type therefore keeps the flags of its earlier one; a fresh
  // clsOrder is needed to start without them.
  QVERIFY(o.HasSCD);  // never cleared
  o.SetOrderType(5101);
  QVERIFY(o.HasCW);
  QCOMPARE(o.OrderType(), 5101);
}

void TestOrderRecord::cloneStartsFresh() {
  clsOrder o;
  o.ID = 9;
  o.Code = "XS1";
  o.SetOrderType(41);
  o.FlagE = -1;
  o.CheckFlag = 1;
  o.FlagF = 1;
  o.TotalSumHK = D("120");
  o.TotalPrice = D("100");
  o.YSFMoney = D("50");
  o.RelBillCode = "DD1";
  o.Custom6 = "x";
  o.SKMode = "现金";
  const clsOrder c = o.Clone();
  // The copy keeps the ID and code of its source, so neither tells the two apart.
  QCOMPARE(c.ID, 9);
  QCOMPARE(c.Code, QStringLiteral("XS1"));
  QCOMPARE(c.OrderType(), 41);
  QCOMPARE(c.FlagE, 0);
  QCOMPARE(c.CheckFlag, 0);
  QCOMPARE(c.FlagF, 1);
  // The discount of 20 is lost with the sum: the copy's first YHMoney() would fill the sum with
  // 100 and return 0.
  QCOMPARE(c.TotalSumHK, Decimal());
  QCOMPARE(c.TotalPrice, D("100"));
  QCOMPARE(c.YSFMoney, Decimal());
  QCOMPARE(c.RelBillCode, QString());
  QCOMPARE(c.Custom6, QString());
  QCOMPARE(c.SKMode, QStringLiteral("现金"));
}

void TestOrderRecord::roundTripThroughEveryHeaderTable_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("table");
  // Two engines by nine tables, 18 rows, each named by engine and table.
  for (int e : {0, 1})
    for (const char* t : {"JXC_Order", "JXC_IOCK", "JXC_SFB", "JXC_SQD", "CW_Cert", "SC_JHD", "SC_JGD", "SC_FYD", "SC_YSD"})
      QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(e).arg(t))) << e << QString::fromLatin1(t);
}

void TestOrderRecord::roundTripThroughEveryHeaderTable() {
  BILLS_OPEN(b);
  QFETCH(QString, table);
  clsOrder o;
  o.SetOrderType(41);
  o.Code = "B1";
  o.ObjID = 3;
  o.Customer = "湖畔会所";
  o.DHDate = QDateTime(QDate(2026, 2, 1), QTime(0, 0));
  o.TotalSumHK = D("120");
  o.TotalPrice = D("100.5");
  o.FlagE = 1;
  o.JSTypeEx = "往来";
  o.Remark = "备注";
  o.JHQX = 7;
  o.Custom10 = "十";
  o.FKType = 2;
  o.SKType = 3;
  o.Agio = D("0.95");
  o.Cess = D("13");
  o.ZZCXType = 1;
  o.FlowID = 4;
  o.AuthStatus = "未提交/未通过";
  o.BillDate = QDateTime(QDate(2026, 1, 15), QTime(9, 30, 5));
  // The condition matches no row, but the Recordset still has the table's columns, which AddNew
  // and Serial need.
  auto rs = b.db().OpenRecordset(QStringLiteral("Select * From %1 Where 1=2").arg(table));
  QVERIFY(rs && rs->AddNew());
  // Set by hand because Serial writes no ID; the row is found again by this 11.
  rs->SetField("ID", 11);
  o.Serial(false, *rs);
  QVERIFY2(rs->Update(), qPrintable(rs->LastError()));

  clsOrder l;
  auto back = b.db().OpenRecordset(QStringLiteral("Select * From %1 Where ID=11").arg(table));
  l.Serial(true, *back);
  QCOMPARE(l.ID, 11);
  // ObjID was 3 and JSTypeEx had a text when saved, yet a loaded record has the defaults; code
  // that needs them must set them itself.
  QCOMPARE(l.ObjID, 0);  // never read back
  QCOMPARE(l.JSTypeEx, QString());
  QCOMPARE(l.Customer, o.Customer);
  QCOMPARE(l.DHDate, o.DHDate);
  QCOMPARE(l.TotalSumHK, D("120"));
  QCOMPARE(l.TotalPrice, D("100.5"));
  // Worked out from the two loaded totals: 120 - 100.5 = 19.5.
  QCOMPARE(l.YHMoney(), D("19.5"));
  QCOMPARE(l.FlagE, 1);
  QCOMPARE(l.JHQX, 7);
  QCOMPARE(l.Custom10, QStringLiteral("十"));
  QCOMPARE(l.FKType, 2);
  QCOMPARE(l.SKType, 3);
  QCOMPARE(l.Agio, D("0.95"));
  QCOMPARE(l.Cess, D("13"));
  QCOMPARE(l.ZZCXType, 1);
  QCOMPARE(l.FlowID, 4);
  QCOMPARE(l.AuthStatus, QStringLiteral("未提交/未通过"));
  QCOMPARE(l.BillDate, o.BillDate);
  QCOMPARE(l.OrderType(), 41);
}

void TestOrderRecord::loadRules() {
  BILLS_OPEN(b);
  // Null numbers: 0 for plain ones, unchanged for the strict ones.
  QVERIFY(b.insert("JXC_IOCK", {{"ID", 1}, {"Code", "B1"}, {"OrderType", 31}}));
  QVERIFY(b.exec("Update JXC_IOCK Set TotalPrice=Null, JHQX=Null, Agio=Null, FlowID=Null, YHMoney=Null Where ID=1"));
  clsOrder o;
  // Values other than the defaults, so that a field reset to 0 can be told from one left alone.
  o.TotalPrice = D("5");
  o.JHQX = 3;
  o.Agio = D("0.9");
  o.FlowID = 2;
  o.DHDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
  auto rs = b.db().OpenRecordset("Select * From JXC_IOCK Where ID=1");
  o.Serial(true, *rs);
  QCOMPARE(o.TotalPrice, Decimal());
  // The strict fields keep what the record held before, so loading a second row into a used record
  // can carry over values of the first.
  QCOMPARE(o.JHQX, 3);
  QCOMPARE(o.Agio, D("0.9"));
  QCOMPARE(o.FlowID, 2);
  // An empty date, unlike those numbers, does replace the old value.
  QVERIFY(!o.DHDate.isValid());

  // Names match in any case; integers round half to even; a stored surcharge
  // keeps its total.
  auto q = b.db().OpenRecordset(
      "Select 100 As TOTALSUMHK, 110 As totalprice, 10 As YhMoney, 2.5 As flagf, 'a' As reamrk, 'b' As remark, "
      "0.8 As Agio, 0.7 As YHAgio, 'x' As Unlisted From Sys_DBInfo");
  clsOrder s;
  s.Serial(true, *q);
  QCOMPARE(s.TotalSumHK, D("100"));
  // Taking the stored 10 as a discount would give 100 - 10 = 90; it matches the surcharge of 110
  // over 100, so the price stays.
  QCOMPARE(s.TotalPrice, D("110"));
  // 2.5 lies halfway and goes to the even 2.
  QCOMPARE(s.FlagF, 2);
  QCOMPARE(s.Remark, QStringLiteral("b"));  // the later of remark and reamrk
  QCOMPARE(s.Agio, D("0.7"));               // the later of Agio and YHAgio
  // A discount after the totals sets TotalPrice from them.
  auto d = b.db().OpenRecordset("Select 100 As TotalSumHK, 70 As TotalPrice, 15 As YHMoney From Sys_DBInfo");
  clsOrder t;
  t.Serial(true, *d);
  // 70 was read first, but the 15 does not fit 100 and 70, so the later column wins: 100 - 15 =
  // 85.
  QCOMPARE(t.TotalPrice, D("85"));
}

void TestOrderRecord::saveRules() {
  BILLS_OPEN(b);
  QVERIFY(b.insert("JXC_IOCK", {{"ID", 1}, {"Code", "B1"}, {"OrderType", 31}, {"DHDate", QDateTime(QDate(2025, 5, 1), QTime(0, 0))}}));
  clsOrder o;
  o.Code = "B1";
  o.SetOrderType(31);
  // Differs from the stored ID on purpose: if Serial wrote it, the row would move to 99 and the
  // count for ID 1 below would be 0.
  o.ID = 99;
  o.TotalPrice = D("90");
  auto rs = b.db().OpenRecordset("Select * From JXC_IOCK Where ID=1");
  // Saving also changes the record itself: BillDate and TotalSumHK are filled in on the way.
  o.Serial(false, *rs);
  QVERIFY(rs->Update());
  // No ID is written, an empty arrival date keeps the stored one, an empty
  // bill date becomes now, and reading the discount for its column (after
  // TotalSumHK's) gives the record its sum before discount.
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK Where ID=1"), 1);
  QCOMPARE(b.db().Scalar("Select DHDate From JXC_IOCK Where ID=1").toDateTime(), QDateTime(QDate(2025, 5, 1), QTime(0, 0)));
  // The test's fixed time, so "now" can be compared exactly; the stored column must hold the same
  // moment as the record.
  QCOMPARE(o.BillDate, QDateTime(QDate(2026, 1, 15), QTime(9, 0)));
  QCOMPARE(b.db().Scalar("Select BillDate From JXC_IOCK Where ID=1").toDateTime(), o.BillDate);
  QCOMPARE(o.TotalSumHK, D("90"));
  // The sum was filled with the price before subtracting, 90 - 90 = 0; an unset sum must not be
  // stored as a difference of 90.
  QCOMPARE(b.dec("Select YHMoney From JXC_IOCK Where ID=1"), Decimal());
}

TV_TEST_GUILESS_MAIN(TestOrderRecord)
#include "tst_orderrecord.moc"
