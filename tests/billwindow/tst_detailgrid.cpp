// The code details beside goods lines: a line's amount is the sum of its
// details, edits count the leading number, only the first line of a code
// takes the sum; the detail layout and menu by order type.

#include <QtTest>

#include "billwindow/DetailGrid.h"
#include "goods/LineTable.h"
#include "goods/mdlMtlGrid.h"
#include "support/TestRegistry.h"

namespace {

goods::MtlPtr CodeLine(const QString& code) {
  auto m = std::make_shared<goods::clsMtl>();
  m->Code = code;
  m->SetAmount(1);
  m->SetOriginPrice(10);
  return m;
}

struct DetailBill {
  DetailBill() : detail({"CLCode", "Amount", "Barcode"}), lines({"CLCode", "Amount", "SumP"}) {
    for (const char* c : {"A", "B", "A"}) {
      const int r = lines.AddRow();
      goods::mdlMtl::UpdateMtlToGrid(lines, CodeLine(QString::fromLatin1(c)), r, true);
    }
  }
  void addDetail(const QString& code, const QString& amount) {
    const int r = detail.AddRow();
    detail.setTextMatrix(r, 1, code);
    detail.setTextMatrix(r, 2, amount);
  }
  goods::LineTable detail;
  goods::LineTable lines;
};

}  // namespace

class TestDetailGrid : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void lineAmountIsTheSumOfItsDetails();
  void editedAmounts_data();
  void editedAmounts();
  void layoutAndMenuByKind();
};

void TestDetailGrid::lineAmountIsTheSumOfItsDetails() {
  DetailBill b;
  b.addDetail("A", "1");
  b.addDetail("A", "1");
  b.addDetail("B", "5");
  b.addDetail("A", "2");
  b.addDetail("a", "7");  // another code: case matters
  billwindow::UpdateMtlAmountFromDetail(b.detail, b.lines, "A");
  QCOMPARE(b.lines.RowMtl(1)->Amount(), core::Decimal(4));
  QCOMPARE(b.lines.TextMatrix(1, b.lines.ColIndex("SumP")), QStringLiteral("40"));
  // Only the first line of the code; the other lines keep theirs.
  QCOMPARE(b.lines.RowMtl(3)->Amount(), core::Decimal(1));
  QCOMPARE(b.lines.RowMtl(2)->Amount(), core::Decimal(1));
  // A code without a line changes nothing.
  b.addDetail("Z", "9");
  billwindow::UpdateMtlAmountFromDetail(b.detail, b.lines, "Z");
  QCOMPARE(b.lines.RowMtl(2)->Amount(), core::Decimal(1));
}

void TestDetailGrid::editedAmounts_data() {
  QTest::addColumn<int>("col");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("kept");
  QTest::addColumn<int>("lineAmount");
  QTest::newRow("number") << 2 << "3" << "3" << 6;
  QTest::newRow("leading number") << 2 << "2x" << "2" << 5;
  QTest::newRow("no number") << 2 << "abc" << "0" << 3;
  QTest::newRow("other column") << 3 << "690123" << "690123" << 4;
}

void TestDetailGrid::editedAmounts() {
  QFETCH(int, col);
  QFETCH(QString, typed);
  QFETCH(QString, kept);
  QFETCH(int, lineAmount);
  DetailBill b;
  for (const char* a : {"1", "1", "2"}) b.addDetail("A", a);
  billwindow::UpdateMtlAmountFromDetail(b.detail, b.lines, "A");
  b.detail.setTextMatrix(1, col, typed);
  billwindow::DetailCellEdited(b.detail, b.lines, 1, col);
  QCOMPARE(b.detail.TextMatrix(1, col), kept);
  QCOMPARE(b.lines.RowMtl(1)->Amount(), core::Decimal(lineAmount));
}

void TestDetailGrid::layoutAndMenuByKind() {
  QCOMPARE(billwindow::DetailGridTypeOf(9), billwindow::kOpinionLayout);
  QCOMPARE(billwindow::DetailGridTypeOf(31), billwindow::kCodeDetailLayout);
  QCOMPARE(billwindow::DetailMenuKind(billwindow::DetailGridTypeOf(9)), 10);
  QCOMPARE(billwindow::DetailMenuKind(billwindow::DetailGridTypeOf(41)), 8);
}

TV_TEST_APPLESS_MAIN(TestDetailGrid)
#include "tst_detailgrid.moc"
