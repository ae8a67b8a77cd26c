// Editing configured grids with their records: inserting rows, moving rows
// and writing their order, adding and deleting records, row marks and
// batch edits, on both engines. Refused statements leave the grid as it was.

#include <QtTest>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "grid/GridHooks.h"
#include "grid/helpers/GridFixture.h"
#include "grid/mdlGridExBatch.h"
#include "grid/mdlGridExDelete.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExRows.h"
#include "grid/mdlGridExSetup.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace grid;
using gridtest::GridRows;
using gridtest::Rows;


namespace {

// Five rows of T_Sale, OrderNo 1..5, shown in a grid with the keys ID,
// Code, OrderNo, IsSys, MarkF (column 0: the row number).
bool SalesGrid(gridtest::GridDbs& dbs, FlexGrid& g) {
  // Inserts IDs 10 to 50 with codes C1 to C5 and OrderNo 1 to 5. Only i = 2 (ID 20) gets IsSys 1,
  // which the deletion tests rely on. A refused insert returns false, so the caller's QVERIFY
  // stops the test before it uses a half-filled table.
  for (int i = 1; i <= 5; ++i)
    if (!dbs.ado().Execute(QStringLiteral("Insert Into T_Sale (ID, Code, Name, OrderNo, IsSys) Values (?, ?, ?, ?, ?)"),
                           {i * 10, QStringLiteral("C%1").arg(i), QStringLiteral("名%1").arg(i), i, i == 2 ? 1 : 0}))
      return false;
  g.setCols(6);
  g.setRows(1);
  // Position in this array is the column number: 1 is ID, 2 Code, 3 OrderNo, 4 IsSys, 5 Name. The
  // column lists passed to GridRows and the TextMatrix calls below count on this order. Column 0
  // has an empty key because it holds the row number, not a field.
  const char* keys[] = {"", "ID", "Code", "OrderNo", "IsSys", "Name"};
  for (int c = 0; c < 6; ++c) {
    g.setColKey(c, QString::fromLatin1(keys[c]));
    g.setTextMatrix(0, c, QString::fromLatin1(keys[c]));
  }
  g.setColDataType(4, TypeBoolean);
  mdlGridEx::LoadGridBySQL(g, dbs.ado(), QStringLiteral("Select * From T_Sale Order By OrderNo"), true);
  // Row data holds the record's ID as a number, so row 3 carries 30. The rows start at 1 because
  // row 0 is the heading.
  for (int r = 1; r < g.Rows(); ++r) g.setRowData(r, g.TextMatrix(r, 1).toInt());
  // Six is the heading row plus the five records.
  return g.Rows() == 6;
}

// Makes the first listed row current and then selects the listed rows one by one. The list must
// not be empty, since first() needs an element. Rows selected earlier are not cleared here.
void SelectRows(FlexGrid& g, const QList<int>& rows) {
  g.setRow(rows.first());
  for (int r : rows) g.setIsSelected(r, true);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the test of the same name, and that test runs once per row, reading the "engine"
// value with QFETCH. Tests without a _data slot run once. The grids are local to the tests, so no
// rows carry over from one to the next; what the tests do share are the hooks, the batch edit
// prompt and the goods line services, which are set through free functions.
class TestGridEdit : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void insertRowsAndNodes();
  void movesWriteTheOrder_data() { testsupport::AddEngineRows(); }
  void movesWriteTheOrder();
  void gotoPosAndSortByField_data() { testsupport::AddEngineRows(); }
  void gotoPosAndSortByField();
  void addRecordRow_data() { testsupport::AddEngineRows(); }
  void addRecordRow();
  void deleteRowsAfterAQuestion();
  void deleteListsTheColumnsShown();
  void deleteWithRecords_data() { testsupport::AddEngineRows(); }
  void deleteWithRecords();
  void systemRowStopsTheDeletion_data() { testsupport::AddEngineRows(); }
  void systemRowStopsTheDeletion();
  void refusedDeleteLeavesTheGrid_data() { testsupport::AddEngineRows(); }
  void refusedDeleteLeavesTheGrid();
  void rowMarks_data() { testsupport::AddEngineRows(); }
  void rowMarks();
  void batchEditWritesBoundValues_data() { testsupport::AddEngineRows(); }
  void batchEditWritesBoundValues();
  void refusedBatchEditLeavesTheGrid_data() { testsupport::AddEngineRows(); }
  void refusedBatchEditLeavesTheGrid();
  void batchEditOfGoodsLines();
  void goodsBatchEditNamesMissingLineServices();
  void gridMessagesBreakLinesWithNewline_data() { testsupport::AddEngineRows(); }
  void gridMessagesBreakLinesWithNewline();
};

void TestGridEdit::insertRowsAndNodes() {
  FlexGrid g;
  g.setCols(3);
  g.setRows(1);
  // Current row 0 is the heading, so "after the current row" gives row 1, and the new row becomes
  // current. A null grid is answered with 0, a number no inserted row can have.
  g.setRow(0);
  QCOMPARE(mdlGridEx::GridAddRow(&g, true), 1);
  QCOMPARE(g.Row(), 1);
  QCOMPARE(mdlGridEx::GridAddRow(nullptr, true), 0);
  // A pinned first row keeps its place.
  g.setCell(CellBackColor, 1, 1, 1, 2, mdlGridEx::kPinnedRowColor);
  g.setRow(0);
  QCOMPARE(mdlGridEx::GridAddRow(&g, true), 2);
  // After the current row, with its height; before it without the flag.
  for (int i = 0; i < 4; ++i) g.AddItem(QString());
  g.setRowHeight(5, 600);
  g.setRow(5);
  QCOMPARE(mdlGridEx::GridAddRow(&g, true), 6);
  QCOMPARE(g.RowHeight(6), 600);
  // Inserting before row 3 returns 3 itself, and the old row 3 with its text moves down to 4.
  g.setRow(3);
  g.setTextMatrix(3, 1, QStringLiteral("three"));
  QCOMPARE(mdlGridEx::GridAddRow(&g, false), 3);
  QCOMPARE(g.TextMatrix(4, 1), QStringLiteral("three"));

  FlexGrid t;
  t.setCols(2);
  t.setRows(1);
  // With only the heading present, a last child has no parent node to go under, so it becomes a
  // top node in row 1.
  const int top = mdlGridEx::GridAddNode(t, NodeLastChild, 0);
  QCOMPARE(top, 1);
  QVERIFY(t.IsSubtotal(1));
  t.setRow(1);
  // Now row 1 is current and is a node, so the same call puts the new row one outline level below
  // it.
  const int child = mdlGridEx::GridAddNode(t, NodeLastChild, 0);
  QCOMPARE(t.RowOutlineLevel(child), 1);
  QCOMPARE(t.Row(), 1);  // the current row stays
  // Column 0 was given no key here. An empty key must not be taken as a match for it, or the row
  // number column would vanish.
  mdlGridEx::GridSetColHidden(t, QStringLiteral(""), true);
  QVERIFY(!t.ColHidden(0));
}

void TestGridEdit::movesWriteTheOrder() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  FlexGrid g;
  QVERIFY(SalesGrid(dbs, g));
  // Rows as nodes, as the settings windows keep them.
  for (int r = 1; r < g.Rows(); ++r) g.setIsSubtotal(r, true);
  // The second argument picks the kind of move. As used here, 4 takes the row to the top and 3
  // takes it one place down; 2 leaves row 1 where it is.
  g.setRow(1);
  mdlGridEx::ProcGridMove(g, 2, true, &dbs.ado(), QStringLiteral("T_Sale"));  // first row: nothing
  QCOMPARE(GridRows(g, {0, 2}), QStringLiteral("1|C1;2|C2;3|C3;4|C4;5|C5"));
  // Zeroing OrderNo first makes it visible which records a move writes: those left out keep 0.
  QVERIFY(dbs.ado().Execute(QStringLiteral("Update T_Sale Set OrderNo=0")));
  g.setRow(4);
  mdlGridEx::ProcGridMove(g, 4, true, &dbs.ado(), QStringLiteral("T_Sale"));
  QCOMPARE(GridRows(g, {0, 2}), QStringLiteral("1|C4;2|C1;3|C2;4|C3;5|C5"));
  QCOMPARE(g.Row(), 1);
  // Rows 1 to 4 renumbered in the table, row 5 untouched.
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select Code, OrderNo From T_Sale Order By ID")),
           QStringLiteral("C1|2;C2|3;C3|4;C4|1;C5|0"));
  // Row 2 is C1 by now. Moving it one down swaps it with C2, so C1 is written as 3 and C2 as 2.
  g.setRow(2);
  mdlGridEx::ProcGridMove(g, 3, true, &dbs.ado(), QStringLiteral("T_Sale"));
  QCOMPARE(GridRows(g, {2}), QStringLiteral("C4;C2;C1;C3;C5"));
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select OrderNo From T_Sale Where Code In ('C1','C2') Order By ID")),
           QStringLiteral("3;2"));
  // Renumbering alone: column 0 only without the table flag.
  int first = 0, last = 0;
  g.setTextMatrix(3, 0, QStringLiteral("x"));
  mdlGridEx::RefreshOrderNo(g, first, last, false, &dbs.ado(), QStringLiteral("T_Sale"));
  QCOMPARE(first, 1);
  QCOMPARE(last, 5);
  QCOMPARE(g.TextMatrix(3, 0), QStringLiteral("3"));
  // A row object takes its order and its record is written by the object's id.
  auto line = std::make_shared<GridLineRecord>();
  line->SetID(50);
  g.setRowData(1, RowObjectData(line));
  first = last = 1;
  mdlGridEx::RefreshOrderNo(g, first, last, true, &dbs.ado(), QStringLiteral("T_Sale"));
  QCOMPARE(line->OrderNo(), 1);
  QCOMPARE(dbs.ado().Scalar(QStringLiteral("Select OrderNo From T_Sale Where ID=50")).toInt(), 1);
}

