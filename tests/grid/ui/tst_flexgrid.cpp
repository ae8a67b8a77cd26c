// The grid widget: current cell, editing and its events with cancel flags,
// keys, outline clicks, cell buttons, selection, column widths, bulk loading.

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexTableView.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using namespace grid;

namespace {

// Columns: 0 row number, 1 Code, 2 Name, 3 Hidden, 4 Amount, 5 Flag (Boolean).
void Fill(FlexGrid& g, int dataRows = 5) {
  // Row 0 is the header, so the default of 5 data rows makes 6 grid rows and the data starts at
  // row 1. Tests build on the exact texts: row r holds "Cr", "name r" and r * 10, so Amount in row
  // 2 is "20".
  g.setCols(6);
  g.setRows(1 + dataRows);
  const char* keys[] = {"", "Code", "Name", "Hidden", "Amount", "Flag"};
  // Starts at 1 because column 0 carries row numbers and gets no key or caption; the empty first
  // entry of keys just keeps the indexes aligned.
  for (int c = 1; c < 6; ++c) {
    g.setColKey(c, keys[c]);
    g.setTextMatrix(0, c, keys[c]);
    // 1200 twips at 15 twips a pixel give 80 pixels, the starting width the resize test counts
    // from.
    g.setColWidth(c, 1200);
  }
  g.setColHidden(3, true);
  g.setColDataType(4, TypeDouble);
  g.setColDataType(5, TypeBoolean);
  for (int r = 1; r <= dataRows; ++r) {
    g.setTextMatrix(r, 0, QString::number(r));
    g.setTextMatrix(r, 1, QStringLiteral("C%1").arg(r));
    g.setTextMatrix(r, 2, QStringLiteral("name %1").arg(r));
    g.setTextMatrix(r, 4, QString::number(r * 10));
    g.setTextMatrix(r, 5, "False");
  }
}

// Gives a point in viewport coordinates, fit for Click. IndexOf turns grid numbers into a model
// index: the view has no header row among its rows, so grid row 4 is view row 3, while column
// numbers stay the same.
QPoint CellCenter(FlexGrid& g, int r, int c) {
  return g.view()->visualRect(g.model()->IndexOf(r, c)).center();
}

// The open editor of the grid (editors closed before are deleted first).
template <typename T>
T* Editor(FlexGrid& g) {
  // Qt's item views get rid of a closed editor with deleteLater, so without this flush findChild
  // could return the previous editor instead of the open one. The result is null when no editor of
  // type T is open.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return g.view()->viewport()->findChild<T*>();
}

// The event goes to the viewport, not the view, because a scroll area takes its mouse input there.
void Click(FlexGrid& g, const QPoint& viewportPos) {
  QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, Qt::NoModifier, viewportPos);
}

}  // namespace

// Qt Test runs the private slots one by one, with init and cleanup around each function and around
// each row of its _data table. So every test starts from a new, shown grid filled by Fill, and
// nothing a test sets on the grid reaches the next one.
class TestFlexGrid : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void currentCellEventsAndCancel();
  void removingTheLastRowDropsOnlyIt_data();
  void removingTheLastRowDropsOnlyIt();
  void clickRefusedByBeforeRowColChange();
  void clickRefusedByBeforeMouseDown();
  void editRefusedKeepsOldValue();
  void editAcceptedRaisesEventsInOrder();
  void validateEditMayChangeText();
  void beforeEditCancelOpensNoEditor();
  void typingThenEnterMovesRightPastHiddenColumns();
  void enterHookReplacesTheMove();
  void keyDownCanSwallowAKey();
  void tabMovesBetweenCells();
  void comboEditorStoresCode();
  void booleanToggleWithSpace();
  void cellButtonClick();
  void outlineBoxClickCollapses();
  void selectionApis();
  void listBoxSelectionFromCode();
  void cellDefaultsToCurrentCell();
  void userColumnWidthIsReadBack();
  void hiddenColumnsStayHidden();
  void bulkLoadWithRedrawOff();
  void scrollingRows();
  void autoRowNumbersAndRowHeader();
  void moveNodeKeepsCurrentNode();
  void doubleClickEditsOnlyWithMouseEditing();
  void editRulesDecideWhatTakesTyping_data();
  void editRulesDecideWhatTakesTyping();
  void editRulesGateAskedAtEveryEdit();
  void dropsRaiseDragEvents();

 private:
  // Owned by the test object between init and cleanup. The tests connect with this as context,
  // which outlives them, so it is the deletion of the grid that ends those connections.
  FlexGrid* g_ = nullptr;
};

void TestFlexGrid::init() {
  g_ = new FlexGrid;
  g_->setObjectName("grdMain");
  g_->resize(700, 300);
  Fill(*g_);
  g_->show();
  // The view needs a window on screen before cell rectangles, clicks and keys mean anything; a
  // failure here keeps the test function from running.
  QVERIFY(QTest::qWaitForWindowExposed(g_));
  // Activation comes before focus because a widget has keyboard focus only while its window is the
  // active one.
  g_->activateWindow();
  g_->setFocus();
}

void TestFlexGrid::cleanup() {
  delete g_;
  g_ = nullptr;
}

