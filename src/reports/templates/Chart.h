#pragma once
// The charts of a template: their figures read from the sheet (as typed, for
// the designer) or from a computed report (a data block over the detail zone
// covers every record), and their drawing with QPainter, so the preview, the
// printer, the PDF and the workbook show the same picture.

#include <optional>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QStringList>

#include "reports/templates/Report.h"

namespace reports {

struct ChartData {
  QStringList categories;
  QStringList series;                        // their names
  std::vector<std::vector<double>> values;   // per series, one per category
};

// The figures of the chart's data block from the sheet's own texts.
ChartData ChartDataOf(const Sheet& sheet, const SheetChart& chart);
// The figures of a computed report.
ChartData ChartDataOf(const Report& report, const SheetChart& chart);

// The report row the chart's place starts on (0 when it has none) and the
// size of its place in sheet pixels.
int ChartRow(const Report& report, const SheetChart& chart);
QSizeF ChartSize(const Sheet& sheet, const SheetChart& chart);

void PaintChart(QPainter& painter, const SheetChart& chart, const ChartData& data, const QRectF& rect);
QImage RenderChart(const SheetChart& chart, const ChartData& data, QSize size);

// The captions the wizard offers for the kinds, in ChartKind order.
QStringList ChartKindNames();

}  // namespace reports
