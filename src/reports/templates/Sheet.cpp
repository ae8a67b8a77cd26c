/*
 * Holds a report template as a grid of cells with styles, merged blocks, floating pictures,
 * charts, header rows and one detail zone, and keeps these in step when rows or columns come and
 * go. Rows and columns count from 1 while the vectors behind them count from 0. Reads go through
 * At, which accepts any position, and most cell changes through edit, which needs a valid one.
 * Cells store a style number, and AddStyle gives equal styles the same number. The merge index is
 * derived from the list of merges and rebuilt when it is next needed. The functions at the end
 * convert between cell addresses such as B12 and numbers.
 */
#include "reports/templates/Sheet.h"

#include <algorithm>

#include "reports/templates/Formula.h"

namespace reports {

namespace {

// At returns a reference, so it needs a lasting cell to show for positions that are outside the
// sheet or not stored.
const Cell kEmptyCell;

quint64 cellKey(int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); }

}  // namespace

// Puts the corners in order, so r1 <= r2 and c1 <= c2 hold whichever corner comes first.
CellRange::CellRange(int row1, int col1, int row2, int col2)
    : r1(std::min(row1, row2)), c1(std::min(col1, col2)), r2(std::max(row1, row2)), c2(std::max(col1, col2)) {}

Sheet::Sheet(int rows, int cols) {
  // Style 0 is the default and has to exist before anything else, since StyleById falls back on it
  // for unknown numbers.
  styles_.push_back(CellStyle{});
  styleIndex_.insert(styles_.front(), 0);
  SetRows(rows);
  SetCols(cols);
  // Cleared last, so that sizing a new sheet does not count as a change.
  modified_ = false;
}

void Sheet::SetRows(int n) {
  n = std::max(0, n);
  if (n == Rows()) return;
  cells_.resize(size_t(n));
  rowHeights_.resize(size_t(n), 0);
  // A merge that reaches past the new end is removed whole, not cut. The detail zone below is
  // treated the same way, while the header rows are only shortened.
  merges_.erase(std::remove_if(merges_.begin(), merges_.end(), [n](const CellRange& m) { return m.r2 > n; }),
                merges_.end());
  if (headerRows_ > n) headerRows_ = n;
  if (detailLast_ > n) detailFirst_ = detailLast_ = 0;
  touch();
}

void Sheet::SetCols(int n) {
  n = std::max(0, n);
  if (n == cols_) return;
  cols_ = n;
  colWidths_.resize(size_t(n), 0);
  for (auto& row : cells_)
    if (int(row.size()) > n) row.resize(size_t(n));
  merges_.erase(std::remove_if(merges_.begin(), merges_.end(), [n](const CellRange& m) { return m.c2 > n; }),
                merges_.end());
  touch();
}

const Cell& Sheet::At(int r, int c) const {
  if (!IsValid(r, c)) return kEmptyCell;
  const auto& row = cells_[size_t(r - 1)];
  // In a row that stores 3 cells, column 5 is valid but has no cell yet, so the shared empty one
  // is returned.
  return size_t(c) <= row.size() ? row[size_t(c - 1)] : kEmptyCell;
}

// Gives a cell for writing and fills the row up to that column first. The caller must have checked
// the position. The reference holds only until the same row is resized, for example by an edit
// further to the right.
Cell& Sheet::edit(int r, int c) {
  auto& row = cells_[size_t(r - 1)];
  if (row.size() < size_t(c)) row.resize(size_t(c));
  modified_ = true;
  return row[size_t(c - 1)];
}

void Sheet::SetText(int r, int c, const QString& text) {
  if (IsValid(r, c)) edit(r, c).text = text;
}

void Sheet::SetFormula(int r, int c, const QString& formula) {
  if (!IsValid(r, c)) return;
  QString f = formula.trimmed();
  // SUM(A1:A3) is stored as =SUM(A1:A3). An empty text gets no sign, so it clears the formula.
  if (!f.isEmpty() && !f.startsWith('=')) f.prepend('=');
  edit(r, c).formula = f;
}

