#pragma once
// The approval columns of a list grid (@AuthPass, @AuthNoPass, @AuthNote,
// @AuthSubmit and the hidden @IsLock): which cells the user may edit, and
// how a tick spreads. They live in the grid only; the batch approval reads
// them.

#include <QString>

namespace grid {
class FlexGridModel;
}

namespace doclist {

// A tick cell's value: "True", "-1", "1" and "true" are ticked.
bool IsTicked(const QString& text);

// The edit gate of the record grid: only the approval cells of a row that
// is not locked may be edited; every other cell is read-only in the list.
bool IsAuthCellEditable(const grid::FlexGridModel& grid, int row, const QString& columnKey);

// After the tick column `columnKey` of `row` changed: pass and not pass
// exclude each other per row, and a tick on the select-all row (the first
// data row of an approval list) goes to every row, locked rows excepted.
// `selectAllRow` false: the list has no select-all row.
void GridAuthSel(grid::FlexGridModel& grid, const QString& columnKey, int row, bool selectAllRow);

// The approval view chosen in the navigation: submitting belongs to the
// records not submitted or sent back ("未提交/未通过": the batch submit and
// its tick column show); "等待办理" and "办理审结" take the button away; any
// other view leaves the button as it stands.
struct ApprovalView {
  bool submit = false;
  bool done = false;
};
ApprovalView ApprovalViewOf(const QString& navigationText);

}  // namespace doclist
