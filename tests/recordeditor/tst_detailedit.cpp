// Editing the record editor's detail grid without a window: which cells
// open, where the date editor starts, the movement and disposal limits of
// asset rows with their messages, the derived quantities and sums of a row,
// the record's totals, goods lines entering the grid, what the pick button
// opens, the automatic stock-take and the caller's list after a save.

#include <QtTest>

#include "core/db/Recordset.h"
#include "goods/ModelLineGrid.h"
#include "grid/FlexGridModel.h"
#include "recordeditor/DetailCalc.h"
#include "recordeditor/DetailEdit.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using recordeditor::DetailContext;

namespace {

// A detail grid with row numbers in column 0, the keys after it and one
// data row per text list (cells from column 1).
void KeyedRows(grid::FlexGridModel& g, const QStringList& keys, const QList<QStringList>& rows = {}) {
  // Column 0 is the fixed row-number column, so key i sits in column i + 1. The columns must exist
  // before their keys are set, and the rows before their cells.
  g.setCols(1 + int(keys.size()));
  g.setFixedCols(1);
  g.setFixedRows(1);
  for (int c = 0; c < keys.size(); ++c) g.setColKey(c + 1, keys[c]);
  // Row 0 is the header. Without data rows the grid has exactly one row, which is why several
  // tests compare Rows() with 1 for an empty grid.
  g.setRows(1 + int(rows.size()));
  // A text list shorter than the keys leaves its last cells unset, but it must not be longer than
  // the keys, as no columns exist for the surplus.
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) g.setTextMatrix(r + 1, c + 1, rows[r][c]);
}

// Looks the column up by key, so the tests do not depend on where a key stands in the list given
// to KeyedRows.
QString Cell(const grid::FlexGridModel& g, int row, const QString& key) {
  return g.TextMatrix(row, recordeditor::DetailCol(g, key));
}


}  // namespace

// Slots whose data comes from AddEngineRows run once per database engine. assetRowFromAPick adds
// its engine column itself because it crosses engines with its own cases. The remaining slots work
// on grids and plain values, at most with a DbTool that was never opened.
class TestDetailEdit : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void editableCells_data();
  void editableCells();
  void dateEditorStart_data();
  void dateEditorStart();
  void movementLimit_data();
  void movementLimit();
  void refusedQuantityLeavesTheRow();
  void acceptedQuantityRecomputesTheRow();
  void rowQuantities_data();
  void rowQuantities();
  void amountEditRecomputesTheLineSum();
  void recordTotals_data();
  void recordTotals();
  void labourAndMaterialOfRepairRows();
  void goodsLineEntersOnce();
  void pickOfTheDetailToolbar_data();
  void pickOfTheDetailToolbar();
  void popupMenus_data();
  void popupMenus();
  void disposalLimitAndImmediateStore_data() { testsupport::AddEngineRows(); }
  void disposalLimitAndImmediateStore();
  void relatedRowsAppendedLastFirst();
  void barCodeLines_data();
  void barCodeLines();
  void scannedAssetsCountedOrAdded_data() { testsupport::AddEngineRows(); }
  void scannedAssetsCountedOrAdded();
  void assetRowFromAPick_data();
  void assetRowFromAPick();
  void stockTakeOfADepartment_data() { testsupport::AddEngineRows(); }
  void stockTakeOfADepartment();
  void callerListAfterSave_data() { testsupport::AddEngineRows(); }
  void callerListAfterSave();
};

void TestDetailEdit::editableCells_data() {
  QTest::addColumn<int>("recordType");
  QTest::addColumn<int>("propType");
  QTest::addColumn<bool>("inspecting");
  QTest::addColumn<QString>("key");
  QTest::addColumn<bool>("editable");
  // Type 6091 opens even the certificate column, which type 5003 opens only during an inspection.
  QTest::newRow("6091 every column") << 6091 << 6 << false << "ZSCode" << true;
  QTest::newRow("asset rows: counted quantity") << 5036 << 6 << false << "PDAmount" << true;
  QTest::newRow("asset rows: memo") << 5036 << 6 << false << "Memo" << true;
  QTest::newRow("asset rows: quantity locked") << 5036 << 6 << false << "Amount" << false;
  QTest::newRow("asset rows: price locked") << 6073 << 6 << false << "Price" << false;
  // The key is compared as written, so a lower-case amountex does not count as AmountEx and stays
  // closed.
  QTest::newRow("asset rows: key case counts") << 6073 << 6 << false << "amountex" << false;
  QTest::newRow("goods rows: price") << 5003 << 1 << false << "Price" << true;
  QTest::newRow("certificate closed outside inspection") << 5003 << 1 << false << "ZSCode" << false;
  QTest::newRow("certificate open in inspection") << 5003 << 1 << true << "ZSCode" << true;
  QTest::newRow("inspection cost closed") << 4001 << 0 << false << "JYCost" << false;
}

void TestDetailEdit::editableCells() {
  QFETCH(int, recordType);
  QFETCH(int, propType);
  QFETCH(bool, inspecting);
  QFETCH(QString, key);
  QFETCH(bool, editable);
  DetailContext ctx;
  ctx.recordType = recordType;
  ctx.propType = propType;
  ctx.inspecting = inspecting;
  // The decision needs only the context and the column key, so no grid is built here.
  QCOMPARE(recordeditor::MayEditDetailCell(ctx, key), editable);
}

void TestDetailEdit::dateEditorStart_data() {
  QTest::addColumn<QString>("cell");
  QTest::addColumn<QDate>("start");
  // Must be the same day that dateEditorStart passes in as today. With it an empty or unreadable
  // cell starts on 2026-03-09.
  const QDate today(2026, 3, 10);
  QTest::newRow("a date") << "2024-05-01" << QDate(2024, 5, 1);
  QTest::newRow("date and time") << "2024-05-01 13:20:00" << QDate(2024, 5, 1);
  QTest::newRow("empty: the day before") << "" << today.addDays(-1);
  QTest::newRow("no date: the day before") << "abc" << today.addDays(-1);
  // This date stands for no date, yet it starts on today itself and not on the day before as an
  // empty cell does.
  QTest::newRow("1901-01-01: today") << "1901-01-01" << today;
}

