// The finder as the related-line picker of a bill window: purchase receipts
// list the lines of v_cjStock, command 7 hands every picked row over with
// its price and quantity, and a row whose price is no number is told.

#include <QComboBox>
#include <QtTest>

#include "finder/helpers/FinderDb.h"
#include "finder/ui/dlgFindOrder.h"
#include "goods/clsMtl.h"
#include "grid/ui/FlexGrid.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Plays the bill window that opens finder::dlgFindOrder to pick goods lines. The finder is given
// this target and a bill kind, loads the receipt lines of a period into its grid, and on command 7
// calls InsertMtl once for each selected row it can use. Each call is stored in got as code, price
// and quantity, so the test can compare content and order together.
class BillWindow final : public fields::PickerTarget {
 public:
  fields::PickAnswer InsertMtl(const goods::clsMtl& line, bool) override {
    got << QStringLiteral("%1 %2 x %3").arg(line.Code, line.SalePrice.toString(), line.Amount().toString());
    return fields::PickAnswer::Done;
  }
  QStringList got;
};

}  // namespace

class TestLinePicker : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void pickedRowsHandedOver_data() { testsupport::AddEngineRows(); }
  void pickedRowsHandedOver();
};

void TestLinePicker::pickedRowsHandedOver() {
  FINDER_OPEN(b);
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
  // code[1] is a character, so its character code is added: the IDs are 149, 150 and 151. The
  // SalePrice of 1 differs from every receipt price below, which shows that the price handed over
  // is the one of the receipt line.
  for (const char* code : {"A1", "A2", "A3"})
    QVERIFY2(b.insert("Pub_CJB", {{"ID", 100 + code[1]}, {"Code", code}, {"Name", code}, {"SalePrice", 1}}),
             qPrintable(b.error()));
  const QDateTime at(QDate(2024, 3, 5), QTime(9, 0));
  QVERIFY(b.insert("JXC_IOCK", {{"ID", 1}, {"Code", "RK-1"}, {"OrderType", 31}, {"BillDate", at}, {"Vender", "O'Brien"}}));
  QVERIFY(b.insert("JXC_IOCK", {{"ID", 2}, {"Code", "XS-1"}, {"OrderType", 41}, {"BillDate", at}}));
  int id = 10;
  // Braced lists are evaluated from left to right, so ++id takes effect before the other uses. A1
  // gets ID 11, amount 3 and price 16.5; A2 gets 12, 4 and 18; A3 gets 13, 5 and 19.5.
  for (const char* code : {"A1", "A2", "A3"})
    QVERIFY(b.insert("JXC_IOCKCJB", {{"ID", ++id}, {"BillCode", "RK-1"}, {"CLCode", code}, {"Amount", id - 8},
                                     {"Price", id * 1.5}}));
  // A line of the type 41 bill; the count of 3 rows below fails if it is listed among the
  // receipts.
  QVERIFY(b.insert("JXC_IOCKCJB", {{"ID", 20}, {"BillCode", "XS-1"}, {"CLCode", "A1"}}));

  BillWindow bill;
  finder::dlgFindOrder w({&b.db(), &b.sys(), QStringLiteral("张三")});
  // The picker keeps working with bill by its address, so bill is declared first and destroyed
  // last.
  w.InitEx(&bill, 31);
  w.show();
  QCOMPARE(w.GridType(), 204);
  QVERIFY(!w.findChild<QComboBox*>("cmbType")->isVisible());
  w.SetPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
  w.LoadRsOrderToGrid();
  grid::FlexGrid& g = w.List();
  QCOMPARE(g.Rows() - g.FixedRows(), 3);
  for (int r = g.FixedRows(); r < g.Rows(); ++r) g.setIsSelected(r, true);
  w.WinCmdMsg(7);
  QCOMPARE(bill.got, (QStringList{"A1 16.5 x 3", "A2 18 x 4", "A3 19.5 x 5"}));
  // A price that is no number is not handed over.
  bill.got.clear();
  testsupport::ScriptedPrompter prompter;
  // This is the second data row, A2. The message counts from the first row under the headings,
  // hence 第2行, and the rows around it are still handed over.
  g.setTextMatrix(g.FixedRows() + 1, g.ColIndex("Price"), QStringLiteral("面议"));
  w.WinCmdMsg(7);
  QCOMPARE(bill.got, (QStringList{"A1 16.5 x 3", "A3 19.5 x 5"}));
  QCOMPARE(prompter.messageTexts(), QStringList{"第2行的单价不是数字或商品已不存在，没有插入"});
  w.close();
}

TV_TEST_MAIN(TestLinePicker)
#include "tst_linepicker.moc"
