// The totals of a bill from its lines: goods totals into the header boxes,
// the guest bill's money in consumption mode (a typed tendered amount kept),
// fee totals after each kind of typed value, one value on every line, and
// the discount list matched on whole group names.

#include <QtTest>

#include "billwindow/BillTotals.h"
#include "billwindow/PaymentKinds.h"
#include "bills/HeaderControls.h"
#include "bills/clsOrder.h"
#include "goods/LineTable.h"
#include "goods/mdlMtlGrid.h"
#include "rooms/clsHotel.h"
#include "support/TestRegistry.h"

using core::Decimal;

namespace {

// Text that does not parse becomes -999, a figure no data row expects, so a mistyped number fails
// its comparison instead of passing as zero.
Decimal Dec(const QString& s) { return Decimal::Parse(s).value_or(Decimal(-999)); }

// A line grid whose column `key` holds the given cell texts.
std::unique_ptr<goods::LineTable> CellsGrid(const QMap<QString, QStringList>& columns) {
  // QMap hands out its keys sorted, so the columns do not stand in the order the test wrote them;
  // cells are therefore placed through ColIndex.
  auto g = std::make_unique<goods::LineTable>(columns.keys());
  int rows = 0;
  // The longest list sets the row count. A shorter or empty list still gives a column, with its
  // remaining cells never set.
  for (const QStringList& cells : columns) rows = std::max(rows, int(cells.size()));
  for (int i = 0; i < rows; ++i) {
    const int r = g->AddRow();
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
      if (i < it.value().size()) g->setTextMatrix(r, g->ColIndex(it.key()), it.value()[i]);
  }
  return g;
}

bills::MemoryHeaderControls MoneyBoxes(const QStringList& fields) {
  bills::MemoryHeaderControls c;
  for (const QString& f : fields) c.Add(f, bills::kTextBox);
  return c;
}

// Sets the quantity and OriginPrice but no rate and no sum, so the totals in valueOnEveryLine come
// from what the tested calls do to the line.
goods::MtlPtr GroupLine(const QString& code, const QString& group, const char* amount, const char* price) {
  auto m = std::make_shared<goods::clsMtl>();
  m->Code = code;
  m->GroupName = group;
  m->SetAmount(Dec(amount));
  m->SetOriginPrice(Dec(price));
  return m;
}

}  // namespace

// Every test builds its own grid, header boxes and order in memory, so no database is needed.
// Results are checked on the order and mostly in the boxes too, because the calculation writes
// both and they can differ.
class TestBillTotals : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void goodsTotals_data();
  void goodsTotals();
  void guestBillMoney_data();
  void guestBillMoney();
  void feeTotals_data();
  void feeTotals();
  void discountListMatchesWholeGroupNames_data();
  void discountListMatchesWholeGroupNames();
  void valueOnEveryLine();
  void noTotalsWithoutHeader();
};

void TestBillTotals::goodsTotals_data() {
  QTest::addColumn<QStringList>("sumP");
  QTest::addColumn<QStringList>("sumHK");
  QTest::addColumn<QString>("amountBox");  // "-" for no Amount box
  QTest::addColumn<int>("orderType");
  QTest::addColumn<QString>("total");
  QTest::addColumn<QString>("totalHK");
  QTest::addColumn<QString>("price");
  QTest::addColumn<QString>("totalJF");
  // Blank SumHK cells make TotalSumHK take over the 4 + 6 = 10 of SumP. With no Amount box, Price
  // is the undivided total.
  QTest::newRow("hk empty follows total") << QStringList{"4", "6"} << QStringList{"", ""} << "-" << 41 << "10" << "10"
                                          << "10" << "";
  // SumHK has figures here, so it keeps its own 5 + 7 = 12. Price is still worked out from
  // TotalPrice: 10 / 4 = 2.5.
  QTest::newRow("hk own sum") << QStringList{"4", "6"} << QStringList{"5", "7"} << "4" << 41 << "10" << "12" << "2.5"
                              << "";
  // Blanks around a cell's number are ignored, 4.5 + 6 = 10.5, and an Amount that is no number
  // leaves Price at the total.
  QTest::newRow("amount no number") << QStringList{"4.5", " 6 "} << QStringList{} << "abc" << 41 << "10.5" << "10.5"
                                    << "10.5" << "";
  // A cell counts by its leading digits, so "1x" adds 1 to the 3. An Amount of 0 must not be
  // divided by; Price stays 4.
  QTest::newRow("amount 0") << QStringList{"3", "1x"} << QStringList{} << "0" << 41 << "4" << "4" << "4" << "";
  // Order type 47 also sums SumJF, 5 + 7 = 12, while Price is 8 / 2 = 4.
  QTest::newRow("points on 47") << QStringList{"8"} << QStringList{} << "2" << 47 << "8" << "8" << "4" << "12";
}