void TestDetailEdit::dateEditorStart() {
  QFETCH(QString, cell);
  QFETCH(QDate, start);
  QCOMPARE(recordeditor::DateEditorStart(cell, QDate(2026, 3, 10)), start);
}

void TestDetailEdit::movementLimit_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("amount");
  QTest::addColumn<QString>("in");
  QTest::addColumn<QString>("out");
  QTest::addColumn<QString>("kc");
  QTest::addColumn<QString>("message");  // empty: accepted
  // The bound for a stock-in is the registered amount less what is already in: 10 - 7 = 3. Typing
  // exactly 3 is accepted.
  QTest::newRow("stock-in up to the bound") << "入库" << "3" << "10" << "7" << "0" << "0" << "";
  QTest::newRow("stock-in beyond") << "入库" << "3.5" << "10" << "7" << "0" << "0" << "已入库7本次入库不能大于 (3)";
  // A direct issue is measured against what has gone out, not what came in: 5 - 2 = 3, so 4 is
  // refused.
  QTest::newRow("direct issue beyond") << "直接领用" << "4" << "5" << "0" << "2" << "0"
                                       << "资产登记是5已经出库 2,本次直接领用不能大于 (3)";
  // A stock-out looks only at the stock of 4. The registered amount is 0 here and does not matter.
  QTest::newRow("stock-out equal") << "出库" << "4" << "0" << "0" << "0" << "4" << "";
  QTest::newRow("stock-out beyond") << "出库" << "5" << "0" << "0" << "0" << "4" << "库存只有4本次出库不能大于 (4)";
  // More came in than was registered, so the bound is 5 - 6 = -1. Even 0 is above it and is
  // refused.
  QTest::newRow("negative bound refuses 0") << "入库" << "0" << "5" << "6" << "0" << "0" << "已入库6本次入库不能大于 (-1)";
  // Without a movement kind no bound applies, so 99 passes against an amount of 1.
  QTest::newRow("no movement kind") << "" << "99" << "1" << "0" << "0" << "0" << "";
}

void TestDetailEdit::movementLimit() {
  QFETCH(QString, kind);
  QFETCH(QString, typed);
  QFETCH(QString, amount);
  QFETCH(QString, in);
  QFETCH(QString, out);
  QFETCH(QString, kc);
  QFETCH(QString, message);
  const auto n = [](const QString& t) { return core::Decimal::LeadingNumber(t); };
  // The five numbers share one type, so a swapped pair would compile; their order is typed,
  // registered, in, out, stock. An accepted quantity gives no value, which value_or turns into the
  // empty message of the data rows.
  const std::optional<QString> refusal = recordeditor::MovementRefusal(kind, n(typed), n(amount), n(in), n(out), n(kc));
  QCOMPARE(refusal.value_or(QString()), message);
}

void TestDetailEdit::refusedQuantityLeavesTheRow() {
  grid::FlexGridModel g;
  // Registered 10 and 7 already in leave room for 3. The row starts with a moved quantity of 1, so
  // any write by the refused edit would show.
  KeyedRows(g, {"Amount", "AmountIn", "AmountEx", "Price", "Amount1", "SumP1"},
            {{"10", "7", "1", "5", "1", "5"}});
  DetailContext ctx;
  ctx.recordType = 6073;
  ctx.propType = 6;
  ctx.movementKind = QStringLiteral("入库");
  // Never opened: the limit of a stock-in is worked out from the cells of the row alone.
  core::DbTool none;
  const recordeditor::EditVerdict v =
      recordeditor::ValidateDetailEdit(none, g, 1, recordeditor::DetailCol(g, "AmountEx"), "3.5kg", ctx);
  QVERIFY(v.refused);
  QCOMPARE(v.message, QStringLiteral("已入库7本次入库不能大于 (3)"));
  QCOMPARE(v.editText, QStringLiteral("3.5"));  // the typed quantity as a number
  // A refusal must change neither the quantity nor the values derived from it, although the edit
  // text has already been cleaned.
  QCOMPARE(Cell(g, 1, "AmountEx"), QStringLiteral("1"));
  QCOMPARE(Cell(g, 1, "Amount1"), QStringLiteral("1"));
}

void TestDetailEdit::acceptedQuantityRecomputesTheRow() {
  grid::FlexGridModel g;
  // The derived cells start empty, so the values checked below must have been written by the
  // validation.
  KeyedRows(g, {"Amount", "AmountIn", "AmountEx", "Price", "Amount1", "Amount2", "SumP1", "SumPrice"},
            {{"10", "7", "1", "5", "", "", "", ""}});
  DetailContext ctx;
  ctx.recordType = 6073;
  ctx.propType = 6;
  ctx.movementKind = QStringLiteral("入库");
  core::DbTool none;
  const recordeditor::EditVerdict v =
      recordeditor::ValidateDetailEdit(none, g, 1, recordeditor::DetailCol(g, "AmountEx"), "3", ctx);
  QVERIFY(!v.refused);
  QCOMPARE(v.editText, QStringLiteral("3"));
  // ValidateDetailEdit writes an accepted quantity into the grid itself and then recomputes the
  // row. The caller does not have to store it first.
  QCOMPARE(Cell(g, 1, "AmountEx"), QStringLiteral("3"));
  QCOMPARE(Cell(g, 1, "Amount1"), QStringLiteral("3"));
  QCOMPARE(Cell(g, 1, "Amount2"), QStringLiteral("0"));
  // 3 moved at a price of 5 gives 15, both for the stock-in sum and for the sum of the row.
  QCOMPARE(Cell(g, 1, "SumP1"), QStringLiteral("15"));
  QCOMPARE(Cell(g, 1, "SumPrice"), QStringLiteral("15"));

  // An empty quantity is 0, within a bound of 3.
  const recordeditor::EditVerdict empty =
      recordeditor::ValidateDetailEdit(none, g, 1, recordeditor::DetailCol(g, "AmountEx"), "", ctx);
  QVERIFY(!empty.refused);
  QCOMPARE(Cell(g, 1, "AmountEx"), QStringLiteral("0"));
}