void TestGridEdit::gotoPosAndSortByField() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  FlexGrid g;
  QVERIFY(SalesGrid(dbs, g));
  // C5 goes from row 5 to row 1 and the others slide down by one. Both the OrderNo column and the
  // table follow, so by ID the table reads 2, 3, 4, 5, 1. The position word is taken in any case:
  // "Top", "up" and "DOWN" all work in this test.
  g.setRow(5);
  QVERIFY(mdlGridEx::GridGotoPos(g, QStringLiteral("Top"), dbs.ado(), QStringLiteral("T_Sale")));
  QCOMPARE(GridRows(g, {2, 3}), QStringLiteral("C5|1;C1|2;C2|3;C3|4;C4|5"));
  QCOMPARE(g.Row(), 1);
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select OrderNo From T_Sale Order By ID")), QStringLiteral("2;3;4;5;1"));
  // Moving the top row up still returns true although there is nothing to do; false is kept for a
  // grid that cannot be moved, as with noId below.
  g.setRow(1);
  QVERIFY(mdlGridEx::GridGotoPos(g, QStringLiteral("up"), dbs.ado(), QStringLiteral("T_Sale")));
  QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("C5"));
  // Inside the grid only.
  g.setRow(2);
  // GridMoveRow gets no database. C1 in row 2 changes places with C2, and column 0 is numbered
  // anew.
  QVERIFY(mdlGridEx::GridMoveRow(g, QStringLiteral("DOWN")));
  QCOMPARE(GridRows(g, {0, 2}), QStringLiteral("1|C5;2|C2;3|C1;4|C3;5|C4"));
  // A grid without an ID column moves nothing.
  FlexGrid noId;
  noId.setCols(2);
  // The leading tab leaves column 0 empty and puts the letter in column 1.
  noId.AddItem(QStringLiteral("\ta"));
  noId.AddItem(QStringLiteral("\tb"));
  noId.setRow(2);
  QVERIFY(!mdlGridEx::GridGotoPos(noId, QStringLiteral("top"), dbs.ado(), QStringLiteral("T_Sale")));
  QCOMPARE(noId.TextMatrix(2, 1), QStringLiteral("b"));

  // Sorting the records by a field writes 1, 2, 3 … in that order.
  QVERIFY(dbs.ado().Execute(QStringLiteral("Update T_Sale Set Name=Code")));
  // Names are now Z9, C2, C3, C4, C5 for IDs 10 to 50. Z9 sorts last, so record 10 gets 5 and the
  // other four move up to 1 to 4.
  QVERIFY(dbs.ado().Execute(QStringLiteral("Update T_Sale Set Name='Z9' Where ID=10")));
  QVERIFY(mdlGridEx::UpdateOrderByField(&g, dbs.ado(), QStringLiteral("T_Sale"), QStringLiteral("Name")));
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select OrderNo From T_Sale Order By ID")), QStringLiteral("5;1;2;3;4"));
  // A grid without record rows is refused, and so is a field name that has a semicolon in it.
  FlexGrid empty;
  empty.setCols(2);
  QVERIFY(!mdlGridEx::UpdateOrderByField(&empty, dbs.ado(), QStringLiteral("T_Sale"), QStringLiteral("Name")));
  QVERIFY(!mdlGridEx::UpdateOrderByField(&g, dbs.ado(), QStringLiteral("T_Sale"), QStringLiteral("Name;drop")));

  // One row refreshed from a record; a Boolean column takes the number.
  core::RecordsetPtr rs = dbs.ado().OpenRecordset(QStringLiteral("Select ID, Code, IsSys, MarkF From T_Sale Where ID=20"));
  // Column 5 is given a new key so that the record's MarkF has a place to go. Row 3 shows C1 at
  // this point, so finding 20 and C2 there means the whole row was overwritten. MarkF was never
  // set for this record, and the check column shows that as 0 in place of the old "True".
  g.setColKey(5, QStringLiteral("MarkF"));
  g.setColDataType(5, TypeBoolean);
  g.setTextMatrix(3, 5, QStringLiteral("True"));
  mdlGridEx::RefreshGridRowByRs(&g, *rs, 3);
  QCOMPARE(GridRows(g, {1, 2, 4, 5}, 3).section(';', 0, 0), QStringLiteral("20|C2|1|0"));
}

