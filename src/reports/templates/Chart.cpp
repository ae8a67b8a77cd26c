/*
 * Reads a chart's figures from a sheet or a computed report and paints them as columns, lines or a
 * pie. Both ChartDataOf versions choose the rows and hand collect two callbacks, so the rules for
 * names and missing numbers are the same for either source. PaintChart draws the frame and title,
 * then gives the remaining area to paintPie or paintAxes; RenderChart does the same into an image.
 * Colours go by index, which ties each legend entry to its slice, columns or line.
 */
#include "reports/templates/Chart.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QFontMetricsF>

#include "reports/templates/PaperFont.h"

namespace reports {

namespace {

using CellText = std::function<QString(int row, int col)>;
using CellNumber = std::function<std::optional<double>(int row, int col)>;

// The block's first row names the series when it has more than one row; its
// first column names the categories when it has more than one column.
ChartData collect(const CellRange& data, const std::vector<int>& rows, const CellText& text, const CellNumber& number) {
  ChartData out;
  if (rows.empty()) return out;
  // A single row has to be the figures themselves, so the series are then numbered; likewise a
  // single column leaves the categories numbered from 1. A block of 3 rows by 3 columns gives two
  // series with two categories each.
  const bool namesRow = rows.size() > 1;
  const bool labelsCol = data.Cols() > 1;
  const int firstSeriesCol = labelsCol ? data.c1 + 1 : data.c1;
  for (int c = firstSeriesCol; c <= data.c2; ++c) {
    const QString name = namesRow ? text(rows.front(), c).trimmed() : QString();
    out.series << (name.isEmpty() ? QStringLiteral("系列%1").arg(c - firstSeriesCol + 1) : name);
    out.values.emplace_back();
  }
  for (size_t i = namesRow ? 1 : 0; i < rows.size(); ++i) {
    const int r = rows[i];
    out.categories << (labelsCol ? text(r, data.c1).trimmed() : QString::number(out.categories.size() + 1));
    // A cell without a number counts as 0 instead of being skipped, which keeps each series as
    // long as the category list; paintAxes indexes the values by category and relies on that.
    for (int c = firstSeriesCol; c <= data.c2; ++c)
      out.values[size_t(c - firstSeriesCol)].push_back(number(r, c).value_or(0));
  }
  return out;
}

const QRgb kPalette[] = {0xff4472c4, 0xffed7d31, 0xffa5a5a5, 0xffffc000, 0xff5b9bd5, 0xff70ad47, 0xff264478, 0xff9e480e};
// The colours start over after the eighth, so index 8 looks like index 0.
QColor colorOf(size_t i) { return QColor::fromRgba(kPalette[i % std::size(kPalette)]); }

QFont fontOf(const QPainter& p, double pixels, bool bold = false) {
  QFont f = DeviceFont(QFont(QStringLiteral("宋体")), p.device());
  f.setPixelSize(std::max(6, int(std::lround(pixels))));
  f.setBold(bold);
  return f;
}

// A step of 1, 2 or 5 times a power of ten that cuts the span into about five.
double niceStep(double span) {
  if (span <= 0) return 1;
  // For a span of 130, raw is 26 and power 10; 10 and 20 are too small, so the step is 50 and an
  // axis from 0 runs to 150.
  const double raw = span / 5;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * power) return m * power;
  // Rounding in the logarithm can leave raw a hair above ten times the power, and then the loop
  // finds no step.
  return 10 * power;
}

// Twelve significant digits hide the rounding error of repeated addition: 0.1 added three times
// shows as "0.3".
QString axisText(double v) { return QString::number(v, 'g', 12); }

void paintLegend(QPainter& p, const QStringList& names, QRectF area, double text) {
  p.setFont(fontOf(p, text));
  const QFontMetricsF fm(p.font());
  double y = area.top();
  // Names that no longer fit the height are left out, with one pixel of tolerance for rounding.
  for (qsizetype i = 0; i < names.size() && y + fm.height() <= area.bottom() + 1; ++i) {
    p.fillRect(QRectF(area.left(), y + fm.height() / 2 - text / 3, text * 2 / 3, text * 2 / 3), colorOf(size_t(i)));
    p.setPen(Qt::black);
    p.drawText(QRectF(area.left() + text, y, area.width() - text, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(names[i], Qt::ElideRight, area.width() - text));
    y += fm.height() * 1.2;
  }
}

void paintPie(QPainter& p, const ChartData& data, QRectF area, double text) {
  // A pie shows one series only, the first; its slices are the categories.
  const std::vector<double> values = data.values.empty() ? std::vector<double>{} : data.values.front();
  double total = 0;
  // Negative values count as 0 here and get no slice below, so the drawn slices still fill the
  // circle. Values 3, -1 and 1 total 4 and give slices of 270 and 90 degrees.
  for (double v : values) total += std::max(0.0, v);
  const double legendWidth = std::min(area.width() * 0.35, text * 10);
  const QRectF legend(area.right() - legendWidth, area.top(), legendWidth, area.height());
  const double side = std::min(area.width() - legendWidth - text, area.height());
  const QRectF pie(area.left() + (area.width() - legendWidth - side) / 2, area.top() + (area.height() - side) / 2, side, side);
  if (total > 0 && side > 0) {
    // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock. This start
    // is twelve o'clock, and the negative spans run clockwise.
    double start = 90 * 16;
    p.setPen(QPen(Qt::white, 1));
    for (size_t i = 0; i < values.size(); ++i) {
      if (values[i] <= 0) continue;
      const double span = -values[i] / total * 360 * 16;
      p.setBrush(colorOf(i));
      p.drawPie(pie, int(std::lround(start)), int(std::lround(span)));
      // Adds the unrounded span, so that rounding errors do not pile up from slice to slice.
      start += span;
    }
  }
  paintLegend(p, data.categories, legend, text);
}

void paintAxes(QPainter& p, const ChartData& data, ChartKind kind, QRectF area, double text) {
  // Both limits start at 0, so the range always contains the zero line that the columns stand on.
  double lo = 0, hi = 0;
  for (const auto& s : data.values)
    for (double v : s) lo = std::min(lo, v), hi = std::max(hi, v);
  // With no values or only zeros the range would be empty, and yOf would divide by zero.
  if (hi == lo) hi = lo + 1;
  const double step = niceStep(hi - lo);
  lo = std::floor(lo / step) * step;
  hi = std::ceil(hi / step) * step;
  p.setFont(fontOf(p, text));
  const QFontMetricsF fm(p.font());
  double labelWidth = 0;
  // The widest axis label decides where the plot begins, so the labels are measured before the
  // plot is laid out. Half a step of slack keeps the top label when the sum in v lands slightly
  // above hi.
  for (double v = lo; v <= hi + step / 2; v += step) labelWidth = std::max(labelWidth, fm.horizontalAdvance(axisText(v)));
  const bool legendShown = data.series.size() > 1;
  const double legendWidth = legendShown ? std::min(area.width() * 0.3, text * 8) : 0;
  const QRectF plot(area.left() + labelWidth + text / 2, area.top() + text / 2,
                    area.width() - labelWidth - text / 2 - legendWidth - (legendShown ? text / 2 : 0),
                    area.height() - fm.height() - text);
  if (plot.width() <= 0 || plot.height() <= 0) return;
  // Painter coordinates grow downwards, so larger values are taken off the bottom edge.
  auto yOf = [&](double v) { return plot.bottom() - (v - lo) / (hi - lo) * plot.height(); };
  for (double v = lo; v <= hi + step / 2; v += step) {
    const double y = yOf(v);
    p.setPen(QPen(QColor(217, 217, 217), 0));
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    p.setPen(Qt::black);
    p.drawText(QRectF(area.left(), y - fm.height() / 2, labelWidth, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
               axisText(v));
  }
  p.setPen(QPen(Qt::black, 0));
  p.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
  p.drawLine(plot.topLeft(), plot.bottomLeft());
  const qsizetype n = data.categories.size();
  // Without categories the empty axes stay, and the division by n below is avoided.
  if (n == 0) return;
  const double slot = plot.width() / double(n);
  // Labels wider than their slot: every k-th one, over k slots.
  double widest = 0;
  for (const QString& c : data.categories) widest = std::max(widest, fm.horizontalAdvance(c));
  // With slots of 20, a widest label of 50 and text of 10, 55 / 20 rounds up to 3: categories 1,
  // 4, 7 and so on are labelled, each over 60 units centred on its own slot.
  const qsizetype every = std::max<qsizetype>(1, qsizetype(std::ceil((widest + text / 2) / slot)));
  for (qsizetype i = 0; i < n; i += every) {
    const double width = slot * double(every);
    const QRectF label(plot.left() + slot * (double(i) + 0.5) - width / 2, plot.bottom() + text / 4, width, fm.height());
    p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, fm.elidedText(data.categories[i], Qt::ElideRight, width));
  }
  const size_t series = data.values.size();
  if (kind == ChartKind::Column) {
    // The columns of a category share 70% of its slot, with 15% free on each side. In a slot of
    // 100, two series get columns 35 wide, starting at 15 and 50.
    const double bar = slot * 0.7 / double(std::max<size_t>(1, series));
    for (size_t s = 0; s < series; ++s)
      for (qsizetype i = 0; i < n; ++i) {
        const double v = data.values[s][size_t(i)];
        const double x = plot.left() + slot * double(i) + slot * 0.15 + bar * double(s);
        // Spans from the zero line to the value. Taking the larger of the two for the top edge
        // keeps the rectangle upright for negative values as well.
        p.fillRect(QRectF(QPointF(x, yOf(std::max(0.0, v))), QPointF(x + bar, yOf(std::min(0.0, v)))), colorOf(s));
      }
  } else {
    for (size_t s = 0; s < series; ++s) {
      QPolygonF line;
      for (qsizetype i = 0; i < n; ++i) line << QPointF(plot.left() + slot * (double(i) + 0.5), yOf(data.values[s][size_t(i)]));
      p.setPen(QPen(colorOf(s), std::max(1.0, text / 6)));
      p.drawPolyline(line);
      p.setBrush(colorOf(s));
      for (const QPointF& pt : line) p.drawEllipse(pt, text / 4, text / 4);
    }
  }
  if (legendShown) paintLegend(p, data.series, QRectF(plot.right() + text / 2, plot.top(), legendWidth, plot.height()), text);
}

}  // namespace

ChartData ChartDataOf(const Sheet& sheet, const SheetChart& chart) {
  std::vector<int> rows;
  // Cuts the block to the sheet's rows; a block wholly below them gives no rows and so empty data.
  for (int r = chart.data.r1; r <= std::min(chart.data.r2, sheet.Rows()); ++r) rows.push_back(r);
  return collect(chart.data, rows, [&](int r, int c) { return sheet.Text(r, c); },
                 [&](int r, int c) { return ParseShownNumber(sheet.Text(r, c)); });
}

ChartData ChartDataOf(const Report& report, const SheetChart& chart) {
  // Every report row made of a template row of the block, in the report's
  // order: a block over the detail zone takes each record's rows.
  std::vector<int> rows;
  for (int r = 1; r <= report.Rows(); ++r) {
    const int t = report.Source(r).templateRow;
    if (t >= chart.data.r1 && t <= chart.data.r2) rows.push_back(r);
  }
  // Names come from the displayed text, but the figures come from NumberAt rather than being
  // parsed back from that text.
  return collect(chart.data, rows, [&](int r, int c) { return report.DisplayText(r, c); },
                 [&](int r, int c) { return report.NumberAt(r, c); });
}

int ChartRow(const Report& report, const SheetChart& chart) { return report.RowOf(chart.place.r1, 0); }

QSizeF ChartSize(const Sheet& sheet, const SheetChart& chart) {
  double w = 0, h = 0;
  for (int c = chart.place.c1; c <= chart.place.c2; ++c) w += sheet.ColWidth(c);
  for (int r = chart.place.r1; r <= chart.place.r2; ++r) h += sheet.RowHeight(r);
  return {w, h};
}

void PaintChart(QPainter& p, const SheetChart& chart, const ChartData& data, const QRectF& rect) {
  // Below this size nothing is drawn, not even the frame.
  if (rect.width() < 4 || rect.height() < 4) return;
  p.save();
  // Intersecting keeps a clip the caller has already set.
  p.setClipRect(rect, Qt::IntersectClip);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.fillRect(rect, Qt::white);
  p.setPen(QPen(QColor(128, 128, 128), 0));
  p.setBrush(Qt::NoBrush);
  p.drawRect(rect.adjusted(0, 0, -1, -1));
  // Text grows with the chart, within reason.
  const double text = std::clamp(std::min(rect.width(), rect.height()) / 18, 8.0, 16.0);
  QRectF area = rect.adjusted(text / 2, text / 2, -text / 2, -text / 2);
  if (!chart.title.isEmpty()) {
    p.setFont(fontOf(p, text * 1.2, true));
    const double h = QFontMetricsF(p.font()).height();
    p.setPen(Qt::black);
    p.drawText(QRectF(area.left(), area.top(), area.width(), h), Qt::AlignHCenter | Qt::AlignVCenter, chart.title);
    // The title takes its height and a small gap off the top; the chart is laid out in what
    // remains.
    area.setTop(area.top() + h + text / 2);
  }
  if (chart.kind == ChartKind::Pie) paintPie(p, data, area, text);
  else paintAxes(p, data, chart.kind, area, text);
  p.restore();
}

QImage RenderChart(const SheetChart& chart, const ChartData& data, QSize size) {
  // An image needs at least one pixel each way to be painted on, so an empty size is raised to 1 ×
  // 1.
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintChart(painter, chart, data, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

QStringList ChartKindNames() { return {QStringLiteral("柱形图"), QStringLiteral("折线图"), QStringLiteral("饼图")}; }

}  // namespace reports