void TestDetailEdit::rowQuantities_data() {
  QTest::addColumn<int>("recordType");
  QTest::addColumn<QStringList>("row");  // Amount, AmountEx, Price, PDAmount
  // AmountDiff, Amount1, Amount2, SumP1, SumP2, SumP, SumPrice, SumPD
  QTest::addColumn<QStringList>("expected");
  // The count is compared with the booked quantity: 8 - 10 = -2. The shortage of 2 goes to Amount2
  // and, at price 2, makes SumP2 4, while SumPrice is 10 * 2 = 20 and SumPD is 8 * 2 = 16.
  QTest::newRow("stock-take short") << 5036 << QStringList{"", "10", "2", "8"}
                                    << QStringList{"-2", "0", "2", "0", "4", "0", "20", "16"};
  // A surplus goes to the other pair of columns: 12 - 10 = 2 fills Amount1, SumP1 becomes 4, and
  // Amount2 and SumP2 are 0.
  QTest::newRow("stock-take over") << 5036 << QStringList{"", "10", "2", "12"}
                                   << QStringList{"2", "2", "0", "4", "0", "0", "20", "24"};
  // Outside a stock-take the difference is Amount less AmountEx. The empty Amount counts as 0, so
  // 0 - 3 gives -3.
  QTest::newRow("stock-in") << 6073 << QStringList{"", "3", "5", ""}
                            << QStringList{"-3", "3", "0", "15", "0", "0", "15", "0"};
  // A direct issue is both an entry and an exit, so the 3 appears in Amount1 and in Amount2, each
  // with a sum of 15.
  QTest::newRow("direct issue") << 6038 << QStringList{"", "3", "5", ""}
                                << QStringList{"-3", "3", "3", "15", "15", "0", "15", "0"};
  // Types without a movement leave both pairs at 0. SumP uses Amount, 7 * 1, and SumPrice uses
  // AmountEx, 3 * 1.
  QTest::newRow("no mode") << 4001 << QStringList{"7", "3", "1", ""}
                           << QStringList{"4", "0", "0", "0", "0", "7", "3", "0"};
  // An empty AmountEx is not taken as 0. The calculation stops before it writes, even though
  // Amount and Price are filled.
  QTest::newRow("empty moved quantity changes nothing") << 6073 << QStringList{"7", "", "1", ""}
                                                        << QStringList{"x", "x", "x", "x", "x", "x", "x", "x"};
}

void TestDetailEdit::rowQuantities() {
  QFETCH(int, recordType);
  QFETCH(QStringList, row);
  QFETCH(QStringList, expected);
  // The order must match the expected lists of the data rows, since the two are compared by index.
  const QStringList out{"AmountDiff", "Amount1", "Amount2", "SumP1", "SumP2", "SumP", "SumPrice", "SumPD"};
  grid::FlexGridModel g;
  QStringList cells = row;
  // Filled with a mark that no calculation produces, so a cell that was left alone can be told
  // from one set to 0.
  for (int i = 0; i < out.size(); ++i) cells << QStringLiteral("x");
  KeyedRows(g, QStringList{"Amount", "AmountEx", "Price", "PDAmount"} + out, {cells});
  const bool computed = recordeditor::CalcEquipAmount(g, 1, recordType);
  // An x as the first expected value stands for a row that is not computed, and then the function
  // has to return false as well.
  QCOMPARE(computed, expected.first() != QLatin1String("x"));
  for (int i = 0; i < out.size(); ++i) QCOMPARE(Cell(g, 1, out[i]), expected[i]);
}

void TestDetailEdit::amountEditRecomputesTheLineSum() {
  grid::FlexGridModel g;
  KeyedRows(g, {"CLCode", "Amount", "Price", "SumP"});
  // The line costs 4, but the price cell is set to 2.5 afterwards. The expected sum of 10 is 4 *
  // 2.5, so the cell's price counts and not the line's, which would give 16.
  goods::clsMtl line;
  line.Code = QStringLiteral("0501");
  line.CostPrice = 4;
  const int row = recordeditor::InsertDetailMtl(g, 0, line, true);
  QVERIFY(row > 0);
  g.setTextMatrix(row, recordeditor::DetailCol(g, "Price"), QStringLiteral("2.5"));
  DetailContext ctx;
  ctx.recordType = 5003;
  ctx.propType = 1;
  core::DbTool none;
  const recordeditor::EditVerdict v =
      recordeditor::ValidateDetailEdit(none, g, row, recordeditor::DetailCol(g, "Amount"), "4 箱", ctx);
  QVERIFY(!v.refused);
  QCOMPARE(v.editText, QStringLiteral("4"));
  QCOMPARE(Cell(g, row, "SumP"), QStringLiteral("10"));
  // The row's goods line follows its cells.
  goods::ModelLineGrid lines(g);
  // Checked before the next line dereferences it, because a row may have no goods line attached.
  QVERIFY(lines.RowMtl(row));
  QCOMPARE(lines.RowMtl(row)->Amount(), core::Decimal(4));
}