void Sheet::SetUserNumber(const CellRange& range, int value) {
  for (int r = std::max(1, range.r1); r <= std::min(Rows(), range.r2); ++r)
    for (int c = std::max(1, range.c1); c <= std::min(cols_, range.c2); ++c) edit(r, c).userNumber = value;
}

void Sheet::SetUserString(const CellRange& range, const QString& value) {
  for (int r = std::max(1, range.r1); r <= std::min(Rows(), range.r2); ++r)
    for (int c = std::max(1, range.c1); c <= std::min(cols_, range.c2); ++c) edit(r, c).userString = value;
}

void Sheet::SetPicture(int r, int c, PicturePtr picture) {
  if (IsValid(r, c)) edit(r, c).picture = std::move(picture);
}

void Sheet::ClearContents(const CellRange& range) {
  for (int r = std::max(1, range.r1); r <= std::min(Rows(), range.r2); ++r)
    for (int c = std::max(1, range.c1); c <= std::min(cols_, range.c2); ++c) {
      // Cells with nothing to clear are skipped, because edit would create them and mark the sheet
      // as modified. Style, user number and user string stay in the cells that are cleared.
      if (At(r, c).text.isEmpty() && At(r, c).formula.isEmpty() && !At(r, c).picture) continue;
      Cell& cell = edit(r, c);
      cell.text.clear();
      cell.formula.clear();
      cell.picture.reset();
    }
}

void Sheet::SetStyleId(int r, int c, int id) {
  if (!IsValid(r, c) || id < 0 || id >= StyleCount()) return;
  // Setting the number a cell already has must neither create the cell nor count as a change.
  if (At(r, c).style == id) return;
  edit(r, c).style = id;
}

const CellStyle& Sheet::StyleById(int id) const {
  return id >= 0 && id < StyleCount() ? styles_[size_t(id)] : styles_.front();
}

// Looks the style up before adding it, so that many cells can share one entry. The number is the
// position in styles_, and cells hold on to it, so entries must not be moved or removed.
int Sheet::AddStyle(const CellStyle& style) {
  const auto it = styleIndex_.constFind(style);
  if (it != styleIndex_.constEnd()) return it.value();
  styles_.push_back(style);
  const int id = StyleCount() - 1;
  styleIndex_.insert(style, id);
  return id;
}

void Sheet::SetNumberStyle(const CellRange& range, NumberStyle style, int decimals) {
  ModifyStyle(range, [&](CellStyle& s) {
    s.numberStyle = style;
    // Decimals are held between 0 and 6; a request for 9 gives 6.
    s.decimals = std::clamp(decimals, 0, 6);
  });
}

void Sheet::SetHAlign(const CellRange& range, HAlign align) {
  ModifyStyle(range, [&](CellStyle& s) { s.hAlign = align; });
}

void Sheet::SetVAlign(const CellRange& range, VAlign align) {
  ModifyStyle(range, [&](CellStyle& s) { s.vAlign = align; });
}

namespace {

// Which sides of cell (r, c) a border kind touches within the range.
std::array<bool, 4> sidesOf(BorderKind kind, const CellRange& g, int r, int c) {
  // The lists in braces run left, top, right, bottom and have to agree with the values of kLeft,
  // kTop, kRight and kBottom. For Inner on a block of 2 by 2, the top left cell gets only its
  // right and bottom sides.
  const bool top = r == g.r1, bottom = r == g.r2, left = c == g.c1, right = c == g.c2;
  std::array<bool, 4> s{};
  switch (kind) {
    case BorderKind::All: s = {true, true, true, true}; break;
    case BorderKind::Outer: s = {left, top, right, bottom}; break;
    case BorderKind::Top: s[kTop] = top; break;
    case BorderKind::Bottom: s[kBottom] = bottom; break;
    case BorderKind::Left: s[kLeft] = left; break;
    case BorderKind::Right: s[kRight] = right; break;
    case BorderKind::TopBottom: s[kTop] = top; s[kBottom] = bottom; break;
    case BorderKind::LeftRight: s[kLeft] = left; s[kRight] = right; break;
    case BorderKind::Inner: s = {!left, !top, !right, !bottom}; break;
    case BorderKind::InnerHorizontal: s[kTop] = !top; s[kBottom] = !bottom; break;
    case BorderKind::InnerVertical: s[kLeft] = !left; s[kRight] = !right; break;
  }
  return s;
}

}  // namespace

