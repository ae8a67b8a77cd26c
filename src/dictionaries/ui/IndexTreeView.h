#pragma once
// The tree control of every group tree: shows an IndexTree, keeps the
// expanded and selected nodes of the view and the model in step, asks for a
// branch to be loaded when the user opens it, shows check boxes and the drop
// highlight, and draws images from its image list (1 folder, 2 open folder
// by default).

#include <QIcon>
#include <QList>
#include <QTreeView>

#include "dictionaries/IndexTree.h"

namespace dictionaries::ui {

// The shared tree pictures, numbered from 1 as nodes name them: 1 a folder,
// 2 an open folder.
QList<QIcon> TreeIcons();

class IndexTreeView : public QTreeView {
  Q_OBJECT
 public:
  explicit IndexTreeView(QWidget* parent = nullptr);

  IndexTree& tree() { return tree_; }
  const IndexTree& tree() const { return tree_; }

  // Images by number (1-based, as the nodes name them).
  void SetImages(const QList<QIcon>& images);
  QIcon Image(int number) const { return images_.value(number - 1); }

  // The node at a point of the viewport (the hit test of a drag).
  Node* HitTest(const QPoint& pos) const;
  Node* NodeAt(const QModelIndex& index) const;
  QModelIndex IndexOf(const Node* node) const;

 Q_SIGNALS:
  // The user opened a node (load its branch here).
  void nodeExpanding(dictionaries::Node* node);
  void nodeClicked(dictionaries::Node* node);
  void nodeDoubleClicked(dictionaries::Node* node);

 private:
  IndexTree tree_;
  QList<QIcon> images_;
  bool syncing_ = false;
};

}  // namespace dictionaries::ui