void TestFlexGrid::currentCellEventsAndCancel() {
  QCOMPARE(g_->Name(), QString("grdMain"));
  g_->setCurrentCell(-1, -1);  // focus may have made the first cell current
  QCOMPARE(g_->Row(), -1);
  QStringList log;
  bool refuse = false;
  connect(g_, &FlexGrid::BeforeRowColChange, this, [&](int orow, int ocol, int nrow, int ncol, bool& cancel) {
    log << QStringLiteral("before %1,%2>%3,%4").arg(orow).arg(ocol).arg(nrow).arg(ncol);
    // Assigned at each call, so flipping refuse changes the answer without connecting again.
    cancel = refuse;
  });
  connect(g_, &FlexGrid::AfterRowColChange, this, [&](int orow, int ocol, int nrow, int ncol) {
    log << QStringLiteral("after %1,%2>%3,%4").arg(orow).arg(ocol).arg(nrow).arg(ncol);
  });
  g_->setRow(2);  // no column yet: the first data column
  QCOMPARE(g_->Col(), 1);
  // Having no current cell is reported as -1,-1, and the event already carries the column the grid
  // picked, not the missing one.
  QCOMPARE(log, (QStringList{"before -1,-1>2,1", "after -1,-1>2,1"}));
  QCOMPARE(g_->view()->currentIndex(), g_->model()->IndexOf(2, 1));
  refuse = true;
  log.clear();
  // A refused move returns false, leaves the cell at 2,1 and raises no AfterRowColChange, so the
  // log holds the "before" line alone.
  QVERIFY(!g_->setCurrentCell(4, 2));
  QCOMPARE(g_->Row(), 2);
  QCOMPARE(log, QStringList{"before 2,1>4,2"});
  refuse = false;
  g_->setCol(4);
  QCOMPARE(g_->Col(), 4);
  // Moving by column keeps the row, and the end of the selection stays on that row.
  QCOMPARE(g_->RowSel(), 2);
  QVERIFY(!g_->setCurrentCell(99, 1));  // no such row
}

void TestFlexGrid::clickRefusedByBeforeRowColChange() {
  // Made current before the handler is connected, as the handler refuses each move, including this
  // one.
  g_->setCurrentCell(1, 1);
  connect(g_, &FlexGrid::BeforeRowColChange, this, [](int, int, int, int, bool& cancel) { cancel = true; });
  QSignalSpy after(g_, &FlexGrid::AfterRowColChange);
  Click(*g_, CellCenter(*g_, 3, 2));
  QCOMPARE(g_->Row(), 1);
  // The view has its own current index, which must agree with the grid's after a refusal;
  // otherwise the two would point at different cells.
  QCOMPARE(g_->view()->currentIndex(), g_->model()->IndexOf(1, 1));
  QCOMPARE(after.count(), 0);
}

// Cancelling the press stops both the cell change and the MouseDown event, yet MouseRow and
// MouseCol still tell which cell was pressed, so a handler can use them while refusing.
void TestFlexGrid::clickRefusedByBeforeMouseDown() {
  g_->setCurrentCell(1, 1);
  double seenX = -1;
  connect(g_, &FlexGrid::BeforeMouseDown, this, [&](int button, int, double x, double, bool& cancel) {
    QCOMPARE(button, 1);
    seenX = x;
    cancel = true;
  });
  QSignalSpy down(g_, &FlexGrid::MouseDown);
  Click(*g_, CellCenter(*g_, 3, 2));
  QCOMPARE(g_->Row(), 1);
  QCOMPARE(down.count(), 0);
  QCOMPARE(g_->MouseRow(), 3);
  QCOMPARE(g_->MouseCol(), 2);
  QVERIFY(seenX > 0);
  // A whole pixel times 15 leaves no remainder, for example pixel 50 gives 750; a position passed
  // on in pixels would mostly fail this check.
  QCOMPARE(int(seenX) % kTwipsPerPixel, 0);  // twips
}

void TestFlexGrid::editRefusedKeepsOldValue() {
  g_->setEditable(EditKeyboardMouse);
  g_->setCurrentCell(2, 2);
  // During validation the typed text is in EditText. Cancelling drops that text and still closes
  // the editor, so the cell keeps "name 2" and no AfterEdit follows.
  connect(g_, &FlexGrid::ValidateEdit, this, [&](int r, int c, bool& cancel) {
    QCOMPARE(r, 2);
    QCOMPARE(c, 2);
    QCOMPARE(g_->EditText(), QString("typed"));
    cancel = true;
  });
  QSignalSpy after(g_, &FlexGrid::AfterEdit);
  g_->EditCell();
  QVERIFY(g_->IsEditing());
  g_->setEditText("typed");
  g_->FinishEditing(true);
  QVERIFY(!g_->IsEditing());
  QCOMPARE(g_->TextMatrix(2, 2), QString("name 2"));
  QCOMPARE(after.count(), 0);
}

