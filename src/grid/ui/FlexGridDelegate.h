#pragma once
// Draws and edits the data cells of FlexGrid: the outline tree in the outline
// column, check boxes of Boolean columns, the cell button of "..." columns,
// fixed-column and subtotal looks; editors are a drop-down list for columns
// with a list, a date box for date columns, a line edit (with a button for
// "..." columns) otherwise. An edit is never written straight into the model:
// it goes to the grid, which runs ValidateEdit first.

#include <QStyledItemDelegate>

namespace grid {

class FlexGrid;
class ComboList;

class FlexGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit FlexGridDelegate(FlexGrid* grid);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The text an editor would store in its cell (for a drop-down list, the
  // chosen item's code); `current` when the editor holds nothing storable.
  static QString EditorText(QWidget* editor, const ComboList& list, const QString& current);
  static void SetEditorText(QWidget* editor, const ComboList& list, const QString& stored);
  // Closes an editor as the Enter key does (commit, then close).
  void commitAndClose(QWidget* editor);
  void revertAndClose(QWidget* editor);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  FlexGrid* grid_;
};

}  // namespace grid