void Sheet::DrawBorder(const CellRange& range, BorderKind kind, LineStyle style, QRgb color) {
  const CellRange g(std::max(1, range.r1), std::max(1, range.c1), std::min(Rows(), range.r2),
                    std::min(cols_, range.c2));
  for (int r = g.r1; r <= g.r2; ++r)
    for (int c = g.c1; c <= g.c2; ++c) {
      const auto sides = sidesOf(kind, g, r, c);
      if (std::none_of(sides.begin(), sides.end(), [](bool b) { return b; })) continue;
      // Works on a copy and registers it as a style of its own. Changing the shared entry would
      // draw the border on all other cells with that number.
      CellStyle s = StyleById(At(r, c).style);
      for (int k = 0; k < 4; ++k)
        if (sides[size_t(k)]) s.borders[size_t(k)] = {style, color};
      SetStyleId(r, c, AddStyle(s));
    }
}

void Sheet::ClearBorder(const CellRange& range, BorderKind kind) {
  const CellRange g(std::max(1, range.r1), std::max(1, range.c1), std::min(Rows(), range.r2),
                    std::min(cols_, range.c2));
  // Takes one side off one cell. Neighbours beyond the sheet's edge, such as column 0, are turned
  // away by IsValid, and a side without a line is left alone so that no needless style is looked
  // up or added.
  auto clearSide = [this](int r, int c, int side) {
    if (!IsValid(r, c) || StyleById(At(r, c).style).borders[size_t(side)].style == LineStyle::None) return;
    CellStyle s = StyleById(At(r, c).style);
    s.borders[size_t(side)] = {};
    SetStyleId(r, c, AddStyle(s));
  };
  for (int r = g.r1; r <= g.r2; ++r)
    for (int c = g.c1; c <= g.c2; ++c) {
      const auto sides = sidesOf(kind, g, r, c);
      // A line is the edge of two cells: the neighbour's side goes too, or it would still show.
      if (sides[kLeft]) clearSide(r, c, kLeft), clearSide(r, c - 1, kRight);
      if (sides[kRight]) clearSide(r, c, kRight), clearSide(r, c + 1, kLeft);
      if (sides[kTop]) clearSide(r, c, kTop), clearSide(r - 1, c, kBottom);
      if (sides[kBottom]) clearSide(r, c, kBottom), clearSide(r + 1, c, kTop);
    }
}

int Sheet::RowHeight(int r) const {
  if (r < 1 || r > Rows()) return kDefaultRowHeight;
  const int h = rowHeights_[size_t(r - 1)];
  // A stored 0 stands for the default height, which is also what SetRowHeight leaves for a
  // negative value.
  return h > 0 ? h : kDefaultRowHeight;
}

void Sheet::SetRowHeight(int r, int px) {
  if (r < 1 || r > Rows()) return;
  rowHeights_[size_t(r - 1)] = std::max(0, px);
  modified_ = true;
}

int Sheet::ColWidth(int c) const {
  if (c < 1 || c > cols_) return kDefaultColWidth;
  const int w = colWidths_[size_t(c - 1)];
  return w > 0 ? w : kDefaultColWidth;
}

void Sheet::SetColWidth(int c, int px) {
  if (c < 1 || c > cols_) return;
  colWidths_[size_t(c - 1)] = std::max(0, px);
  modified_ = true;
}

