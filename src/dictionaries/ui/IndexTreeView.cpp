/*
 * Shows an IndexTree in a QTreeView and mirrors expansion and selection in both directions.
 * Signals of the view write to tree_, signals of tree_ write to the view, and the shared syncing_
 * flag stops a change from echoing back. A node the user opens is also announced through
 * nodeExpanding, while one expanded through the tree is not. The delegate looks up images and the
 * drop highlight whenever a row is drawn.
 */
#include "dictionaries/ui/IndexTreeView.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace dictionaries::ui {

namespace {

// Images by number; the selected image of the current node when it has one;
// the drop highlight painted as a selection.
class NodeDelegate final : public QStyledItemDelegate {
 public:
  explicit NodeDelegate(IndexTreeView* view) : QStyledItemDelegate(view), view_(view) {}

 protected:
  // The base call comes first because it fills the option from the model; the numbered image then
  // replaces its icon. A null icon leaves the base result alone. The drop target only gets the
  // selected look, the real selection does not move.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const Node* node = view_->NodeAt(index);
    if (!node) return;
    int number = IndexTree::Image(node);
    if (view_->tree().SelectedItem() == node && IndexTree::SelectedImage(node) > 0)
      number = IndexTree::SelectedImage(node);
    const QIcon icon = view_->Image(number);
    if (!icon.isNull()) {
      option->icon = icon;
      option->features |= QStyleOptionViewItem::HasDecoration;
    }
    if (view_->tree().DropHighlight() == node) option->state |= QStyle::State_Selected;
  }

 private:
  IndexTreeView* view_;
};

}  // namespace

QList<QIcon> TreeIcons() {
  const QStyle* style = QApplication::style();
  if (!style) return {};
  return {style->standardIcon(QStyle::SP_DirClosedIcon), style->standardIcon(QStyle::SP_DirOpenIcon)};
}

IndexTreeView::IndexTreeView(QWidget* parent) : QTreeView(parent) {
  setHeaderHidden(true);
  setModel(tree_.model());
  setItemDelegate(new NodeDelegate(this));
  setEditTriggers(NoEditTriggers);
  SetImages(TreeIcons());

  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    if (syncing_) return;
    Node* node = NodeAt(index);
    if (!node) return;
    syncing_ = true;
    tree_.SetExpanded(node, true);
    syncing_ = false;
    // The flag is down again before the signal goes out, so selection or expansion changes a
    // handler makes in the tree still reach the view.
    Q_EMIT nodeExpanding(node);
  });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    if (syncing_) return;
    syncing_ = true;
    tree_.SetExpanded(NodeAt(index), false);
    syncing_ = false;
  });
  connect(&tree_, &IndexTree::expandedChanged, this, [this](Node* node, bool on) {
    if (syncing_) return;
    syncing_ = true;
    setExpanded(IndexOf(node), on);
    syncing_ = false;
  });
  connect(&tree_, &IndexTree::selectionChanged, this, [this](Node* node) {
    if (syncing_) return;
    syncing_ = true;
    const QModelIndex index = IndexOf(node);
    if (index.isValid()) {
      setCurrentIndex(index);
      scrollTo(index);
    } else {
      // No current row either: a later click on the row shown current would
      // change nothing and leave the tree without a selection.
      setCurrentIndex(QModelIndex());
      clearSelection();
    }
    syncing_ = false;
    viewport()->update();
  });
  connect(&tree_, &IndexTree::dropHighlightChanged, this, [this] { viewport()->update(); });
  connect(this, &QTreeView::clicked, this, [this](const QModelIndex& index) { Q_EMIT nodeClicked(NodeAt(index)); });
  connect(this, &QTreeView::doubleClicked, this,
          [this](const QModelIndex& index) { Q_EMIT nodeDoubleClicked(NodeAt(index)); });
  // setModel created this selection model, so the connection must come after it; setting another
  // model would replace the selection model and lose it.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (syncing_) return;
    syncing_ = true;
    tree_.SetSelectedItem(NodeAt(current));
    syncing_ = false;
  });
  // A model reset (Clear) drops the selection model's rows, not its connection.
  connect(tree_.model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
    // A node may be marked expanded before the view has its row, so the mark is applied on
    // insertion; the flag keeps that from raising nodeExpanding.
    syncing_ = true;
    for (int r = first; r <= last; ++r) {
      const QModelIndex index = tree_.model()->index(r, 0, parent);
      if (Node* n = NodeAt(index); n && tree_.Expanded(n)) setExpanded(index, true);
    }
    syncing_ = false;
  });
}

// Nodes count images from 1 and the list from 0, so image 2 is images[1]; number 0 or one past the
// end gives a null icon.
void IndexTreeView::SetImages(const QList<QIcon>& images) {
  images_ = images;
  viewport()->update();
}

Node* IndexTreeView::NodeAt(const QModelIndex& index) const {
  return index.isValid() ? tree_.model()->itemFromIndex(index) : nullptr;
}

QModelIndex IndexTreeView::IndexOf(const Node* node) const { return node ? node->index() : QModelIndex(); }

Node* IndexTreeView::HitTest(const QPoint& pos) const { return NodeAt(indexAt(pos)); }

}  // namespace dictionaries::ui
