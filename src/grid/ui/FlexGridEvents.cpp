// FlexGrid: editing, keys, mouse and the events they raise.

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "grid/CellText.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridDelegate.h"
#include "grid/ui/FlexHeaderView.h"
#include "grid/ui/FlexTableView.h"
#include "platform/KeyCodes.h"

namespace grid {

namespace {

using platform::VirtualKey;

// The codes are separate bits, 1, 2 and 4; further buttons report 0.
int ButtonCode(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

}  // namespace

// ---------------------------------------------------------------- editing

void FlexGrid::EditCell() {
  // A missing current cell, a fixed cell or a position past the end is ignored, and an editor
  // already open is left as it is. The view's current index is then brought into line with row_
  // and col_ before the editor opens on it.
  if (IsEditing() || row_ < FixedRows() || col_ < FixedCols() || row_ >= Rows() || col_ >= Cols()) return;
  ShowCell(row_, col_);
  const QModelIndex idx = model_->IndexOf(row_, col_);
  if (view_->currentIndex() != idx) syncCurrentToView();
  view_->openEditor(idx);
}

// With an editor open this is its live content in stored form; otherwise it is the last text kept
// in editText_. That lets a ValidateEdit handler read the new value in the same way for a typed
// edit and for toggleCheck, which has no editor.
QString FlexGrid::EditText() const {
  if (editor_) return FlexGridDelegate::EditorText(editor_, model_->ColCombo(editCol_), TextMatrix(editRow_, editCol_));
  return editText_;
}

// The text goes to both places, so a handler's replacement is found whether or not an editor is
// open.
void FlexGrid::setEditText(const QString& text) {
  editText_ = text;
  if (editor_) FlexGridDelegate::SetEditorText(editor_, model_->ColCombo(editCol_), text);
}

// Both branches close without a next or previous hint and leave enterAfterEdit_ alone, so ending
// an edit from code does not itself move the current cell.
void FlexGrid::FinishEditing(bool commit) {
  if (!editor_) return;
  QWidget* editor = editor_;
  if (commit) delegate_->commitAndClose(editor);
  else delegate_->revertAndClose(editor);
}

// True means nothing is left pending: no editor was open, or its text was not refused. The answer
// comes from lastCloseRefused_ because editorClosed has already reset lastCommitRefused_ by then.
bool FlexGrid::TakeTyping() {
  if (!editor_) return true;
  FinishEditing(true);
  return !lastCloseRefused_;
}

bool FlexGrid::viewBeforeEdit(int r, int c) {
  bool cancel = false;
  Q_EMIT BeforeEdit(r, c, cancel);
  return !cancel;
}

// Results of an earlier edit are cleared so that they cannot be reported for this one. The repaint
// removes the painted cell button, which paint leaves out during editing.
void FlexGrid::editorOpened(QWidget* editor, int r, int c) {
  editor_ = editor;
  editRow_ = r;
  editCol_ = c;
  pendingAfterEdit_ = false;
  lastCommitRefused_ = false;
  view_->viewport()->update();
}

// Text and position are stored before ValidateEdit so that its handler can read them. AfterEdit is
// not raised here: pendingAfterEdit_ leaves it to editorClosed, when the editor is done.
void FlexGrid::commitEdit(int r, int c, const QString& text) {
  editText_ = text;
  editRow_ = r;
  editCol_ = c;
  bool cancel = false;
  Q_EMIT ValidateEdit(r, c, cancel);
  if (cancel) {
    // A refused edit keeps the cell's old text.
    lastCommitRefused_ = true;
    pendingAfterEdit_ = false;
    return;
  }
  // The handler may have changed EditText.
  const QString final = editor_ ? EditText() : editText_;
  editText_ = final;
  // An unchanged text is not written again, but it still counts as accepted and is followed by
  // AfterEdit.
  if (final != model_->TextMatrix(r, c)) model_->setTextMatrix(r, c, final);
  lastCommitRefused_ = false;
  pendingAfterEdit_ = true;
}

void FlexGrid::editorClosed(int hint) {
  // The flags are copied and cleared before any event goes out, because a handler may start
  // another edit that uses the same members. lastCloseRefused_ stays set for TakeTyping.
  const bool after = pendingAfterEdit_;
  const bool refused = lastCommitRefused_;
  lastCloseRefused_ = refused;
  const bool enter = enterAfterEdit_ && !refused;
  pendingAfterEdit_ = enterAfterEdit_ = lastCommitRefused_ = false;
  // An accepted edit raises AfterEdit and a reverted one EditCancelled. A refused edit raises
  // neither, and below it also loses its Tab or Enter move, so the current cell stays where it
  // was.
  if (after) Q_EMIT AfterEdit(editRow_, editCol_);
  else if (hint == QAbstractItemDelegate::RevertModelCache && !refused) Q_EMIT EditCancelled(editRow_, editCol_);
  if (!refused && (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)) {
    const QModelIndex next = view_->tabCursorIndex(hint == QAbstractItemDelegate::EditNextItem);
    if (next.isValid() && next != view_->currentIndex()) view_->setCurrentIndex(next);
  }
  // Runs last, so AfterEdit handlers have finished before the current cell moves on.
  if (enter) EnterKey();
  view_->viewport()->update();
}

// Goes through a whole edit in one call, without an editor: BeforeEdit, ValidateEdit, write,
// AfterEdit, with a way out after each of the first two. Text that TextBool cannot read counts as
// off, so the first toggle stores "True". The value written is editText_ after validation, which a
// handler may have replaced.
void FlexGrid::toggleCheck(int r, int c) {
  if (!CanType(r, c)) return;
  bool cancel = false;
  Q_EMIT BeforeEdit(r, c, cancel);
  if (cancel) return;
  const bool on = TextBool(TextMatrix(r, c)).value_or(false);
  editText_ = on ? QStringLiteral("False") : QStringLiteral("True");
  editRow_ = r;
  editCol_ = c;
  Q_EMIT ValidateEdit(r, c, cancel);
  if (cancel) return;
  model_->setTextMatrix(r, c, editText_);
  Q_EMIT AfterEdit(r, c);
}

void FlexGrid::clickCellButton(int r, int c) { Q_EMIT CellButtonClick(r, c); }

void FlexGrid::userToggleNode(int r) {
  // Both events carry the state the node is going to, not the one it has. Any state other than
  // collapsed is taken as open and leads to a collapse.
  const int state = IsCollapsed(r) == OutlineCollapsed ? OutlineExpanded : OutlineCollapsed;
  bool cancel = false;
  Q_EMIT BeforeCollapse(r, state, cancel);
  if (cancel) return;
  model_->setIsCollapsed(r, state);
  Q_EMIT AfterCollapse(r, state);
}

// ---------------------------------------------------------------- current cell from the view

bool FlexGrid::askRowColChange(int r, int c) {
  // Staying on the same cell is allowed without an event. For a real move the open edit is
  // committed first, so BeforeRowColChange handlers see the stored value.
  if (r == row_ && c == col_) return true;
  if (IsEditing()) FinishEditing(true);
  bool cancel = false;
  Q_EMIT BeforeRowColChange(row_, col_, r, c, cancel);
  if (cancel) return false;
  // Remembers the approved target so that viewCurrentChanged does not raise BeforeRowColChange for
  // it again.
  askedRow_ = r;
  askedCol_ = c;
  return true;
}

void FlexGrid::viewCurrentChanged(int r, int c) {
  // While syncing_ is set the change comes from the grid itself and must not be echoed as a user
  // move.
  if (syncing_ || (r == row_ && c == col_)) return;
  const bool asked = r == askedRow_ && c == askedCol_;
  // An approval is good for one move. The reset value is -2 because -1 can stand for no row or
  // column and could match a real call.
  askedRow_ = askedCol_ = -2;
  if (!asked) {
    // Changes the view makes on its own (header clicks) cannot be refused.
    bool ignored = false;
    Q_EMIT BeforeRowColChange(row_, col_, r, c, ignored);
  }
  const int oldRow = row_, oldCol = col_;
  // The selection shrinks to the new cell; the old position was saved above for the event.
  row_ = rowSel_ = r;
  col_ = colSel_ = c;
  Q_EMIT AfterRowColChange(oldRow, oldCol, r, c);
  view_->viewport()->update();
}

void FlexGrid::viewSelectionChanged() {
  if (syncing_) return;
  const int fixed = FixedRows();
  const QItemSelection sel = view_->selectionModel()->selection();
  // View rows do not count the fixed rows, so with 1 fixed row a view range 2 to 4 selects grid
  // rows 3 to 5. syncing_ keeps the model's selection changes from coming back into this method.
  syncing_ = true;
  model_->ClearSelectedRows();
  for (const QItemSelectionRange& range : sel) model_->SelectRowRange(range.top() + fixed, range.bottom() + fixed, true);
  syncing_ = false;
  // RowSel / ColSel: the corner of the range opposite the current cell.
  for (const QItemSelectionRange& range : sel) {
    const int top = range.top() + fixed, bottom = range.bottom() + fixed;
    if (row_ < top || row_ > bottom || col_ < range.left() || col_ > range.right()) continue;
    // With rows 3 to 5 selected and row 5 current, RowSel becomes 3; with row 3 current it becomes
    // 5. A current cell inside the range takes the top or left edge. If no range holds the current
    // cell, both values stay as they were.
    rowSel_ = row_ == top ? bottom : top;
    colSel_ = col_ == range.left() ? range.right() : range.left();
    break;
  }
  Q_EMIT SelChange();
}

// ---------------------------------------------------------------- keys

bool FlexGrid::handleKey(int qtKey, Qt::KeyboardModifiers m) {
  // The handler gets the code by reference and swallows the key by setting it to 0. Keys without a
  // virtual code raise no KeyDown. A true result means the key has been used up.
  if (const int vk = VirtualKey(qtKey)) {
    int code = vk;
    Q_EMIT KeyDown(code, platform::ShiftMask(m));
    if (code == 0) return true;
  }
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      EnterKey();
      return true;
    case Qt::Key_Space:
      // Space toggles a Boolean data cell that can be typed in; elsewhere false leaves the key to
      // the caller.
      if (row_ >= FixedRows() && col_ >= FixedCols() && ColDataType(col_) == TypeBoolean && CanType(row_, col_)) {
        toggleCheck(row_, col_);
        return true;
      }
      return false;
    default:
      return false;
  }
}

void FlexGrid::EnterKey() {
  // An installed handler that returns true replaces the default move.
  if (enterHandler_ && enterHandler_(*this)) return;
  MoveToNextCell();
}

// Goes to the next visible column of the row, or else to the first visible data column of the next
// shown row; after the last row it does nothing. With 1 fixed column and 4 columns, column 3 is
// followed by column 1 one row down. The search ends at the first candidate even if setCurrentCell
// turns it down, so a refused move does not skip ahead.
void FlexGrid::MoveToNextCell() {
  const int fixed = FixedRows();
  auto firstCol = [this]() {
    for (int c = FixedCols(); c < Cols(); ++c)
      if (!ColHidden(c)) return c;
    return -1;
  };
  if (row_ >= fixed) {
    for (int c = std::max(col_ + 1, FixedCols()); c < Cols(); ++c) {
      if (ColHidden(c)) continue;
      if (setCurrentCell(row_, c)) ShowCell(row_, c);
      return;
    }
  }
  const int c = firstCol();
  if (c < 0) return;
  // Without a current row the search begins at the first data row: row_ -1 with 1 fixed row gives
  // max(0, 1) = 1.
  for (int r = std::max(row_ + 1, fixed); r < Rows(); ++r) {
    if (!model_->IsRowShown(r)) continue;
    if (setCurrentCell(r, c)) ShowCell(r, c);
    return;
  }
}

// The events are posted, so this returns before the view handles them, and Qt's event queue owns
// and deletes them.
void FlexGrid::SendKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  QApplication::postEvent(view_, new QKeyEvent(QEvent::KeyPress, qtKey, modifiers));
  QApplication::postEvent(view_, new QKeyEvent(QEvent::KeyRelease, qtKey, modifiers));
}

