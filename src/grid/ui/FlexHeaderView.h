#pragma once
// The headers of FlexGrid. FlexHeaderView (top) draws all fixed rows at once,
// one band per fixed row, with merged cells; its sections are the grid's
// columns, so resizing a column works on any header row. FlexRowHeader (left)
// is column 0, the row-number column, one section per data row.

#include <QHeaderView>
#include <QVector>

#include "grid/FlexMerge.h"

namespace grid {

class FlexGrid;

class FlexHeaderView : public QHeaderView {
  Q_OBJECT

 public:
  explicit FlexHeaderView(FlexGrid* grid);

  QSize sizeHint() const override;
  void invalidateSpans() { spansDirty_ = true; viewport()->update(); }
  const QVector<CellSpan>& spans() const;
  // Fixed row at a y position of the header (-1 when none).
  int fixedRowAt(int y) const;
  // Rectangle of fixed cell (r, c) in header viewport coordinates, merged
  // cells included (empty when hidden or covered).
  QRect fixedCellRect(int r, int c) const;
  // Paints the fixed rows of column 0 (the corner above the row numbers).
  void paintCorner(QPainter& p, const QRect& rect) const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void paintSection(QPainter*, const QRect&, int) const override {}

 private:
  QVector<int> rowTops() const;

  FlexGrid* grid_;
  mutable QVector<CellSpan> spans_;
  mutable bool spansDirty_ = true;
};

class FlexRowHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit FlexRowHeader(FlexGrid* grid);
  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  FlexGrid* grid_;
};

}  // namespace grid
