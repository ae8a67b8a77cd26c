// The grid model: sizes, rows and columns, keys, texts and values, cell
// properties, search, outline nodes and selection flags.

#include <memory>

#include <QSignalSpy>
#include <QtTest>

#include "grid/FlexGridModel.h"
#include "support/TestRegistry.h"

using namespace grid;

namespace {

// A stand-in for a goods line kept as row data.
struct GoodsLine {
  QString code;
  int orderNo = 0;
};

// Grid with one header row, columns 0 (row numbers) .. cols-1 and rows
// data rows whose column 1 says "r<n>".
std::unique_ptr<FlexGridModel> MakeGrid(int dataRows, int cols = 4) {
  // The grid is heap-allocated and handed over by unique_ptr, so tests call it with -> and pass *m
  // to Column; signal spies take m.get() and must not outlive it.
  auto m = std::make_unique<FlexGridModel>();
  m->setCols(cols);
  // A new model already has one fixed row, so row 0 is the header and data rows run from 1 to
  // dataRows: MakeGrid(3) gives Rows() 4. With dataRows 0 only the header is left, which is enough
  // for column keys.
  m->setRows(1 + dataRows);
  for (int r = 1; r <= dataRows; ++r) m->setTextMatrix(r, 1, QStringLiteral("r%1").arg(r));
  return m;
}

// Starts at FixedRows(), so header texts stay out of the result, and reads the stored text rather
// than the formatted one. The tests compare whole columns with it to see row order after inserts
// and moves.
QStringList Column(const FlexGridModel& m, int c) {
  QStringList out;
  for (int r = m.FixedRows(); r < m.Rows(); ++r) out << m.TextMatrix(r, c);
  return out;
}

}  // namespace

// QVariant::fromValue and value<> need this type registered to carry the pointer as row data. The
// macro specializes a Qt template, so it has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(std::shared_ptr<GoodsLine>)

class TestModel : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void sizesAndFixedRows();
  void fewerRowsDropsRowsAtTheEnd();
  void insertRemoveAndAddItem();
  void moveRowsAndColumns();
  // Qt Test pairs a test with its table by the _data suffix and runs it once per table row, so
  // both names must change together.
  void columnKeys_data();
  void columnKeys();
  void textStaysStoredWhileFormatShows();
  void valuesAreNotReadFromShownText();
  void comboColumnShowsTextStoresCode();
  void rowDataOfAnyKind();
  void cellPropertiesOverRanges();
  void findRow_data();
  void findRow();
  void outlineNavigation();
  void nodeMovesCarrySubRows();
  void addNodeRelations();
  void collapseHidesDescendants();
  void selectionFlags();
  void bulkChangesResetOnce();
  void qtModelShowsDataRowsOnly();
};

void TestModel::sizesAndFixedRows() {
  FlexGridModel m;
  QCOMPARE(m.Rows(), 1);
  QCOMPARE(m.FixedRows(), 1);
  QCOMPARE(m.FixedCols(), 1);
  m.setCols(5);
  m.setRows(10);
  // Qt's row count leaves out the header, 10 - 1 = 9, while the column count includes the fixed
  // column.
  QCOMPARE(m.rowCount(), 9);
  QCOMPARE(m.columnCount(), 5);
  // The layout routine's sequence: rows 0, then rows = fixed rows = 2.
  m.setRows(0);
  // Dropping all rows also pulls the fixed row count down to 0. A caller that rebuilds the header
  // therefore has to set the rows first and then the fixed rows again.
  QCOMPARE(m.FixedRows(), 0);
  m.setRows(2);
  m.setFixedRows(2);
  QCOMPARE(m.Rows(), 2);
  // Both rows are header now, 2 - 2 = 0 data rows, yet their cells are still reached by grid row
  // through TextMatrix.
  QCOMPARE(m.rowCount(), 0);
  m.setTextMatrix(1, 2, "header 2");
  QCOMPARE(m.TextMatrix(1, 2), QString("header 2"));
  // Fewer columns than fixed columns lowers the fixed columns.
  m.setFixedCols(3);
  m.setCols(2);
  QCOMPARE(m.FixedCols(), 2);
  QCOMPARE(m.TextMatrix(1, 2), QString());  // the cell went with its column
}