// Passes each stored formula through ShiftFormulaRefs, with a positive delta for insertion and a
// negative one for deletion. The cells are moved before this is called, so the formulas of moved
// cells are included.
void Sheet::shiftFormulas(bool rows, int at, int delta) {
  for (auto& row : cells_)
    for (Cell& cell : row)
      if (!cell.formula.isEmpty()) cell.formula = ShiftFormulaRefs(cell.formula, rows, at, delta);
}

// Inserts rows before row `at`; Rows() + 1 appends them. A valid pattern row lends the new rows
// its cell styles, its height and the merges that lie within it, but no text, formulas or user
// values.
void Sheet::InsertRows(int at, int count, int patternRow) {
  if (count <= 0) return;
  at = std::clamp(at, 1, Rows() + 1);
  std::vector<Cell> pattern;
  int patternHeight = 0;
  std::vector<CellRange> patternMerges;
  // The pattern is copied before the insertion, as its row may move or its storage be reallocated.
  if (patternRow >= 1 && patternRow <= Rows()) {
    for (const Cell& c : cells_[size_t(patternRow - 1)]) {
      Cell p;
      p.style = c.style;
      pattern.push_back(p);
    }
    patternHeight = rowHeights_[size_t(patternRow - 1)];
    for (const CellRange& m : merges_)
      if (m.r1 == patternRow && m.r2 == patternRow) patternMerges.push_back(m);
  }
  cells_.insert(cells_.begin() + (at - 1), size_t(count), pattern);
  rowHeights_.insert(rowHeights_.begin() + (at - 1), size_t(count), patternHeight);
  shiftFormulas(true, at, count);
  for (CellRange& m : merges_) {
    // With 2 rows inserted at 5, a merge over rows 5 to 7 moves to 7 to 9, one over 3 to 6 grows
    // to 3 to 8, and one ending at row 4 stays.
    if (m.r1 >= at) m.r1 += count, m.r2 += count;
    else if (m.r2 >= at) m.r2 += count;  // a merge the new rows fall into grows
  }
  for (int i = 0; i < count; ++i)
    for (CellRange m : patternMerges) merges_.push_back({at + i, m.c1, at + i, m.c2});
  for (FloatingPicture& p : floating_)
    if (p.row >= at) p.row += count;
  shiftCharts(true, at, count);
  // Rows put in directly below the header do not join it: with 2 header rows, inserting at 2
  // extends the header and inserting at 3 does not. The detail zone follows the same rule at its
  // lower end.
  if (headerRows_ >= at) headerRows_ += count;
  if (detailFirst_ > 0) {
    if (detailFirst_ >= at) detailFirst_ += count, detailLast_ += count;
    else if (detailLast_ >= at) detailLast_ += count;
  }
  touch();
}

