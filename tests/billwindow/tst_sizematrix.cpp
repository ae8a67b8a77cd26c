// The size-matrix print data: the size columns of the line grid (captioned
// "尺码…" up to SizeEx) into M1, M2 … of the work table, one row per line,
// and a print replacing only its own bill's rows (it once emptied the table
// for every desk).

#include <QtTest>

#include "billwindow/SizeMatrix.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/db/Recordset.h"
#include "goods/LineTable.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Column 0 is the grid's own fixed column, so the named columns start at 1 and the sizes fill 3 to
// 5. The odd cells are deliberate: "2x" is not a clean number, one size is blank and one is "0".
std::unique_ptr<goods::LineTable> SizedLines() {
  auto grid = std::make_unique<goods::LineTable>(QStringList{"CLCode", "Amount", "S1", "S2", "S3", "SizeEx"});
  const QStringList captions{"", "编码", "数量", "尺码S", "尺码M", "L", "尺码组"};
  for (int c = 0; c < grid->Cols(); ++c) grid->setTextMatrix(0, c, captions.value(c));
  const std::pair<const char*, QStringList> lines[] = {{"A01", {"1", "2x", ""}}, {"A02", {"0", "4", "5"}}};
  for (const auto& [code, sizes] : lines) {
    const int r = grid->AddRow();
    goods::MtlPtr l = billstest::Line(QString::fromLatin1(code), "3", "10");
    grid->setRowMtl(r, l);
    grid->setTextMatrix(r, 1, l->Code);
    for (int i = 0; i < 3; ++i) grid->setTextMatrix(r, 3 + i, sizes[i]);
  }
  return grid;
}

}  // namespace

class TestSizeMatrix : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void sizeColumnsRunUpToSizeEx();
  void printReplacesOnlyItsOwnBill_data() { testsupport::AddEngineRows(); }
  void printReplacesOnlyItsOwnBill();
};

void TestSizeMatrix::sizeColumnsRunUpToSizeEx() {
  const auto grid = SizedLines();
  // The run starts at the first caption beginning with 尺码 and ends before SizeEx. Column 5 belongs
  // to it although its caption is just "L".
  QCOMPARE(billwindow::SizeColumns(*grid), (QList<int>{3, 4, 5}));
  goods::LineTable plain(QStringList{"CLCode", "Amount"});
  QVERIFY(billwindow::SizeColumns(plain).isEmpty());
}

void TestSizeMatrix::printReplacesOnlyItsOwnBill() {
  BILLS_OPEN(b);
  // A row of another bill, which has to survive both prints.
  QVERIFY(b.insert(QStringLiteral("JXC_IOCKCJBEx"), {{"ID", 1}, {"BillCode", "OTHER"}, {"OrderNo", 1}, {"CLCode", "Z9"}}));
  const auto grid = SizedLines();
  // Printing twice shows that the second print replaces the first: 2 rows remain, not 4.
  for (int round = 0; round < 2; ++round) {
    core::RecordsetPtr rs = billwindow::GetSubRsEx(b.db(), *grid, QStringLiteral("RK'01"), 31);
    QVERIFY2(rs, qPrintable(b.db().LastError()));
    QStringList rows;
    for (; !rs->Eof(); rs->MoveNext())
      rows << QStringList{rs->Text("CLCode"), rs->Dec("M1").toString(), rs->Dec("M2").toString(),
                          rs->Dec("M3").toString(), rs->Dec("SumHK").toString()}
                  .join(QLatin1Char('/'));
    // "2x" is read as 2 and the blank size as 0. SumHK is the quantity 3 times the price 10.
    QCOMPARE(rows, (QStringList{"A01/1/2/0/30", "A02/0/4/5/30"}));
  }
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From JXC_IOCKCJBEx Where BillCode=?"), {QStringLiteral("RK'01")}), 2);
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From JXC_IOCKCJBEx Where BillCode='OTHER'")), 1);
}

TV_TEST_GUILESS_MAIN(TestSizeMatrix)
#include "tst_sizematrix.moc"