void TestModel::fewerRowsDropsRowsAtTheEnd() {
  auto m = MakeGrid(5);
  m->setRowData(2, 20);
  // The count includes the header, so 3 keeps data rows 1 and 2 with their row data and drops r3
  // to r5.
  m->setRows(3);
  QCOMPARE(Column(*m, 1), (QStringList{"r1", "r2"}));
  QCOMPARE(m->RowData(2).toInt(), 20);
  // Growing again creates rows 3 and 4 afresh; the texts dropped before must not come back.
  m->setRows(5);
  QCOMPARE(m->TextMatrix(4, 1), QString());  // new rows are empty
  QVERIFY(!m->RowData(4).isValid());
}

void TestModel::insertRemoveAndAddItem() {
  auto m = MakeGrid(3);
  QCOMPARE(m->InsertRow(2), 2);
  QCOMPARE(Column(*m, 1), (QStringList{"r1", "", "r2", "r3"}));
  // A position inside the header inserts the first data row.
  QCOMPARE(m->InsertRow(0), 1);
  QCOMPARE(m->TextMatrix(0, 1), QString());
  // The data rows now read blank, r1, blank, r2, r3. Removing row 1 moves the second blank from
  // row 3 to row 2, which is why the next call names row 2.
  m->RemoveItem(1);
  m->RemoveItem(2);
  QCOMPARE(Column(*m, 1), (QStringList{"r1", "r2", "r3"}));
  // Tabs split the text into cells from column 0 on, so the first part lands in the row-number
  // column. The second argument is the row to insert at.
  const int r = m->AddItem("9\tnine\t9.5", 2);
  QCOMPARE(r, 2);
  QCOMPARE(m->TextMatrix(2, 0), QString("9"));
  QCOMPARE(m->TextMatrix(2, 2), QString("9.5"));
  const int appended = m->AddItem("x\ty");
  QCOMPARE(appended, m->Rows() - 1);
  // The grid has columns 0 to 3, so the fifth text has no cell and is dropped without an error. 77
  // becomes the row data.
  const int a = m->AppendRow({"7", "seven", "extra", "ignored", "beyond"}, 77);
  QCOMPARE(m->TextMatrix(a, 1), QString("seven"));
  QCOMPARE(m->TextMatrix(a, 3), QString("ignored"));
  QCOMPARE(m->RowData(a).toInt(), 77);
  m->RemoveRows(1, 100);  // clipped to the data rows
  QCOMPARE(m->Rows(), 1);
}

void TestModel::moveRowsAndColumns() {
  auto m = MakeGrid(5);
  m->setRowData(5, "five");
  m->setCell(CellBackColor, 5, 1, 5, 1, 255);
  // Row 5 is taken out and put in at row 1, and the rows between shift down by one. Moving 1 back
  // to 5 is the exact inverse.
  m->setRowPosition(5, 1);
  QCOMPARE(Column(*m, 1), (QStringList{"r5", "r1", "r2", "r3", "r4"}));
  QCOMPARE(m->RowData(1).toString(), QString("five"));
  QCOMPARE(m->Cell(CellBackColor, 1, 1, 1, 1).toUInt(), 255u);  // attributes travel with the row
  m->setRowPosition(1, 5);
  QCOMPARE(Column(*m, 1), (QStringList{"r1", "r2", "r3", "r4", "r5"}));

  m->setColKey(1, "Code");
  m->setColKey(3, "Amount");
  m->setTextMatrix(2, 3, "12");
  m->setCell(CellData, 2, 3, 2, 3, 42);
  // Column 3 goes to 1, and the old columns 1 and 2 become 2 and 3. Key, texts and hidden cell
  // data move together, so a column number kept from before the move is stale and must be looked
  // up again by key.
  m->setColPosition(3, 1);
  QCOMPARE(m->ColIndex("amount"), 1);
  QCOMPARE(m->ColIndex("code"), 2);
  QCOMPARE(m->TextMatrix(2, 1), QString("12"));
  QCOMPARE(m->TextMatrix(2, 2), QString("r2"));
  QCOMPARE(m->Cell(CellData, 2, 1, 2, 1).toInt(), 42);
  m->setColPosition(1, 3);
  QCOMPARE(m->ColIndex("amount"), 3);
  QCOMPARE(m->Cell(CellData, 2, 3, 2, 3).toInt(), 42);
}

