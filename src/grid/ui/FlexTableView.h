#pragma once
// The table view inside FlexGrid. It shows the data rows of the model and
// hands every user action that the grid's events describe (cell changes,
// edits, clicks on check boxes, outline boxes and cell buttons, keys, drops)
// to its FlexGrid before doing the ordinary view work.

#include <QTableView>

namespace grid {

class FlexGrid;

class FlexTableView : public QTableView {
  Q_OBJECT

 public:
  explicit FlexTableView(FlexGrid* grid);

  // The cell Tab (forward) or Shift+Tab would move to; BeforeRowColChange asked.
  QModelIndex tabCursorIndex(bool forward) { return moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier); }
  // Opens the editor as a program does (BeforeEdit still asked).
  bool openEditor(const QModelIndex& index) { return edit(index, AllEditTriggers, nullptr); }
  void refreshGeometries() { updateGeometries(); }
  QModelIndex gridIndex(int r, int c) const;

  // Hit areas inside a cell rectangle (viewport coordinates).
  static QRect OutlineBoxRect(const QRect& cell, int level);
  static int OutlineIndent(int level);
  static QRect CellButtonRect(const QRect& cell);
  static QRect CheckBoxRect(const QRect& cell, Qt::Alignment alignment, int size);

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  bool hitOutlineBox(const QModelIndex& index, const QPoint& pos) const;
  QPoint toGrid(const QPoint& viewportPos) const;

  FlexGrid* grid_;
};

}  // namespace grid