// Deletes rows and pulls up or shortens everything that refers to them. The count is cut at the
// sheet's end, and nothing happens if no row is left to delete.
void Sheet::DeleteRows(int first, int count) {
  first = std::max(1, first);
  count = std::min(count, Rows() - first + 1);
  if (count <= 0) return;
  const int last = first + count - 1;
  cells_.erase(cells_.begin() + (first - 1), cells_.begin() + last);
  rowHeights_.erase(rowHeights_.begin() + (first - 1), rowHeights_.begin() + last);
  shiftFormulas(true, first, -count);
  std::vector<CellRange> kept;
  for (CellRange m : merges_) {
    if (m.r2 < first) {
      kept.push_back(m);
      continue;
    }
    if (m.r1 > last) {
      m.r1 -= count, m.r2 -= count;
      kept.push_back(m);
      continue;
    }
    // The merge loses its deleted rows.
    const int r1 = m.r1 < first ? m.r1 : first;
    // With rows 4 to 5 deleted, a merge over 3 to 6 becomes 3 to 4 and one over 5 to 8 becomes 4
    // to 6. One over 4 to 5 gets the end 3, below its start, and goes, as does a block left with a
    // single cell.
    const int r2 = m.r2 > last ? m.r2 - count : first - 1;
    if (r2 >= r1 && !(r1 == r2 && m.c1 == m.c2)) kept.push_back({r1, m.c1, r2, m.c2});
  }
  merges_ = kept;
  // Pictures anchored in the deleted rows go first. Moving the others up before that could bring
  // them into the range and delete them too.
  floating_.erase(std::remove_if(floating_.begin(), floating_.end(),
                                 [&](const FloatingPicture& p) { return p.row >= first && p.row <= last; }),
                  floating_.end());
  for (FloatingPicture& p : floating_)
    if (p.row > last) p.row -= count;
  shiftCharts(true, first, -count);
  // The header loses only its own deleted rows: with 4 header rows and rows 4 to 5 deleted, max(3,
  // 2) leaves 3.
  if (headerRows_ >= first) headerRows_ = std::max(first - 1, headerRows_ - count);
  if (detailFirst_ > 0) {
    auto move = [&](int r) { return r > last ? r - count : (r >= first ? first : r); };
    // The start moves to the first row that remains and the end to the last one. If rows 4 to 5
    // were the whole zone, this gives 4 and 3, and the sheet has no zone any more.
    const int f = move(detailFirst_), l = detailLast_ > last ? detailLast_ - count : std::min(detailLast_, first - 1);
    if (l < f || l < 1) detailFirst_ = detailLast_ = 0;
    else detailFirst_ = f, detailLast_ = l;
  }
  touch();
}

void Sheet::InsertCols(int at, int count) {
  if (count <= 0) return;
  at = std::clamp(at, 1, cols_ + 1);
  for (auto& row : cells_)
    if (int(row.size()) >= at) row.insert(row.begin() + (at - 1), size_t(count), Cell{});
  colWidths_.insert(colWidths_.begin() + (at - 1), size_t(count), 0);
  cols_ += count;
  shiftFormulas(false, at, count);
  for (CellRange& m : merges_) {
    if (m.c1 >= at) m.c1 += count, m.c2 += count;
    else if (m.c2 >= at) m.c2 += count;
  }
  for (FloatingPicture& p : floating_)
    if (p.col >= at) p.col += count;
  shiftCharts(false, at, count);
  touch();
}

void Sheet::DeleteCols(int first, int count) {
  first = std::max(1, first);
  count = std::min(count, cols_ - first + 1);
  if (count <= 0) return;
  const int last = first + count - 1;
  for (auto& row : cells_) {
    if (int(row.size()) < first) continue;
    // A row may end inside the deleted columns: with 4 stored cells and columns 3 to 6 deleted,
    // only cells 3 and 4 are erased.
    row.erase(row.begin() + (first - 1), row.begin() + std::min<int>(last, int(row.size())));
  }
  colWidths_.erase(colWidths_.begin() + (first - 1), colWidths_.begin() + last);
  cols_ -= count;
  shiftFormulas(false, first, -count);
  std::vector<CellRange> kept;
  for (CellRange m : merges_) {
    if (m.c2 < first) {
      kept.push_back(m);
    } else if (m.c1 > last) {
      m.c1 -= count, m.c2 -= count;
      kept.push_back(m);
    } else {
      // The same cut as in DeleteRows, on columns: with 3 to 4 deleted, a merge over 2 to 5
      // becomes 2 to 3.
      const int c1 = m.c1 < first ? m.c1 : first;
      const int c2 = m.c2 > last ? m.c2 - count : first - 1;
      if (c2 >= c1 && !(c1 == c2 && m.r1 == m.r2)) kept.push_back({m.r1, c1, m.r2, c2});
    }
  }
  merges_ = kept;
  floating_.erase(std::remove_if(floating_.begin(), floating_.end(),
                                 [&](const FloatingPicture& p) { return p.col >= first && p.col <= last; }),
                  floating_.end());
  for (FloatingPicture& p : floating_)
    if (p.col > last) p.col -= count;
  shiftCharts(false, first, -count);
  touch();
}