void TestFlexGrid::editAcceptedRaisesEventsInOrder() {
  g_->setEditable(EditKeyboardMouse);
  g_->setCurrentCell(2, 4);
  QStringList log;
  connect(g_, &FlexGrid::BeforeEdit, this, [&](int r, int c, bool&) { log << QStringLiteral("before %1,%2").arg(r).arg(c); });
  // Logs the new and the stored text side by side: at validation the cell still holds "20", and by
  // AfterEdit it holds "1200". Handlers may rely on that order to compare old and new.
  connect(g_, &FlexGrid::ValidateEdit, this, [&](int, int, bool&) {
    log << "validate " + g_->EditText() + " old " + g_->TextMatrix(2, 4);
  });
  connect(g_, &FlexGrid::AfterEdit, this, [&](int r, int c) { log << QStringLiteral("after %1,%2 ").arg(r).arg(c) + g_->TextMatrix(r, c); });
  g_->EditCell();
  auto* editor = Editor<QLineEdit>(*g_);
  QVERIFY(editor);
  QCOMPARE(editor->text(), QString("20"));  // the stored text, not a formatted one
  editor->setText("1200");
  // Return inside the editor commits in the same way as FinishEditing(true), so the whole chain of
  // events runs from a single key.
  QTest::keyClick(editor, Qt::Key_Return);
  QCOMPARE(log, (QStringList{"before 2,4", "validate 1200 old 20", "after 2,4 1200"}));
  QCOMPARE(g_->ValueMatrix(2, 4), 1200.0);
}

void TestFlexGrid::validateEditMayChangeText() {
  g_->setEditable(EditKeyboard);
  g_->setCurrentCell(1, 1);
  // The text stored is the one EditText holds after the handler returns, so replacing it here
  // turns "abc" into "ABC". It can still be read once the editor is closed.
  connect(g_, &FlexGrid::ValidateEdit, this, [&](int, int, bool&) { g_->setEditText(g_->EditText().toUpper()); });
  g_->EditCell();
  g_->setEditText("abc");
  g_->FinishEditing(true);
  QCOMPARE(g_->TextMatrix(1, 1), QString("ABC"));
  QCOMPARE(g_->EditText(), QString("ABC"));
}

void TestFlexGrid::beforeEditCancelOpensNoEditor() {
  g_->setEditable(EditKeyboardMouse);
  g_->setCurrentCell(1, 2);
  // Refuses column 2 alone, so the later edit in column 1 shows that the refusal belongs to the
  // cell and does not stick to the grid.
  connect(g_, &FlexGrid::BeforeEdit, this, [](int, int c, bool& cancel) { cancel = c == 2; });
  g_->EditCell();
  QVERIFY(!g_->IsEditing());
  // A typed key opens an editor by the same route as EditCell, so BeforeEdit must stop it too and
  // the letters must not reach the cell.
  QTest::keyClicks(g_->view(), "zz");
  QVERIFY(!g_->IsEditing());
  QCOMPARE(g_->TextMatrix(1, 2), QString("name 1"));
  g_->setCol(1);
  g_->EditCell();
  QVERIFY(g_->IsEditing());
}

void TestFlexGrid::typingThenEnterMovesRightPastHiddenColumns() {
  g_->setEditable(EditKeyboard);
  g_->setCurrentCell(3, 2);
  // The first key opens the editor and replaces the old text. The next two go to the editor
  // itself, which gives "key" and not "name 3key".
  QTest::keyClicks(g_->view(), "k");
  QVERIFY(g_->IsEditing());
  auto* editor = Editor<QLineEdit>(*g_);
  QVERIFY(editor);
  QTest::keyClicks(editor, "ey");
  QTest::keyClick(editor, Qt::Key_Return);
  QCOMPARE(g_->TextMatrix(3, 2), QString("key"));
  QCOMPARE(g_->Row(), 3);
  QCOMPARE(g_->Col(), 4);  // column 3 is hidden
  // Enter outside an editor moves too, and wraps to the next row.
  QTest::keyClick(g_->view(), Qt::Key_Return);
  QCOMPARE(g_->Col(), 5);
  QTest::keyClick(g_->view(), Qt::Key_Return);
  QCOMPARE(g_->Row(), 4);
  // Column 5 is the last one, so the move wraps to row 4 and lands in column 1, since column 0 is
  // the fixed row-number column.
  QCOMPARE(g_->Col(), 1);
}

void TestFlexGrid::enterHookReplacesTheMove() {
  g_->setCurrentCell(1, 1);
  int calls = 0;
  // The handler's result decides who moves: true means it has moved already, false leaves the move
  // to the grid. The first key jumps from Code to Amount, column 4; the second finds Amount,
  // returns false, and the grid steps to column 5.
  g_->setEnterKeyHandler([&](FlexGrid& grid) {
    ++calls;
    if (grid.ColKey(grid.Col()) == "Code") {
      grid.setCol(grid.ColIndex("Amount"));
      return true;
    }
    return false;  // the grid's own move
  });
  QTest::keyClick(g_->view(), Qt::Key_Return);
  QCOMPARE(g_->Col(), 4);
  // The keypad Enter is a different Qt key from Return and must reach the same handler, hence two
  // calls in total.
  QTest::keyClick(g_->view(), Qt::Key_Enter);
  QCOMPARE(g_->Col(), 5);
  QCOMPARE(calls, 2);
  // Keys sent by the handler arrive after it returns.
  g_->SendKey(Qt::Key_Down);
  // SendKey queues the key, so the row is still 1 here and becomes 2 once the events are
  // processed.
  QCOMPARE(g_->Row(), 1);
  QCoreApplication::processEvents();
  QCOMPARE(g_->Row(), 2);
}

