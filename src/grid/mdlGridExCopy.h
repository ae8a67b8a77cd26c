#pragma once
// Moving selected rows between grids: the import dialog's rows into a bill
// or detail grid, and the two-list picker (">>" picks, "<<" gives back).

#include <QString>

namespace grid {
class FlexGridModel;
}

namespace grid::mdlGridEx {

// Adds the source's selected rows to the destination by their goods code
// (CLCode, else Code): unknown codes are painted red and deselected,
// duplicates (with duplicateCheck) skipped. goodsMode makes each row a goods
// line of that code; otherwise the row takes the source cells by key and a
// detail row object with a negative temporary id below the detail table's
// smallest (owner id in ObjID). With insertMode 1 each row goes in below the
// destination's current row and becomes current; the last such row is
// returned (-1 when none). Ends with a summary message. Goods mode needs the
// goods module's line services (a message names them when missing).
int GridCopySrcToDst(FlexGridModel& src, FlexGridModel& dst, int goodsMode, const QString& detailTable, qint64 ownerId,
                     int insertMode, int duplicateCheck, int dstCurrentRow = -1);
// Copies the selected source rows (leaves below the top level, or all with
// takeAll) to the destination by column key and hides them in the source
// (removes them with `remove`); a code already in the destination shows
// that row again instead. The picked row remembers its source row in the
// cell data of its column 1.
void GridSelSrcToDst(FlexGridModel& src, FlexGridModel& dst, bool takeAll, bool remove);
// Gives the selected picked rows back: their source rows show again.
void GridSelDstToSrc(FlexGridModel& picked, FlexGridModel& src);

}  // namespace grid::mdlGridEx