// ---------------------------------------------------------------- mouse

bool FlexGrid::fireBeforeMouseDown(Qt::MouseButton b, Qt::KeyboardModifiers m, const QPoint& gridPos) {
  bool cancel = false;
  Q_EMIT BeforeMouseDown(ButtonCode(b), platform::ShiftMask(m), PixelsToTwips(gridPos.x()), PixelsToTwips(gridPos.y()), cancel);
  return !cancel;
}

void FlexGrid::fireMouse(int kind, Qt::MouseButton b, Qt::KeyboardModifiers m, const QPoint& gridPos) {
  const double x = PixelsToTwips(gridPos.x()), y = PixelsToTwips(gridPos.y());
  if (kind == 0) {
    Q_EMIT MouseDown(ButtonCode(b), platform::ShiftMask(m), x, y);
  } else {
    Q_EMIT MouseUp(ButtonCode(b), platform::ShiftMask(m), x, y);
    // Click follows MouseUp, and for the left button alone.
    if (b == Qt::LeftButton) Q_EMIT Click();
  }
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event) {
  if (!header_ || !rowHeader_) return QWidget::eventFilter(watched, event);  // being destroyed
  if (auto* corner = qobject_cast<QAbstractButton*>(watched); corner && event->type() == QEvent::Paint) {
    QPainter p(corner);
    header_->paintCorner(p, corner->rect());
    // Returning true stops the button from painting itself over the corner just drawn.
    return true;
  }
  const bool top = watched == header_->viewport();
  const bool left = watched == rowHeader_->viewport();
  if (!top && !left) return QWidget::eventFilter(watched, event);
  const QEvent::Type t = event->type();
  if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick)
    return QWidget::eventFilter(watched, event);
  auto* me = static_cast<QMouseEvent*>(event);
  const QPoint pos = me->position().toPoint();
  if (top) {
    // The flag covers the time from press to release. The filter runs before the header's own
    // handling, so after a double click a zero timer clears it once that handling is over.
    userResizing_ = t != QEvent::MouseButtonRelease;
    if (t == QEvent::MouseButtonDblClick) QTimer::singleShot(0, this, [this] { userResizing_ = false; });
    setMouseCell(header_->fixedRowAt(pos.y()), header_->logicalIndexAt(pos.x()));
  } else {
    const int i = rowHeader_->logicalIndexAt(pos.y());
    // Row header sections start after the fixed rows: section 0 is grid row 1 when there is 1
    // fixed row. A position below the last row gives -1.
    setMouseCell(i < 0 ? -1 : i + FixedRows(), 0);
  }
  const QPoint gridPos = static_cast<QWidget*>(watched)->mapTo(this, pos);
  if (t == QEvent::MouseButtonPress) {
    // A refused press ends here: the header never receives it, MouseDown is not raised and an open
    // editor stays open. An accepted press commits the edit before MouseDown goes out.
    if (!fireBeforeMouseDown(me->button(), me->modifiers(), gridPos)) return true;
    if (IsEditing()) FinishEditing(true);
    fireMouse(0, me->button(), me->modifiers(), gridPos);
  } else if (t == QEvent::MouseButtonRelease) {
    fireMouse(1, me->button(), me->modifiers(), gridPos);
  } else {
    Q_EMIT DblClick();
  }
  // The header still needs the event for its own work, such as resizing and selecting.
  return false;
}

void FlexGrid::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::FontChange) syncAll();
}

}  // namespace grid
