/*
 * Keeps a grid as a vector of rows whose cells hold a text and an optional QVariant. A number read
 * prefers the QVariant and otherwise parses the text, so both cell writers set the pair together.
 * Reads outside the grid give empty results and writes there are dropped, so a failed ColIndex can
 * be passed straight on.
 */
#include "bills/BillGridTable.h"

#include "goods/GoodsValues.h"

namespace bills {

BillGridTable::BillGridTable(const QStringList& keys, int fixedRows) : fixedRows_(fixedRows) {
  // ColIndex skips the empty key of column 0. The keys must be in place before setRows, which
  // sizes the rows by Cols().
  keys_ << QString() << keys;
  setRows(fixedRows);
}

void BillGridTable::setRows(int n) {
  n = std::max(n, 0);
  rows_.resize(size_t(n));
  for (Row& r : rows_) r.cells.resize(size_t(Cols()));
}

int BillGridTable::ColIndex(const QString& key) const {
  for (int c = 0; c < Cols(); ++c)
    if (!keys_[c].isEmpty() && keys_[c].compare(key, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

QString BillGridTable::TextMatrix(int r, int c) const { return inside(r, c) ? rows_[r].cells[c].text : QString(); }

void BillGridTable::setTextMatrix(int r, int c, const QString& text) {
  if (!inside(r, c)) return;
  rows_[r].cells[c].text = text;
  // Without this DecimalMatrix would keep returning the old value instead of the number in the new
  // text.
  rows_[r].cells[c].value = QVariant();
}

core::Decimal BillGridTable::DecimalMatrix(int r, int c) const {
  if (!inside(r, c)) return {};
  const Cell& cell = rows_[r].cells[c];
  if (cell.value.isValid()) return goods::values::NumberOf(cell.value);
  return core::Decimal::LeadingNumber(cell.text);
}

FeePtr BillGridTable::RowFee(int r) const { return r >= 0 && r < Rows() ? rows_[r].fee : FeePtr(); }

void BillGridTable::setRowFee(int r, FeePtr fee) {
  if (r >= 0 && r < Rows()) rows_[r].fee = std::move(fee);
}

void BillGridTable::setValueMatrix(int r, int c, const QVariant& value, const QString& shown) {
  if (!inside(r, c)) return;
  rows_[r].cells[c].text = shown;
  rows_[r].cells[c].value = value;
}

int BillGridTable::AddRow() {
  setRows(Rows() + 1);
  return Rows() - 1;
}

void BillGridTable::setRowValues(int r, const QVariantMap& values) {
  for (auto it = values.begin(); it != values.end(); ++it) {
    const int c = ColIndex(it.key());
    if (c < 0) continue;
    const QVariant& v = it.value();
    // Text stores no value, so "12" becomes a number only when DecimalMatrix reads it.
    if (v.typeId() == QMetaType::QString) setTextMatrix(r, c, v.toString());
    else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
      setTextMatrix(r, c, goods::values::DateText(goods::values::DateOf(v)));
    else setValueMatrix(r, c, v, goods::values::NumberText(goods::values::NumberOf(v)));
  }
}

}  // namespace bills