void TestDetailEdit::recordTotals_data() {
  QTest::addColumn<QStringList>("fields");
  QTest::addColumn<QString>("jfFrom");
  QTest::addColumn<QString>("lyType");
  // TotalPrice1, TotalPrice2, TotalPrice11, TotalPrice12, TotalPrice21, TotalPrice22
  QTest::addColumn<QStringList>("split");
  // Every case has the six split fields. JFFrom and LYType are added case by case, because whether
  // the form has them decides how the split is made.
  const QStringList base{"TotalPrice", "TotalAmount", "TotalPrice1", "TotalPrice2", "TotalPrice11",
                         "TotalPrice12", "TotalPrice21", "TotalPrice22"};
  // Without a funding field the split takes the sums of the detail columns: SumP1 is 1 + 2 = 3 and
  // SumP2 is 3 + 1 = 4.
  QTest::newRow("no funding field") << base << "" << "" << QStringList{"3", "4", "", "", "", ""};
  // With this funding the whole 30 goes to TotalPrice1. No source type is known, so it also goes
  // to TotalPrice12 and not to TotalPrice11.
  QTest::newRow("上级调拨 without source type")
      << (base + QStringList{"JFFrom"}) << "上级调拨" << "" << QStringList{"30", "", "", "30", "", ""};
  // The source type 供应部队 moves the second entry from TotalPrice12 to TotalPrice11.
  QTest::newRow("上级调拨 供应部队") << (base + QStringList{"JFFrom", "LYType"}) << "上级调拨" << "供应部队"
                                     << QStringList{"30", "", "30", "", "", ""};
  // This funding uses the other group: TotalPrice2 takes the 30, and a source type other than 供应部队
  // puts it into TotalPrice22.
  QTest::newRow("本级自筹 other") << (base + QStringList{"JFFrom", "LYType"}) << "本级自筹" << "采购"
                                  << QStringList{"", "30", "", "", "", "30"};
  // A funding that belongs to neither group clears all six fields, while the overall total is
  // still written.
  QTest::newRow("another funding") << (base + QStringList{"JFFrom"}) << "其他" << ""
                                   << QStringList{"", "", "", "", "", ""};
}

void TestDetailEdit::recordTotals() {
  QFETCH(QStringList, fields);
  QFETCH(QString, jfFrom);
  QFETCH(QString, lyType);
  QFETCH(QStringList, split);
  grid::FlexGridModel g;
  KeyedRows(g, {"Amount", "SumP", "SumP1", "SumP2"}, {{"2", "10", "1", "3"}, {"1.5", "20", "2", "1"}});
  editortest::MapForm form(fields);
  // Old text in every field shows that the calculation really empties the fields that do not
  // apply. The funding and source type must be set after this loop, which would overwrite them.
  for (const QString& f : fields) form.SetText(f, QStringLiteral("stale"));
  form.SetText("JFFrom", jfFrom);
  form.SetText("LYType", lyType);
  recordeditor::CalcPropTotal(g, form, 0);
  QCOMPARE(form.Text("TotalPrice"), QStringLiteral("30"));
  // 2 + 1.5 gives 3.5, so quantities with a fraction are added without rounding.
  QCOMPARE(form.Text("TotalAmount"), QStringLiteral("3.5"));
  const QStringList six{"TotalPrice1", "TotalPrice2", "TotalPrice11", "TotalPrice12", "TotalPrice21", "TotalPrice22"};
  for (int i = 0; i < six.size(); ++i) QCOMPARE(form.Text(six[i]), split[i]);
}

void TestDetailEdit::labourAndMaterialOfRepairRows() {
  grid::FlexGridModel g;
  // MtlType 1 marks labour and 2 marks material. SumP goes to one side or the other by this type,
  // while SumP1 and SumP2 are added to their side whatever the type.
  KeyedRows(g, {"MtlType", "SumP", "SumP1", "SumP2"}, {{"1", "10", "1", "2"}, {"2", "20", "0", "0"}, {"1", "5", "0", "0"}});
  editortest::MapForm form({"WXRGF", "BYRGF", "WXCLF", "BYCLF"});
  // Type 6051 fills the WX and the BY fields with the same two figures, so the form holds both
  // pairs.
  recordeditor::CalcPropTotal(g, form, 6051);
  QCOMPARE(form.Text("WXRGF"), QStringLiteral("16"));  // SumP1 1 + 10 + 5
  QCOMPARE(form.Text("BYRGF"), QStringLiteral("16"));
  QCOMPARE(form.Text("WXCLF"), QStringLiteral("22"));  // SumP2 2 + 20
  QCOMPARE(form.Text("BYCLF"), QStringLiteral("22"));
}

void TestDetailEdit::goodsLineEntersOnce() {
  grid::FlexGridModel g;
  KeyedRows(g, {"CLCode", "Amount", "OriginPrice"});
  goods::clsMtl water;
  water.Code = QStringLiteral("0501");
  water.CostPrice = 3;
  // The line goes in below row 0, the header, and the return value is the row it now occupies.
  const int first = recordeditor::InsertDetailMtl(g, 0, water, true);
  QCOMPARE(first, 1);
  QCOMPARE(Cell(g, 1, "CLCode"), QStringLiteral("0501"));
  QCOMPARE(core::Decimal::LeadingNumber(Cell(g, 1, "Amount")), core::Decimal(1));  // 0 arrives as 1
  QCOMPARE(core::Decimal::LeadingNumber(Cell(g, 1, "OriginPrice")), core::Decimal(3));  // the cost price
  // The default quantity and price belong to the grid's own line. Writing them back would change
  // the line the picker still holds.
  QCOMPARE(water.OriginPrice(), core::Decimal());  // the picker's line is not changed

  // The same goods again adds nothing and keeps the row's quantity.
  g.setTextMatrix(1, recordeditor::DetailCol(g, "Amount"), QStringLiteral("5"));
  water.SetAmount(2);
  // The code 0501 is already in row 1, so -1 comes back. The new quantity of 2 is neither added to
  // the 5 nor put in its place.
  QCOMPARE(recordeditor::InsertDetailMtl(g, 1, water, true), -1);
  QCOMPARE(g.Rows(), 2);
  QCOMPARE(Cell(g, 1, "Amount"), QStringLiteral("5"));

  // A grid without a goods code column takes no goods.
  grid::FlexGridModel plain;
  KeyedRows(plain, {"Name"});
  // -1 is also the answer when the CLCode column is missing, and no half-filled row may be left
  // behind.
  QCOMPARE(recordeditor::InsertDetailMtl(plain, 0, water, true), -1);
  QCOMPARE(plain.Rows(), 1);
}

