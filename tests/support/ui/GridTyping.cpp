/*
 * Works a grid through its view with synthetic mouse and key events, so edits pass through the
 * same editors and checks as a user's. Each cell action first scrolls the cell into view and takes
 * its rectangle in viewport coordinates, which is why clicks go to the viewport and not to the
 * view. Editing then opens an editor, types into it and ends with Return or Escape. Events are
 * processed after these steps, since editors and current-cell changes may settle only in the event
 * loop.
 */
#include "support/ui/GridTyping.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexTableView.h"

namespace testsupport {

namespace {
QRect cellRect(grid::FlexGrid& grid, int row, int col) {
  // Scrolling comes first because visualRect() depends on the scroll position. An index outside
  // the model gives an invalid rectangle, which callers test before clicking.
  grid.ShowCell(row, col);
  QCoreApplication::processEvents();
  return grid.view()->visualRect(grid.model()->IndexOf(row, col));
}

// The editor the view opened for its current cell, if any.
QWidget* openEditor(grid::FlexGrid& grid) {
  QCoreApplication::processEvents();
  if (!grid.IsEditing()) return nullptr;
  // Focus is tried first because it may sit in a widget nested inside the editor; the ancestor
  // test rejects focus elsewhere in the program.
  QWidget* f = QApplication::focusWidget();
  QWidget* viewport = grid.view()->viewport();
  if (f && viewport->isAncestorOf(f)) return f;
  // Offscreen there may be no focus: the editor is the viewport's child widget.
  for (QWidget* w : viewport->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isVisible()) return w;
  return nullptr;
}

// Types key by key; a character beyond ASCII (a Chinese name) comes as the
// text of a key event, as an input method hands it over.
void typeKeys(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    // "A" (0x41) goes through keyClicks(); "王" (0x738B) has no key of its own, so it travels as
    // the text of an unknown key.
    if (c.unicode() < 0x80) {
      QTest::keyClicks(target, QString(c));
    } else {
      QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

QWidget* keyTarget(QWidget* editor) {
  // An editable combo box takes its text in an inner line edit, so selection and keys must go
  // there.
  if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit()) return combo->lineEdit();
  return editor;
}
}  // namespace

int RowWithText(const grid::FlexGrid& grid, const QString& key, const QString& text) {
  const int c = grid.ColIndex(key);
  // Starting below the fixed rows keeps a heading from matching. An unknown key gives a negative
  // column, so the loop never runs and the result is -1; among duplicates the topmost row wins.
  for (int r = grid.FixedRows(); c >= 0 && r < grid.Rows(); ++r)
    if (grid.TextMatrix(r, c) == text) return r;
  return -1;
}

bool ClickCell(grid::FlexGrid& grid, int row, int col) {
  const QRect r = cellRect(grid, row, col);
  if (!r.isValid()) return false;
  QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  QCoreApplication::processEvents();
  // The click may be refused or send the current cell elsewhere, so success means the grid really
  // stands on the requested cell.
  return grid.Row() == row && grid.Col() == col;
}

bool RightClickCell(grid::FlexGrid& grid, int row, int col) {
  const QRect r = cellRect(grid, row, col);
  if (!r.isValid()) return false;
  QTest::mouseClick(grid.view()->viewport(), Qt::RightButton, Qt::NoModifier, r.center());
  QCoreApplication::processEvents();
  return true;
}

bool DoubleClickCell(grid::FlexGrid& grid, int row, int col) {
  const QRect r = cellRect(grid, row, col);
  if (!r.isValid()) return false;
  QWidget* vp = grid.view()->viewport();
  // A user's double-click: the first click makes the cell current.
  QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, r.center());
  QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, r.center());
  QCoreApplication::processEvents();
  return true;
}

QWidget* OpenCellEditor(grid::FlexGrid& grid, int row, int col, OpenEditor how) {
  // Ends an edit still open from an earlier step, so that openEditor() does not pick up the old
  // editor.
  if (grid.IsEditing()) grid.FinishEditing(true);
  switch (how) {
    case OpenEditor::DoubleClick:
      if (!DoubleClickCell(grid, row, col)) return nullptr;
      break;
    case OpenEditor::F2:
      if (!ClickCell(grid, row, col)) return nullptr;
      QTest::keyClick(grid.view(), Qt::Key_F2);
      break;
    case OpenEditor::Typing:
      return nullptr;  // the caller's first key opens it
  }
  return openEditor(grid);
}

