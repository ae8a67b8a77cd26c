#pragma once
// Columns a window adds or shows at run time: one column per size of a
// goods' size group, the approval columns of batch approval, and the row
// mark picture.

namespace grid {
class FlexGridModel;
}

namespace grid::mdlGridEx {

// Hides every size column (header "尺码…"), then shows or adds (before the
// column SizeEx, in the group's order) the columns of the group's sizes,
// keyed size id + "K". A group the size source does not know changes
// nothing; adding to a grid without SizeEx fails (logged).
void GridUpdateSizeColList(int sizeGroupId, FlexGridModel& grid, bool noCaptions);
// Approval state 1: @AuthNote, @AuthNoPass, @AuthPass; any other state:
// @AuthSubmit; then the hidden @IsLock; each moved to column 1.
void GridAddAuthCols(FlexGridModel& grid, int authState);
// Hides or shows the column @AuthSubmit when the grid has it.
void GridShowAuthSubmit(FlexGridModel& grid, bool hide);
// Mark 1 shows the mark picture in column 0 of the row; anything else removes it.
void GridSetMarkPicture(FlexGridModel& grid, int row, int mark);

}  // namespace grid::mdlGridEx
