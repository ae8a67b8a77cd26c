/*
 * Holds a small typed table in memory that an analysis fills cell by cell, sorts and finally turns
 * into a recordset. Cells are addressed by row number and case-insensitive column name; Set
 * ignores an unknown place and Get returns an invalid value for it.
 */
#include "analyses/ResultTable.h"

#include <algorithm>

#include "core/Decimal.h"
#include "core/db/Recordset.h"
#include "core/db/RowSet.h"

namespace analyses {

ResultTable::ResultTable(std::vector<Column> columns) : columns_(std::move(columns)) {}

int ResultTable::ColumnIndex(const QString& name) const {
  for (int i = 0; i < Columns(); ++i)
    if (columns_[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int ResultTable::AddRow() {
  // Each cell starts as a null of its column's type, so a cell never set still has a type.
  QVariantList row;
  for (const Column& c : columns_) {
    switch (c.kind) {
      case Kind::Integer: row << QVariant(QMetaType::fromType<int>()); break;
      case Kind::Decimal: row << QVariant(QMetaType::fromType<core::Decimal>()); break;
      default: row << QVariant(QMetaType::fromType<QString>()); break;
    }
  }
  rows_.push_back(row);
  return Rows() - 1;
}

void ResultTable::Set(int row, const QString& column, const QVariant& value) {
  const int c = ColumnIndex(column);
  if (c >= 0 && row >= 0 && row < Rows()) rows_[size_t(row)][c] = value;
}

QVariant ResultTable::Get(int row, const QString& column) const {
  const int c = ColumnIndex(column);
  return c >= 0 && row >= 0 && row < Rows() ? rows_[size_t(row)][c] : QVariant();
}

int ResultTable::FindRow(const QString& column, const QString& text) const {
  const int c = ColumnIndex(column);
  if (c < 0) return -1;
  for (int r = 0; r < Rows(); ++r)
    if (core::dbvalue::ToText(rows_[size_t(r)][c]) == text) return r;
  return -1;
}

void ResultTable::SortBy(const QString& column, bool descending, int firstRow, int lastRow) {
  const int c = ColumnIndex(column);
  if (c < 0) return;
  if (lastRow < 0 || lastRow >= Rows()) lastRow = Rows() - 1;
  if (firstRow >= lastRow) return;
  // Both ends are included, so a total row can stay put: with five rows, sorting 0 to 3 leaves row
  // 4 last. Values compare as decimals, and equal ones keep their order.
  std::stable_sort(rows_.begin() + firstRow, rows_.begin() + lastRow + 1, [&](const QVariantList& a, const QVariantList& b) {
    const core::Decimal x = core::Decimal::FromVariant(a[c]), y = core::Decimal::FromVariant(b[c]);
    return descending ? y < x : x < y;
  });
}

core::RecordsetPtr ResultTable::ToRecordset() const {
  core::RowSet set;
  for (const Column& c : columns_) {
    set.names << c.name;
    set.kinds.push_back(c.kind);
  }
  for (const QVariantList& row : rows_)
    for (const QVariant& v : row) set.add(v);
  // The empty session pointer makes a recordset tied to no database; it holds its own copy of the
  // cells.
  return std::make_shared<core::Recordset>(std::weak_ptr<core::DbSession>(), std::move(set), QString());
}

}  // namespace analyses