bool TypeIntoCell(grid::FlexGrid& grid, int row, int col, const QString& text, OpenEditor how) {
  QWidget* editor = nullptr;
  if (how == OpenEditor::Typing) {
    if (!ClickCell(grid, row, col) || text.isEmpty()) return false;
    // The first character goes to the view, which opens the editor, and the rest goes to the
    // editor. For "125" the view gets "1" and the editor "25"; nothing is selected in between, as
    // that would let "25" replace the "1".
    typeKeys(grid.view(), text.left(1));
    editor = openEditor(grid);
    if (!editor) return false;
    typeKeys(keyTarget(editor), text.mid(1));
  } else {
    editor = OpenCellEditor(grid, row, col, how);
    if (!editor) return false;
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && !combo->isEditable()) {
      // A fixed list is set by entry, not by keys. A text not in the list returns false and leaves
      // the editor open.
      const int i = combo->findText(text);
      if (i < 0) return false;
      combo->setCurrentIndex(i);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor)) {
      // Selecting first makes the typing replace the old value instead of adding to it. Date and
      // time editors also derive from QAbstractSpinBox and take this branch.
      spin->selectAll();
      typeKeys(spin, text);
    } else {
      QWidget* target = keyTarget(editor);
      if (auto* line = qobject_cast<QLineEdit*>(target)) line->selectAll();
      typeKeys(target, text);
    }
  }
  QTest::keyClick(keyTarget(editor), Qt::Key_Return);
  QCoreApplication::processEvents();
  // A refused value keeps the editor open on its cell. Enter may also walk
  // on and open the next cell (the goods lines' Enter on the last quantity
  // starts a new line at its code): the typed value was taken.
  return !(grid.IsEditing() && grid.Row() == row && grid.Col() == col);
}

QWidget* CurrentEditor(grid::FlexGrid& grid) { return openEditor(grid); }

bool TypeAndCancel(grid::FlexGrid& grid, int row, int col, const QString& text) {
  QWidget* editor = OpenCellEditor(grid, row, col);
  if (!editor) return false;
  QWidget* target = keyTarget(editor);
  if (auto* line = qobject_cast<QLineEdit*>(target)) line->selectAll();
  typeKeys(target, text);
  QTest::keyClick(target, Qt::Key_Escape);
  QCoreApplication::processEvents();
  // Tells only that editing ended; whether the old value survived is for the caller to compare.
  return !grid.IsEditing();
}

bool TickCell(grid::FlexGrid& grid, int row, int col) {
  // Read before the click, since success is judged by the cell's text changing. A cell that
  // ignores the click therefore gives false.
  const QString before = grid.TextMatrix(row, col);
  const QRect r = cellRect(grid, row, col);
  if (!r.isValid()) return false;
  const auto align = grid.model()->data(grid.model()->IndexOf(row, col), Qt::TextAlignmentRole).value<Qt::Alignment>();
  // The box's place depends on the cell's alignment, so the view's own geometry function locates
  // it; the middle of the cell could miss it.
  const QRect box = grid::FlexTableView::CheckBoxRect(r, align, 13);
  QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
  QCoreApplication::processEvents();
  return grid.TextMatrix(row, col) != before;
}

bool ClickCellButton(grid::FlexGrid& grid, int row, int col) {
  if (!ClickCell(grid, row, col)) return false;
  // Measured again because handlers of the first click may have scrolled the grid or resized the
  // cell.
  const QRect r = cellRect(grid, row, col);
  const QRect button = grid::FlexTableView::CellButtonRect(r);
  QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
  QCoreApplication::processEvents();
  return true;
}

void PressGridKey(grid::FlexGrid& grid, int qtKey, Qt::KeyboardModifiers modifiers) {
  // Sent to the view even while a cell editor is open; keys meant for the editor need the widget
  // from CurrentEditor().
  QTest::keyClick(grid.view(), Qt::Key(qtKey), modifiers);
  QCoreApplication::processEvents();
}

}  // namespace testsupport
