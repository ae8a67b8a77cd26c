/*
 * Keeps a grid as a vector of rows, each with its own vector of cells, and finds columns through
 * two hashes. Text and number access goes through cell(), which answers null outside the table, so
 * a bad index reads as empty and writes nothing. A cell holds text and an optional typed value:
 * the writers set both together, and DecimalMatrix prefers the value.
 */
#include "goods/LineTable.h"

#include <algorithm>

#include "goods/GoodsValues.h"

namespace goods {

LineTable::LineTable(const QStringList& keys, int fixedRows) : fixedRows_(std::max(fixedRows, 0)) {
  keys_ << QString() << keys;
  // Empty keys get no entry, and the first of two equal keys wins: "Code" and "code" both answer
  // column 1.
  for (int c = 1; c < keys_.size(); ++c)
    if (!keys_[c].isEmpty() && !index_.contains(keys_[c].toLower())) index_.insert(keys_[c].toLower(), c);
  setRows(fixedRows_);
}

void LineTable::setRows(int n) {
  const size_t before = rows_.size();
  rows_.resize(size_t(std::max(n, 0)));
  // Only added rows need cells; cell() checks c against Cols() alone and relies on this width.
  for (size_t i = before; i < rows_.size(); ++i) rows_[i].cells.resize(size_t(Cols()));
}

// Keys are found without regard to case, as the grid control finds them. A
// key asked for again is answered from the spelling it was asked with, so
// writing thousands of rows folds each key once.
int LineTable::ColIndex(const QString& key) const {
  if (const auto it = asked_.constFind(key); it != asked_.constEnd()) return *it;
  const int c = index_.value(key.toLower(), -1);
  // A miss is kept too, as -1, so an unknown key is also folded just once.
  asked_.insert(key, c);
  return c;
}

void LineTable::setColKey(int c, const QString& key) {
  if (c < 0 || c >= Cols()) return;
  // The old name may be indexed to another column with the same key; that entry must stay.
  if (index_.value(keys_[c].toLower(), -1) == c) index_.remove(keys_[c].toLower());
  keys_[c] = key;
  index_.insert(key.toLower(), c);
  // Remembered answers, the -1 ones included, may no longer hold.
  asked_.clear();
}

const LineTable::Cell* LineTable::cell(int r, int c) const {
  if (r < 0 || r >= Rows() || c < 0 || c >= Cols()) return nullptr;
  return &rows_[size_t(r)].cells[size_t(c)];
}

LineTable::Cell* LineTable::cell(int r, int c) {
  return const_cast<Cell*>(static_cast<const LineTable*>(this)->cell(r, c));
}

QString LineTable::TextMatrix(int r, int c) const {
  const Cell* x = cell(r, c);
  return x ? x->text : QString();
}

void LineTable::setTextMatrix(int r, int c, const QString& text) {
  if (Cell* x = cell(r, c)) {
    x->text = text;
    // Without this DecimalMatrix would go on answering the old value instead of the new text.
    x->value = QVariant();
  }
}

core::Decimal LineTable::DecimalMatrix(int r, int c) const {
  const Cell* x = cell(r, c);
  if (!x) return {};
  return x->value.isValid() ? values::NumberOf(x->value) : core::Decimal::LeadingNumber(x->text);
}

void LineTable::setValueMatrix(int r, int c, const QVariant& value) {
  const QString text = value.userType() == qMetaTypeId<core::Decimal>() ? values::NumberText(value.value<core::Decimal>())
                                                                       : value.toString();
  setValueMatrix(r, c, value, text);
}

void LineTable::setValueMatrix(int r, int c, const QVariant& value, const QString& shown) {
  if (Cell* x = cell(r, c)) {
    x->text = shown;
    x->value = value;
  }
}

QVariant LineTable::RowData(int r) const { return r >= 0 && r < Rows() ? rows_[size_t(r)].data : QVariant(); }

void LineTable::setRowData(int r, const QVariant& data) {
  if (r >= 0 && r < Rows()) rows_[size_t(r)].data = data;
}

void LineTable::setCellBackColor(int r1, int c1, int r2, int c2, int colour) {
  // Corners may come in either order and are clipped to the table: rows 5 to -2 of a four-row
  // table colour rows 0 to 3.
  for (int r = std::max(std::min(r1, r2), 0); r <= std::min(std::max(r1, r2), Rows() - 1); ++r)
    for (int c = std::max(std::min(c1, c2), 0); c <= std::min(std::max(c1, c2), Cols() - 1); ++c)
      rows_[size_t(r)].cells[size_t(c)].back = colour;
}

int LineTable::CellBackColor(int r, int c) const {
  const Cell* x = cell(r, c);
  return x ? x->back : 0;
}

bool LineTable::IsSelected(int r) const { return r >= 0 && r < Rows() && rows_[size_t(r)].selected; }

void LineTable::setIsSelected(int r, bool on) {
  if (r >= 0 && r < Rows()) rows_[size_t(r)].selected = on;
}

void LineTable::RemoveItem(int r) {
  // Later rows move up by one, so a loop that removes several rows must run from the bottom.
  if (r >= 0 && r < Rows()) rows_.erase(rows_.begin() + r);
}

int LineTable::AddRow() {
  setRows(Rows() + 1);
  return Rows() - 1;
}

void LineTable::setRowValues(int r, const QVariantMap& values) {
  // Runs in key order, so of two spellings of one column the later one stands.
  for (auto it = values.begin(); it != values.end(); ++it) {
    const int c = ColIndex(it.key());
    if (c < 0) continue;
    const QVariant& v = it.value();
    if (v.typeId() == QMetaType::QString)
      setTextMatrix(r, c, v.toString());
    else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
      setTextMatrix(r, c, values::DateText(values::DateOf(v)));
    else
      setValueMatrix(r, c, v, values::NumberText(values::NumberOf(v)));
  }
}

}  // namespace goods
