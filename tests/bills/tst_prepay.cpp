// Prepayment bills built when an order with an advance amount is audited, on
// both engines: exactly one per order, and other bills' lines untouched.

#include <QtTest>

#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcPrepay.h"
#include "core/db/Recordset.h"
#include "goods/LineTable.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace bills;
using billstest::D;
using billstest::Header;
using core::Decimal;

// Checks what BuildPrepayOrder writes for an order with an advance amount in YUSFK: a bill in
// JXC_SFB tied to the order by OldCode, its fee line in JXC_SFDetail, and the partner's running
// total. The purchase slot calls it repeatedly on one order and follows the result from a first
// build, through a repeat, to a refusal once the bill is audited. The sales slot covers the
// receipt side with a single build.
class TestPrepay : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void purchaseOrderGivesOnePaymentBill_data() { testsupport::AddEngineRows(); }
  void purchaseOrderGivesOnePaymentBill();
  void salesOrderGivesReceiptBill_data() { testsupport::AddEngineRows(); }
  void salesOrderGivesReceiptBill();
};

void TestPrepay::purchaseOrderGivesOnePaymentBill() {
  // A second audit built a second prepayment, and every fee line that named
  // the order was deleted, real payments included.
  BILLS_OPEN(b);
  QVERIFY(b.addVender("P01", "东方饮料"));
  clsOrder po = Header(1, "PO1", "2000");
  billstest::SetPartner(po, "P01", "东方饮料");
  po.BillDate = QDateTime(QDate(2026, 1, 10), QTime(9, 30));
  po.YUSFK = D("500");
  QVERIFY(mdlJxc::AddOrder(po));
  // A payment bill that settles part of the order by hand.
  clsOrder paid = Header(71, "FK9", "100");
  billstest::SetPartner(paid, "P01", "东方饮料");
  goods::LineTable grid({"RelBillCode", "BCSFMoney"});
  const int r = grid.AddRow();
  // This line names PO1 in RelBillCode just as the prepayment's own line will. Only BillCode tells
  // the two apart, so a cleanup by RelBillCode alone would remove this payment too.
  grid.setRowValues(r, {{"RelBillCode", "PO1"}, {"BCSFMoney", QVariant::fromValue(D("100"))}});
  SetRowFee(grid, r, std::make_shared<clsFee>());
  BillSave s;
  s.order = &paid;
  s.isNew = true;
  s.lineGrid = &grid;
  QVERIFY(mdlJxc::SaveOrderPosted(b.session(), s));

  QVERIFY(mdlJxc::BuildPrepayOrder(po, QDate(2026, 1, 15)));
  // Searching by OldCode leaves FK9 out. Each call opens a new recordset, so later checks see the
  // rows as they then are.
  auto prepay = [&] {
    return b.db().OpenRecordset("Select * From JXC_SFB Where OldCode='PO1' Order By ID");
  };
  auto rs = prepay();
  QCOMPARE(rs->RecordCount(), 1);
  QCOMPARE(rs->Int("OrderType"), 71);
  QCOMPARE(rs->Dec("TotalPrice"), D("500"));
  QCOMPARE(rs->Int("FKType"), 1);
  QCOMPARE(rs->Int("CheckFlag"), 0);
  QCOMPARE(rs->Text("OrderCaption"), QStringLiteral("采购付款单"));
  QCOMPARE(rs->Text("Remark"), QStringLiteral("采购订单[2026-01-10 09:30:00]转预付款"));
  QVERIFY(rs->Text("Code").startsWith("CGFK20260115"));
  // The date passed in shapes the code, CGFK20260115, while the bill date stays that of the order,
  // 10 January.
  QCOMPARE(rs->Date("BillDate"), po.BillDate);
  const QString first = rs->Text("Code");
  auto fee = b.db().OpenRecordset("Select * From JXC_SFDetail Where BillCode=?", {first});
  QCOMPARE(fee->RecordCount(), 1);
  QCOMPARE(fee->Dec("BCSFMoney"), D("500"));
  QCOMPARE(fee->Text("RelBillCode"), QStringLiteral("PO1"));
  QVERIFY(fee->IsNull("RelBillDate"));
  // 100 from the hand payment plus 500 from the prepayment, which counts although it is not yet
  // audited.
  QCOMPARE(b.dec("Select TotalYSFMoney From Pub_Vender Where Code='P01'"), D("600"));

  // Audited again: still one prepayment, the hand payment untouched.
  QVERIFY(mdlJxc::BuildPrepayOrder(po, QDate(2026, 1, 16)));
  QCOMPARE(prepay()->RecordCount(), 1);
  // One line belongs to FK9 and one to the prepayment.
  QCOMPARE(b.count("Select Count(*) From JXC_SFDetail Where RelBillCode='PO1'"), 2);
  QCOMPARE(b.count("Select Count(*) From JXC_SFDetail Where BillCode='FK9'"), 1);
  QCOMPARE(b.dec("Select TotalYSFMoney From Pub_Vender Where Code='P01'"), D("600"));

  // Once the prepayment is audited it stands and no other is built.
  QVERIFY(b.exec("Update JXC_SFB Set CheckFlag=1 Where OldCode='PO1'"));
  // A false result here means nothing was built, and the audited bill and the totals stay as they
  // were.
  QVERIFY(!mdlJxc::BuildPrepayOrder(po, QDate(2026, 1, 17)));
  QCOMPARE(prepay()->RecordCount(), 1);
  QCOMPARE(b.dec("Select TotalYSFMoney From Pub_Vender Where Code='P01'"), D("600"));
  // The order's 2000 does not enter this balance, so it is 0 less the 600 paid.
  QCOMPARE(b.dec("Select TotalWSFMoney From Pub_Vender Where Code='P01'"), D("-600"));

  // Other order kinds build nothing and delete nothing.
  clsOrder other = Header(5, "PO1", "0");
  other.YUSFK = D("10");
  QVERIFY(!mdlJxc::BuildPrepayOrder(other, QDate(2026, 1, 17)));
  QCOMPARE(b.count("Select Count(*) From JXC_SFDetail Where RelBillCode='PO1'"), 2);
}

