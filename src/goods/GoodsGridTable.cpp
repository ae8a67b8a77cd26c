/*
 * Keeps a goods grid as a vector of rows, each with one cell per column, a shared goods line and a
 * selected flag. Columns are found through two hashes, the lower-case keys and a cache of
 * spellings already asked for. A cell carries a text and a value; the two setters keep them in
 * step, and number reads prefer the value. Cell access outside the grid reads as empty and writes
 * nothing.
 */
#include "goods/GoodsGridTable.h"

#include <algorithm>

#include "goods/GoodsValues.h"

namespace goods {

// Keys "Code" and "Name" give three columns, with Code at 1 and Name at 2. Of two keys differing
// only in case, the later column wins.
GoodsGridTable::GoodsGridTable(const QStringList& keys, int fixedRows)
    : cols_(int(keys.size()) + 1), fixedRows_(std::max(fixedRows, 0)) {
  for (int i = 0; i < keys.size(); ++i) keys_.insert(keys[i].toLower(), i + 1);
  setRows(fixedRows_);
}

void GoodsGridTable::setRows(int n) {
  const size_t before = rows_.size();
  rows_.resize(size_t(std::max(n, 0)));
  // Only rows added by this call need cells; cell() relies on every row holding cols_ of them.
  for (size_t i = before; i < rows_.size(); ++i) rows_[i].cells.resize(size_t(cols_));
}

// Keys are found without regard to case, as the grid control finds them. A
// key asked for again is answered from the spelling it was asked with, so
// writing thousands of rows folds each key once.
int GoodsGridTable::ColIndex(const QString& key) const {
  if (const auto it = asked_.constFind(key); it != asked_.constEnd()) return *it;
  const int c = keys_.value(key.toLower(), -1);
  asked_.insert(key, c);
  return c;
}

void GoodsGridTable::setColKey(int c, const QString& key) {
  if (c < 0 || c >= cols_) return;
  keys_.insert(key.toLower(), c);
  // Cached answers may be outdated now, including a -1 for a key that had no column until this
  // call.
  asked_.clear();
}

const GoodsGridTable::Cell* GoodsGridTable::cell(int r, int c) const {
  if (r < 0 || r >= Rows() || c < 0 || c >= cols_) return nullptr;
  return &rows_[size_t(r)].cells[size_t(c)];
}

GoodsGridTable::Cell* GoodsGridTable::cell(int r, int c) {
  return const_cast<Cell*>(static_cast<const GoodsGridTable*>(this)->cell(r, c));
}

QString GoodsGridTable::TextMatrix(int r, int c) const {
  const Cell* x = cell(r, c);
  return x ? x->text : QString();
}

void GoodsGridTable::setTextMatrix(int r, int c, const QString& text) {
  if (Cell* x = cell(r, c)) {
    x->text = text;
    // An old value left here would win over the new text in DecimalMatrix.
    x->value = QVariant();
  }
}

core::Decimal GoodsGridTable::DecimalMatrix(int r, int c) const {
  const Cell* x = cell(r, c);
  if (!x) return {};
  return x->value.isValid() ? core::Decimal::FromVariant(x->value) : core::Decimal::LeadingNumber(x->text);
}

void GoodsGridTable::setValueMatrix(int r, int c, const QVariant& value) {
  Cell* x = cell(r, c);
  if (!x) return;
  if (value.userType() == qMetaTypeId<core::Decimal>())
    x->text = values::NumberText(value.value<core::Decimal>());
  else
    x->text = value.toString();
  x->value = value;
}

MtlPtr GoodsGridTable::RowMtl(int r) const { return r >= 0 && r < Rows() ? rows_[size_t(r)].line : nullptr; }

void GoodsGridTable::setRowMtl(int r, MtlPtr line) {
  if (r >= 0 && r < Rows()) rows_[size_t(r)].line = std::move(line);
}

void GoodsGridTable::setCellBackColor(int r1, int c1, int r2, int c2, int colour) {
  // Corners may come in either order and are cut to the grid: with 5 rows, r1 = 7 and r2 = 3
  // colour rows 3 and 4.
  for (int r = std::max(std::min(r1, r2), 0); r <= std::min(std::max(r1, r2), Rows() - 1); ++r)
    for (int c = std::max(std::min(c1, c2), 0); c <= std::min(std::max(c1, c2), cols_ - 1); ++c)
      rows_[size_t(r)].cells[size_t(c)].back = colour;
}

int GoodsGridTable::CellBackColor(int r, int c) const {
  const Cell* x = cell(r, c);
  return x ? x->back : 0;
}

bool GoodsGridTable::IsSelected(int r) const { return r >= 0 && r < Rows() && rows_[size_t(r)].selected; }

void GoodsGridTable::setIsSelected(int r, bool on) {
  if (r >= 0 && r < Rows()) rows_[size_t(r)].selected = on;
}

void GoodsGridTable::RemoveItem(int r) {
  // Later rows move up by one, so removing several by index must run from the last to the first.
  // Fixed rows are not protected.
  if (r >= 0 && r < Rows()) rows_.erase(rows_.begin() + r);
}

}  // namespace goods