void TestGridEdit::addRecordRow() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  FlexGrid g;
  QVERIFY(SalesGrid(dbs, g));
  for (int r = 1; r < g.Rows(); ++r) g.setIsSubtotal(r, true);
  g.setRow(3);
  // The new row follows row 3 as its next sibling, so it becomes row 4. The record's ID is 51, one
  // above the highest ID of 50, and is kept as row data like that of the loaded rows. OrderNo is
  // the row number, 4.
  const int row = mdlGridEx::GridAddNewRecord(g, NodeNextSibling, dbs.ado(), QStringLiteral("T_Sale"),
                                              QStringLiteral("Remark"), QStringLiteral("新"), 0);
  QCOMPARE(row, 4);
  QCOMPARE(g.RowData(row).toInt(), 51);
  // The record's own values fill the row (its IsSys 0 in the check column).
  QCOMPARE(GridRows(g, {0, 1, 4}, row).section(';', 0, 0), QStringLiteral("4|51|0"));
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select OrderNo, Remark From T_Sale Where ID=51")), QStringLiteral("4|新"));
  QCOMPARE(g.Row(), 3);
  // A record the database refuses adds no row.
  const int rows = g.Rows();
  // The failure is reported as -1, and the row count shows that no empty row is left behind.
  QCOMPARE(mdlGridEx::GridAddNewRecord(g, NodeNextSibling, dbs.ado(), QStringLiteral("No_Table"), QString(), {}, 0), -1);
  QCOMPARE(g.Rows(), rows);
}