void TestDetailEdit::pickOfTheDetailToolbar_data() {
  using Kind = recordeditor::DetailPick::Kind;
  QTest::addColumn<int>("recordType");
  QTest::addColumn<int>("propType");
  QTest::addColumn<QString>("oldDepartment");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("condition");
  // The record type alone leads to goods here, as propType is 0.
  QTest::newRow("goods of 5003") << 5003 << 0 << "" << int(Kind::Goods) << "";
  // 42 is the record ID that the test body passes in. The text is compared exactly, including its
  // blanks.
  QTest::newRow("disposal: other main assets")
      << 5106 << 6 << "" << int(Kind::Assets) << " ID <>42 And (IsMain=0 Or IsMain Is Null) ";
  // The department holds an apostrophe, which would end a quoted SQL text early. The condition
  // therefore has only a placeholder, and the name is expected in sqlParams.
  QTest::newRow("transfer: the old department, bound") << 6053 << 6 << "O'Brien 部" << int(Kind::Assets)
                                                       << " UseDepartMent=?";
  // Without an old department there is nothing to filter by, so the condition stays empty and
  // every asset is offered.
  QTest::newRow("transfer: no department, all") << 6053 << 6 << "" << int(Kind::Assets) << "";
  // A department is given, but a stock-out ignores it. Only the transfer type filters by it.
  QTest::newRow("stock-out: all") << 6027 << 6 << "x" << int(Kind::Assets) << "";
  QTest::newRow("asset rows") << 4051 << 6 << "" << int(Kind::Assets) << "";
  QTest::newRow("staff rows") << 7001 << 7 << "" << int(Kind::Staff) << "";
  QTest::newRow("related rows") << 4001 << 0 << "" << int(Kind::RelatedRows) << "";
}

void TestDetailEdit::pickOfTheDetailToolbar() {
  QFETCH(int, recordType);
  QFETCH(int, propType);
  QFETCH(QString, oldDepartment);
  QFETCH(int, kind);
  QFETCH(QString, condition);
  const recordeditor::DetailPick p = recordeditor::DetailPickOf(recordType, propType, 42, oldDepartment);
  QCOMPARE(int(p.kind), kind);
  QCOMPARE(p.sqlCond, condition);
  // The department typed on the form travels as a bound value.
  QCOMPARE(p.sqlParams, condition.contains(QLatin1Char('?')) ? QVariantList{oldDepartment} : QVariantList{});
}

void TestDetailEdit::popupMenus_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("recordType");
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<QList<int>>("commands");
  QTest::newRow("detail grid") << 0 << 5003 << QStringList{"插入", "删除", "显示隐藏列"} << QList<int>{1124, 1126, 3};
  // The stock-take adds its own entry after the three common ones, with the negative command -4.
  QTest::newRow("detail grid of a stock-take") << 0 << 5036 << QStringList{"插入", "删除", "显示隐藏列", "自动盘点资产"}
                                               << QList<int>{1124, 1126, 3, -4};
  // The approval grid has the same caption for its columns as the detail grid but sends command 4
  // instead of 3. The record type is a stock-take here and still adds nothing.
  QTest::newRow("approval step grid") << 1 << 5036 << QStringList{"显示隐藏列"} << QList<int>{4};
}

void TestDetailEdit::popupMenus() {
  QFETCH(int, kind);
  QFETCH(int, recordType);
  QFETCH(QStringList, captions);
  QFETCH(QList<int>, commands);
  QStringList gotCaptions;
  QList<int> gotCommands;
  // Captions and commands are gathered in menu order, so an entry in the wrong place fails as well
  // as a wrong one.
  for (const recordeditor::PopupItem& item : recordeditor::PopupMenuItems(kind, recordType)) {
    gotCaptions << item.caption;
    gotCommands << item.command;
  }
  QCOMPARE(gotCaptions, captions);
  QCOMPARE(gotCommands, commands);
}

void TestDetailEdit::disposalLimitAndImmediateStore() {
  EDITOR_OPEN(b);
  // Asset 1 came in: 5 issued, 1 disposed of, 1 accepted on another row.
  QVERIFY(b.insert("EquipMent", {{"ID", 1}, {"Code", "ZC1"}, {"ZCIOType", "入库"}, {"AmountDJ", 9}, {"Price", 12}}));
  QVERIFY(b.insert("Equip_ZCIO", {{"ID", 1}, {"ObjID", 1}, {"ZCIOType", "出库"}, {"AmountEx", 5}}));
  QVERIFY(b.insert("Equip_ZCCZ", {{"ID", 1}, {"ObjID", 1}, {"AmountEx", 1}}));
  QVERIFY(b.insert("Equip_FS", {{"ID", 7}, {"PID", 3}, {"ObjID", 1}, {"AmountEx", 1}}));
  QVERIFY(b.insert("Equip_FS", {{"ID", 8}, {"PID", 4}, {"ObjID", 1}, {"AmountEx", 2}}));
  grid::FlexGridModel g;
  // The grid row stands for the stored row 8 of Equip_FS. Its ID lets the check leave out the
  // row's own quantity, and ObjID names the asset whose movements are counted.
  KeyedRows(g, {"ID", "ObjID", "Amount", "AmountEx", "SumP", "SumPrice"}, {{"8", "1", "", "2", "", ""}});
  DetailContext ctx;
  ctx.recordType = 5106;
  ctx.propType = 6;
  // Names the table in which an accepted quantity is stored.
  ctx.mainTable = QStringLiteral("Equip_FS");
  const int col = recordeditor::DetailCol(g, "AmountEx");

  // This row's own 2 do not count: 5 - 1 - 1 leaves 3.
  const recordeditor::EditVerdict refused = recordeditor::ValidateDetailEdit(b.db(), g, 1, col, "4", ctx);
  QVERIFY(refused.refused);
  QCOMPARE(refused.message, QStringLiteral("该资产出库[5]已处置[1]已验收[1]本次处置数量不能大于 (3)"));
  // The refusal has to come before the write, so the table still holds 2.
  QCOMPARE(b.scalar("Select AmountEx From Equip_FS Where ID=8").toInt(), 2);

  // Exactly the bound of 3 is accepted, as with the movement limits.
  const recordeditor::EditVerdict accepted = recordeditor::ValidateDetailEdit(b.db(), g, 1, col, "3", ctx);
  QVERIFY2(!accepted.refused, qPrintable(accepted.message));
  // Later the register's AmountHB is 4: the 1 of row 7 plus this 3. It would still be 3 if the
  // register were computed before the row is stored.
  QCOMPARE(b.scalar("Select AmountEx From Equip_FS Where ID=8").toInt(), 3);  // stored at once
  QCOMPARE(Cell(g, 1, "Amount"), QStringLiteral("3"));
  // The grid has no price column, so 3 * 12 = 36 uses the price of the asset in the register.
  QCOMPARE(Cell(g, 1, "SumP"), QStringLiteral("36"));
  QCOMPARE(Cell(g, 1, "SumPrice"), QStringLiteral("36"));
  // The register counts the stored quantity.
  QCOMPARE(b.scalar("Select AmountHB From EquipMent Where ID=1").toInt(), 4);
}