void TestBillTotals::goodsTotals() {
  QFETCH(QStringList, sumP);
  QFETCH(QStringList, sumHK);
  QFETCH(QString, amountBox);
  QFETCH(int, orderType);
  QFETCH(QString, total);
  QFETCH(QString, totalHK);
  QFETCH(QString, price);
  QFETCH(QString, totalJF);
  QMap<QString, QStringList> cols{{"SumP", sumP}, {"SumHK", sumHK}};
  if (orderType == 47) cols.insert("SumJF", {"5", "7"});
  auto grid = CellsGrid(cols);
  QStringList fields{"TotalPrice", "TotalSumHK", "Price", "TotalJF"};
  if (amountBox != "-") fields << "Amount";
  auto boxes = MoneyBoxes(fields);
  if (amountBox != "-") boxes.Control("Amount")->SetText(amountBox);
  // This text and the 99 below are markers: for a type other than 47 both must survive the call.
  boxes.Control("TotalJF")->SetText("untouched");
  bills::clsOrder order;
  order.TotalJF = 99;
  billwindow::CalcOrderMtlPrice(*grid, {&order, &boxes, orderType});
  QCOMPARE(order.TotalPrice, Dec(total));
  // Boxes are compared as text, so a change of number format such as "10.00" for "10" fails here
  // even though the value is equal.
  QCOMPARE(boxes.Control("TotalPrice")->Text(), total);
  QCOMPARE(order.TotalSumHK, Dec(totalHK));
  QCOMPARE(boxes.Control("TotalSumHK")->Text(), totalHK);
  QCOMPARE(boxes.Control("Price")->Text(), price);
  if (totalJF.isEmpty()) {
    QCOMPARE(order.TotalJF, Decimal(99));
    QCOMPARE(boxes.Control("TotalJF")->Text(), QStringLiteral("untouched"));
  } else {
    QCOMPARE(order.TotalJF, Dec(totalJF));
    QCOMPARE(boxes.Control("TotalJF")->Text(), totalJF);
  }
}

void TestBillTotals::guestBillMoney_data() {
  QTest::addColumn<int>("total");
  QTest::addColumn<int>("deposit");
  QTest::addColumn<int>("typed");  // -1: the operator typed nothing
  QTest::addColumn<int>("paid");
  QTest::addColumn<int>("change");
  // The deposit covers the bill: nothing is left to pay and 150 - 100 = 50 goes back.
  QTest::newRow("deposit above the bill") << 100 << 150 << -1 << 0 << 50;
  QTest::newRow("deposit below the bill") << 100 << 30 << -1 << 70 << 0;
  // The typed 200 stands although 70 would do, and the change counts the deposit too: 30 + 200 -
  // 100 = 130.
  QTest::newRow("typed amount kept") << 100 << 30 << 200 << 200 << 130;
}

void TestBillTotals::guestBillMoney() {
  QFETCH(int, total);
  QFETCH(int, deposit);
  QFETCH(int, typed);
  QFETCH(int, paid);
  QFETCH(int, change);
  auto grid = CellsGrid({{"SumP", {QString::number(total)}}, {"SumHK", {""}}});
  auto boxes = MoneyBoxes({"TotalPrice", "TotalSumHK"});
  bills::clsOrder order;
  rooms::clsHotel bill;
  bill.YJMoney = deposit;
  bill.SKMode = QStringLiteral("现金");
  bill.BKZFMoney = 12345;  // whatever was there before
  billwindow::PaymentKinds kinds(bill);
  // Calling SetTendered is what marks the amount as typed; without it the 12345 above must be
  // replaced by the computed figure.
  if (typed >= 0) kinds.SetTendered(typed);
  billwindow::CalcOrderMtlPrice(*grid, {&order, &boxes, 2605, &bill, &kinds});
  QCOMPARE(bill.TotalPrice, Decimal(total));
  QCOMPARE(bill.TotalSumHK, Decimal(0));  // the lines' own sum, not the total
  QCOMPARE(bill.BKZFMoney, Decimal(paid));
  QCOMPARE(bill.ZLMoney, Decimal(change));
  // Run again after a change of lines: the same.
  billwindow::CalcOrderMtlPrice(*grid, {&order, &boxes, 2605, &bill, &kinds});
  // The second run starts from the amount the first one left, so this fails if the payment is
  // added up instead of worked out afresh or kept.
  QCOMPARE(bill.BKZFMoney, Decimal(paid));
}