void TestGridEdit::deleteRowsAfterAQuestion() {
  testsupport::ScriptedPrompter prompter;
  FlexGrid g;
  g.setCols(3);
  for (int i = 1; i <= 14; ++i) g.AddItem(QStringLiteral("%1\tA%1\tB%1").arg(i));
  g.setRow(1);
  // Twelve rows are selected so that the question has to cut its list: it shows eight rows and
  // then a line with "...".
  for (int r = 1; r <= 12; ++r) g.setIsSelected(r, true);
  // Not editable: no question, nothing removed.
  QVERIFY(!mdlGridEx::GridDelRows(g));
  QVERIFY(prompter.asked().isEmpty());
  g.setEditable(EditKeyboardMouse);
  // The answer is set before the call because the question is asked, and answered, inside it.
  prompter.answerMessage(platform::No);
  QVERIFY(!mdlGridEx::GridDelRows(g, QString(), 0));
  // An empty caption brings in the standard one. The blanks after it grow with its length: 25
  // after six characters here, 9 after the two characters of the caption used further down.
  QString expected = QStringLiteral("删除下列行：") + QString(25, ' ') + QStringLiteral("\n\n");
  for (int r = 1; r <= 8; ++r) expected += QStringLiteral("A%1\tB%1\n").arg(r);
  expected += QStringLiteral("...\n");
  QCOMPARE(prompter.lastMessage(), expected);
  QCOMPARE(g.Rows(), 15);
  QCOMPARE(g.SelectedRows(), 1);  // the selection shrinks to the current row
  // Yes removes the selected rows and the rows below selected nodes.
  g.setIsSubtotal(2, true);
  g.setIsSubtotal(5, true);
  g.setRow(2);
  prompter.answerMessage(platform::Yes);
  QVERIFY(mdlGridEx::GridDelRows(g, QStringLiteral("删除"), 2));
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("删除") + QString(9, ' ') + QStringLiteral("\n\nB2\n")));
  QCOMPARE(GridRows(g, {1}), QStringLiteral("A1;A5;A6;A7;A8;A9;A10;A11;A12;A13;A14"));
}

