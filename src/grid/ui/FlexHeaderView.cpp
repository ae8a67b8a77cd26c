/*
 * Draws the top header and the left header of a grid, both taking their texts, sizes and merging
 * from the grid and its model. The top header's paintEvent paints the fixed rows itself from
 * rowTops and the cached spans, while QHeaderView supplies the column positions. It leaves out
 * column 0 when the model has a fixed column; paintCorner draws that part into a rectangle its
 * caller gives. After a change that affects merging, invalidateSpans must run, or spans() keeps
 * returning the old list.
 */
#include "grid/ui/FlexHeaderView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSet>

#include "grid/FlexGridModel.h"
#include "grid/ui/FixedCellPainter.h"
#include "grid/ui/FlexGrid.h"

namespace grid {

namespace {

// Row in the upper 32 bits, column in the lower: (1, 2) gives 4294967298 and (2, 1) gives
// 8589934593, so swapped pairs stay apart in the set of covered cells.
qint64 CellKey(int r, int c) { return (qint64(r) << 32) | quint32(c); }

FixedCellLook HeaderLook(const FlexGridModel& m, int r, int c, bool wrap) {
  FixedCellLook look;
  look.text = m.DisplayText(r, c);
  look.alignment = m.FixedAlignment(c);
  look.wordWrap = wrap;
  return look;
}

}  // namespace

FlexHeaderView::FlexHeaderView(FlexGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
  setSectionsMovable(false);
  setHighlightSections(false);
  setMinimumSectionSize(0);
}

QSize FlexHeaderView::sizeHint() const {
  return QSize(QHeaderView::sizeHint().width(), grid_->fixedRowsHeightPx());
}

const QVector<CellSpan>& FlexHeaderView::spans() const {
  if (spansDirty_) {
    const FlexGridModel& m = *grid_->model();
    // Merging starts at column 1 when there is a fixed column, because paintCorner merges column 0
    // on its own.
    spans_ = HeaderSpans(m, m.FixedCols() >= 1 ? 1 : 0);
    spansDirty_ = false;
  }
  return spans_;
}

// Holds one entry more than there are fixed rows: heights 20 and 30 give 0, 20, 50. Row r
// therefore runs from tops[r] to tops[r + 1], and the last entry is the bottom edge.
QVector<int> FlexHeaderView::rowTops() const {
  const int fixed = grid_->model()->FixedRows();
  QVector<int> tops(fixed + 1, 0);
  for (int r = 0; r < fixed; ++r) tops[r + 1] = tops[r] + grid_->rowPx(r);
  return tops;
}

// Ranges are half open, so a y on a border belongs to the lower row, and a row of height 0 is
// never hit.
int FlexHeaderView::fixedRowAt(int y) const {
  const QVector<int> tops = rowTops();
  for (int r = 0; r + 1 < tops.size(); ++r)
    if (y >= tops[r] && y < tops[r + 1]) return r;
  return -1;
}

// Any visible cell of a span, not just its first one, yields the rectangle of the whole span.
QRect FlexHeaderView::fixedCellRect(int r, int c) const {
  const QVector<int> tops = rowTops();
  if (r < 0 || r + 1 >= tops.size() || c < 0 || c >= count() || isSectionHidden(c)) return {};
  for (const CellSpan& s : spans()) {
    if (r < s.row || r >= s.row + s.rows || c < s.col || c >= s.col + s.cols) continue;
    const int last = s.col + s.cols - 1;
    const int x = sectionViewportPosition(s.col);
    return QRect(x, tops[s.row], sectionViewportPosition(last) + sectionSize(last) - x,
                 tops[s.row + s.rows] - tops[s.row]);
  }
  return QRect(sectionViewportPosition(c), tops[r], sectionSize(c), tops[r + 1] - tops[r]);
}

void FlexHeaderView::paintEvent(QPaintEvent* e) {
  QPainter p(viewport());
  p.fillRect(e->rect(), palette().color(QPalette::Window));
  const FlexGridModel& m = *grid_->model();
  const int fixed = m.FixedRows();
  if (fixed == 0 || count() == 0) return;
  const QVector<int> tops = rowTops();
  const int firstCol = m.FixedCols() >= 1 ? 1 : 0;
  const bool wrap = grid_->WordWrap();

  // Cells inside a span are skipped in the cell pass, so they don't draw their own text and
  // borders beneath the merged cell.
  QSet<qint64> covered;
  for (const CellSpan& s : spans())
    for (int r = s.row; r < s.row + s.rows; ++r)
      for (int c = s.col; c < s.col + s.cols; ++c) covered.insert(CellKey(r, c));

  int cFirst = logicalIndexAt(e->rect().left());
  int cLast = logicalIndexAt(e->rect().right());
  // logicalIndexAt returns -1 where no section lies, for instance right of the last column; the
  // range then opens to the first or last column.
  if (cFirst < 0) cFirst = 0;
  if (cLast < 0) cLast = count() - 1;
  for (int r = 0; r < fixed; ++r) {
    if (tops[r + 1] == tops[r]) continue;
    for (int c = std::max(cFirst, firstCol); c <= cLast; ++c) {
      if (isSectionHidden(c) || covered.contains(CellKey(r, c))) continue;
      const QRect rect(sectionViewportPosition(c), tops[r], sectionSize(c), tops[r + 1] - tops[r]);
      PaintFixedCell(p, rect, m, r, c, HeaderLook(m, r, c, wrap), palette(), font());
    }
  }
  // A span is drawn whole as soon as it touches the update area, even when its first column lies
  // outside the columns walked above.
  for (const CellSpan& s : spans()) {
    const QRect rect = fixedCellRect(s.row, s.col);
    if (rect.intersects(e->rect())) PaintFixedCell(p, rect, m, s.row, s.col, HeaderLook(m, s.row, s.col, wrap), palette(), font());
  }
}

void FlexHeaderView::paintCorner(QPainter& p, const QRect& rect) const {
  const FlexGridModel& m = *grid_->model();
  p.fillRect(rect, palette().color(QPalette::Button));
  if (m.FixedCols() < 1 || m.Cols() < 1) return;
  const QVector<int> tops = rowTops();
  // Neighbouring fixed rows with the same non-empty text in column 0 become one cell: "No", "No",
  // "" gives a cell over rows 0 and 1 and a separate one for row 2.
  const bool merge = m.MergeCells() != MergeNever && m.MergeCol(0);
  for (int r = 0; r < m.FixedRows();) {
    int last = r;
    const QString t = m.TextMatrix(r, 0);
    while (merge && !t.isEmpty() && last + 1 < m.FixedRows() && m.TextMatrix(last + 1, 0) == t) ++last;
    const QRect cell(rect.left(), rect.top() + tops[r], rect.width(), tops[last + 1] - tops[r]);
    PaintFixedCell(p, cell, m, r, 0, HeaderLook(m, r, 0, grid_->WordWrap()), palette(), font());
    r = last + 1;
  }
}

// ---------------------------------------------------------------- row header

FlexRowHeader::FlexRowHeader(FlexGrid* grid) : QHeaderView(Qt::Vertical, grid), grid_(grid) {
  setSectionsMovable(false);
  setHighlightSections(false);
  setMinimumSectionSize(1);
  // Fixed mode keeps the user from dragging row heights.
  setSectionResizeMode(QHeaderView::Fixed);
}

QSize FlexRowHeader::sizeHint() const {
  return QSize(TwipsToPixels(grid_->model()->ColWidth(0)), QHeaderView::sizeHint().height());
}

void FlexRowHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  const FlexGridModel& m = *grid_->model();
  // Sections count data rows only: with 2 fixed rows, section 0 is grid row 2, and automatic
  // numbering shows it as 1.
  const int r = logicalIndex + m.FixedRows();
  FixedCellLook look;
  look.text = grid_->AutoRowNumbers() ? QString::number(logicalIndex + 1) : m.DisplayText(r, 0);
  const int a = m.ColAlignment(0);
  look.alignment = a == AlignGeneral ? AlignCenterCenter : a;
  look.wordWrap = grid_->WordWrap();
  PaintFixedCell(*painter, rect, m, r, 0, look, palette(), font());
}

}  // namespace grid