void TestDetailEdit::relatedRowsAppendedLastFirst() {
  grid::FlexGridModel picked;
  // The Extra column has no match in the target grid, and the target's Amount has none here. Cells
  // travel only where both grids know the key.
  KeyedRows(picked, {"ID", "Code", "Name", "Extra"}, {{"11", "A", "甲", "x"}, {"12", "B", "乙", "x"}, {"13", "C", "丙", "x"}});
  grid::FlexGridModel g;
  KeyedRows(g, {"ID", "RelID", "Code", "Name", "Amount"}, {{"5", "", "OLD", "旧", "1"}});
  // Nothing chosen: nothing appended.
  QCOMPARE(recordeditor::InsertRelOrderInfo(picked, g), -1);
  QCOMPARE(g.Rows(), 2);
  for (int r = 1; r <= 3; ++r) picked.setIsSelected(r, true);
  // Returns the number of rows taken over. The case above, where no row was selected, gives -1 and
  // not 0.
  QCOMPARE(recordeditor::InsertRelOrderInfo(picked, g), 3);
  QCOMPARE(g.Rows(), 5);
  // The existing row stays first, and the picked rows follow from the last to the first: C in row
  // 2, B in row 3, A in row 4.
  QCOMPARE(Cell(g, 2, "Code"), QStringLiteral("C"));
  QCOMPARE(Cell(g, 4, "Code"), QStringLiteral("A"));
  // The copy is a new record, so its own ID is 0. The ID of the source, 13, is kept in RelID.
  QCOMPARE(Cell(g, 2, "ID"), QStringLiteral("0"));
  QCOMPARE(Cell(g, 2, "RelID"), QStringLiteral("13"));
  QCOMPARE(Cell(g, 2, "Amount"), QString());  // a column the picker lacks stays empty
  QCOMPARE(recordeditor::RelRowsImportedMessage(3), QStringLiteral("成功导入3条记录!"));

  // A source row without a whole-number ID stops there.
  picked.setTextMatrix(2, 1, QString());
  grid::FlexGridModel h;
  KeyedRows(h, {"ID", "RelID", "Code"});
  // Rows are taken from the end, so C is complete when B turns out to have no ID. A is never
  // reached.
  QCOMPARE(recordeditor::InsertRelOrderInfo(picked, h), 1);  // C, then B stops
  // Header, C and B: the row for B was already added and partly filled when the import stopped, so
  // the grid grows by two although the count is 1.
  QCOMPARE(h.Rows(), 3);
  QCOMPARE(Cell(h, 2, "Code"), QStringLiteral("B"));
  QCOMPARE(Cell(h, 2, "RelID"), QString());
}

void TestDetailEdit::barCodeLines_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("codes");
  QTest::addColumn<QStringList>("counts");
  QTest::addColumn<bool>("complete");
  // Each line is one code, and a code without a count stands for one piece.
  QTest::newRow("a code and a counted code") << "A001\r\nA002,3" << QStringList{"A001", "A002"}
                                             << QStringList{"1", "3"} << true;
  QTest::newRow("first comma splits") << "A,2.5" << QStringList{"A"} << QStringList{"2.5"} << true;
  // An empty text is not an empty list: it gives one line with an empty code and a count of 1.
  QTest::newRow("empty box") << "" << QStringList{""} << QStringList{"1"} << true;
  // The lines before the bad one are kept, C after it is not read, and complete turns false so the
  // caller can tell.
  QTest::newRow("count that is no number stops") << "A\r\nB,x\r\nC" << QStringList{"A"} << QStringList{"1"} << false;
}

void TestDetailEdit::barCodeLines() {
  QFETCH(QString, text);
  QFETCH(QStringList, codes);
  QFETCH(QStringList, counts);
  QFETCH(bool, complete);
  const recordeditor::BarCodeLines got = recordeditor::ParseBarCodeLines(text);
  QStringList gotCodes, gotCounts;
  for (const auto& [code, count] : got.lines) {
    gotCodes << code;
    // Counts are compared as text, so 2.5 must come back with its fraction.
    gotCounts << count.toString();
  }
  QCOMPARE(gotCodes, codes);
  QCOMPARE(gotCounts, counts);
  QCOMPARE(got.complete, complete);
}