void TestGridEdit::deleteListsTheColumnsShown() {
  testsupport::ScriptedPrompter prompter;
  FlexGrid g;
  g.setCols(15);
  QStringList cells{QStringLiteral("1")};
  for (int c = 1; c < 15; ++c) cells << QStringLiteral("c%1").arg(c);
  g.AddItem(cells.join('\t'));
  g.setColHidden(3, true);
  g.setRow(1);
  prompter.answerMessage(platform::Yes);
  QString caption;
  QVector<int> rows;
  // The caption and the row list are filled by the call. The listing leaves out column 0 and the
  // hidden column 3 and ends at column 10, so nine of the fifteen columns appear.
  QVERIFY(mdlGridEx::ShowDelMsg(g, caption, rows));
  QCOMPARE(caption, QStringLiteral(" c1 c2 c4 c5 c6 c7 c8 c9 c10\n"));
  QCOMPARE(rows, QVector<int>{1});
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("是否删除下列行？删除后数据将不可恢复：")));
}

void TestGridEdit::deleteWithRecords() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  testsupport::ScriptedPrompter prompter;
  FlexGrid g;
  QVERIFY(SalesGrid(dbs, g));
  // The detail records point at their sale through ObjID, here 40 and 30. Deleting rows 3 and 4
  // must take both along, and C5 moves up to OrderNo 3.
  QVERIFY(dbs.ado().Execute(QStringLiteral("Insert Into T_SaleItem (ID, ObjID, Name) Values (1, 40, 'x')")));
  QVERIFY(dbs.ado().Execute(QStringLiteral("Insert Into T_SaleItem (ID, ObjID, Name) Values (2, 30, 'y')")));
  SelectRows(g, {3, 4});
  prompter.answerMessage(platform::Yes);
  mdlGridEx::GridDelFromDBEx(g, dbs.ado(), QStringLiteral("T_Sale"), QStringLiteral("T_SaleItem"), false);
  QCOMPARE(GridRows(g, {0, 2}), QStringLiteral("1|C1;2|C2;3|C5"));
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select ID, OrderNo From T_Sale Order By ID")), QStringLiteral("10|1;20|2;50|3"));
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select Count(*) From T_SaleItem")), QStringLiteral("0"));
}

void TestGridEdit::systemRowStopsTheDeletion() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  testsupport::ScriptedPrompter prompter;
  FlexGrid g;
  QVERIFY(SalesGrid(dbs, g));
  int assets = 0;
  // A call with the expected grid type adds 1, one with another type adds 100. A total of 2
  // therefore means exactly two calls, both with 5106, one for each deleted record.
  SetEquipAmountHook([&assets](qint64, int gridType, qint64) { assets += gridType == 5106 ? 1 : 100; });
  SelectRows(g, {2, 3, 4});  // row 2 is a system row
  prompter.answerMessage(platform::Yes);
  // Rows 3 and 4 are deleted although the system row in the same selection is refused. The order
  // is not written in that case: record 50 keeps OrderNo 5.
  mdlGridEx::GridDelFromDB(g, dbs.ado(), QStringLiteral("T_Sale"), false, false, 5106);
  QCOMPARE(GridRows(g, {2}), QStringLiteral("C1;C2;C5"));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("不能删除系统初始化数据！"));
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select ID, OrderNo From T_Sale Order By ID")), QStringLiteral("10|1;20|2;50|5"));
  QCOMPARE(assets, 2);
  // Allowed, the system row goes too and the order is written.
  SelectRows(g, {2});
  prompter.answerMessage(platform::Yes);
  // The fourth argument is what allows system rows to go. This time the run completes, so record
  // 50 is renumbered from 5 to 2.
  mdlGridEx::GridDelFromDB(g, dbs.ado(), QStringLiteral("T_Sale"), true, false, 0);
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select ID, OrderNo From T_Sale Order By ID")), QStringLiteral("10|1;50|2"));
}