void TestFlexGrid::keyDownCanSwallowAKey() {
  g_->setCurrentCell(2, 1);
  QList<int> codes;
  connect(g_, &FlexGrid::KeyDown, this, [&](int& code, int shift) {
    codes << code << shift;
    // The code is passed by reference, and setting it to 0 swallows the key. Down arrives as 40
    // and is dropped, so the row stays 2, but it is still logged because the log line comes first.
    if (code == 40) code = 0;
  });
  QTest::keyClick(g_->view(), Qt::Key_Down, Qt::ControlModifier);
  QCOMPARE(g_->Row(), 2);
  QTest::keyClick(g_->view(), Qt::Key_Delete);
  // The Ctrl key itself arrives first, as 17 with its own shift bit.
  QCOMPARE(codes, (QList<int>{17, 2, 40, 2, 46, 0}));
}

void TestFlexGrid::tabMovesBetweenCells() {
  g_->setCurrentCell(1, 2);
  QTest::keyClick(g_->view(), Qt::Key_Tab);
  // Tab skips the hidden column 3 just as Enter does.
  QCOMPARE(g_->Col(), 4);
  QCOMPARE(g_->Row(), 1);
}

void TestFlexGrid::comboEditorStoresCode() {
  g_->setEditable(EditKeyboardMouse);
  // Entries are split by |, and "#1;" gives the code that is stored for the text after it. Without
  // a leading | the list is closed, so the combo box cannot be typed into.
  g_->setColComboList(2, "#1;已审核|#0;未审核");
  g_->setTextMatrix(1, 2, "1");
  g_->setCurrentCell(1, 2);
  QCOMPARE(g_->DisplayText(1, 2), QString("已审核"));
  g_->EditCell();
  auto* combo = Editor<QComboBox>(*g_);
  QVERIFY(combo);
  QVERIFY(!combo->isEditable());
  QCOMPARE(combo->currentText(), QString("已审核"));
  // Index 1 is the second entry, whose code is 0: EditText already gives the code and not the text
  // shown.
  combo->setCurrentIndex(1);
  QCOMPARE(g_->EditText(), QString("0"));
  g_->FinishEditing(true);
  QCOMPARE(g_->TextMatrix(1, 2), QString("0"));
  QCOMPARE(g_->DisplayText(1, 2), QString("未审核"));
  // An open list keeps typed text as it is.
  g_->setColComboList(2, "|男|女");
  g_->EditCell();
  // Fetched again because the first combo box belonged to the closed edit. The leading | in the
  // new list is what makes this one editable.
  combo = Editor<QComboBox>(*g_);
  QVERIFY(combo && combo->isEditable());
  combo->setEditText("保密");
  g_->FinishEditing(true);
  QCOMPARE(g_->TextMatrix(1, 2), QString("保密"));
}

void TestFlexGrid::booleanToggleWithSpace() {
  g_->setEditable(EditKeyboard);
  g_->setCurrentCell(2, 5);
  QTest::keyClick(g_->view(), Qt::Key_Space);
  // The toggle writes the text "True" to the cell, and CellChecked reads the same state back as 1.
  QCOMPARE(g_->TextMatrix(2, 5), QString("True"));
  QCOMPARE(g_->Cell(CellChecked, 2, 5, 2, 5).toInt(), 1);
  // Space changes the cell without typing, yet it asks BeforeEdit first, so a refusal leaves
  // "True" in place.
  connect(g_, &FlexGrid::BeforeEdit, this, [](int, int, bool& cancel) { cancel = true; });
  QTest::keyClick(g_->view(), Qt::Key_Space);
  QCOMPARE(g_->TextMatrix(2, 5), QString("True"));
  g_->setEditable(EditNone);
  QTest::keyClick(g_->view(), Qt::Key_Space);
  QCOMPARE(g_->TextMatrix(2, 5), QString("True"));
}

void TestFlexGrid::cellButtonClick() {
  g_->setEditable(EditKeyboardMouse);
  g_->setColComboList(2, "...");
  QSignalSpy spy(g_, &FlexGrid::CellButtonClick);
  const QRect cell = g_->view()->visualRect(g_->model()->IndexOf(3, 2));
  // The button covers just part of the cell, so the test takes its place from the view's own
  // CellButtonRect instead of guessing an offset.
  Click(*g_, FlexTableView::CellButtonRect(cell).center());
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toInt(), 3);
  QCOMPARE(spy.at(0).at(1).toInt(), 2);
  Click(*g_, cell.topLeft() + QPoint(4, 4));  // the cell, not its button
  QCOMPARE(spy.count(), 1);
}

