/*
 * Keeps a tree of keyed nodes in a QStandardItemModel together with a hash from key to node. The
 * model owns the nodes; the hash, the selection and the drop highlight only point at them, so
 * whatever destroys nodes has to clear those pointers first. Adding runs through make, which
 * rejects a duplicate key, and insertAt, which places the node and registers it. Listeners learn
 * of selection, expansion and highlight changes by signal.
 */
#include "dictionaries/IndexTree.h"

#include <functional>

namespace dictionaries {

IndexTree::IndexTree(QObject* parent) : QObject(parent) {}

IndexTree::~IndexTree() = default;

void IndexTree::SetCheckboxes(bool on) {
  checkboxes_ = on;
  for (Node* n : AllNodes()) {
    n->setCheckable(on);
    // A node that already carries a check state keeps it, so switching the boxes off and on does
    // not untick anything.
    if (on && !n->data(Qt::CheckStateRole).isValid()) n->setCheckState(Qt::Unchecked);
  }
}

// The new item belongs to nobody until insertAt puts it into the model, and its key is not
// registered before then.
Node* IndexTree::make(const QString& key, const QString& text, int image, int selectedImage, const QVariant& tag) {
  if (byKey_.contains(key)) return nullptr;
  auto* item = new QStandardItem(text);
  item->setEditable(false);
  item->setData(key, KeyRole);
  item->setData(tag, TagRole);
  item->setData(image, ImageRole);
  item->setData(selectedImage, SelectedImageRole);
  item->setData(false, ExpandedRole);
  if (checkboxes_) {
    item->setCheckable(true);
    item->setCheckState(Qt::Unchecked);
  }
  return item;
}

Node* IndexTree::insertAt(Node* parent, int row, Node* item) {
  // make returns null for a duplicate key; passing that through lets the Add methods chain the two
  // calls without a test of their own.
  if (!item) return nullptr;
  QStandardItem* c = container(parent);
  if (row < 0 || row > c->rowCount()) row = c->rowCount();
  c->insertRow(row, item);
  byKey_.insert(Key(item), item);
  return item;
}

Node* IndexTree::Add(Node* parent, const QString& key, const QString& text, int image, int selectedImage,
                     const QVariant& tag) {
  return insertAt(parent, -1, make(key, text, image, selectedImage, tag));
}

Node* IndexTree::AddBefore(Node* sibling, const QString& key, const QString& text, int image, int selectedImage,
                           const QVariant& tag) {
  if (!sibling) return nullptr;
  return insertAt(Parent(sibling), sibling->row(), make(key, text, image, selectedImage, tag));
}

Node* IndexTree::AddAfter(Node* sibling, const QString& key, const QString& text, int image, int selectedImage,
                          const QVariant& tag) {
  if (!sibling) return nullptr;
  return insertAt(Parent(sibling), sibling->row() + 1, make(key, text, image, selectedImage, tag));
}

// Clears the lookups for a whole branch. It has to run before the row is removed, because it still
// reads keys and children from the nodes.
void IndexTree::forget(Node* node) {
  for (int i = 0; i < node->rowCount(); ++i) forget(node->child(i));
  byKey_.remove(Key(node));
  if (selected_ == node) selected_ = nullptr;
  if (dropHighlight_ == node) dropHighlight_ = nullptr;
}

void IndexTree::Remove(Node* node) {
  if (!node) return;
  const bool wasSelected = selected_ != nullptr;
  forget(node);
  container(Parent(node))->removeRow(node->row());
  // Signals only if the selection lay inside the removed branch; a selection elsewhere is
  // unaffected.
  if (wasSelected && !selected_) Q_EMIT selectionChanged(nullptr);
}

void IndexTree::Clear() {
  // The pointers are dropped before model_.clear() destroys the nodes behind them.
  byKey_.clear();
  selected_ = nullptr;
  dropHighlight_ = nullptr;
  model_.clear();
}

bool IndexTree::Relocate(Node* node, Node* newParent, int row) {
  if (!node) return false;
  for (Node* p = newParent; p; p = Parent(p))
    if (p == node) return false;  // never under itself
  const bool wasSelected = selected_ == node;
  // takeRow hands the nodes over without deleting them, so pointers and hash entries stay valid.
  QList<QStandardItem*> taken = container(Parent(node))->takeRow(node->row());
  if (taken.isEmpty()) return false;
  QStandardItem* c = container(newParent);
  // The row counts after the node has been taken out. With A, B, C, D under one parent, moving B
  // to row 2 gives A, C, B, D.
  if (row < 0 || row > c->rowCount()) row = c->rowCount();
  c->insertRow(row, taken);
  // A relocated branch starts collapsed, as a freshly placed one would.
  std::function<void(Node*)> collapse = [&](Node* n) {
    // The role is set directly, so no expandedChanged is sent for these nodes.
    n->setData(false, ExpandedRole);
    for (int i = 0; i < n->rowCount(); ++i) collapse(n->child(i));
  };
  collapse(node);
  if (wasSelected) SetSelectedItem(node);
  return true;
}

bool IndexTree::SetKey(Node* node, const QString& key) {
  if (!node) return false;
  const QString old = Key(node);
  // Tested before the duplicate check, which would otherwise find the node's own key and refuse.
  if (old == key) return true;
  if (byKey_.contains(key)) return false;
  byKey_.remove(old);
  node->setData(key, KeyRole);
  byKey_.insert(key, node);
  return true;
}

QList<Node*> IndexTree::AllNodes() const {
  QList<Node*> out;
  out.reserve(byKey_.size());
  std::function<void(QStandardItem*)> walk = [&](QStandardItem* n) {
    for (int i = 0; i < n->rowCount(); ++i) {
      out << n->child(i);
      walk(n->child(i));
    }
  };
  walk(model_.invisibleRootItem());
  return out;
}

QList<Node*> IndexTree::TopNodes() const { return Children(model_.invisibleRootItem()); }

QList<Node*> IndexTree::Children(const Node* node) {
  QList<Node*> out;
  if (!node) return out;
  for (int i = 0; i < node->rowCount(); ++i) out << node->child(i);
  return out;
}

Node* IndexTree::Parent(const Node* node) { return node ? node->parent() : nullptr; }

Node* IndexTree::NextSibling(const Node* node) const {
  if (!node) return nullptr;
  // Qt reports no parent for a top-level node, so its siblings are looked up under the invisible
  // root.
  const QStandardItem* c = node->parent() ? node->parent() : model_.invisibleRootItem();
  return node->row() + 1 < c->rowCount() ? c->child(node->row() + 1) : nullptr;
}

Node* IndexTree::PreviousSibling(const Node* node) const {
  if (!node) return nullptr;
  const QStandardItem* c = node->parent() ? node->parent() : model_.invisibleRootItem();
  return node->row() > 0 ? c->child(node->row() - 1) : nullptr;
}

QString IndexTree::Key(const Node* node) { return node ? node->data(KeyRole).toString() : QString(); }

void IndexTree::SetExpanded(Node* node, bool on) {
  if (!node || node->data(ExpandedRole).toBool() == on) return;
  node->setData(on, ExpandedRole);
  Q_EMIT expandedChanged(node, on);
}

// "12K345C" gives 12, "-3K" gives -3, and "K" gives 0. Placeholders share their parent's ID, as
// their key starts with the parent's.
qint64 IndexTree::NodeID(const QString& key) {
  int i = 0;
  bool negative = false;
  if (i < key.size() && (key[i] == QLatin1Char('-') || key[i] == QLatin1Char('+'))) {
    negative = key[i] == QLatin1Char('-');
    ++i;
  }
  qint64 v = 0;
  bool any = false;
  // isDigit also accepts digits of other scripts; the limit of 128 keeps the subtraction of '0'
  // valid.
  for (; i < key.size() && key[i].isDigit() && key[i].unicode() < 128; ++i) {
    any = true;
    v = v * 10 + (key[i].unicode() - '0');
    // Stopping past 2^40 keeps the next multiplication by ten within 64 bits.
    if (v > (qint64(1) << 40)) break;
  }
  if (!any) return 0;
  return negative ? -v : v;
}

bool IndexTree::IsDummy(const Node* node) {
  return node && Key(node).endsWith(QString(QChar(13)) + QLatin1Char('T'));
}

bool IndexTree::IsGroupKey(const QString& key) {
  if (key.size() < 2 || !key.endsWith(QLatin1Char('K'))) return false;
  for (int i = 0; i < key.size() - 1; ++i)
    if (!key[i].isDigit() && !(i == 0 && key[i] == QLatin1Char('-'))) return false;
  return true;
}

void IndexTree::SetSelectedItem(Node* node) {
  // Signals even when the node is selected already, unlike SetDropHighlight; Relocate uses this to
  // announce the node again after a move.
  selected_ = node;
  Q_EMIT selectionChanged(node);
}

void IndexTree::SetDropHighlight(Node* node) {
  if (dropHighlight_ == node) return;
  dropHighlight_ = node;
  Q_EMIT dropHighlightChanged(node);
}

}  // namespace dictionaries