void TestGridEdit::refusedDeleteLeavesTheGrid() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  testsupport::ScriptedPrompter prompter;
  FlexGrid g;
  QVERIFY(SalesGrid(dbs, g));
  // A text copy of the grid, compared after both refused deletions.
  const QString before = GridRows(g);
  // Used to remove the rows although their records stayed.
  SelectRows(g, {3, 4});
  prompter.answerMessage(platform::Yes);
  mdlGridEx::GridDelFromDB(g, dbs.ado(), QStringLiteral("T_Sale_Old"), false, false, 0);
  QCOMPARE(GridRows(g), before);
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("删除失败")));
  // The detail rows' table is refused after the records went: all come back.
  SelectRows(g, {3, 4});
  prompter.answerMessage(platform::Yes);
  mdlGridEx::GridDelFromDBEx(g, dbs.ado(), QStringLiteral("T_Sale"), QStringLiteral("No_Items"), false);
  QCOMPARE(GridRows(g), before);
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select Count(*) From T_Sale")), QStringLiteral("5"));
  // The log entry names the procedure and the main table it was called with, not the detail table
  // that was refused.
  QVERIFY(dbs.errorLog().contains(QStringLiteral("mdlGridExGridDelFromDBEx(strTablName:=T_Sale)")));
}

void TestGridEdit::rowMarks() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  FlexGrid g;
  QVERIFY(SalesGrid(dbs, g));
  // The mark is set in the table after the grid was loaded, so row 2 has no picture yet. Toggling
  // still turns it to 0, which shows that the stored value decides, not the picture.
  QVERIFY(dbs.ado().Execute(QStringLiteral("Update T_Sale Set MarkF=1 Where ID=20")));
  // A row counts as marked when its cell in column 0 has a picture.
  auto marked = [&g](int r) { return g.Cell(CellPicture, r, 0, r, 0).isValid(); };
  SelectRows(g, {2, 3, 5});
  mdlGridEx::GridToggleMark(g, dbs.ado(), QStringLiteral("T_Sale"));
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select ID, MarkF From T_Sale Order By ID")),
           QStringLiteral("10|;20|0;30|1;40|;50|1"));
  QVERIFY(!marked(2) && marked(3) && marked(5) && !marked(1));
  // From row 4, direction 1 looks upwards and finds row 3; direction 2 looks downwards and finds
  // row 5. With no mark further down, the current row stays at 5 and the search does not wrap
  // round.
  g.setRow(4);
  mdlGridEx::GridGotoMark(g, 1);
  QCOMPARE(g.Row(), 3);
  mdlGridEx::GridGotoMark(g, 2);
  QCOMPARE(g.Row(), 5);
  mdlGridEx::GridGotoMark(g, 2);
  QCOMPARE(g.Row(), 5);
  // A table without MarkF changes nothing.
  SelectRows(g, {1});
  mdlGridEx::GridToggleMark(g, dbs.ado(), QStringLiteral("T_SaleItem"));
  QVERIFY(!marked(1));
  // Clearing removes every picture and every mark of the table.
  QVERIFY(dbs.ado().Execute(QStringLiteral("Insert Into T_Sale (ID, MarkF) Values (99, 1)")));
  mdlGridEx::GridClearMarks(g, dbs.ado(), QStringLiteral("T_Sale"));
  QVERIFY(!marked(3) && !marked(5));
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select Count(*) From T_Sale Where MarkF=1")), QStringLiteral("0"));
}