void Sheet::InsertCells(const CellRange& range) {
  const int n = range.Rows();
  // The sheet grows by the height of the range first, so the cells pushed down from the last rows
  // have somewhere to go.
  SetRows(Rows() + n);
  for (int c = range.c1; c <= std::min(range.c2, cols_); ++c) {
    // Runs from the bottom up, so each cell is read before the one above it is written over it.
    for (int r = Rows(); r >= range.r1 + n; --r) {
      Cell moved = At(r - n, c);
      edit(r, c) = moved;
    }
    for (int r = range.r1; r < range.r1 + n; ++r) edit(r, c) = Cell{};
  }
  touch();
}

// Closes the gap from below within the range's columns, so this loop runs downwards. The sheet
// keeps its row count: with 10 rows and rows 4 to 5 removed, row 4 takes row 6, row 8 takes row
// 10, and rows 9 and 10 become blank.
void Sheet::DeleteCells(const CellRange& range) {
  const int n = range.Rows();
  for (int c = range.c1; c <= std::min(range.c2, cols_); ++c) {
    for (int r = range.r1; r <= Rows(); ++r) {
      Cell moved = r + n <= Rows() ? At(r + n, c) : Cell{};
      edit(r, c) = moved;
    }
  }
  touch();
}

bool Sheet::Merge(const CellRange& range) {
  const CellRange g(std::max(1, range.r1), std::max(1, range.c1), std::min(Rows(), range.r2),
                    std::min(cols_, range.c2));
  if (g.IsSingle() || g.r2 < g.r1 || g.c2 < g.c1) return false;
  // Older blocks that overlap the new one are undone first, since the merge index can name only
  // one block per cell.
  Unmerge(g);
  merges_.push_back(g);
  touch();
  return true;
}

// Removes whole blocks, even those the range touches in a single cell.
void Sheet::Unmerge(const CellRange& range) {
  const auto before = merges_.size();
  merges_.erase(std::remove_if(merges_.begin(), merges_.end(), [&](const CellRange& m) { return m.Intersects(range); }),
                merges_.end());
  if (merges_.size() != before) touch();
}

// Enters each covered cell with the position of its block in merges_. Any change to that list
// makes the positions wrong, so it must be followed by setting mergeIndexDirty_.
void Sheet::rebuildMergeIndex() const {
  mergeIndex_.clear();
  for (size_t i = 0; i < merges_.size(); ++i) {
    const CellRange& m = merges_[i];
    for (int r = m.r1; r <= m.r2; ++r)
      for (int c = m.c1; c <= m.c2; ++c) mergeIndex_.insert(cellKey(r, c), int(i));
  }
  mergeIndexDirty_ = false;
}

CellRange Sheet::MergedRange(int r, int c) const {
  if (merges_.empty()) return CellRange::Single(r, c);
  // Rebuilt on reading, so a series of merges costs one rebuild and not one each.
  if (mergeIndexDirty_) rebuildMergeIndex();
  const auto it = mergeIndex_.constFind(cellKey(r, c));
  return it == mergeIndex_.constEnd() ? CellRange::Single(r, c) : merges_[size_t(it.value())];
}

bool Sheet::SetHeaderRows(int n) {
  n = std::clamp(n, 0, Rows());
  for (const CellRange& m : merges_)
    if (n > 0 && m.r1 <= n && m.r2 > n) return false;
  headerRows_ = n;
  modified_ = true;
  return true;
}

void Sheet::AddChart(const SheetChart& chart) {
  charts_.push_back(chart);
  touch();
}

void Sheet::SetChart(int index, const SheetChart& chart) {
  if (index < 0 || index >= int(charts_.size())) return;
  charts_[size_t(index)] = chart;
  touch();
}

void Sheet::RemoveChart(int index) {
  if (index < 0 || index >= int(charts_.size())) return;
  charts_.erase(charts_.begin() + index);
  touch();
}

int Sheet::ChartAt(int r, int c) const {
  // Where charts overlap, the one added earlier is found.
  for (size_t i = 0; i < charts_.size(); ++i)
    if (charts_[i].place.Contains(r, c)) return int(i);
  return -1;
}