void TestBillTotals::feeTotals_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("typedBox");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("agio");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QString>("total");
  QTest::addColumn<QString>("discountBox");
  QTest::addColumn<QString>("realBox");
  QTest::newRow("rows changed") << "" << "" << "" << "1" << true << "500" << "0" << "500";
  // The key's case differs from the box name on purpose of the match. A discount of 20 gives 500 -
  // 20 = 480, while the RealSFMoney box shows the full 500.
  QTest::newRow("discount typed") << "yhmoney" << "YHMoney" << "20" << "1" << true << "480" << "20" << "500";
  // The reverse way: the typed total of 450 stands and the discount becomes 500 - 450 = 50.
  QTest::newRow("total typed") << "TotalPrice" << "TotalPrice" << "450" << "1" << true << "450" << "50" << "500";
  // Unlike a goods cell, a typed total of "4x0" is refused as a whole: the call returns false and
  // the order keeps its earlier 123.
  QTest::newRow("total no number") << "totalprice" << "TotalPrice" << "4x0" << "1" << false << "123" << "" << "";
  // The rate comes from the order's Agio, not from a box: 500 x 0.9 = 450. Here the RealSFMoney
  // box follows the reduced total.
  QTest::newRow("rate") << "AGIO" << "" << "" << "0.9" << true << "450" << "50" << "450";
}

void TestBillTotals::feeTotals() {
  QFETCH(QString, key);
  QFETCH(QString, typedBox);
  QFETCH(QString, typed);
  QFETCH(QString, agio);
  QFETCH(bool, ok);
  QFETCH(QString, total);
  QFETCH(QString, discountBox);
  QFETCH(QString, realBox);
  auto grid = CellsGrid({{"BCSFMoney", {"200", "300"}}});
  auto boxes = MoneyBoxes({"TotalPrice", "TotalSumHK", "YHMoney", "RealSFMoney"});
  bills::clsOrder order;
  order.TotalPrice = 123;
  order.Agio = Dec(agio);
  if (!typedBox.isEmpty()) boxes.Control(typedBox)->SetText(typed);
  QCOMPARE(billwindow::CalcOrderFeePrice(*grid, {&order, &boxes, 81}, key), ok);
  // The sum of the lines, 200 + 300, is stored even when the typed value is refused, so this is
  // checked before the early return.
  QCOMPARE(order.TotalSumHK, Decimal(500));
  QCOMPARE(order.TotalPrice, Dec(total));
  if (!ok) return;
  // The order's RealSFMoney follows the total in every accepted case, even where the box of that
  // name shows 500.
  QCOMPARE(order.RealSFMoney, Dec(total));
  QCOMPARE(boxes.Control("TotalPrice")->Text(), total);
  QCOMPARE(boxes.Control("YHMoney")->Text(), discountBox);
  QCOMPARE(boxes.Control("RealSFMoney")->Text(), realBox);
}

void TestBillTotals::discountListMatchesWholeGroupNames_data() {
  QTest::addColumn<QString>("group");
  QTest::addColumn<QString>("rate");
  const QString list = QStringLiteral("水果:0.8;饮料:0.9;");
  QTest::newRow("listed group") << "饮料" << "0.9";
  QTest::newRow("first entry") << "水果" << "0.8";
  QTest::newRow("unlisted group") << "小吃" << "0.7";
  // A plain substring search would find this inside the listed name and give 0.9; the fallback
  // rate of 0.7 must apply.
  QTest::newRow("part of a listed name") << "饮" << "0.7";
  QTest::newRow("no group") << "" << "0.7";
}

