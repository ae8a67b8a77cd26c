#pragma once
// Merged cells of a grid, computed from its texts and merge flags.
//
// Header (fixed rows), in every merge mode but 0: within a row whose
// MergeRow flag is set, neighbouring visible cells with the same non-empty
// text merge across; then, within a column whose MergeCol flag is set, a
// cell merges with the one above when both have the same text and the same
// extent across. So a two-row header whose column keeps one caption in both
// rows shows one tall cell, and a caption over two columns one wide cell.
//
// Data rows, in modes 1 to 4: the same rule for data cells (rows with
// MergeRow across, columns with MergeCol down). Modes 3 and 4 restrict a
// column's merges to the ranges its left neighbour merged ("restricted by
// columns"), so a group column splits the columns to its right.
//
// Empty cells never merge, so empty header captions stay separate cells.

#include <QVector>

namespace grid {

class FlexGridModel;

struct CellSpan {
  int row = 0;
  int col = 0;
  int rows = 1;
  int cols = 1;
  bool operator==(const CellSpan&) const = default;
};

// Spans (more than one cell each) of the fixed rows over columns
// firstCol .. Cols()-1.
QVector<CellSpan> HeaderSpans(const FlexGridModel& model, int firstCol);
// Spans of the data rows (empty unless the merge mode merges data).
QVector<CellSpan> DataSpans(const FlexGridModel& model);

}  // namespace grid
