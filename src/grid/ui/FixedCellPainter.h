#pragma once
// Drawing of fixed cells (header rows, the row-number column, further fixed
// columns), shared by the header, the row header, the corner and the cell
// delegate so that all fixed cells look alike.

#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

class QPainter;

namespace grid {

class FlexGridModel;

struct FixedCellLook {
  QString text;
  int alignment = 4;        // AlignmentCode
  bool wordWrap = false;
};

// Paints cell (r, c) of the model into rect: its back colour or the button
// face, the grid lines on its right and bottom edges, its picture and text.
void PaintFixedCell(QPainter& p, const QRect& rect, const FlexGridModel& model, int r, int c,
                    const FixedCellLook& look, const QPalette& palette, const QFont& font);

}  // namespace grid