void TestFlexGrid::outlineBoxClickCollapses() {
  // Rows: 1 group(0) with 2, 3 below; 4 group(0) with 5.
  for (int r : {1, 4}) {
    // Both marks are needed for a group row: the subtotal flag makes it a node and level 0 puts
    // both nodes at the top, so group 1 ends where row 4 begins.
    g_->setIsSubtotal(r, true);
    g_->setRowOutlineLevel(r, 0);
  }
  g_->setOutlineCol(1);
  g_->setOutlineBar(OutlineBarCompleteLeaf);
  // The cursor stands in the other group, so collapsing row 1 hides no current cell and the row
  // can be checked as unmoved.
  g_->setCurrentCell(5, 2);
  QList<QPair<int, int>> seen;
  connect(g_, &FlexGrid::AfterCollapse, this, [&](int r, int state) { seen << qMakePair(r, state); });
  const QRect cell = g_->view()->visualRect(g_->model()->IndexOf(1, 1));
  Click(*g_, FlexTableView::OutlineBoxRect(cell, 0).center());
  QCOMPARE(g_->IsCollapsed(1), int(OutlineCollapsed));
  QVERIFY(g_->view()->isRowHidden(1));  // grid rows 2 and 3
  QVERIFY(g_->view()->isRowHidden(2));
  // View row 3 is grid row 4, the next group, which must stay visible.
  QVERIFY(!g_->view()->isRowHidden(3));
  // The event carries the group row and its new state: 2 for collapsed, and 0 after the second
  // click opens it again.
  QCOMPARE(seen, (QList<QPair<int, int>>{{1, 2}}));
  QCOMPARE(g_->Row(), 5);  // the box click does not move the cursor
  // A node added under the collapsed group stays hidden.
  const int added = g_->AddNode(1, NodeLastChild, "new");
  // AddNode returns a grid row, one more than the view's row number.
  QVERIFY(g_->view()->isRowHidden(added - 1));
  // The rectangle taken before the first click still fits, because hiding rows below row 1 does
  // not move row 1.
  Click(*g_, FlexTableView::OutlineBoxRect(cell, 0).center());
  QCOMPARE(seen.last(), qMakePair(1, 0));
  QVERIFY(!g_->view()->isRowHidden(1));
}

void TestFlexGrid::selectionApis() {
  QSignalSpy sel(g_, &FlexGrid::SelChange);
  // From code, Row is the start of the range and RowSel its end. Rows 2 to 4 make 3 selected rows,
  // and SelectedRow counts from 0, so index 2 is row 4.
  g_->Select(2, 1, 4, 2);
  QCOMPARE(g_->Row(), 2);
  QCOMPARE(g_->RowSel(), 4);
  QCOMPARE(g_->ColSel(), 2);
  QCOMPARE(g_->SelectedRows(), 3);
  QCOMPARE(g_->SelectedRow(0), 2);
  QCOMPARE(g_->SelectedRow(2), 4);
  QVERIFY(g_->view()->selectionModel()->isSelected(g_->model()->IndexOf(4, 2)));
  QVERIFY(!g_->view()->selectionModel()->isSelected(g_->model()->IndexOf(4, 4)));
  QVERIFY(sel.count() > 0);
  // Shrinking the selection to the current row.
  g_->setRowSel(g_->Row());
  QCOMPARE(g_->SelectedRows(), 1);
  // A drag by the user becomes the selected rows.
  g_->setCurrentCell(1, 1);
  QTest::mouseClick(g_->view()->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCenter(*g_, 3, 2));
  QCOMPARE(g_->SelectedRows(), 3);
  // With the mouse it is the other way round from Select: the current cell is where the click
  // ended, row 3, and RowSel is where it began, row 1.
  QCOMPARE(g_->Row(), 3);
  QCOMPARE(g_->RowSel(), 1);
}

void TestFlexGrid::listBoxSelectionFromCode() {
  g_->setSelectionMode(SelListBox);
  g_->setCurrentCell(1, 1);
  g_->setIsSelected(4, true);
  // The current row counts as selected in this mode, so rows 1 and 4 make two, though they do not
  // touch.
  QCOMPARE(g_->SelectedRows(), 2);
  QVERIFY(g_->view()->selectionModel()->isRowSelected(3, {}));  // grid row 4
  g_->setIsSelected(4, false);
  QVERIFY(!g_->view()->selectionModel()->isRowSelected(3, {}));
  // Ctrl-clicks add rows.
  QTest::mouseClick(g_->view()->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCenter(*g_, 5, 1));
  QCOMPARE(g_->SelectedRows(), 2);
  QCOMPARE(g_->SelectedRow(1), 5);
  // Rows removed take their flags along.
  g_->RemoveItem(1);
  // Of the flagged rows 1 and 5, row 1 is gone and row 5 has become row 4, so its flag must move
  // with it and not stay on the number 5.
  QCOMPARE(g_->SelectedRows(), 1);
  QCOMPARE(g_->SelectedRow(0), 4);
}