void TestModel::columnKeys_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<int>("col");
  QTest::newRow("exact") << "BillCode" << 1;
  QTest::newRow("lower") << "billcode" << 1;
  QTest::newRow("upper") << "BILLCODE" << 1;
  QTest::newRow("second") << "amount" << 2;
  // Columns 3 and 4 hold Price and price, which are equal when case is ignored; the lower column
  // number wins.
  QTest::newRow("first of two equal keys") << "Price" << 3;
  QTest::newRow("missing") << "Nothing" << -1;
  // Column 0 is given no key here, and an empty lookup must still give -1 rather than 0.
  QTest::newRow("empty key matches nothing") << "" << -1;
}

void TestModel::columnKeys() {
  QFETCH(QString, key);
  QFETCH(int, col);
  auto m = MakeGrid(0, 5);
  m->setColKey(1, "BillCode");
  m->setColKey(2, "Amount");
  m->setColKey(3, "Price");
  m->setColKey(4, "price");
  QCOMPARE(m->ColIndex(key), col);
}

void TestModel::textStaysStoredWhileFormatShows() {
  auto m = MakeGrid(1, 5);
  m->setColDataType(2, TypeDouble);
  m->setColFormat(2, "#,##0");
  m->setColFormat(3, "0.00");
  m->setColDataType(4, TypeDate);
  m->setColFormat(4, "yyyy-MM-dd");
  m->setTextMatrix(1, 2, "1200");
  // The format rounds only what is shown: 3.14159 appears as 3.14, and calculations still get all
  // the digits.
  m->setTextMatrix(1, 3, "3.14159");
  m->setTextMatrix(1, 4, "2026-03-05 14:30:00");
  QCOMPARE(m->DisplayText(1, 2), QString("1,200"));
  QCOMPARE(m->TextMatrix(1, 2), QString("1200"));
  QCOMPARE(m->ValueMatrix(1, 2), 1200.0);
  QCOMPARE(m->DisplayText(1, 3), QString("3.14"));
  QCOMPARE(m->ValueMatrix(1, 3), 3.14159);
  QCOMPARE(m->DisplayText(1, 4), QString("2026-03-05"));
  QCOMPARE(m->TextMatrix(1, 4), QString("2026-03-05 14:30:00"));
  // Cell can also return the formatted text, under its own property.
  QCOMPARE(m->Cell(CellTextDisplay, 1, 2, 1, 2).toString(), QString("1,200"));
  // The Qt model shows the formatted text and edits the stored one.
  QCOMPARE(m->data(m->IndexOf(1, 2), Qt::DisplayRole).toString(), QString("1,200"));
  QCOMPARE(m->data(m->IndexOf(1, 2), Qt::EditRole).toString(), QString("1200"));
}

