/*
 * Finds the merged cells of a grid from its texts and merge flags and returns them as rectangles.
 * HeaderSpans and DataSpans pick the visible rows and columns, and Compute does the rest for both.
 * It first finds the runs across each merging row, then goes through the columns from left to
 * right and extends those runs downwards. Inside Compute, i, j and the runs are positions in the
 * lists of visible rows and columns; they become grid numbers only when a span is written.
 */
#include "grid/FlexMerge.h"

#include <unordered_map>
#include <vector>

#include "grid/FlexGridModel.h"

namespace grid {

namespace {

// Both ends are inclusive; a cell that does not merge has start equal to end.
struct Run {
  int start;
  int end;
};

// rows and cols are the visible rows and columns to consider, in order;
// spans may cover hidden rows and columns lying between them.
QVector<CellSpan> Compute(const FlexGridModel& m, const std::vector<int>& rows, const std::vector<int>& cols,
                          bool restrictByLeft) {
  QVector<CellSpan> out;
  const int nr = int(rows.size()), nc = int(cols.size());
  if (nr == 0 || nc == 0) return out;

  // Across: only rows that may merge.
  std::unordered_map<int, std::vector<Run>> across;
  for (int i = 0; i < nr; ++i) {
    const int r = rows[size_t(i)];
    if (!m.MergeRow(r)) continue;
    std::vector<Run> runs(static_cast<size_t>(nc));
    for (int j = 0; j < nc;) {
      const QString t = m.TextMatrix(r, cols[size_t(j)]);
      int k = j;
      if (!t.isEmpty())
        while (k + 1 < nc && m.TextMatrix(r, cols[size_t(k + 1)]) == t) ++k;
      for (int x = j; x <= k; ++x) runs[size_t(x)] = {j, k};
      j = k + 1;
    }
    across.emplace(i, std::move(runs));
  }
  auto runOf = [&across](int i, int j) {
    const auto it = across.find(i);
    // A row without MergeRow has no entry in across, so each of its cells is a run of one.
    return it == across.end() ? Run{j, j} : it->second[size_t(j)];
  };

  // Down, column by column; leftRun[i] is the first row index of the run
  // holding row i in the previous column.
  std::vector<int> leftRun(static_cast<size_t>(nr)), curRun(static_cast<size_t>(nr));
  bool haveLeft = false;
  for (int j = 0; j < nc; ++j) {
    const int c = cols[size_t(j)];
    const bool down = m.MergeCol(c);
    for (int i = 0; i < nr;) {
      const Run h = runOf(i, j);
      const QString t = m.TextMatrix(rows[size_t(i)], c);
      int k = i;
      // A run across is handled at its first column only, otherwise it would be reported again for
      // each column it covers.
      if (down && h.start == j && !t.isEmpty()) {
        while (k + 1 < nr) {
          const Run h2 = runOf(k + 1, j);
          // Both rows must have the same extent across, or the span would not be a rectangle.
          if (h2.start != h.start || h2.end != h.end) break;
          if (m.TextMatrix(rows[size_t(k + 1)], c) != t) break;
          // If the left column reads A, A, B, leftRun is 0, 0, 2, so equal texts here merge over
          // the first two rows and stop before the third.
          if (restrictByLeft && haveLeft && leftRun[size_t(k + 1)] != leftRun[size_t(k)]) break;
          ++k;
        }
      }
      // Single cells are recorded too. A column without MergeCol therefore gives each row its own
      // run, and in the restricted modes the column to its right cannot merge down.
      for (int x = i; x <= k; ++x) curRun[size_t(x)] = i;
      if (h.start == j && (k > i || h.end > h.start)) {
        CellSpan s;
        s.row = rows[size_t(i)];
        // Counted in grid rows: visible rows 2 and 5 give 4 rows, with the hidden rows 3 and 4
        // inside the span.
        s.rows = rows[size_t(k)] - s.row + 1;
        s.col = cols[size_t(h.start)];
        s.cols = cols[size_t(h.end)] - s.col + 1;
        out.push_back(s);
      }
      i = k + 1;
    }
    leftRun.swap(curRun);
    haveLeft = true;
  }
  return out;
}

std::vector<int> VisibleCols(const FlexGridModel& m, int first) {
  std::vector<int> cols;
  for (int c = std::max(first, 0); c < m.Cols(); ++c)
    if (!m.ColHidden(c)) cols.push_back(c);
  return cols;
}

}  // namespace

QVector<CellSpan> HeaderSpans(const FlexGridModel& m, int firstCol) {
  if (m.MergeCells() == MergeNever) return {};
  std::vector<int> rows;
  for (int r = 0; r < m.FixedRows() && r < m.Rows(); ++r)
    if (!m.RowHidden(r)) rows.push_back(r);
  return Compute(m, rows, VisibleCols(m, firstCol), false);
}

QVector<CellSpan> DataSpans(const FlexGridModel& m) {
  const int mode = m.MergeCells();
  if (mode < MergeFree || mode > MergeRestrictAll) return {};
  // Takes in collapsed nodes as well as hidden flags, which RowHidden alone would not.
  const std::vector<bool> shown = m.ShownRows();
  std::vector<int> rows;
  for (int r = m.FixedRows(); r < m.Rows(); ++r)
    if (shown[size_t(r)]) rows.push_back(r);
  const bool restrict = mode == MergeRestrictColumns || mode == MergeRestrictAll;
  return Compute(m, rows, VisibleCols(m, m.FixedCols()), restrict);
}

}  // namespace grid