void TestFlexGrid::cellDefaultsToCurrentCell() {
  g_->Select(2, 1, 3, 2);
  // With all four positions at -1 the range is the selection, rows 2 to 3 and columns 1 to 2; a
  // cell outside it returns an invalid value, not a default colour.
  g_->setCell(CellBackColor, -1, -1, -1, -1, 255);  // the selection
  QCOMPARE(g_->Cell(CellBackColor, 3, 2, 3, 2).toUInt(), 255u);
  QVERIFY(!g_->Cell(CellBackColor, 4, 2, 4, 2).isValid());
  g_->setCurrentCell(4, 4);
  g_->setCell(CellBackColor, 5, -1, -1, -1, 65280);  // only the row given: the current column
  QCOMPARE(g_->Cell(CellBackColor, 5, 4).toUInt(), 65280u);
  QVERIFY(!g_->Cell(CellBackColor, 5, 1).isValid());
  // With no position given, Cell reads the current cell 4,4, whose amount is 4 * 10.
  QCOMPARE(g_->Cell(CellText).toString(), QString("40"));
}

void TestFlexGrid::userColumnWidthIsReadBack() {
  QSignalSpy resized(g_, &FlexGrid::AfterUserResize);
  QHeaderView* h = g_->view()->horizontalHeader();
  // The last pixel of the section lies in the strip where the header takes a press as the start of
  // a resize.
  const int edge = h->sectionViewportPosition(2) + h->sectionSize(2) - 1;
  const int y = h->height() / 2;
  QTest::mousePress(h->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge, y));
  QTest::mouseMove(h->viewport(), QPoint(edge + 40, y));
  QTest::mouseRelease(h->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge + 40, y));
  QCOMPARE(h->sectionSize(2), 80 + 40);
  // The dragged width must come back in twips: 120 pixels * 15 = 1800.
  QCOMPARE(g_->ColWidth(2), 120 * kTwipsPerPixel);
  // A single drag may report more than one resize, so the test asks for at least one and looks at
  // the last.
  QVERIFY(resized.count() >= 1);
  QCOMPARE(resized.last().at(1).toInt(), 2);
  resized.clear();
  g_->setColWidth(4, 1500);
  QCOMPARE(h->sectionSize(4), 100);
  QCOMPARE(resized.count(), 0);  // a width set by code is no user resize
}

void TestFlexGrid::hiddenColumnsStayHidden() {
  QVERIFY(g_->view()->isColumnHidden(3));
  QVERIFY(g_->view()->isColumnHidden(0));  // shown by the row header instead
  // A hidden column remembers a width set while it is hidden and must not be shown by it; the
  // width is used when the column appears at the end of the test.
  g_->setColWidth(3, 2000);
  g_->setRedraw(0);
  g_->setRows(50);
  g_->setRedraw(1);
  QVERIFY(g_->view()->isColumnHidden(3));
  QCOMPARE(g_->ColWidth(3), 2000);
  g_->setColPosition(3, 1);
  // The hidden state travels with the column: it now stands at 1, Code and Name have moved to 2
  // and 3, and position 3 is therefore visible.
  QVERIFY(g_->view()->isColumnHidden(1));
  QVERIFY(!g_->view()->isColumnHidden(3));
  g_->setColHidden(1, false);
  QCOMPARE(g_->view()->horizontalHeader()->sectionSize(1), TwipsToPixels(2000));
}

void TestFlexGrid::bulkLoadWithRedrawOff() {
  g_->setCurrentCell(2, 1);
  g_->setRowHidden(3, true);
  g_->setRedraw(0);
  QCOMPARE(g_->Redraw(), 0);
  // Leaves the header alone. The old rows take their hidden flag and the current row with them,
  // though the grid still remembers the position for later.
  g_->setRows(g_->FixedRows());
  QCOMPARE(g_->Row(), -1);  // no row to stand on while the rows are being replaced
  QStringList texts{"", "code", "name", "", "5", "False"};
  // The second argument becomes the row's data. The first appended row is grid row 1 with data 0,
  // so row 2000 holds 1999.
  for (int i = 0; i < 2000; ++i) g_->AppendRow(texts, i);
  g_->setRowHeight(10, 600);
  g_->setRowHidden(20, true);
  // Turning redraw on brings the view up to date with what was changed meanwhile: the height of
  // grid row 10 shows at view row 9 as 600 / 15 = 40 pixels, and the cursor is back at 2,1.
  g_->setRedraw(1);
  QCOMPARE(g_->view()->model()->rowCount(), 2000);
  QCOMPARE(g_->view()->verticalHeader()->sectionSize(9), 40);
  QVERIFY(g_->view()->isRowHidden(19));
  QVERIFY(!g_->view()->isRowHidden(2));  // the old hidden row is gone with its data
  QCOMPARE(g_->Row(), 2);
  QCOMPARE(g_->view()->currentIndex(), g_->model()->IndexOf(2, 1));
  QCOMPARE(g_->RowData(2000).toInt(), 1999);
}