void TestModel::valuesAreNotReadFromShownText() {
  auto m = MakeGrid(1, 4);
  m->setColFormat(2, "#,##0.00");
  // The number itself is stored and the text follows from it unrounded. Reading the value back
  // from the shown 1,234,567.89 would lose the last digit.
  m->setValueMatrix(1, 2, 1234567.891);
  QCOMPARE(m->TextMatrix(1, 2), QString("1234567.891"));
  QCOMPARE(m->DisplayText(1, 2), QString("1,234,567.89"));
  QCOMPARE(m->ValueMatrix(1, 2), 1234567.891);
  // One cell holds a decimal and the other a double. DecimalMatrix must bring both to exact
  // decimals, because adding 0.1 and 0.2 as doubles gives 0.30000000000000004.
  m->setValueMatrix(1, 3, core::Decimal::Parse("0.1")->toVariant());
  m->setValueMatrix(1, 1, 0.2);
  QCOMPARE((m->DecimalMatrix(1, 3) + m->DecimalMatrix(1, 1)).toString(), QString("0.3"));
  // Writing text drops the stored value: the text is the truth again.
  m->setTextMatrix(1, 2, "5");
  QCOMPARE(m->ValueMatrix(1, 2), 5.0);
  // Text that is no number counts as 0 rather than failing, so a sum over a column can't tell it
  // from a real zero.
  m->setTextMatrix(1, 2, "abc");
  QCOMPARE(m->ValueMatrix(1, 2), 0.0);
  // True counts as -1, not 1, so code that compares the value with 1 would miss it.
  m->setTextMatrix(1, 2, "True");
  QCOMPARE(m->ValueMatrix(1, 2), -1.0);
}

void TestModel::comboColumnShowsTextStoresCode() {
  auto m = MakeGrid(2, 3);
  // Entries are separated by a bar, each with its code between # and the semicolon and the shown
  // text after it. A stored 1 therefore shows as 已审核.
  m->setColComboList(2, "#1;已审核|#0;未审核");
  m->setTextMatrix(1, 2, "1");
  m->setTextMatrix(2, 2, "0");
  QCOMPARE(m->DisplayText(1, 2), QString("已审核"));
  QCOMPARE(m->DisplayText(2, 2), QString("未审核"));
  QCOMPARE(m->TextMatrix(1, 2), QString("1"));
  QCOMPARE(m->ValueMatrix(2, 2), 0.0);
  // Without a list there is nothing to translate, and the stored code shows again.
  m->setColComboList(2, QString());
  QCOMPARE(m->DisplayText(1, 2), QString("1"));
}

void TestModel::rowDataOfAnyKind() {
  auto m = MakeGrid(5);
  auto line = std::make_shared<GoodsLine>();
  line->code = "G001";
  m->setRowData(1, 1001);                                    // record id
  m->setRowData(2, 1);                                       // subtotal mark
  m->setRowData(3, -2);                                      // tree placeholder
  m->setRowData(4, QVariant::fromValue(line));               // a goods line object
  m->setRowData(5, -7.0);                                    // a temporary id
  QCOMPARE(m->RowData(1).toInt(), 1001);
  QCOMPARE(m->RowData(2).toInt(), 1);
  QCOMPARE(m->RowData(3).toInt(), -2);
  auto back = m->RowData(4).value<std::shared_ptr<GoodsLine>>();
  QVERIFY(back);
  back->orderNo = 4;
  QCOMPARE(line->orderNo, 4);  // the same object, not a copy
  QCOMPARE(m->RowData(5).toDouble(), -7.0);
  // The row takes its pointer along, so the object is now found at row 1.
  m->setRowPosition(4, 1);
  QCOMPARE(m->RowData(1).value<std::shared_ptr<GoodsLine>>()->code, QString("G001"));
  // A row outside the grid gives an invalid QVariant instead of failing.
  QVERIFY(!m->RowData(99).isValid());
}

