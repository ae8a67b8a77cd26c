/*
 * Wraps a shared row object in a QVariant and unwraps it again, accepting only that exact stored
 * type.
 */
#include "grid/GridRowObject.h"

namespace grid {

QVariant RowObjectData(const GridRowObjectPtr& object) { return QVariant::fromValue(object); }

GridRowObjectPtr RowObjectOf(const QVariant& rowData) {
  if (rowData.metaType() != QMetaType::fromType<GridRowObjectPtr>()) return nullptr;
  return rowData.value<GridRowObjectPtr>();
}

}  // namespace grid