void TestFlexGrid::scrollingRows() {
  // 200 data rows cannot fit in a window 300 pixels high, so there is something to scroll.
  g_->setRows(201);
  g_->setTopRow(100);
  QCOMPARE(g_->TopRow(), 100);
  QVERIFY(g_->BottomRow() > 100);
  QVERIFY(g_->BottomRow() < 200);
  g_->ShowCell(5, 1);
  QVERIFY(g_->TopRow() <= 5);
  // Positions: a lower row lies lower, twips are pixels * 15.
  QVERIFY(g_->RowPos(3) > g_->RowPos(2));
  // Positions and sizes share one unit and rows leave no gap, so the distance between two rows is
  // exactly the height of the upper one.
  QCOMPARE(g_->RowPos(3) - g_->RowPos(2), g_->RowHeight(2));
  QVERIFY(g_->ColPos(2) > g_->ColPos(1));
  QCOMPARE(g_->ColPos(2) - g_->ColPos(1), g_->ColWidth(1));
}

void TestFlexGrid::autoRowNumbersAndRowHeader() {
  g_->setColWidth(0, 600);
  // The fixed column 0 is drawn by the view's row header, so its width, 600 twips or 40 pixels,
  // and its hidden state act on that header.
  QCOMPARE(g_->view()->verticalHeader()->width(), 40);
  g_->setColHidden(0, true);
  QVERIFY(g_->view()->verticalHeader()->isHidden());
  g_->setColHidden(0, false);
  g_->setAutoRowNumbers(true);
  QCOMPARE(g_->TextMatrix(2, 0), QString("2"));  // stored texts stay
  // With no fixed column, column 0 is an ordinary column.
  g_->setFixedCols(0);
  QVERIFY(!g_->view()->isColumnHidden(0));
  QVERIFY(g_->view()->verticalHeader()->isHidden());
}

void TestFlexGrid::moveNodeKeepsCurrentNode() {
  // Marks each row as a subtotal so that each is a node MoveNode can move.
  for (int r = 1; r <= 5; ++r) g_->setIsSubtotal(r, true);
  g_->setCurrentCell(4, 1);
  // Returns the node's new row. The cursor follows the node and not the row number, so it goes
  // from 4 to 3 and still stands on "C4".
  QCOMPARE(g_->MoveNode(4, NodeMoveUp), 3);
  QCOMPARE(g_->Row(), 3);
  QCOMPARE(g_->TextMatrix(3, 1), QString("C4"));
  QCOMPARE(g_->SelectedRow(0), 3);  // the selection went with the node
}

void TestFlexGrid::doubleClickEditsOnlyWithMouseEditing() {
  QSignalSpy dbl(g_, &FlexGrid::DblClick);
  g_->setEditable(EditKeyboard);
  QTest::mouseDClick(g_->view()->viewport(), Qt::LeftButton, Qt::NoModifier, CellCenter(*g_, 2, 2));
  // The double-click event is raised whether or not the grid allows mouse editing; just the
  // opening of the editor depends on the setting.
  QCOMPARE(dbl.count(), 1);
  QVERIFY(!g_->IsEditing());
  g_->setEditable(EditKeyboardMouse);
  QTest::mouseDClick(g_->view()->viewport(), Qt::LeftButton, Qt::NoModifier, CellCenter(*g_, 2, 2));
  QCOMPARE(dbl.count(), 2);
  QVERIFY(g_->IsEditing());
}

// Each row names a rule set, built in the test function below, a cell, and whether that cell
// should accept typing.
void TestFlexGrid::editRulesDecideWhatTakesTyping_data() {
  QTest::addColumn<QString>("rules");  // "none", "all", "locked", "only", "cells"
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("col");
  QTest::addColumn<bool>("takes");
  // A grid nobody set up takes no typing (a read-only list).
  QTest::newRow("not set up") << "none" << 2 << 2 << false;
  QTest::newRow("set up") << "all" << 2 << 2 << true;
  QTest::newRow("set up, number") << "all" << 2 << 4 << true;
  QTest::newRow("locked column") << "locked" << 2 << 2 << false;
  QTest::newRow("next to a locked column") << "locked" << 2 << 1 << true;
  QTest::newRow("outside the only columns") << "only" << 2 << 2 << false;
  QTest::newRow("one of the only columns") << "only" << 2 << 4 << true;
  QTest::newRow("refused row") << "cells" << 1 << 2 << false;
  QTest::newRow("other row") << "cells" << 3 << 2 << true;
}

void TestFlexGrid::editRulesDecideWhatTakesTyping() {
  QFETCH(QString, rules);
  QFETCH(int, row);
  QFETCH(int, col);
  QFETCH(bool, takes);
  FlexGrid::EditRules r;
  // The key is in lower case while the column's key is "Name", so the locked rows also check that
  // keys match regardless of case.
  if (rules == "locked") r.lockedKeys = QStringList{"name"};
  if (rules == "only") r.onlyKeys = QStringList{"Amount"};
  // Asked for each cell; it refuses row 1 whatever the column.
  if (rules == "cells") r.cellTypable = [](int rw, int) { return rw != 1; };
  // An empty rule set is not the same as none: "all" passes default rules and opens the grid,
  // while "none" never calls this and the grid stays read-only.
  if (rules != "none") g_->SetEditRules(r);
  const QString before = g_->TextMatrix(row, col);
  const bool typed = testsupport::TypeIntoCell(*g_, row, col, "77");
  QCOMPARE(typed, takes);
  QCOMPARE(g_->TextMatrix(row, col), takes ? QString("77") : before);
  // F2 and a typed first key go the same way as the double-click.
  g_->setTextMatrix(row, col, before);
  // Each way of opening the editor types another text, and the old one is put back in between, so
  // a result cannot be left over from the try before.
  QCOMPARE(testsupport::TypeIntoCell(*g_, row, col, "88", testsupport::OpenEditor::F2), takes);
  QCOMPARE(g_->TextMatrix(row, col), takes ? QString("88") : before);
  g_->setTextMatrix(row, col, before);
  QCOMPARE(testsupport::TypeIntoCell(*g_, row, col, "99", testsupport::OpenEditor::Typing), takes);
  QCOMPARE(g_->TextMatrix(row, col), takes ? QString("99") : before);
}