void TestModel::cellPropertiesOverRanges() {
  auto m = MakeGrid(4, 5);
  // Bounds in any order; reading gives the top-left cell.
  m->setCell(CellBackColor, 3, 4, 2, 1, 0x80000018u);
  QCOMPARE(m->Cell(CellBackColor, 2, 1, 2, 1).toUInt(), 0x80000018u);
  QCOMPARE(m->Cell(CellBackColor, 3, 4, 3, 4).toUInt(), 0x80000018u);
  // This cell and the next lie just outside the range, one row above and one column to the left,
  // and must stay unset.
  QVERIFY(!m->Cell(CellBackColor, 1, 1, 1, 1).isValid());
  QVERIFY(!m->Cell(CellBackColor, 2, 0, 2, 0).isValid());
  m->setCell(CellBackColor, 3, 4, 3, 4, QVariant());  // clearing
  QVERIFY(!m->Cell(CellBackColor, 3, 4, 3, 4).isValid());
  // A QColor is stored as a plain number with green in the middle byte: 255 * 256 = 65280.
  m->setCell(CellBackColor, 1, 1, 1, 1, QColor(0, 255, 0));
  QCOMPARE(m->Cell(CellBackColor, 1, 1, 1, 1).toUInt(), 65280u);

  m->setCell(CellText, 1, 2, 2, 3, "x");
  QCOMPARE(m->TextMatrix(2, 3), QString("x"));
  // Reading text over a range, unlike the other properties, joins every cell: tabs between
  // columns, a carriage return between rows.
  QCOMPARE(m->Cell(CellText, 1, 1, 2, 3).toString(), QString("r1\tx\tx\rr2\tx\tx"));

  QImage mark(8, 8, QImage::Format_RGB32);
  mark.fill(Qt::red);
  m->setCell(CellPicture, 2, 0, 2, 0, mark);
  QVERIFY(m->Cell(CellPicture, 2, 0, 2, 0).isValid());
  m->setCell(CellPicture, 2, 0, 2, 0, QVariant());
  QVERIFY(!m->Cell(CellPicture, 2, 0, 2, 0).isValid());

  m->setCell(CellData, 0, 3, 0, 3, 17);  // hidden data of a header cell
  QCOMPARE(m->Cell(CellData, 0, 3, 0, 3).toInt(), 17);
  m->setColDataType(4, TypeBoolean);
  // The check state lives in the cell text: 1 writes True, and a text of 0 reads back as 2.
  // Unchecked is thus 2, not 0, and testing the state for nonzero would be wrong.
  m->setCell(CellChecked, 4, 4, 4, 4, 1);
  QCOMPARE(m->TextMatrix(4, 4), QString("True"));
  QCOMPARE(m->Cell(CellChecked, 4, 4, 4, 4).toInt(), 1);
  m->setTextMatrix(4, 4, "0");
  QCOMPARE(m->Cell(CellChecked, 4, 4, 4, 4).toInt(), 2);
  m->setCell(CellFontBold, 1, 1, 4, 1, true);
  QVERIFY(m->Cell(CellFontBold, 3, 1, 3, 1).toBool());
  // Ranges beyond the grid are clipped, not refused.
  m->setCell(CellForeColor, 4, 1, 99, 99, 255);
  QCOMPARE(m->Cell(CellForeColor, 4, 4, 4, 4).toUInt(), 255u);
}

void TestModel::findRow_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("col");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("row");
  QTest::newRow("found") << "b002" << 1 << -1 << 2;
  QTest::newRow("case ignored") << "B002" << 1 << -1 << 2;
  QTest::newRow("first of equals") << "A001" << 1 << -1 << 1;
  // The start row is included: row 1 is skipped, row 2 holds B002, and a001 in row 3 matches
  // because case is ignored. A start of -1 searches from the first data row.
  QTest::newRow("from a row") << "A001" << 1 << 2 << 3;
  QTest::newRow("none") << "Z9" << 1 << -1 << -1;
  QTest::newRow("header not searched") << "Code" << 1 << -1 << -1;
  // Column -1 searches the row data instead of a column, compared as text. Rows hold 1000 plus
  // their number, so 1003 is row 3.
  QTest::newRow("row data") << "1003" << -1 << -1 << 3;
  QTest::newRow("column out of range") << "A001" << 9 << -1 << -1;
}

void TestModel::findRow() {
  QFETCH(QString, text);
  QFETCH(int, col);
  QFETCH(int, start);
  QFETCH(int, row);
  auto m = MakeGrid(3);
  m->setTextMatrix(0, 1, "Code");
  m->setTextMatrix(1, 1, "A001");
  m->setTextMatrix(2, 1, "B002");
  m->setTextMatrix(3, 1, "a001");
  for (int r = 1; r <= 3; ++r) m->setRowData(r, 1000 + r);
  QCOMPARE(m->FindRow(text, col, start), row);
}

