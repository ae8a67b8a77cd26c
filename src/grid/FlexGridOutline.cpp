// FlexGridModel: the outline tree. Node rows are subtotal rows; a node's
// block runs from its row to the row before the next subtotal row of the same
// or a higher level (a lower level number). A plain row belongs to the
// nearest node above it. The parent of every row and the last row of every
// block are computed in one pass and kept until the rows change.

#include <algorithm>

#include "grid/FlexGridModel.h"

namespace grid {

// Walks the rows once with a stack of open nodes whose levels rise strictly from bottom to top.
// With one fixed row, seven rows in all and subtotal levels 1, 2, 1 in rows 1, 3, 5, row 5 closes
// rows 3 and 1, which both get last row 4, and row 5 itself ends at row 6.
void FlexGridModel::ensureOutline() const {
  if (!outlineDirty_ && parent_.size() == rows_.size()) return;
  const int n = Rows();
  parent_.assign(size_t(n), -1);
  lastRow_.resize(size_t(n));
  childCount_.assign(size_t(n), 0);
  std::vector<int> open;  // node rows whose blocks are still open
  for (int i = 0; i < n; ++i) {
    lastRow_[size_t(i)] = i;
    if (i < fixedRows_) continue;
    const Row& row = rows_[size_t(i)];
    if (row.subtotal) {
      // An equal level also closes the open node, so two nodes of level 2 become siblings. Levels
      // may skip: a level 3 node right under a level 1 node is its direct child.
      while (!open.empty() && rows_[size_t(open.back())].level >= row.level) {
        lastRow_[size_t(open.back())] = i - 1;
        open.pop_back();
      }
      parent_[size_t(i)] = open.empty() ? -1 : open.back();
      open.push_back(i);
    } else {
      parent_[size_t(i)] = open.empty() ? -1 : open.back();
    }
  }
  // No later row closed these nodes, so their blocks reach the end of the grid.
  for (int r : open) lastRow_[size_t(r)] = n - 1;
  // Plain rows count as children just as nodes do; deeper descendants do not.
  for (int i = 0; i < n; ++i)
    if (parent_[size_t(i)] >= 0) ++childCount_[size_t(parent_[size_t(i)])];
  outlineDirty_ = false;
}

void FlexGridModel::setOutlineCol(int c) {
  if (outlineCol_ == c) return;
  outlineCol_ = c;
  columnChanged(-1);
}

void FlexGridModel::setOutlineBar(int style) {
  if (outlineBar_ == style) return;
  outlineBar_ = style;
  columnChanged(-1);
}

int FlexGridModel::ParentNode(int r) const {
  if (!IsValidRow(r)) return -1;
  ensureOutline();
  return parent_[size_t(r)];
}

int FlexGridModel::NodeLastRow(int r) const {
  if (!IsValidRow(r)) return -1;
  ensureOutline();
  return lastRow_[size_t(r)];
}

int FlexGridModel::NodeChildren(int r) const {
  if (!IsValidRow(r) || r < fixedRows_) return 0;
  ensureOutline();
  return childCount_[size_t(r)];
}

int FlexGridModel::NodeLevel(int r) const {
  if (!IsValidRow(r)) return 0;
  if (rows_[size_t(r)].subtotal) return rows_[size_t(r)].level;
  const int p = ParentNode(r);
  return p < 0 ? 0 : rows_[size_t(p)].level + 1;
}

int FlexGridModel::GetNodeRow(int r, int relation) const {
  if (!IsValidRow(r) || r < fixedRows_) return -1;
  ensureOutline();
  const int p = parent_[size_t(r)];
  // A top-level row has all data rows as its search range, any other row the block of its parent.
  const int first = p < 0 ? fixedRows_ : p + 1;
  const int last = p < 0 ? Rows() - 1 : lastRow_[size_t(p)];
  auto isSibling = [this, p](int x) { return parent_[size_t(x)] == p; };
  switch (relation) {
    case NodeParent:
      return p;
    case NodeFirstChild:
      // Blocks are contiguous, so when r has children the row right below it is the first of them.
      return NodeChildren(r) > 0 ? r + 1 : -1;
    case NodeLastChild:
      // Searches backwards because the last row of the block may belong to a deeper node.
      for (int x = lastRow_[size_t(r)]; x > r; --x)
        if (parent_[size_t(x)] == r) return x;
      return -1;
    case NodeFirstSibling:
      for (int x = first; x <= last; ++x)
        if (isSibling(x)) return x;
      return -1;
    case NodeLastSibling:
      for (int x = last; x >= first; --x)
        if (isSibling(x)) return x;
      return -1;
    case NodeNextSibling: {
      const int x = lastRow_[size_t(r)] + 1;
      // The bound is tested first: after the grid's last row x equals Rows(), and isSibling would
      // read past the end of parent_.
      return x <= last && isSibling(x) ? x : -1;
    }
    case NodePreviousSibling:
      for (int x = r - 1; x >= first; --x)
        if (isSibling(x)) return x;
      return -1;
    default:
      return -1;
  }
}

// The whole block from r to end moves and keeps its levels. Targets are worked out before
// moveRowBlock, while the outline still describes the old order.
int FlexGridModel::MoveNode(int r, int move) {
  if (!IsValidRow(r) || r < fixedRows_) return -1;
  ensureOutline();
  const int end = lastRow_[size_t(r)];
  const int size = end - r + 1;
  switch (move) {
    case NodeMoveUp: {
      const int prev = GetNodeRow(r, NodePreviousSibling);
      if (prev < 0) return -1;
      moveRowBlock(r, end, prev);
      return prev;
    }
    case NodeMoveDown: {
      const int next = GetNodeRow(r, NodeNextSibling);
      if (next < 0) return -1;
      // The new start is r plus the size of the next sibling's block. With r = 3, end = 4 and the
      // next block in rows 5 to 7, dest is 3 + 3 = 6, so the two rows end up in 6 and 7.
      const int dest = r + (NodeLastRow(next) - next + 1);
      moveRowBlock(r, end, dest);
      return dest;
    }
    case NodeMoveFirst: {
      const int first = GetNodeRow(r, NodeFirstSibling);
      // A node that is already first stays and its own row is returned, whereas NodeMoveUp answers
      // -1 there.
      if (first >= 0 && first != r) moveRowBlock(r, end, first);
      return first < 0 ? r : first;
    }
    case NodeMoveLast: {
      const int last = GetNodeRow(r, NodeLastSibling);
      if (last < 0 || last == r) return r;
      // Lines up the ends of both blocks: if the last sibling ends at row 9 and two rows move,
      // they start at 9 - 2 + 1 = 8.
      const int dest = NodeLastRow(last) - size + 1;
      moveRowBlock(r, end, dest);
      return dest;
    }
    default:
      return -1;
  }
}

int FlexGridModel::AddNode(int r, int relation, const QString& text) {
  if (!IsValidRow(r) || r < fixedRows_) return -1;
  // For a plain row this is its parent's level + 1. If r has level 2 and its block ends at row 8,
  // a last child goes in at row 9 with level 3, a next sibling at row 9 with level 2.
  const int level = NodeLevel(r);
  int pos = -1, newLevel = level;
  switch (relation) {
    case NodeFirstChild: pos = r + 1; newLevel = level + 1; break;
    case NodeLastChild: pos = NodeLastRow(r) + 1; newLevel = level + 1; break;
    case NodeNextSibling: pos = NodeLastRow(r) + 1; break;
    case NodePreviousSibling: pos = r; break;
    default: return -1;
  }
  // Outline column 0 counts as not chosen; the label then goes into the first column after the
  // fixed ones, or the last column if all are fixed.
  const int labelCol = outlineCol_ > 0 ? outlineCol_ : std::min(fixedCols_, Cols() - 1);
  return InsertSubtotalRow(pos, newLevel, text, labelCol);
}

bool FlexGridModel::IsRowShown(int r) const {
  if (!IsValidRow(r) || rows_[size_t(r)].hidden) return false;
  ensureOutline();
  for (int p = parent_[size_t(r)]; p >= 0; p = parent_[size_t(p)])
    if (rows_[size_t(p)].collapsed) return false;
  return true;
}

std::vector<bool> FlexGridModel::ShownRows() const {
  ensureOutline();
  const int n = Rows();
  std::vector<bool> shown(static_cast<size_t>(n)), open(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int p = parent_[size_t(i)];
    const bool reachable = p < 0 || open[size_t(p)];
    shown[size_t(i)] = reachable && !rows_[size_t(i)].hidden;
    // The hidden flag is left out on purpose: a hidden node does not hide its sub-rows, the same
    // answer IsRowShown gives. Parents lie above their children, so open[p] is already settled
    // when a child reads it.
    open[size_t(i)] = reachable && !rows_[size_t(i)].collapsed;
  }
  return shown;
}

bool FlexGridModel::HasCollapsedNodes() const { return collapsedCount_ > 0; }

}  // namespace grid