void TestFlexGrid::editRulesGateAskedAtEveryEdit() {
  // The window's state (a stored or audited bill) is asked at each edit, so
  // locking needs no call that a window could forget.
  bool writable = false;
  FlexGrid::EditRules r;
  // Captures the flag by reference, so flipping it later takes effect without another SetEditRules
  // call.
  r.writable = [&] { return writable; };
  g_->setColComboList(2, "...");
  g_->SetEditRules(r);
  QSignalSpy button(g_, &FlexGrid::CellButtonClick);
  // While the gate is shut, typing, ticking and the cell button must each be refused; afterwards
  // the same three actions succeed with nothing changed but the flag.
  QVERIFY(!testsupport::TypeIntoCell(*g_, 2, 1, "X1"));
  QVERIFY(!testsupport::TickCell(*g_, 2, 5));
  testsupport::ClickCellButton(*g_, 2, 2);
  QCOMPARE(button.count(), 0);
  QVERIFY(!g_->IsWritable());
  writable = true;
  QVERIFY(testsupport::TypeIntoCell(*g_, 2, 1, "X1"));
  QCOMPARE(g_->TextMatrix(2, 1), QString("X1"));
  QVERIFY(testsupport::TickCell(*g_, 2, 5));
  QCOMPARE(g_->TextMatrix(2, 5), QString("True"));
  testsupport::ClickCellButton(*g_, 2, 2);
  QCOMPARE(button.count(), 1);
  QVERIFY(g_->IsWritable());
}

void TestFlexGrid::dropsRaiseDragEvents() {
  QMimeData mime;
  mime.setText("G001");
  const QPoint at = CellCenter(*g_, 3, 2);
  QSignalSpy dropped(g_, &FlexGrid::OLEDragDrop);
  bool acceptDrag = false;
  connect(g_, &FlexGrid::DragOver, this, [&](const QMimeData* data, int r, int c, bool& accept) {
    QCOMPARE(data->text(), QString("G001"));
    QCOMPARE(r, 3);
    QCOMPARE(c, 2);
    // The handler's answer is read from a flag, so one connection can refuse the first move and
    // accept the second.
    accept = acceptDrag;
  });
  g_->setOLEDropMode(1);
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(g_->view()->viewport(), &enter);
  // The flag is still false here, yet entering is accepted: Qt sends no moves to a widget that
  // refused the enter event, and the handler could then never choose by cell.
  QVERIFY(enter.isAccepted());
  QDragMoveEvent refused(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(g_->view()->viewport(), &refused);
  QVERIFY(!refused.isAccepted());
  acceptDrag = true;
  // A new event object, because acceptance is kept in the event itself.
  QDragMoveEvent accepted(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(g_->view()->viewport(), &accepted);
  QVERIFY(accepted.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(g_->view()->viewport(), &drop);
  QCOMPARE(dropped.count(), 1);
  // Argument 1 of the signal is the grid row under the drop point.
  QCOMPARE(dropped.at(0).at(1).toInt(), 3);
}

void TestFlexGrid::removingTheLastRowDropsOnlyIt_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("flagged");
  // The current row and the flagged rows are tracked in different ways depending on the mode, so
  // the removal is tried in each of the three.
  QTest::newRow("free, current row") << int(SelFree) << false;
  QTest::newRow("by row, current row") << int(SelByRow) << false;
  QTest::newRow("list box, flagged row") << int(SelListBox) << true;
}

// The last row removed while it is the current one: the row before it stays.
void TestFlexGrid::removingTheLastRowDropsOnlyIt() {
  QFETCH(int, mode);
  QFETCH(bool, flagged);
  g_->setSelectionMode(mode);
  g_->setCurrentCell(5, 1);
  if (flagged) g_->setIsSelected(5, true);
  g_->RemoveItem(5);
  QCOMPARE(g_->Rows(), 5);
  QCOMPARE(g_->TextMatrix(4, 1), QStringLiteral("C4"));
  // The cursor falls back from the removed row 5 to row 4, the new last row. Removing that one too
  // repeats the case at once and must leave "C3" at the end.
  QCOMPARE(g_->Row(), 4);
  g_->RemoveItem(4);
  QCOMPARE(g_->Rows(), 4);
  QCOMPARE(g_->TextMatrix(3, 1), QStringLiteral("C3"));
}

// The class is declared with Q_OBJECT in a .cpp file, so the moc output has to be included after
// it.
TV_TEST_MAIN(TestFlexGrid)
#include "tst_flexgrid.moc"