void TestBillTotals::discountListMatchesWholeGroupNames() {
  QFETCH(QString, group);
  QFETCH(QString, rate);
  QCOMPARE(billwindow::AgioFromList(group, Dec("0.7"), QStringLiteral("水果:0.8;饮料:0.9;")), Dec(rate));
  // The last entry may lack its ";".
  QCOMPARE(billwindow::AgioFromList(QStringLiteral("饮料"), Dec("0.7"), QStringLiteral("水果:0.8;饮料:0.6")), Dec("0.6"));
}

void TestBillTotals::valueOnEveryLine() {
  // There is no Price column, which the last step of this test depends on.
  auto grid = std::make_unique<goods::LineTable>(QStringList{"Code", "Amount", "Agio", "Cess", "SumP", "SumHK"});
  const std::vector<goods::MtlPtr> lines = {GroupLine("F1", "水果", "1", "10"), GroupLine("D1", "饮料", "2", "5"),
                                            GroupLine("S1", "小吃", "1", "20")};
  for (const auto& l : lines) {
    const int r = grid->AddRow();
    // The grid row shares the line object, so the later calls, which are given just the grid,
    // change the very lines checked below.
    goods::mdlMtl::UpdateMtlToGrid(*grid, l, r, true);
  }
  auto boxes = MoneyBoxes({"TotalPrice"});
  bills::clsOrder order;
  // The order's Remark carries the group discount list.
  order.Remark = QStringLiteral("饮料:0.9;");
  const billwindow::TotalsTarget t{&order, &boxes, 41};
  // Only F1 allows a discount; D1 takes its group's rate anyway.
  const auto flags = [](const QString& code) { return code == QLatin1String("F1") ? 1 : 0; };
  billwindow::UpdateMtlValueAll(*grid, billwindow::LineKind::Goods, "Agio", Dec("0.8"), t, flags);
  QCOMPARE(lines[0]->Agio(), Dec("0.8"));
  QCOMPARE(lines[1]->Agio(), Dec("0.9"));
  // S1 is neither flagged nor listed, so it gets the full rate of 1, not the 0.8 passed in.
  QCOMPARE(lines[2]->Agio(), Decimal(1));
  QCOMPARE(order.TotalPrice, Dec("37"));  // 8 + 9 + 20
  QVERIFY(!lines[0]->IsSaved);

  billwindow::UpdateMtlValueAll(*grid, billwindow::LineKind::Goods, "Amount", Decimal(2), t, flags);
  // Amount multiplies instead of setting, which shows only on a second call: F1 goes 1, 2, 4 and
  // D1 goes 2, 4, 8.
  billwindow::UpdateMtlValueAll(*grid, billwindow::LineKind::Goods, "Amount", Decimal(2), t, flags);
  QCOMPARE(lines[0]->Amount(), Decimal(4));
  QCOMPARE(lines[1]->Amount(), Decimal(8));
  // The rates set earlier still hold: 4 x 10 x 0.8 + 8 x 5 x 0.9 + 4 x 20 = 32 + 36 + 80.
  QCOMPARE(order.TotalPrice, Dec("148"));

  // A key the grid has no column for: nothing at all, not even the totals.
  order.TotalPrice = 1;
  billwindow::UpdateMtlValueAll(*grid, billwindow::LineKind::Goods, "Price", Decimal(3), t, flags);
  QCOMPARE(order.TotalPrice, Decimal(1));
  QCOMPARE(lines[0]->Amount(), Decimal(4));
}

// With a null header both calculations stop before touching the order: its 7 stays although the
// lines would give 5, and the fee variant reports false.
void TestBillTotals::noTotalsWithoutHeader() {
  auto grid = CellsGrid({{"SumP", {"5"}}, {"BCSFMoney", {"5"}}});
  bills::clsOrder order;
  order.TotalPrice = 7;
  billwindow::CalcOrderMtlPrice(*grid, {&order, nullptr, 41});
  QVERIFY(!billwindow::CalcOrderFeePrice(*grid, {&order, nullptr, 81}, {}));
  QCOMPARE(order.TotalPrice, Decimal(7));
}

TV_TEST_APPLESS_MAIN(TestBillTotals)
#include "tst_billtotals.moc"