void TestDetailEdit::scannedAssetsCountedOrAdded() {
  EDITOR_OPEN(b);
  QVERIFY(b.insert("EquipMent", {{"ID", 2}, {"Code", "ZC2"}, {"Name", "热水器"}, {"Amount", 6}, {"BarCode", "B'02"}}));
  grid::FlexGridModel g;
  // The grid holds one asset with a booked quantity of 5 that has not been counted. The asset
  // inserted above is only in the register.
  KeyedRows(g, {"BarCode", "Code", "ObjID", "Amount", "AmountEx", "PDAmount", "AmountDiff", "Price"},
            {{"A001", "ZC1", "1", "5", "5", "", "", "0"}});
  DetailContext ctx;
  ctx.recordType = 5036;
  ctx.propType = 6;
  const QDateTime now(QDate(2026, 3, 10), QTime(9, 30));
  // Counted in the grid: the count and its difference to the book.
  core::Decimal amount(3);
  QVERIFY(recordeditor::InsertSBBarCodeEx(b.db(), g, 1, QStringLiteral("A001"), amount, ctx, now));
  // The amount is passed in as the count and comes back as the difference: 3 counted against 5
  // booked gives -2.
  QCOMPARE(amount, core::Decimal(-2));
  QCOMPARE(Cell(g, 1, "PDAmount"), QStringLiteral("3"));
  QCOMPARE(Cell(g, 1, "AmountDiff"), QStringLiteral("-2"));
  // Another asset of the register (an apostrophe in its bar code) is added.
  core::Decimal more(1);
  QVERIFY(recordeditor::InsertSBBarCodeEx(b.db(), g, 1, QStringLiteral("B'02"), more, ctx, now));
  // The header, the row that was there and the new one. The scanned asset is appended below and
  // does not touch row 1.
  QCOMPARE(g.Rows(), 3);
  QCOMPARE(Cell(g, 2, "Code"), QStringLiteral("ZC2"));
  QCOMPARE(Cell(g, 2, "ObjID"), QStringLiteral("2"));
  // For an added asset the argument comes back as 6, the amount in the register, and not as the 1
  // that was scanned.
  QCOMPARE(more, core::Decimal(6));
  // A bar code nobody has adds nothing.
  core::Decimal none(1);
  QVERIFY(!recordeditor::InsertSBBarCodeEx(b.db(), g, 1, QStringLiteral("X9"), none, ctx, now));
  QCOMPARE(g.Rows(), 3);
}

void TestDetailEdit::assetRowFromAPick_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("recordType");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("useState");
  QTest::addColumn<QString>("quantity");  // empty: no row
  QTest::addColumn<QString>("refusal");
  // Repeats each case for both engines. The engine number goes into its own column, and the name
  // goes into the row title so a failure tells which database it was.
  for (const auto& [engine, name] : {std::pair{0, "sqlite"}, std::pair{1, "pg"}}) {
    // Registered 10 less 7 already in leaves 3 to bring in.
    QTest::addRow("%s stock-in moves what is not in yet", name) << engine << 6073 << "入库" << "" << "3" << "";
    // Registered 10 less 2 already out leaves 8. The 7 that came in play no part.
    QTest::addRow("%s direct issue", name) << engine << 6038 << "直接领用" << "" << "8" << "";
    // The proposed quantity is the whole stock of 4, independent of the other figures.
    QTest::addRow("%s stock-out moves the stock", name) << engine << 6027 << "出库" << "" << "4" << "";
    QTest::addRow("%s stock-take counts the register", name) << engine << 5036 << "" << "" << "10" << "";
    QTest::addRow("%s disposal by the asset's kind", name) << engine << 5106 << "" << "" << "3" << "";
    // The only case with an empty quantity and a refusal text: a scrapped asset must not get into
    // a plan.
    QTest::addRow("%s scrapped asset refused for a plan", name)
        << engine << 4051 << "" << "已报废" << "" << "该设备处于[已报废]状态，不能做设备需求引用计划！";
  }
}

void TestDetailEdit::assetRowFromAPick() {
  EDITOR_OPEN(b);
  QFETCH(int, recordType);
  QFETCH(QString, kind);
  QFETCH(QString, useState);
  QFETCH(QString, quantity);
  QFETCH(QString, refusal);
  // Registered 10, 7 in, 2 out (5 issued in all), 4 in stock; 1 disposed of
  // and 1 accepted on a disposal row.
  QVERIFY(b.insert("EquipMent", {{"ID", 1}, {"Code", "ZC1"}, {"Name", "空调"}, {"Amount", 10}, {"AmountDJ", 10},
                                 {"AmountIn", 7}, {"AmountOut", 2}, {"AmountKC", 4}, {"AmountCZ", 1},
                                 {"ZCIOType", "直接领用"}, {"UseState", useState}}));
  QVERIFY(b.insert("Equip_FS", {{"ID", 1}, {"PID", 9}, {"ObjID", 1}, {"AmountEx", 6}}));
  grid::FlexGridModel g;
  KeyedRows(g, {"Code", "Name", "ObjID", "Amount", "AmountEx", "AmountDiff", "IOState", "Price", "SumPrice"});
  DetailContext ctx;
  ctx.recordType = recordType;
  ctx.propType = 6;
  ctx.movementKind = kind;
  const QDateTime now(QDate(2026, 3, 10), QTime(9, 30));
  const recordeditor::AssetRow added =
      recordeditor::InsertSBByID(b.db(), g, 0, QStringLiteral("EquipMent"), QStringLiteral("ZC1"), 1, ctx, now);
  QCOMPARE(added.refusal, refusal);
  // A refused asset gives row -1 and leaves only the header. The test ends here because there are
  // no cells to read.
  if (quantity.isEmpty()) {
    QCOMPARE(added.row, -1);
    QCOMPARE(g.Rows(), 1);
    return;
  }
  QCOMPARE(added.row, 1);
  QCOMPARE(Cell(g, 1, "Name"), QStringLiteral("空调"));
  QCOMPARE(Cell(g, 1, "ObjID"), QStringLiteral("1"));
  QCOMPARE(Cell(g, 1, "AmountEx"), quantity);
  // The picked asset has no such value set here, so this state is filled in when the row is made.
  QCOMPARE(Cell(g, 1, "IOState"), QStringLiteral("完好"));
  QCOMPARE(g.RowData(1).toString(), QStringLiteral("1"));
  // The same asset again adds nothing.
  QCOMPARE(recordeditor::InsertSBByID(b.db(), g, 1, QStringLiteral("EquipMent"), QStringLiteral("ZC1"), 1, ctx, now).row, -1);
  // The second pick of the same asset returned -1, and the grid must not have grown.
  QCOMPARE(g.Rows(), 2);
}