namespace {

// A tree: rows 1 A(0) [2 A1(1) [3 x, 4 y], 5 A2(1)], 6 B(0) [7 B1(1)], 8 C(0)
std::unique_ptr<FlexGridModel> MakeTree() {
  auto m = std::make_unique<FlexGridModel>();
  m->setCols(3);
  m->setRows(9);
  const char* names[] = {"", "A", "A1", "x", "y", "A2", "B", "B1", "C"};
  // Indexed by grid row, like names, with slot 0 standing in for the header. -1 marks a plain row,
  // which gets neither the subtotal mark nor a level and so is no node itself.
  const int levels[] = {0, 0, 1, -1, -1, 1, 0, 1, 0};
  for (int r = 1; r <= 8; ++r) {
    m->setTextMatrix(r, 1, names[r]);
    if (levels[r] >= 0) {
      m->setIsSubtotal(r, true);
      m->setRowOutlineLevel(r, levels[r]);
    }
  }
  m->setOutlineCol(1);
  return m;
}

}  // namespace

void TestModel::outlineNavigation() {
  auto m = MakeTree();
  // Only direct children count: A1 and A2, not the x and y below A1. NodeLastRow, in contrast,
  // runs to the end of the whole block, row 5.
  QCOMPARE(m->NodeChildren(1), 2);
  QCOMPARE(m->NodeChildren(2), 2);  // plain rows belong to the node above
  QCOMPARE(m->NodeChildren(6), 1);
  QCOMPARE(m->NodeChildren(8), 0);
  QCOMPARE(m->NodeLastRow(1), 5);
  QCOMPARE(m->NodeLastRow(2), 4);
  QCOMPARE(m->GetNodeRow(1, NodeFirstChild), 2);
  QCOMPARE(m->GetNodeRow(1, NodeLastChild), 5);
  QCOMPARE(m->GetNodeRow(8, NodeFirstChild), -1);
  QCOMPARE(m->GetNodeRow(1, NodeNextSibling), 6);
  QCOMPARE(m->GetNodeRow(6, NodeNextSibling), 8);
  QCOMPARE(m->GetNodeRow(8, NodeNextSibling), -1);
  QCOMPARE(m->GetNodeRow(2, NodeNextSibling), 5);
  QCOMPARE(m->GetNodeRow(5, NodeNextSibling), -1);  // the last child of A
  QCOMPARE(m->GetNodeRow(1, NodeLastSibling), 8);
  QCOMPARE(m->GetNodeRow(5, NodeFirstSibling), 2);
  QCOMPARE(m->GetNodeRow(6, NodePreviousSibling), 1);
  QCOMPARE(m->GetNodeRow(3, NodeParent), 2);
  QCOMPARE(m->GetNodeRow(7, NodeParent), 6);
  QCOMPARE(m->GetNodeRow(1, NodeParent), -1);
  // A plain row has no level of its own and counts as one below its node: A1 is at 1, so x is at
  // 2.
  QCOMPARE(m->NodeLevel(3), 2);
  QCOMPARE(m->GetNodeRow(0, NodeFirstChild), -1);  // header rows are no nodes
}