void TestPrepay::salesOrderGivesReceiptBill() {
  BILLS_OPEN(b);
  QVERIFY(b.addCustomer("C01", "湖畔会所"));
  clsOrder so = Header(2, "SO1", "900");
  billstest::SetPartner(so, "C01", "湖畔会所");
  so.YUSFK = D("300");
  QVERIFY(mdlJxc::AddOrder(so));
  QVERIFY(mdlJxc::BuildPrepayOrder(so, QDate(2026, 1, 15)));
  auto rs = b.db().OpenRecordset("Select * From JXC_SFB Where OldCode='SO1'");
  QCOMPARE(rs->RecordCount(), 1);
  QCOMPARE(rs->Int("OrderType"), 81);
  QCOMPARE(rs->Text("OrderCaption"), QStringLiteral("销售收款单"));
  QCOMPARE(rs->Int("SKType"), 1);
  QCOMPARE(rs->Dec("TotalPrice"), D("300"));
  QCOMPARE(rs->Text("Remark"), QStringLiteral("销售订单[SO1]转预收款"));
  QVERIFY(rs->Text("Code").startsWith("XSSK20260115"));
  auto fee = b.db().OpenRecordset("Select * From JXC_SFDetail Where BillCode=?", {rs->Text("Code")});
  QCOMPARE(fee->RecordCount(), 1);
  // The receipt's line carries the order's date, whereas the payment's line leaves RelBillDate
  // null.
  QCOMPARE(fee->Date("RelBillDate"), so.BillDate);
  QCOMPARE(b.dec("Select TotalYSFMoney From Pub_Customer Where Code='C01'"), D("300"));
}

TV_TEST_GUILESS_MAIN(TestPrepay)
#include "tst_prepay.moc"