void TestGridEdit::batchEditWritesBoundValues() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  QVERIFY(gridtest::Exec(dbs.ado(), {"Insert Into Pub_CJB (ID, Code, Name, GroupID) Values (15, 'A01', '茶', 1)",
                                     "Insert Into Pub_CJB (ID, Code, Name, GroupID) Values (16, 'A02', '水', 1)",
                                     "Insert Into Pub_CJB (ID, Code, Name, GroupID) Values (17, 'A03', '酒', 1)"}));
  FlexGrid g;
  g.setCols(6);
  const char* keys[] = {"", "ID", "Code", "GroupID", "SalePrice", "Remark"};
  for (int c = 0; c < 6; ++c) g.setColKey(c, QString::fromLatin1(keys[c]));
  // The tag is read as the grid type and reaches the prompt as 4.
  g.setTag(QStringLiteral("4"));
  mdlGridEx::LoadGridBySQL(g, dbs.ado(), QStringLiteral("Select * From Pub_CJB Order By ID"));
  QList<BatchEditRequest> asked;
  BatchEditAnswer answer;
  // The callback captures "answer" by reference, so assigning a new value before each edit changes
  // what the prompt returns next. The requests are collected to check what the prompt was told.
  SetBatchEditPrompt([&](const BatchEditRequest& r) {
    asked << r;
    return std::optional<BatchEditAnswer>(answer);
  });
  SelectRows(g, {1, 2});
  // The parts are the field with its title after the bar, the text, the position in the list, and
  // the value behind that entry. From position 2 the value 7 goes to the table and the text to the
  // cells. Row 3 is not selected and keeps 1.
  answer = {QStringLiteral("GroupID|分类"), QStringLiteral("饮品"), 2, 7};
  mdlGridEx::GridBatchEdit(g, dbs.ado(), QStringLiteral("Pub_CJB"), QStringLiteral("Pub_CJGroup"));
  QCOMPARE(asked.last().gridType, 4);
  QCOMPARE(asked.last().groupTable, QStringLiteral("Pub_CJGroup"));
  // Five is the number of columns with a key; column 0 has none.
  QCOMPARE(asked.last().fields.size(), 5);
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select GroupID From Pub_CJB Order By ID")), QStringLiteral("7;7;1"));
  QCOMPARE(GridRows(g, {3}), QStringLiteral("饮品;饮品;1"));
  // The first entry of the list: its text, read as a number.
  answer = {QStringLiteral("GroupID"), QStringLiteral("饮品"), 0, 9};
  mdlGridEx::GridBatchEdit(g, dbs.ado(), QStringLiteral("Pub_CJB"), QString());
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select GroupID From Pub_CJB Order By ID")), QStringLiteral("0;0;1"));
  // Position -1 means the text was typed and not picked from a list. "12.50" is stored as the
  // number 12.5.
  answer = {QStringLiteral("SalePrice"), QStringLiteral("12.50"), -1, {}};
  mdlGridEx::GridBatchEdit(g, dbs.ado(), QStringLiteral("Pub_CJB"), QString());
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select SalePrice From Pub_CJB Order By ID")), QStringLiteral("12.5;12.5;0"));
  // Typed text is a value, never SQL.
  answer = {QStringLiteral("Remark"), QStringLiteral("O'Brien'); Delete From Pub_CJB; --"), -1, {}};
  mdlGridEx::GridBatchEdit(g, dbs.ado(), QStringLiteral("Pub_CJB"), QString());
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select Remark From Pub_CJB Where ID=15")),
           QStringLiteral("O'Brien'); Delete From Pub_CJB; --"));
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select Count(*) From Pub_CJB")), QStringLiteral("3"));
  // A field that is no column of the table changes nothing.
  answer = {QStringLiteral("Nothing"), QStringLiteral("1"), -1, {}};
  // The grid needs a column with this key so that the cell can be checked: it still shows the
  // earlier text after the table has refused the field.
  g.setColKey(5, QStringLiteral("Nothing"));
  mdlGridEx::GridBatchEdit(g, dbs.ado(), QStringLiteral("Pub_CJB"), QString());
  QCOMPARE(g.TextMatrix(1, 5), QStringLiteral("O'Brien'); Delete From Pub_CJB; --"));
  QVERIFY(dbs.errorLog().contains(QStringLiteral("mdlGridExGridBatchEdit")));
}

void TestGridEdit::refusedBatchEditLeavesTheGrid() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(gridtest::Exec(dbs.ado(), {"Insert Into Pub_CJB (ID, Code, Name) Values (15, 'A01', '茶')",
                                     "Insert Into Pub_CJB (ID, Code, Name) Values (16, 'A02', '水')"}));
  FlexGrid g;
  g.setCols(3);
  g.setColKey(1, QStringLiteral("ID"));
  g.setColKey(2, QStringLiteral("Code"));
  mdlGridEx::LoadGridBySQL(g, dbs.ado(), QStringLiteral("Select * From Pub_CJB Order By ID"));
  SetBatchEditPrompt([](const BatchEditRequest&) {
    return std::optional<BatchEditAnswer>(BatchEditAnswer{QStringLiteral("Code"), QStringLiteral("X"), -1, {}});
  });
  SelectRows(g, {1, 2});
  // Goods codes are unique: the second update is refused. It used to leave
  // the first record changed and both cells showing a code nobody has.
  mdlGridEx::GridBatchEdit(g, dbs.ado(), QStringLiteral("Pub_CJB"), QString());
  QCOMPARE(GridRows(g, {2}), QStringLiteral("A01;A02"));
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select Code From Pub_CJB Order By ID")), QStringLiteral("A01;A02"));
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("批量修改失败，数据库拒绝了修改：\n")));
}