// Inserted rows or columns at `at` (delta > 0) move the blocks of the charts
// below them and widen the blocks they fall into; deleted ones (delta < 0,
// from `at`) narrow them, and a chart whose place or data is gone goes.
void Sheet::shiftCharts(bool rows, int at, int delta) {
  auto move = [&](int& lo, int& hi) {
    if (delta > 0) {
      if (lo >= at) lo += delta;
      if (hi >= at) hi += delta;
      return true;
    }
    // Deleting 2 rows from 4 gives the last deleted row 4 + 2 - 1 = 5. A block over 3 to 6 then
    // becomes 3 to 4, while one over 4 to 5 becomes 4 to 3 and is reported as gone.
    const int last = at - delta - 1;
    lo = lo > last ? lo + delta : std::min(lo, at);
    hi = hi > last ? hi + delta : std::min(hi, at - 1);
    return hi >= lo;
  };
  std::vector<SheetChart> kept;
  for (SheetChart ch : charts_) {
    const bool place = rows ? move(ch.place.r1, ch.place.r2) : move(ch.place.c1, ch.place.c2);
    const bool data = rows ? move(ch.data.r1, ch.data.r2) : move(ch.data.c1, ch.data.c2);
    if (place && data) kept.push_back(ch);
  }
  charts_ = std::move(kept);
}

void Sheet::SetDetailZone(int first, int last) {
  // Bounds that do not fit the sheet remove the zone, as 0 and 0 stand for none; they are not cut
  // to fit.
  if (first < 1 || last < first || last > Rows()) first = last = 0;
  detailFirst_ = first;
  detailLast_ = last;
  modified_ = true;
}

QString ColumnLetters(int col) {
  QString s;
  while (col > 0) {
    // Letters have no zero, hence the col - 1. Column 28 gives 27 % 26 = 1, a B, then 27 / 26 = 1,
    // an A, so AB; column 26 gives Z and stops.
    const int d = (col - 1) % 26;
    s.prepend(QChar('A' + d));
    col = (col - 1) / 26;
  }
  return s;
}

int ColumnFromLetters(const QString& letters) {
  if (letters.isEmpty()) return 0;
  int col = 0;
  for (const QChar ch : letters) {
    const QChar u = ch.toUpper();
    if (u < 'A' || u > 'Z') return 0;
    // The way back from ColumnLetters: AB is 1 * 26 + 2 = 28. 0 is never a column, so it serves as
    // the answer for text that names none.
    col = col * 26 + (u.unicode() - 'A' + 1);
  }
  return col;
}

QString CellAddress(int r, int c) { return ColumnLetters(c) + QString::number(r); }

std::optional<std::pair<int, int>> ParseCellAddress(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isLetter()) ++i;
  // Both parts are needed: neither B nor 12 is an address, and $B$12 fails because it does not
  // begin with a letter.
  if (i == 0 || i == text.size()) return std::nullopt;
  bool ok = false;
  const int r = text.mid(i).toInt(&ok);
  const int c = ColumnFromLetters(text.left(i));
  if (!ok || r < 1 || c < 1) return std::nullopt;
  // Row first, then column: B12 gives 12 and 2.
  return std::make_pair(r, c);
}

std::optional<CellRange> ParseCellRange(const QString& text) {
  const QStringList p = text.trimmed().toUpper().split(':');
  if (p.size() > 2) return std::nullopt;
  const auto a = ParseCellAddress(p.value(0).trimmed());
  // A single address stands for both corners. With a colon both sides must parse, so A1: is
  // refused, while C5:A2 is accepted and put in order as A2:C5 by CellRange.
  const auto b = p.size() > 1 ? ParseCellAddress(p.value(1).trimmed()) : a;
  if (!a || !b) return std::nullopt;
  return CellRange(a->first, a->second, b->first, b->second);
}

}  // namespace reports
