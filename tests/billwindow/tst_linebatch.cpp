// Batch numbers for every line, from the numeric maximum of the other bills
// of the kind (a text maximum put "9" above "00000041"; with none the lines
// start at 1), and one discount for the selected lines.

#include <QtTest>

#include "billwindow/LineBatch.h"
#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"
#include "goods/LineTable.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Stores bills with chosen batch numbers, asks for the highest number among the other bills of the
// kind and numbers a fresh grid from it; a second test sets one discount on the selected lines.
// The helper catalogues the goods, makes one line for each batch and saves them as a new bill,
// returning false if a step fails. Its header kind, 31, must be the kind the query is given, or
// the stored batches would not be found. The highest number then passes from the query to the
// numbering, which counts on from it.
bool StoreWithBatches(billstest::Books& b, const QString& code, const QStringList& batches) {
  // One test can store two bills in the same database, so cataloguing the same goods again has to
  // succeed.
  if (!b.catalogueGoods(QStringLiteral("A01"), QStringLiteral("商品A01"))) return false;
  bills::clsOrder o = billstest::Header(31, code, "0");
  std::vector<goods::MtlPtr> lines;
  for (const QString& batch : batches) {
    goods::MtlPtr l = billstest::Line(QStringLiteral("A01"), "1", "10");
    l->PiHao = batch;
    lines.push_back(l);
  }
  auto grid = billstest::GoodsGrid(lines);
  bills::BillSave s;
  // The save takes bare pointers to the local header and grid, so both have to live until it
  // returns.
  s.order = &o;
  s.isNew = true;
  s.goodsGrid = grid.get();
  return bills::mdlJxc::SaveOrderPosted(b.session(), s);
}

}  // namespace

class TestLineBatch : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void batchNumbersFollowTheNumericMaximum_data();
  void batchNumbersFollowTheNumericMaximum();
  void discountOfTheSelectedLines_data();
  void discountOfTheSelectedLines();
};

void TestLineBatch::batchNumbersFollowTheNumericMaximum_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QStringList>("others");  // batch numbers of another bill of the kind
  QTest::addColumn<QStringList>("numbered");
  for (int engine : {0, 1}) {
    const char* e = engine == 0 ? "sqlite" : "pg";
    // The numeric maximum is 41: 9 is smaller and B-7 is no number. The three lines follow as 42,
    // 43 and 44, padded to eight digits.
    QTest::addRow("%s: after 00000041", e) << engine << QStringList{"00000041", "9", "B-7"}
                                          << QStringList{"00000042", "00000043", "00000044"};
    // Nothing is stored for the other bill, so numbering starts at 1 even though the bill's own
    // 00000900 is in the database.
    QTest::addRow("%s: no other bill", e) << engine << QStringList{}
                                          << QStringList{"00000001", "00000002", "00000003"};
  }
}

void TestLineBatch::batchNumbersFollowTheNumericMaximum() {
  BILLS_OPEN(b);
  QFETCH(QStringList, others);
  QFETCH(QStringList, numbered);
  if (!others.isEmpty()) QVERIFY(StoreWithBatches(b, QStringLiteral("RK-OTHER"), others));
  // The bill's own stored lines do not count.
  QVERIFY(StoreWithBatches(b, QStringLiteral("RK'OWN"), {QStringLiteral("00000900")}));
  const std::optional<qint64> highest = billwindow::HighestBatchNumber(b.db(), 31, QStringLiteral("RK'OWN"));
  // The result must hold a value even when no other bill has a batch number; an empty result is
  // not the answer for none.
  QVERIFY(highest);
  auto grid = billstest::GoodsGrid({billstest::Line(QStringLiteral("A01"), "1", "10"),
                                    billstest::Line(QStringLiteral("A02"), "1", "10"),
                                    billstest::Line(QStringLiteral("A03"), "1", "10")});
  // A number already on a line is replaced, not kept.
  grid->RowMtl(grid->FixedRows())->PiHao = QStringLiteral("OLD");
  QCOMPARE(billwindow::NumberBatches(*grid, *highest), 3);
  // The batch column may not be bound in the grid; then the line objects alone are checked,
  // otherwise the cell text must agree with them.
  const int col = grid->BoundCol(QStringLiteral("PiHao"));
  for (int i = 0; i < 3; ++i) {
    const int r = grid->FixedRows() + i;
    QCOMPARE(grid->RowMtl(r)->PiHao, numbered[i]);
    if (col > 0) QCOMPARE(grid->TextMatrix(r, col), numbered[i]);
  }
}

void TestLineBatch::discountOfTheSelectedLines_data() {
  QTest::addColumn<QList<int>>("selected");
  QTest::addColumn<QString>("answer");  // "-" cancelled
  QTest::addColumn<bool>("changed");
  QTest::addColumn<QStringList>("agios");
  QTest::addColumn<QString>("message");
  // Positions count from 0 among the lines and are moved past the fixed rows when they are
  // selected.
  QTest::newRow("two lines at 0.9") << QList<int>{0, 2} << "0.9" << true << QStringList{"0.9", "1", "0.9"} << "";
  // The ratio is asked for, but 0 is treated like a cancel: the command reports false and the
  // lines keep 1.
  QTest::newRow("ratio 0 changes nothing") << QList<int>{0} << "0" << false << QStringList{"1", "1", "1"} << "";
  QTest::newRow("cancelled") << QList<int>{1} << "-" << false << QStringList{"1", "1", "1"} << "";
  // With no line selected the command warns and does not ask for a ratio at all.
  QTest::newRow("nothing selected") << QList<int>{} << "0.5" << false << QStringList{"1", "1", "1"}
                                    << "请选择要打折的数据行！";
}

void TestLineBatch::discountOfTheSelectedLines() {
  QFETCH(QList<int>, selected);
  QFETCH(QString, answer);
  QFETCH(bool, changed);
  QFETCH(QStringList, agios);
  QFETCH(QString, message);
  testsupport::ScriptedPrompter prompter;
  auto grid = billstest::GoodsGrid({billstest::Line(QStringLiteral("A01"), "1", "10"),
                                    billstest::Line(QStringLiteral("A02"), "1", "10"),
                                    billstest::Line(QStringLiteral("A03"), "1", "10")});
  for (int i : selected) grid->setIsSelected(grid->FixedRows() + i, true);
  int asked = 0;
  // Plays the ratio dialog: nullopt stands for a cancel, and the counter shows whether the dialog
  // was opened.
  const bool r = billwindow::DiscountSelectedLines(*grid, [&]() -> std::optional<core::Decimal> {
    ++asked;
    if (answer == QLatin1String("-")) return std::nullopt;
    return core::Decimal::LeadingNumber(answer);
  });
  QCOMPARE(r, changed);
  QCOMPARE(asked, selected.isEmpty() ? 0 : 1);
  // All three lines are compared, so a discount that spilled onto an unselected line would show.
  for (int i = 0; i < 3; ++i) QCOMPARE(grid->RowMtl(grid->FixedRows() + i)->Agio().toString(), agios[i]);
  if (!message.isEmpty()) QCOMPARE(prompter.lastMessage(), message);
}

TV_TEST_GUILESS_MAIN(TestLineBatch)
#include "tst_linebatch.moc"
