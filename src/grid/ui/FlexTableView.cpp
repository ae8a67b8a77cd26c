/*
 * Turns mouse, keyboard, editing and drag events of the table into calls on the owning grid, which
 * can refuse many of them before QTableView acts. View indexes are translated to grid rows with
 * GridRow, and -1 stands for a position outside the cells. Moves by key pass through moveCursor
 * and moves by click through mousePressEvent; both ask askRowColChange before the current cell
 * changes. The static rectangle functions define the hit areas that the mouse handlers test.
 */
#include "grid/ui/FlexTableView.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"

namespace grid {

namespace {
constexpr int kIndentStep = 14;
constexpr int kBoxSize = 9;
constexpr int kButtonWidth = 17;
}  // namespace

FlexTableView::FlexTableView(FlexGrid* grid) : QTableView(grid), grid_(grid) {
  setTabKeyNavigation(true);
  setHorizontalScrollMode(ScrollPerPixel);
}

QModelIndex FlexTableView::gridIndex(int r, int c) const { return grid_->model()->IndexOf(r, c); }

// Leaves room for the box of the same level: level 0 gives 16 and level 2 gives 44, while the box
// of level 2 covers offsets 31 to 39. Negative levels count as 0.
int FlexTableView::OutlineIndent(int level) { return (std::max(level, 0) + 1) * kIndentStep + 2; }

QRect FlexTableView::OutlineBoxRect(const QRect& cell, int level) {
  return QRect(cell.left() + std::max(level, 0) * kIndentStep + 3, cell.top() + (cell.height() - kBoxSize) / 2,
               kBoxSize, kBoxSize);
}

// QRect::right() is left + width - 1, hence the + 1: a cell at 0 that is 100 wide gets its button
// at 83 to 99. In a cell narrower than the button, the button shrinks to the cell's width.
QRect FlexTableView::CellButtonRect(const QRect& cell) {
  const int w = std::min(kButtonWidth, cell.width());
  return QRect(cell.right() - w + 1, cell.top() + 1, w, std::max(cell.height() - 2, 1));
}

// Left alignment is the default, with a 3 pixel margin. A size of 13 centred in a cell 100 wide
// starts at offset 43.
QRect FlexTableView::CheckBoxRect(const QRect& cell, Qt::Alignment alignment, int size) {
  int x = cell.left() + 3;
  if (alignment & Qt::AlignHCenter) x = cell.left() + (cell.width() - size) / 2;
  else if (alignment & Qt::AlignRight) x = cell.right() - size - 3;
  return QRect(x, cell.top() + (cell.height() - size) / 2, size, size);
}

QPoint FlexTableView::toGrid(const QPoint& viewportPos) const { return viewport()->mapTo(grid_, viewportPos); }

bool FlexTableView::hitOutlineBox(const QModelIndex& index, const QPoint& pos) const {
  const FlexGridModel* m = grid_->model();
  const int r = m->GridRow(index), c = index.column();
  if (m->OutlineBar() == OutlineBarNone || c != m->OutlineCol() || m->NodeChildren(r) == 0) return false;
  // The 3 pixel margin on each side turns the 9 pixel box into a 15 pixel target.
  return OutlineBoxRect(visualRect(index), m->NodeLevel(r)).adjusted(-3, -3, 3, 3).contains(pos);
}

// Asks the grid before an editor opens. AllEditTriggers marks an edit started by the program,
// which skips CanType but still passes viewBeforeEdit. A trigger that is switched off goes
// straight to the base class, which declines it, so the grid isn't asked for an edit that can't
// start.
bool FlexTableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (!index.isValid()) return false;
  const FlexGridModel* m = grid_->model();
  const int r = m->GridRow(index), c = index.column();
  // A selected click only arms a timer that comes back as a programmatic edit.
  if (trigger == SelectedClicked || (trigger != AllEditTriggers && !(editTriggers() & trigger)))
    return QTableView::edit(index, trigger, event);
  // Fixed columns get no editor, and boolean cells are changed by toggleCheck instead.
  if (c < m->FixedCols() || m->ColDataType(c) == TypeBoolean) return false;
  if (trigger != AllEditTriggers && !grid_->CanType(r, c)) return false;
  // With an editor already open, the grid must not be asked a second time.
  if (state() == EditingState && grid_->IsEditing()) return false;
  if (!grid_->viewBeforeEdit(r, c)) return false;
  return QTableView::edit(index, trigger, event);
}

// Decides where a key moves to. A target in the fixed columns shifts to the first visible column
// after them in the same row; if there is none, or the grid refuses the change, returning the
// current index keeps the cursor in place.
QModelIndex FlexTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  QModelIndex next = QTableView::moveCursor(action, modifiers);
  if (!next.isValid()) return next;
  const FlexGridModel* m = grid_->model();
  if (next.column() < m->FixedCols()) {
    int c = m->FixedCols();
    while (c < m->Cols() && isColumnHidden(c)) ++c;
    if (c >= m->Cols()) return currentIndex();
    next = model()->index(next.row(), c);
  }
  // A move that ends on the same cell is no change, so the grid isn't asked.
  if (next == currentIndex()) return next;
  if (!grid_->askRowColChange(m->GridRow(next), next.column())) return currentIndex();
  return next;
}

void FlexTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (current.isValid()) grid_->viewCurrentChanged(grid_->model()->GridRow(current), current.column());
}

void FlexTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  grid_->viewSelectionChanged();
}

void FlexTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  grid_->editor_.clear();
  const bool move = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
  // The base class would open the neighbouring cell itself on a next or previous hint. It gets
  // NoHint instead, and the grid receives the real hint in editorClosed to decide on the move.
  QTableView::closeEditor(editor, move ? QAbstractItemDelegate::NoHint : hint);
  grid_->editorClosed(int(hint));
}

// The order matters: the mouse cell is set before the grid is asked, a refusal there ends the
// press without fireMouse, and an open edit is finished before anything else happens. A refused
// cell change only skips the base press; fireMouse still follows.
void FlexTableView::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  const QModelIndex idx = indexAt(pos);
  FlexGridModel* m = grid_->model();
  const int r = idx.isValid() ? m->GridRow(idx) : -1, c = idx.isValid() ? idx.column() : -1;
  grid_->setMouseCell(r, c);
  if (!grid_->fireBeforeMouseDown(e->button(), e->modifiers(), toGrid(pos))) {
    e->accept();
    return;
  }
  if (grid_->IsEditing()) grid_->FinishEditing(true);
  const bool left = e->button() == Qt::LeftButton;
  // A click on an outline box toggles the node without making its cell current.
  if (idx.isValid() && left && hitOutlineBox(idx, pos)) {
    grid_->userToggleNode(r);
  } else if (idx.isValid() && idx != currentIndex() && !grid_->askRowColChange(r, c)) {
    e->accept();
  } else {
    // Taken before the base press, which may scroll the view, so the tests below use the place
    // where the cell was clicked.
    const QRect cell = visualRect(idx);
    QTableView::mousePressEvent(e);
    if (idx.isValid() && left && c >= m->FixedCols()) {
      if (m->ColCombo(c).isButton() && grid_->CanType(r, c) && CellButtonRect(cell).contains(pos)) {
        grid_->clickCellButton(r, c);
      } else if (m->ColDataType(c) == TypeBoolean) {
        const auto align = m->data(idx, Qt::TextAlignmentRole).value<Qt::Alignment>();
        if (CheckBoxRect(cell, align, 13).adjusted(-3, -3, 3, 3).contains(pos)) grid_->toggleCheck(r, c);
      }
    }
  }
  grid_->fireMouse(0, e->button(), e->modifiers(), toGrid(pos));
}

void FlexTableView::mouseReleaseEvent(QMouseEvent* e) {
  QTableView::mouseReleaseEvent(e);
  grid_->fireMouse(1, e->button(), e->modifiers(), toGrid(e->position().toPoint()));
}

// The second click on an outline box toggles the node again and raises no DblClick. Elsewhere the
// signal goes out before the base class handles the event, which may open an editor.
void FlexTableView::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  const QModelIndex idx = indexAt(pos);
  if (idx.isValid() && e->button() == Qt::LeftButton && hitOutlineBox(idx, pos)) {
    grid_->userToggleNode(grid_->model()->GridRow(idx));
    return;
  }
  Q_EMIT grid_->DblClick();
  QTableView::mouseDoubleClickEvent(e);
}

void FlexTableView::keyPressEvent(QKeyEvent* e) {
  // The grid sees the key first; a key it handles doesn't reach the table's own navigation or
  // editing.
  if (grid_->handleKey(e->key(), e->modifiers())) {
    e->accept();
    return;
  }
  QTableView::keyPressEvent(e);
}

void FlexTableView::dragEnterEvent(QDragEnterEvent* e) {
  if (grid_->OLEDropMode() == 1) e->acceptProposedAction();
  else QTableView::dragEnterEvent(e);
}

void FlexTableView::dragMoveEvent(QDragMoveEvent* e) {
  if (grid_->OLEDropMode() != 1) {
    QTableView::dragMoveEvent(e);
    return;
  }
  const QModelIndex idx = indexAt(e->position().toPoint());
  // Accepted unless a handler of DragOver sets the flag to false.
  bool accept = true;
  Q_EMIT grid_->DragOver(e->mimeData(), idx.isValid() ? grid_->model()->GridRow(idx) : -1,
                         idx.isValid() ? idx.column() : -1, accept);
  if (accept) e->acceptProposedAction();
  else e->ignore();
}

void FlexTableView::dropEvent(QDropEvent* e) {
  if (grid_->OLEDropMode() != 1) {
    QTableView::dropEvent(e);
    return;
  }
  const QModelIndex idx = indexAt(e->position().toPoint());
  Q_EMIT grid_->OLEDragDrop(e->mimeData(), idx.isValid() ? grid_->model()->GridRow(idx) : -1,
                            idx.isValid() ? idx.column() : -1);
  e->acceptProposedAction();
}

}  // namespace grid
