#pragma once
// Internal to the database layer: the rows of one result in memory. Cells are
// kept in blocks, so a large result grows without copying what it holds.

#include <algorithm>
#include <vector>

#include <QStringList>
#include <QVariant>

#include "core/db/DbValue.h"

namespace core {

class RowSet {
 public:
  QStringList names;                 // as the recordset shows them
  std::vector<dbvalue::Kind> kinds;

  int columns() const { return int(names.size()); }
  int rows() const { return columns() == 0 ? 0 : int(count_ / size_t(columns())); }

  // Appends one cell; a row is complete after columns() cells.
  template <class... A>
  void add(A&&... a) {
    if (blocks_.empty() || blocks_.back().size() == blockCells()) {
      blocks_.emplace_back();
      // Room for the whole block at once: only the part written is ever
      // touched, and a block this size comes back to the allocator whole.
      blocks_.back().reserve(blockCells());
    }
    blocks_.back().emplace_back(std::forward<A>(a)...);
    ++count_;
  }
  const QVariant& at(int row, int col) const { return blocks_[size_t(row) / kBlockRows][inBlock(row, col)]; }
  QVariant& at(int row, int col) { return blocks_[size_t(row) / kBlockRows][inBlock(row, col)]; }

  void clearRows() {
    blocks_.clear();
    count_ = 0;
  }
  void addEmptyRow() {
    // A row never straddles two blocks: a block holds whole rows.
    if (columns() == 0) return;
    add();
    std::vector<QVariant>& block = blocks_.back();
    block.resize(block.size() + size_t(columns() - 1));
    count_ += size_t(columns() - 1);
  }
  void removeLastRow();
  void removeRow(int row);

 private:
  static constexpr size_t kBlockRows = 2048;
  size_t rowCells() const { return size_t(std::max(columns(), 1)); }
  size_t blockCells() const { return rowCells() * kBlockRows; }
  size_t inBlock(int row, int col) const { return (size_t(row) % kBlockRows) * size_t(columns()) + size_t(col); }
  const QVariant& cell(size_t i) const { return blocks_[i / blockCells()][i % blockCells()]; }
  QVariant& cell(size_t i) { return blocks_[i / blockCells()][i % blockCells()]; }

  std::vector<std::vector<QVariant>> blocks_;
  size_t count_ = 0;
};

inline void RowSet::removeLastRow() {
  for (int c = 0; c < columns() && count_ > 0; ++c) {
    blocks_.back().pop_back();
    if (blocks_.back().empty()) blocks_.pop_back();
    --count_;
  }
}

inline void RowSet::removeRow(int row) {
  const size_t cols = size_t(columns());
  for (size_t i = size_t(row) * cols; i + cols < count_; ++i) cell(i) = std::move(cell(i + cols));
  removeLastRow();
}

}  // namespace core
