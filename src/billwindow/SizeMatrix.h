#pragma once
// The size-matrix print of a goods bill: each line with the quantities of
// its sizes (the line grid's columns from the first captioned "尺码…" up to
// the one keyed SizeEx) goes into the work table JXC_IOCKCJBEx, which the
// template reads. A print replaces only its own bill's rows, in one unit:
// two desks printing two bills never empty each other's.

#include <QList>
#include <QString>

#include "core/db/DbTool.h"

namespace goods {
class LineGrid;
}

namespace billwindow {

inline constexpr int kSizeMatrixColumns = 12;  // M1 … M12

// The size columns of the line grid (caption in row 0).
QList<int> SizeColumns(const goods::LineGrid& grid);

// Writes the bill's lines into the work table and opens them for the
// template (with SumHK and the goods group name, by OrderNo; order type 58
// without the assembly rows, 57 only the lines going out). Null after a
// failure (logged; the work table keeps what it had).
core::RecordsetPtr GetSubRsEx(core::DbTool& db, const goods::LineGrid& grid, const QString& billCode, int orderType);

}  // namespace billwindow