void TestDetailEdit::stockTakeOfADepartment() {
  EDITOR_OPEN(b);
  QVERIFY(b.insert("EquipMent", {{"ID", 1}, {"Code", "ZC1"}, {"Amount", 4}, {"UseDepartment", "O'Brien 部"}}));
  QVERIFY(b.insert("EquipMent", {{"ID", 2}, {"Code", "ZC2"}, {"Amount", 2}, {"UseDepartment", "前台"}}));
  grid::FlexGridModel g;
  // Starts with a row of an unrelated asset, which the stock-take has to remove before it fills
  // the grid.
  KeyedRows(g, {"ObjID", "Code", "AmountEx", "PDAmount"}, {{"9", "old", "", ""}});
  // The name is passed with blanks around it and has to be trimmed to match the stored one. Its
  // apostrophe must also get through the query unharmed.
  QVERIFY(recordeditor::AutoEquipPD(b.db(), g, QStringLiteral("  O'Brien 部 ")));
  // One row remains: the old one is gone, and the asset of the other department is not taken in.
  QCOMPARE(g.Rows() - g.FixedRows(), 1);
  QCOMPARE(Cell(g, 1, "ObjID"), QStringLiteral("1"));
  QCOMPARE(Cell(g, 1, "Code"), QStringLiteral("ZC1"));
  // The booked and the counted quantity both start at the register's 4, so a fresh stock-take
  // shows no difference. They are compared as numbers because the engines may write the same value
  // with different decimals.
  QCOMPARE(core::Decimal::LeadingNumber(Cell(g, 1, "AmountEx")), core::Decimal(4));
  QCOMPARE(core::Decimal::LeadingNumber(Cell(g, 1, "PDAmount")), core::Decimal(4));
  // A department without assets leaves the grid empty.
  QVERIFY(recordeditor::AutoEquipPD(b.db(), g, QStringLiteral("后厨")));
  // Finding no asset is not a failure. The call returns true, and the row of the previous
  // department is removed as well.
  QCOMPARE(g.Rows() - g.FixedRows(), 0);
}

void TestDetailEdit::callerListAfterSave() {
  EDITOR_OPEN(b);
  QVERIFY(b.insert("Mem_Group", {{"ID", 3}, {"Code", "03"}, {"Name", "金卡"}, {"OrderNo", 1}}));
  QVERIFY(b.insert("Member", {{"ID", 5}, {"Code", "880005"}, {"Name", "王五"}, {"GroupID", 3}}));
  const core::RecordsetPtr rs = b.db().OpenRecordset("Select * From Member Where ID=5");
  // Checks both the recordset and its row, since the calls below dereference it.
  QVERIFY(rs && !rs->Eof());
  grid::FlexGridModel list;
  // The list shows the group's name while Member stores only GroupID, so the name has to be handed
  // to UpdateCallerGrid separately.
  KeyedRows(list, {"ID", "Code", "Name", "GroupName"}, {{"1", "A", "a", "x"}, {"2", "B", "b", "y"}});

  // No list: nothing to write.
  QCOMPARE(recordeditor::UpdateCallerGrid({}, 2, *rs, QStringLiteral("金卡"), 0), 0);

  // A new record goes after the current row, with the group's name.
  const int added = recordeditor::UpdateCallerGrid({&list, 1}, 2, *rs, QStringLiteral("金卡"), 0);
  // The current row was 1, so the new one is 2 and the former row 2 moves down to 3.
  QCOMPARE(added, 2);
  QCOMPARE(list.Rows(), 4);
  QCOMPARE(Cell(list, 2, "Code"), QStringLiteral("880005"));
  QCOMPARE(Cell(list, 2, "GroupName"), QStringLiteral("金卡"));
  QCOMPARE(Cell(list, 3, "Code"), QStringLiteral("B"));
  QCOMPARE(list.RowOutlineLevel(2), 0);

  // A change rewrites the current row in place; a child shows as one.
  QVERIFY(b.exec("Update Member Set Name='王五二' Where ID=5"));
  // Opened again because the first recordset was read before the name was changed.
  const core::RecordsetPtr again = b.db().OpenRecordset("Select * From Member Where ID=5");
  // Row 3 is the current row and is rewritten, so the row count stays at 4. The missing group name
  // leaves that one cell alone, and the last argument is the outline level.
  QCOMPARE(recordeditor::UpdateCallerGrid({&list, 3}, 3, *again, std::nullopt, 1), 3);
  QCOMPARE(list.Rows(), 4);
  QCOMPARE(Cell(list, 3, "Name"), QStringLiteral("王五二"));
  QCOMPARE(Cell(list, 3, "GroupName"), QStringLiteral("y"));  // no group field: the cell stays
  // Level 1 marks the row as part of the outline, whereas the row added with level 0 stays at the
  // top level.
  QVERIFY(list.IsSubtotal(3));
  QCOMPARE(list.RowOutlineLevel(3), 1);
}

// Starts the tests without a GUI. The grids used here are models, so no window is needed.
TV_TEST_GUILESS_MAIN(TestDetailEdit)
#include "tst_detailedit.moc"
