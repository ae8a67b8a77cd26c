#pragma once
// Drawing printed pages of a computed report with QPainter: onto a printer,
// a PDF writer or an image alike. Only the rows of the page asked for are
// worked out and drawn.

#include <QImage>
#include <QPainter>
#include <QRectF>

#include "reports/templates/Pages.h"

namespace reports {

// Paints page `index` (from 0) so that the paper fills `paper`, a rectangle
// in the painter's device coordinates.
void PaintPage(QPainter& painter, const Report& report, const Pagination& pages, int index, const QRectF& paper);

// The page as an image, 96 dots per inch times the zoom.
QImage RenderPage(const Report& report, const Pagination& pages, int index, double zoom = 1.0);

// Every page into a PDF file. False (with the reason) when the file cannot be written.
bool WritePdf(const Report& report, const Pagination& pages, const QString& path, QString* error = nullptr);

}  // namespace reports
