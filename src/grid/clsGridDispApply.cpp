// Laying a layout onto a grid, re-applying it, reading it back from a grid.

#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"
#include "grid/clsGridDisp.h"

namespace grid {

namespace {

// Key, captions of the header rows, width, type, format, hidden flag,
// alignment, no list, centred header and merging of one grid column.
void ApplyColumn(FlexGridModel& g, int c, const clsGridCol& col, int fixRows, bool captions) {
  g.setColKey(c, col.Key);
  if (captions)
    for (int r = 0; r < fixRows && r < g.Rows(); ++r) g.setTextMatrix(r, c, col.Caption);
  g.setColWidth(c, col.Width);
  g.setColDataType(c, col.DataType);
  g.setColFormat(c, col.Format);
  g.setColHidden(c, col.Hidden);
  g.setColAlignment(c, col.Alignment);
  g.setColComboList(c, QString());
  g.setFixedAlignment(c, AlignCenterCenter);
  g.setMergeCol(c, true);
}

// Header rows merge equal neighbours; one header row is 350 twips high,
// stacked ones 250.
void ApplyHeaderRows(FlexGridModel& g, int fixRows) {
  for (int r = 0; r < fixRows && r < g.Rows(); ++r) {
    g.setMergeRow(r, true);
    // Two header rows get 250 twips each, 500 together.
    g.setRowHeight(r, fixRows == 1 ? 350 : 250);
  }
}

}  // namespace

void clsGridDisp::LoadToGrid(FlexGridModel& g, bool withCaptions) {
  g.BeginBulk();
  g.setFixedCols(1);
  // The extra column is the row-number column: 12 layout columns make 13 grid columns.
  g.setCols(Count() + 1);
  if (withCaptions) {
    // Going through zero rows drops the old contents, data rows included. The header rows must
    // exist before they can be declared fixed.
    g.setRows(0);
    g.setRows(fixRows_);
    g.setFixedRows(fixRows_);
  }
  // The row-number column is at least 250 twips wide: 0 gives 250, 300 stays 300.
  g.setColWidth(0, fixColWidth_ > 250 ? fixColWidth_ : 250);
  // Merging is off while captions and columns change, and returns for the fixed cells at the end.
  g.setMergeCells(MergeNever);
  g.setWordWrap(wordWrap_ != 0);
  g.setRowHeightMin(rowHeightMin_);
  for (int i = 0; i < cols_.size(); ++i) ApplyColumn(g, i + 1, *cols_[i], fixRows_, withCaptions);
  if (withCaptions) ApplyHeaderRows(g, fixRows_);
  g.setMergeCells(MergeFixedOnly);
  g.EndBulk();
}

void clsGridDisp::UpdateGridDisp(FlexGridModel& g) {
  g.BeginBulk();
  g.setMergeCells(MergeNever);
  g.setWordWrap(wordWrap_ != 0);
  g.setRowHeightMin(rowHeightMin_);
  // Matching is by position alone, and ApplyColumn() also writes the key. On a grid with reordered
  // columns this would relabel them, so UpdateGridDispEx() is the one to use there. A grid of 5
  // columns takes at most 4 layout columns.
  for (int i = 0; i < cols_.size() && i + 1 < g.Cols(); ++i) ApplyColumn(g, i + 1, *cols_[i], fixRows_, true);
  ApplyHeaderRows(g, fixRows_);
  g.setMergeCells(MergeFixedOnly);
  g.EndBulk();
}

void clsGridDisp::UpdateGridDispEx(FlexGridModel* g) {
  if (!g) return;
  g->BeginBulk();
  g->setMergeCells(MergeNever);
  // This stays in the layout, so whoever shares the object sees the new header count.
  fixRows_ = g->FixedRows();
  g->setWordWrap(wordWrap_ != 0);
  g->setRowHeightMin(rowHeightMin_);
  for (int i = 0; i < cols_.size(); ++i) {
    const int c = g->ColIndex(cols_[i]->Key);
    if (c < 0) {
      // The bulk change must be closed on this way out too, as it is paired by hand here.
      g->EndBulk();
      return;
    }
    ApplyColumn(*g, c, *cols_[i], fixRows_, true);
    // A key found in column 5 with i = 1 moves to column 2. Columns shifted by the move do no
    // harm, because each pass looks its column up again by key.
    if (c != i + 1 && i + 1 < g->Cols()) g->setColPosition(c, i + 1);
  }
  ApplyHeaderRows(*g, fixRows_);
  g->setMergeCells(MergeFixedOnly);
  g->EndBulk();
}

void clsGridDisp::LoadFromGrid(const FlexGridModel& g) {
  Clear();
  for (int c = 1; c < g.Cols(); ++c) {
    // fixRows_ must be set beforehand, or the captions come out empty. Only the top header row is
    // read.
    const QString caption = fixRows_ > 0 ? g.TextMatrix(0, c) : QString();
    // The grid holds no sort number or search flag, so both become 0. A repeated key, including a
    // second empty one, is dropped by AddCol().
    AddCol(g.ColKey(c), caption, g.ColWidth(c), g.ColDataType(c), g.ColAlignment(c), g.ColFormat(c),
           g.ColHidden(c), 0, 0);
  }
}

QStringList clsGridDisp::KeyCaptions() const {
  QStringList items;
  for (const clsGridColPtr& c : cols_) items << c->Key + QLatin1Char('|') + c->Caption;
  return items;
}

}  // namespace grid