void TestGridEdit::batchEditOfGoodsLines() {
  GoodsLineServices goods;
  // The line services have to be set before the edit, because GridBatchEditMtl does not even ask
  // without them, as the next test shows.
  goods.NewLine = [] { return std::make_shared<GridLineRecord>(); };
  SetGoodsLineServices(goods);
  FlexGrid g;
  g.setCols(3);
  g.setRows(1);
  g.setColKey(1, QStringLiteral("Remark"));
  g.setColKey(2, QStringLiteral("Amount"));
  auto a = std::make_shared<GridLineRecord>(), b = std::make_shared<GridLineRecord>();
  // The rows share ownership of the line objects with a and b, so the test can see in them what
  // the edit writes.
  g.AppendRow(QStringList(), RowObjectData(a));
  g.AppendRow(QStringList(), RowObjectData(b));
  SetBatchEditPrompt([](const BatchEditRequest& r) {
    // An empty answer stands for a cancelled prompt. If another grid type were passed on, the
    // cells would stay empty and the comparison below would fail.
    return r.gridType == 2104 ? std::optional<BatchEditAnswer>({QStringLiteral("Amount|数量"), QStringLiteral("3"), -1, {}})
                              : std::nullopt;
  });
  SelectRows(g, {1, 2});
  mdlGridEx::GridBatchEditMtl(g, 2104);
  // The edit has to reach both places: the text in the cell and the amount in the line object
  // behind the row.
  QCOMPARE(GridRows(g, {2}), QStringLiteral("3;3"));
  QCOMPARE(a->Amount(), core::Decimal(3));
  QCOMPARE(b->Amount(), core::Decimal(3));
  // The following test counts on having no line services, so the state set here is reset.
  gridtest::ResetGridState();
}

void TestGridEdit::goodsBatchEditNamesMissingLineServices() {
  // Without the goods module's line services the edit used to go on with
  // the plain defaults, so bill lines said "第n行没有商品" in the log only.
  GRID_OPEN_DBS(0, false);
  testsupport::ScriptedPrompter prompter;
  FlexGrid g;
  g.setCols(2);
  g.setColKey(1, QStringLiteral("Amount"));
  auto a = std::make_shared<GridLineRecord>();
  g.AppendRow(QStringList(), RowObjectData(a));
  // Shows whether the prompt was reached. The check for the services comes first, so the user is
  // not asked for a value that cannot be applied.
  bool asked = false;
  SetBatchEditPrompt([&asked](const BatchEditRequest&) {
    asked = true;
    return std::optional<BatchEditAnswer>({QStringLiteral("Amount|数量"), QStringLiteral("3"), -1, {}});
  });
  SelectRows(g, {1});
  mdlGridEx::GridBatchEditMtl(g, 2104);
  QVERIFY(!asked);
  QCOMPARE(g.TextMatrix(1, 1), QString());
  // The message gives the name of the function that has to be called, so whoever sets up the
  // program can tell what was left out.
  QVERIFY(prompter.lastMessage().contains(QStringLiteral("grid.SetGoodsLineServices")));
  QVERIFY(dbs.errorLog().contains(QStringLiteral("gridSetGoodsLineServices(seam)")));
}

void TestGridEdit::gridMessagesBreakLinesWithNewline() {
  // The delete questions, the refusal warnings and the import summary broke
  // their lines with a bare "\r", which a message box shows on one line.
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  testsupport::ScriptedPrompter prompter;
  FlexGrid g;
  QVERIFY(SalesGrid(dbs, g));
  // GridDelRows asks nothing on a grid that is not editable, and its question would then be
  // missing from the count below.
  g.setEditable(EditKeyboardMouse);
  SelectRows(g, {3, 4});
  prompter.answerMessage(platform::No);
  QVERIFY(!mdlGridEx::GridDelRows(g));
  prompter.answerMessage(platform::No);
  mdlGridEx::GridDelFromDB(g, dbs.ado(), QStringLiteral("T_Sale"));
  // A refused delete warns with the reason below.
  QVERIFY(dbs.ado().Execute(QStringLiteral("Drop Table T_SaleItem")));
  prompter.answerMessage(platform::Yes);
  mdlGridEx::GridDelFromDBEx(g, dbs.ado(), QStringLiteral("T_Sale"), QStringLiteral("T_SaleItem"), true);
  const QStringList shown = prompter.messageTexts();
  // Three questions and one warning. Without this count, a message that never appeared would go
  // unnoticed by the loop.
  QCOMPARE(shown.size(), 4);
  for (const QString& text : shown) {
    QVERIFY2(!text.contains(QLatin1Char('\r')), qPrintable(text));
    QVERIFY2(text.contains(QLatin1Char('\n')), qPrintable(text));
  }
}

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// after it, at the end.
TV_TEST_MAIN(TestGridEdit)
#include "tst_gridedit.moc"