void TestModel::nodeMovesCarrySubRows() {
  auto m = MakeTree();
  m->setRowData(3, 33);
  // B (with B1) up: before A and all of A's rows.
  QCOMPARE(m->MoveNode(6, NodeMoveUp), 1);
  QCOMPARE(Column(*m, 1), (QStringList{"B", "B1", "A", "A1", "x", "y", "A2", "C"}));
  // A down: after C.
  QCOMPARE(m->MoveNode(3, NodeMoveDown), 4);
  QCOMPARE(Column(*m, 1), (QStringList{"B", "B1", "C", "A", "A1", "x", "y", "A2"}));
  QCOMPARE(m->RowData(6).toInt(), 33);
  // A2 first among A's children, then last again.
  QCOMPARE(m->MoveNode(8, NodeMoveFirst), 5);
  QCOMPARE(Column(*m, 1), (QStringList{"B", "B1", "C", "A", "A2", "A1", "x", "y"}));
  // A1 with x and y is a block of three rows, so A2 must pass all of them and goes from 5 to 8,
  // not to 6.
  QCOMPARE(m->MoveNode(5, NodeMoveLast), 8);
  QCOMPARE(Column(*m, 1), (QStringList{"B", "B1", "C", "A", "A1", "x", "y", "A2"}));
  // A first among the top level.
  QCOMPARE(m->MoveNode(4, NodeMoveFirst), 1);
  QCOMPARE(Column(*m, 1), (QStringList{"A", "A1", "x", "y", "A2", "B", "B1", "C"}));
  // Nothing above the first sibling, nothing below the last.
  QCOMPARE(m->MoveNode(1, NodeMoveUp), -1);
  QCOMPARE(m->MoveNode(5, NodeMoveDown), -1);
  QCOMPARE(m->MoveNode(8, NodeMoveDown), -1);
  QCOMPARE(Column(*m, 1), (QStringList{"A", "A1", "x", "y", "A2", "B", "B1", "C"}));
}

void TestModel::addNodeRelations() {
  auto m = MakeTree();
  // A first child goes directly below its parent and ahead of the existing rows, at level 1 + 1 =
  // 2.
  const int first = m->AddNode(2, NodeFirstChild, "new first");
  QCOMPARE(first, 3);
  QVERIFY(m->IsSubtotal(first));
  QCOMPARE(m->RowOutlineLevel(first), 2);
  QCOMPARE(m->TextMatrix(first, 1), QString("new first"));
  const int last = m->AddNode(1, NodeLastChild);
  QCOMPARE(last, 7);  // after A2, still inside A
  QCOMPARE(m->RowOutlineLevel(last), 1);
  QCOMPARE(m->ParentNode(last), 1);
  // Two nodes have been added above B, so it has moved from row 6 to row 8. The new sibling must
  // go in after B1, or it would cut B off from its child.
  const int next = m->AddNode(8, NodeNextSibling, "B'");  // after B's block
  QCOMPARE(m->TextMatrix(next, 1), QString("B'"));
  QCOMPARE(m->TextMatrix(next - 1, 1), QString("B1"));
  QCOMPARE(m->RowOutlineLevel(next), 0);
  QCOMPARE(m->AddNode(0, NodeFirstChild), -1);
}

void TestModel::collapseHidesDescendants() {
  auto m = MakeTree();
  QSignalSpy layout(m.get(), &FlexGridModel::rowLayoutChanged);
  m->setIsCollapsed(2, OutlineCollapsed);
  QCOMPARE(m->IsCollapsed(2), int(OutlineCollapsed));
  QVERIFY(m->HasCollapsedNodes());
  QVERIFY(m->IsRowShown(2));
  QVERIFY(!m->IsRowShown(3));
  QVERIFY(!m->IsRowShown(4));
  QVERIFY(m->IsRowShown(5));
  QVERIFY(!layout.isEmpty());
  m->setIsCollapsed(1, OutlineCollapsed);
  // A1 is open again but its parent A is closed, so rows 2 to 5 stay hidden: a row shows only if
  // every node above it is open. Entry 0 of the result is the header.
  m->setIsCollapsed(2, OutlineExpanded);
  std::vector<bool> shown = m->ShownRows();
  QCOMPARE(shown, (std::vector<bool>{true, true, false, false, false, false, true, true, true}));
  // Hiding a row directly is separate from the outline; C has no closed parent and still
  // disappears.
  m->setRowHidden(8, true);
  QVERIFY(!m->IsRowShown(8));
  // Removing the collapsed node forgets its state.
  m->RemoveRows(1, 5);
  QVERIFY(!m->HasCollapsedNodes());
}

