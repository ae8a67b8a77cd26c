#pragma once
// The nodes of one group tree, without a window: what the tree library loads,
// finds, edits and moves, and what the tree view (dictionaries/ui) shows.
//
// Conventions every group tree keeps:
// - Tag() is the group table the tree shows; loaders and edits read it.
// - A group node's key is its row ID and "K" ("12K"); an item node below it
//   "12K345C"; the placeholder of a branch not loaded yet is the parent's key,
//   a carriage return and "T". The ID of any node is the number its key
//   starts with (NodeID).
// - A node's own tag holds its level (trees loaded level by level), its row ID
//   (whole-tree loads) or an item's code.
// - Image 1 for every node, selected image 2 below a parent.
//
// Keys are kept in a hash: finding a node never scans the tree.

#include <QHash>
#include <QList>
#include <QObject>
#include <QStandardItemModel>
#include <QString>
#include <QVariant>

namespace dictionaries {

using Node = QStandardItem;

class IndexTree : public QObject {
  Q_OBJECT
 public:
  enum Role {
    KeyRole = Qt::UserRole + 1,
    TagRole,
    ImageRole,
    SelectedImageRole,
    ExpandedRole,
  };

  explicit IndexTree(QObject* parent = nullptr);
  ~IndexTree() override;

  // The group table of the tree.
  QString Tag() const { return tag_; }
  void SetTag(const QString& table) { tag_ = table; }

  // Check boxes on every node (the ticked state is Checked()).
  bool Checkboxes() const { return checkboxes_; }
  void SetCheckboxes(bool on);

  QStandardItemModel* model() { return &model_; }
  const QStandardItemModel* model() const { return &model_; }

  // ---- Nodes ------------------------------------------------------------------
  int Count() const { return int(byKey_.size()); }
  // Adds a node as the last child of `parent` (top level when null). Null when
  // the key is in the tree already (the tree keeps its keys unique).
  Node* Add(Node* parent, const QString& key, const QString& text, int image = 1, int selectedImage = 0,
            const QVariant& tag = {});
  // Adds a node directly before / after `sibling`, under the same parent.
  Node* AddBefore(Node* sibling, const QString& key, const QString& text, int image = 1, int selectedImage = 0,
                  const QVariant& tag = {});
  Node* AddAfter(Node* sibling, const QString& key, const QString& text, int image = 1, int selectedImage = 0,
                 const QVariant& tag = {});
  // Removes the node and its branch.
  void Remove(Node* node);
  void Clear();
  // Moves the node (with its branch) under `newParent` (top level when null)
  // at position `row` (appended when out of range). The keys stay.
  bool Relocate(Node* node, Node* newParent, int row = -1);

  Node* Find(const QString& key) const { return byKey_.value(key); }
  bool Contains(const QString& key) const { return byKey_.contains(key); }
  // Changes a node's key; false when another node holds it.
  bool SetKey(Node* node, const QString& key);

  // Every node, depth first in display order (a parent before its children).
  QList<Node*> AllNodes() const;
  QList<Node*> TopNodes() const;
  static QList<Node*> Children(const Node* node);
  // The parent node; null for a top-level node.
  static Node* Parent(const Node* node);
  static int ChildCount(const Node* node) { return node ? node->rowCount() : 0; }
  static Node* FirstChild(const Node* node) { return node && node->rowCount() ? node->child(0) : nullptr; }
  Node* NextSibling(const Node* node) const;
  Node* PreviousSibling(const Node* node) const;

  // ---- Node properties ---------------------------------------------------------
  static QString Key(const Node* node);
  static QString Text(const Node* node) { return node ? node->text() : QString(); }
  static void SetText(Node* node, const QString& text) { node->setText(text); }
  static QVariant NodeTag(const Node* node) { return node ? node->data(TagRole) : QVariant(); }
  static void SetNodeTag(Node* node, const QVariant& tag) { node->setData(tag, TagRole); }
  static int Image(const Node* node) { return node ? node->data(ImageRole).toInt() : 0; }
  static int SelectedImage(const Node* node) { return node ? node->data(SelectedImageRole).toInt() : 0; }
  static bool Checked(const Node* node) { return node && node->checkState() == Qt::Checked; }
  static void SetChecked(Node* node, bool on) { node->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
  bool Expanded(const Node* node) const { return node && node->data(ExpandedRole).toBool(); }
  void SetExpanded(Node* node, bool on);

  // The ID of a key: the number it starts with (0 when none).
  static qint64 NodeID(const QString& key);
  static qint64 NodeID(const Node* node) { return NodeID(Key(node)); }
  // Key of the placeholder below `key`.
  static QString DummyKey(const QString& key) { return key + QChar(13) + QLatin1Char('T'); }
  static bool IsDummy(const Node* node);
  // A group node's key ("12K"), not an item or placeholder.
  static bool IsGroupKey(const QString& key);

  // ---- Selection and drag ------------------------------------------------------
  Node* SelectedItem() const { return selected_; }
  void SetSelectedItem(Node* node);
  Node* DropHighlight() const { return dropHighlight_; }
  void SetDropHighlight(Node* node);

 Q_SIGNALS:
  void selectionChanged(dictionaries::Node* node);
  void expandedChanged(dictionaries::Node* node, bool expanded);
  void dropHighlightChanged(dictionaries::Node* node);

 private:
  Node* make(const QString& key, const QString& text, int image, int selectedImage, const QVariant& tag);
  Node* insertAt(Node* parent, int row, Node* item);
  void forget(Node* node);
  QStandardItem* container(Node* parent) { return parent ? parent : model_.invisibleRootItem(); }

  QStandardItemModel model_;
  QString tag_;
  bool checkboxes_ = false;
  QHash<QString, Node*> byKey_;
  Node* selected_ = nullptr;
  Node* dropHighlight_ = nullptr;
};

}  // namespace dictionaries
