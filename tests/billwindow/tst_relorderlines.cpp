// The open lines of a referenced purchase order taken into a receipt's lines
// on both engines: open quantities, provisional ids below every stored line,
// the reference kept, and the refusals of a bill or goods taken twice.

#include <QtTest>

#include "billwindow/RelOrderLines.h"
#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"
#include "core/db/Recordset.h"
#include "goods/LineTable.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// A stored purchase order with two lines, the first partly received.
bool PurchaseOrder(billstest::Books& b, const QString& code) {
  bills::clsOrder o = billstest::Header(1, code, "0");
  auto grid = billstest::GoodsGrid({billstest::Line("A01", "5", "10"), billstest::Line("A02", "3", "4")});
  bills::BillSave s;
  s.order = &o;
  s.isNew = true;
  s.goodsGrid = grid.get();
  if (!bills::mdlJxc::SaveOrderPosted(b.session(), s)) return false;
  return b.db().Execute(QStringLiteral("Update JXC_OrderCJB Set AmountExec=2 Where BillCode=? And CLCode='A01'"), {code});
}

qint64 StoredLineId(billstest::Books& b, const QString& code, const QString& goods) {
  auto rs = b.db().OpenRecordset(QStringLiteral("Select ID From JXC_OrderCJB Where BillCode=? And CLCode=?"), {code, goods});
  return rs && !rs->Eof() ? rs->Text(QStringLiteral("ID")).toLongLong() : 0;
}

}  // namespace

class TestRelOrderLines : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void openLinesComeWithTheirReference_data() { testsupport::AddEngineRows(); }
  void openLinesComeWithTheirReference();
  void billOrGoodsTakenTwiceIsRefused_data() { testsupport::AddEngineRows(); }
  void billOrGoodsTakenTwiceIsRefused();
};

void TestRelOrderLines::openLinesComeWithTheirReference() {
  BILLS_OPEN(b);
  const QString code = QStringLiteral("CG'01");
  QVERIFY(PurchaseOrder(b, code));
  auto lines = billstest::GoodsGrid({});
  const billwindow::RelOrderTake t =
      billwindow::TakeRelOrderLines(b.db(), *lines, QStringLiteral("JXC_IOCKCJB"), code, 1);
  QVERIFY(t.ok);
  QCOMPARE(t.added, 2);
  const int first = lines->FixedRows();
  const goods::MtlPtr a = lines->RowMtl(first);
  QVERIFY(a);
  QCOMPARE(a->Code, QStringLiteral("A01"));
  QCOMPARE(a->Amount().toString(), QStringLiteral("3"));
  QCOMPARE(a->UnAmountExec.toString(), QStringLiteral("3"));
  QCOMPARE(a->RelBillCode, code);
  QCOMPARE(a->RelOrderType, 1);
  QCOMPARE(a->ID, -1);
  QCOMPARE(lines->RowMtl(first + 1)->ID, -2);
  QCOMPARE(lines->TextMatrix(first, lines->ColIndex("Amount")), QStringLiteral("3"));
  QCOMPARE(lines->TextMatrix(first + 1, lines->ColIndex("RelBillCode")), code);
  // A fully received order has nothing open: nothing added, no refusal.
  QVERIFY(b.db().Execute(QStringLiteral("Update JXC_OrderCJB Set AmountExec=Amount Where BillCode=?"), {code}));
  auto empty = billstest::GoodsGrid({});
  const billwindow::RelOrderTake none =
      billwindow::TakeRelOrderLines(b.db(), *empty, QStringLiteral("JXC_IOCKCJB"), code, 1);
  QVERIFY(none.ok);
  QCOMPARE(none.added, 0);
}

void TestRelOrderLines::billOrGoodsTakenTwiceIsRefused() {
  BILLS_OPEN(b);
  const QString code = QStringLiteral("CG02");
  QVERIFY(PurchaseOrder(b, code));
  auto lines = billstest::GoodsGrid({});
  const qint64 a02 = StoredLineId(b, code, QStringLiteral("A02"));
  QVERIFY(a02 > 0);
  // One line first, then the other line of the same bill is still welcome.
  QVERIFY(billwindow::TakeRelOrderLines(b.db(), *lines, QStringLiteral("JXC_IOCKCJB"), code, 1, QStringLiteral("A02"), a02).ok);
  QCOMPARE(lines->Rows() - lines->FixedRows(), 1);
  const billwindow::RelOrderTake again =
      billwindow::TakeRelOrderLines(b.db(), *lines, QStringLiteral("JXC_IOCKCJB"), code, 1, QStringLiteral("A02"), a02);
  QVERIFY(!again.ok);
  QCOMPARE(again.message, QStringLiteral("不能重复引用商品资料！"));
  const billwindow::RelOrderTake whole =
      billwindow::TakeRelOrderLines(b.db(), *lines, QStringLiteral("JXC_IOCKCJB"), code, 1);
  QVERIFY(!whole.ok);
  QCOMPARE(whole.message, QStringLiteral("不能重复引用单据！"));
  QCOMPARE(lines->Rows() - lines->FixedRows(), 1);
}

TV_TEST_GUILESS_MAIN(TestRelOrderLines)
#include "tst_relorderlines.moc"
