/*
 * Wraps a goods line for storage as row data and unwraps it again; both line grids get RowMtl and
 * setRowMtl from here, built on their own RowData and setRowData.
 */
#include "goods/MtlRowObject.h"

#include "goods/GoodsValues.h"
#include "goods/LineGrid.h"

namespace goods {

void MtlRowObject::SetXQDate(const QString& text) {
  const QDateTime d = values::DateOf(text);
  if (d.isValid()) line_->XQDate = d;
}

QVariant RowDataOfLine(const MtlPtr& line) {
  // A null line becomes an empty variant, so setRowMtl with null clears the row's data.
  return line ? grid::RowObjectData(std::make_shared<MtlRowObject>(line)) : QVariant();
}

MtlPtr LineOfRowObject(const grid::GridRowObject* object) {
  const auto* row = dynamic_cast<const MtlRowObject*>(object);
  return row ? row->line() : nullptr;
}

MtlPtr LineOfRowData(const QVariant& rowData) { return LineOfRowObject(grid::RowObjectOf(rowData).get()); }

MtlPtr LineGrid::RowMtl(int r) const { return r >= 0 && r < Rows() ? LineOfRowData(RowData(r)) : nullptr; }

void LineGrid::setRowMtl(int r, const MtlPtr& line) {
  if (r >= 0 && r < Rows()) setRowData(r, RowDataOfLine(line));
}

}  // namespace goods