void TestModel::selectionFlags() {
  auto m = MakeGrid(10);
  QSignalSpy spy(m.get(), &FlexGridModel::selectionFlagsChanged);
  // The rows are flagged out of order on purpose: SelectedRow counts through them by row position,
  // not in the order they were selected, and gives -1 past the last one.
  m->setIsSelected(7, true);
  m->setIsSelected(3, true);
  QCOMPARE(m->SelectedRows(), 2);
  QCOMPARE(m->SelectedRow(0), 3);
  QCOMPARE(m->SelectedRow(1), 7);
  QCOMPARE(m->SelectedRow(2), -1);
  // Flags travel with their rows.
  m->InsertRow(1);
  QCOMPARE(m->SelectedRow(0), 4);
  QCOMPARE(m->SelectedRow(1), 8);
  // Row 4 is the flagged row that began as 3, so its flag goes with it, and the other one moves
  // from 8 to 7.
  m->RemoveItem(4);
  QCOMPARE(m->SelectedRows(), 1);
  QCOMPARE(m->SelectedRow(0), 7);
  m->setRowPosition(7, 2);
  QCOMPARE(m->SelectedRow(0), 2);
  // Rows 1 to 5 are flagged. Row 2 already was, and it counts once, so the total is 5.
  m->SelectRowRange(5, 1, true);  // bounds in any order
  QCOMPARE(m->SelectedRows(), 5);
  m->SelectRowRange(1, 200, true);  // large range, clipped
  QCOMPARE(m->SelectedRows(), 10);
  m->ClearSelectedRows();
  QCOMPARE(m->SelectedRows(), 0);
  QVERIFY(!m->IsSelected(5));
  QVERIFY(spy.count() >= 5);
}

void TestModel::bulkChangesResetOnce() {
  auto m = MakeGrid(0, 20);
  // The spies are attached after the grid is built, so they count only the signals of the bulk
  // blocks below.
  QSignalSpy inserted(m.get(), &QAbstractItemModel::rowsInserted);
  QSignalSpy reset(m.get(), &QAbstractItemModel::modelReset);
  QSignalSpy changed(m.get(), &QAbstractItemModel::dataChanged);
  m->BeginBulk();
  // One header row plus the 1000 rows to come.
  m->ReserveRows(1001);
  QStringList texts;
  for (int c = 0; c < 20; ++c) texts << QString::number(c);
  for (int i = 0; i < 1000; ++i) m->AppendRow(texts, i);
  m->setTextMatrix(500, 3, "changed");
  // No reset may go out while the block is open; views learn of the changes at EndBulk.
  QCOMPARE(reset.count(), 0);
  m->EndBulk();
  QCOMPARE(inserted.count(), 0);
  QCOMPARE(reset.count(), 1);
  QCOMPARE(changed.count(), 0);
  QCOMPARE(m->rowCount(), 1000);
  QCOMPARE(m->TextMatrix(500, 3), QString("changed"));
  // Appending starts at row 1 with i = 0, so row r carries r - 1.
  QCOMPARE(m->RowData(1000).toInt(), 999);
  // Data changes alone in bulk end with one dataChanged, no reset.
  m->BeginBulk();
  for (int r = 1; r < 100; ++r) m->setTextMatrix(r, 2, "x");
  m->EndBulk();
  QCOMPARE(reset.count(), 1);
  QCOMPARE(changed.count(), 1);
}

void TestModel::qtModelShowsDataRowsOnly() {
  auto m = MakeGrid(3);
  m->setRows(5);
  // The former first data row turns into a second header row, which leaves 5 - 2 = 3 data rows.
  m->setFixedRows(2);
  QCOMPARE(m->rowCount(), 3);
  // A Qt row is the grid row less the fixed rows, 2 - 2 = 0. Header rows have no Qt row, so their
  // index is invalid.
  QCOMPARE(m->IndexOf(2, 1).row(), 0);
  QVERIFY(!m->IndexOf(1, 1).isValid());
  // The vertical header takes its text from column 0 of the matching grid row.
  QCOMPARE(m->headerData(0, Qt::Vertical).toString(), m->TextMatrix(2, 0));
  QVERIFY(!(m->flags(m->IndexOf(2, 0)) & Qt::ItemIsEditable));  // the row-number column
  QVERIFY(m->flags(m->IndexOf(2, 1)) & Qt::ItemIsEditable);
}

TV_TEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"
