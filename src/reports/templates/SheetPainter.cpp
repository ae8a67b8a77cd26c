/*
 * Paints pages of a computed report onto a given painter, an image or a PDF. PaintPage sets up the
 * transforms so that everything below it works in the sheet's own pixels, then has a PagePainter
 * draw the page as bands of consecutive rows: header, body, pre-footer and footer. Band fills the
 * row edges and row limits that the cell helpers read, so those helpers work only from within it.
 * RenderPage and WritePdf prepare the device and the paper rectangle and leave the drawing to
 * PaintPage.
 */
#include "reports/templates/SheetPainter.h"

#include "reports/templates/Barcode.h"
#include "reports/templates/Chart.h"
#include "reports/templates/LedgerCell.h"
#include "reports/templates/PaperFont.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPdfWriter>

namespace reports {

namespace {

// Widths are in sheet pixels, so they grow and shrink with the page's scale. The square cap runs
// half a width past each end, which closes the corner where two borders meet.
QPen penFor(const BorderLine& b) {
  QPen pen(QColor::fromRgba(b.color));
  pen.setCapStyle(Qt::SquareCap);
  switch (b.style) {
    case LineStyle::Medium: pen.setWidthF(2); break;
    case LineStyle::Thick: pen.setWidthF(3); break;
    case LineStyle::Dot: pen.setWidthF(1); pen.setStyle(Qt::DotLine); break;
    case LineStyle::Dash: pen.setWidthF(1); pen.setStyle(Qt::DashLine); break;
    case LineStyle::DashDot: pen.setWidthF(1); pen.setStyle(Qt::DashDotLine); break;
    case LineStyle::DashDotDot: pen.setWidthF(1); pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setWidthF(1); break;
  }
  return pen;
}

class PagePainter {
 public:
  PagePainter(QPainter& p, const Report& report, const PageInfo& info)
      : p_(p), report_(report), info_(info) {
    // xs_[c] is the left edge of column c and xs_[c + 1] its right edge, so slot 0 goes unused:
    // widths 80 and 60 give xs_[1] = 0, xs_[2] = 80, xs_[3] = 140.
    xs_.resize(size_t(report.Cols()) + 2, 0);
    for (int c = 1; c <= report.Cols(); ++c) xs_[size_t(c + 1)] = xs_[size_t(c)] + report.ColWidth(c);
    // Qt turns points into pixels by the device's resolution, but the painter is already scaled
    // from 96 dpi units. The factor cancels the device's part: at 300 dpi, 12 points become 3.84,
    // which is 16 units, just as 12 points are at 96 dpi.
    const int dpi = p.device() ? p.device()->logicalDpiY() : 96;
    fontFactor_ = 96.0 / (dpi > 0 ? dpi : 96);
  }

  // Draws rows first..last from y; returns the height drawn.
  double Band(int first, int last, double y) {
    if (last < first) return 0;
    ys_.clear();
    ys_.reserve(size_t(last - first + 2));
    double at = y;
    for (int r = first; r <= last; ++r) {
      ys_.push_back(at);
      at += report_.RowHeight(r);
    }
    // One edge more than there are rows, so that yBottom(last) has an entry.
    ys_.push_back(at);
    first_ = first;
    last_ = last;
    // The contents of the whole band come before its borders; otherwise a cell's background would
    // cover the line its neighbour drew on their shared edge.
    for (int r = first; r <= last; ++r)
      for (int c = 1; c <= report_.Cols(); ++c) cellContent(r, c);
    for (int r = first; r <= last; ++r)
      for (int c = 1; c <= report_.Cols(); ++c) cellBorders(r, c);
    for (const FloatingPicture& f : report_.FloatingPictures()) {
      // The band that holds the anchor row draws the whole picture, one image pixel per sheet
      // pixel, even where it reaches past the band. The test also keeps the indexes into xs_ and
      // ys_ in range.
      if (f.row < first || f.row > last || !f.picture || f.col < 1 || f.col > report_.Cols()) continue;
      const QImage& img = f.picture->image;
      p_.drawImage(QRectF(QPointF(xs_[size_t(f.col)], ys_[size_t(f.row - first)]), QSizeF(img.size())), img);
    }
    for (const SheetChart& chart : report_.Layout().Charts()) {
      const int row = ChartRow(report_, chart);
      if (row < first || row > last || chart.place.c1 < 1 || chart.place.c1 > report_.Cols()) continue;
      const QRectF rect(QPointF(xs_[size_t(chart.place.c1)], ys_[size_t(row - first)]), ChartSize(report_.Layout(), chart));
      PaintChart(p_, chart, ChartDataOf(report_, chart), rect);
    }
    return at - y;
  }

 private:
  double yTop(int r) const { return ys_[size_t(r - first_)]; }
  double yBottom(int r) const { return ys_[size_t(r - first_ + 1)]; }

  // The visible part of a cell's merged block within the band, and whether
  // (r, c) is the cell that draws it.
  bool area(int r, int c, QRectF& rect, CellRange& m) const {
    // A block cut by a page break is drawn by its first row inside the band: rows 3 to 8 in a band
    // of 5 to 10 give r1 = 5 and a rectangle over rows 5 to 8. For the other covered cells the
    // result is false and rect stays unset.
    m = report_.MergedRange(r, c);
    const int r1 = std::max(m.r1, first_), r2 = std::min(m.r2, last_);
    if (r != r1 || c != m.c1) return false;
    const int c2 = std::min(m.c2, report_.Cols());
    rect = QRectF(QPointF(xs_[size_t(m.c1)], yTop(r1)), QPointF(xs_[size_t(c2 + 1)], yBottom(r2)));
    return true;
  }

  // Fonts are cached by a key such as "宋体|10.5|100" (bold, not italic, not underlined). The
  // reference points into the hash, so use it before another call can insert a font.
  const QFont& fontFor(const CellStyle& s) {
    const QString family = s.fontName.isEmpty() ? report_.Layout().DefaultFont() : s.fontName;
    const QString k = family + '|' + QString::number(s.fontSize) + '|' + QString::number(int(s.bold)) +
                      QString::number(int(s.italic)) + QString::number(int(s.underline));
    auto it = fonts_.find(k);
    if (it == fonts_.end()) {
      QFont f = DeviceFont(QFont(family), p_.device());
      f.setPointSizeF(std::max(1.0, s.fontSize) * fontFactor_);
      f.setBold(s.bold);
      f.setItalic(s.italic);
      f.setUnderline(s.underline);
      it = fonts_.insert(k, f);
    }
    return it.value();
  }

  void cellContent(int r, int c) {
    QRectF rect;
    CellRange m;
    if (!area(r, c, rect, m)) return;
    const CellStyle& s = report_.Style(r, c);
    if (qAlpha(s.backColor) != 0) p_.fillRect(rect, QColor::fromRgba(s.backColor));
    if (const PicturePtr pic = report_.Picture(r, c); pic && !pic->image.isNull()) {
      QSizeF size = pic->image.size();
      // Fits the picture into the cell less one pixel on each side, enlarging small ones too: a
      // 100 × 100 image in an 82 × 42 cell becomes 40 × 40, centred.
      size.scale(rect.size() - QSizeF(2, 2), Qt::KeepAspectRatio);
      const QRectF target(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
      p_.drawImage(target, pic->image);
    }
    if (s.diagonal != Diagonal::None) {
      p_.setPen(QPen(Qt::black, 1));
      if (s.diagonal == Diagonal::Down) p_.drawLine(rect.topLeft(), rect.bottomRight());
      else p_.drawLine(rect.bottomLeft(), rect.topRight());
    }
    if (s.kind == CellKind::Barcode) {
      PaintBarcodeCell(p_, rect, report_.DisplayText(r, c, &info_), fontFor(s), QColor::fromRgba(s.textColor));
      return;
    }
    if (s.kind != CellKind::Normal) {
      const std::optional<double> amount =
          s.kind == CellKind::Finance ? report_.NumberAt(r, c, &info_) : std::optional<double>();
      PaintLedgerCell(p_, rect, s.kind, fontFor(s), QColor::fromRgba(s.textColor), amount);
      // An amount cell that holds no number still shows its text.
      if (s.kind == CellKind::FinanceHead || amount) return;
    }
    const QString text = report_.DisplayText(r, c, &info_);
    if (text.isEmpty()) return;
    int flags = 0;
    switch (s.hAlign) {
      case HAlign::Left: flags |= Qt::AlignLeft; break;
      case HAlign::Center: flags |= Qt::AlignHCenter; break;
      case HAlign::Right: flags |= Qt::AlignRight; break;
      case HAlign::General: flags |= report_.IsNumeric(r, c, &info_) ? Qt::AlignRight : Qt::AlignLeft; break;
    }
    flags |= s.vAlign == VAlign::Top ? Qt::AlignTop : s.vAlign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
    flags |= s.wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    // Must precede overflow(), which measures the text with the painter's current font.
    p_.setFont(fontFor(s));
    p_.setPen(QColor::fromRgba(s.textColor));
    QRectF textRect = rect.adjusted(2, 1, -2, -1);
    if (!s.wrap && m.IsSingle()) textRect = overflow(r, c, textRect, flags, text);
    p_.drawText(textRect, flags, text);
  }

  // Text wider than its cell runs on into the empty cells beside it (to the
  // right for left-aligned text, to the left for right-aligned), as a sheet shows it.
  // Past the sheet's last column lie only empty cells: left-aligned text there
  // runs on to its end (the page's margin still clips it) rather than losing
  // its last characters at the sheet's edge.
  QRectF overflow(int r, int c, QRectF rect, int flags, const QString& text) {
    // With columns 80 wide, left-aligned text of 200 in column 1 starts with 2 to 78. Empty column
    // 2 stretches that to 158, empty column 3 to 238, and there it stops; text in column 3 would
    // have held it at 158. Centred text matches neither branch and keeps its cell.
    const double need = QFontMetricsF(p_.font(), p_.device()).horizontalAdvance(text);
    if (need <= rect.width()) return rect;
    auto free = [&](int col) {
      return col >= 1 && col <= report_.Cols() && report_.MergedRange(r, col).IsSingle() &&
             report_.DisplayText(r, col, &info_).isEmpty() && !report_.Picture(r, col);
    };
    if (flags & Qt::AlignLeft) {
      int k = c + 1;
      for (; free(k) && rect.width() < need; ++k) rect.setRight(xs_[size_t(k + 1)] - 2);
      if (k > report_.Cols() && rect.width() < need) rect.setRight(rect.left() + need + 1);
    } else if (flags & Qt::AlignRight) {
      for (int k = c - 1; free(k) && rect.width() < need; --k) rect.setLeft(xs_[size_t(k)] + 2);
    }
    return rect;
  }

  void line(const BorderLine& b, QPointF a, QPointF z) {
    if (b.style == LineStyle::None) return;
    p_.setPen(penFor(b));
    p_.drawLine(a, z);
  }

  // Every covered cell of a merged block draws its own stretch of the outline, and inner edges are
  // skipped. The row limits are cut to the band, so a block split between pages is closed at the
  // cut: for rows 3 to 8 in a band of 1 to 5, row 5 draws its bottom border.
  void cellBorders(int r, int c) {
    const CellRange m = report_.MergedRange(r, c);
    const int r1 = std::max(m.r1, first_), r2 = std::min(m.r2, last_);
    const CellStyle& s = report_.Style(r, c);
    const double x1 = xs_[size_t(c)], x2 = xs_[size_t(c + 1)], y1 = yTop(r), y2 = yBottom(r);
    if (r == r1) line(s.borders[kTop], {x1, y1}, {x2, y1});
    if (r == r2) line(s.borders[kBottom], {x1, y2}, {x2, y2});
    if (c == m.c1) line(s.borders[kLeft], {x1, y1}, {x1, y2});
    if (c == m.c2) line(s.borders[kRight], {x2, y1}, {x2, y2});
  }

  QPainter& p_;
  const Report& report_;
  const PageInfo& info_;
  std::vector<double> xs_, ys_;
  // An empty band until Band() sets the limits.
  int first_ = 1, last_ = 0;
  double fontFactor_ = 1;
  QHash<QString, QFont> fonts_;
};

double rowsHeight(const Report& report, int first, int last) {
  double h = 0;
  for (int r = first; r <= last; ++r) h += report.RowHeight(r);
  return h;
}

}  // namespace

void PaintPage(QPainter& painter, const Report& report, const Pagination& pages, int index, const QRectF& paper) {
  if (index < 0 || index >= pages.PageCount()) return;
  const PageSetup& setup = pages.Setup();
  const QSizeF paperPx = PaperSize(setup);
  const QRectF printable = PrintableRect(setup);
  const double scale = pages.Scale();
  double tableWidth = 0;
  for (int c = 1; c <= report.Cols(); ++c) tableWidth += report.ColWidth(c);
  tableWidth *= scale;
  double x0 = printable.left();
  if (setup.centerHorizontally && tableWidth < printable.width()) x0 += (printable.width() - tableWidth) / 2;

  painter.save();
  painter.fillRect(paper, Qt::white);
  // Points pass through these transforms last to first: sheet pixels are scaled to fit, moved to
  // the table's corner in paper units, then stretched onto the device's paper rectangle. The clip
  // is set in between, while the units are still those of the paper, because printable is measured
  // in them.
  painter.translate(paper.topLeft());
  painter.scale(paper.width() / paperPx.width(), paper.height() / paperPx.height());
  painter.setClipRect(printable);
  painter.translate(x0, printable.top());
  painter.scale(scale, scale);
  painter.setRenderHint(QPainter::TextAntialiasing, true);

  const PageRows& page = pages.Page(index);
  PagePainter pp(painter, report, page.info);
  double y = pp.Band(1, pages.HeaderRows(), 0);
  y += pp.Band(page.bodyFirst, page.bodyLast, y);
  const int footerFirst = pages.FooterFirst();
  // Without a footer the pre-footer rows run to the last row.
  if (pages.PreFooterFirst() > 0)
    y += pp.Band(pages.PreFooterFirst(), footerFirst > 0 ? footerFirst - 1 : pages.LastRow(), y);
  if (footerFirst > 0) {
    const double footer = rowsHeight(report, footerFirst, pages.LastRow());
    // Dividing by the scale turns the paper height into sheet pixels: 1000 / 0.8 - 50 puts a
    // footer of 50 at 1200. If the rows above end lower, say at 1230, the footer follows them
    // instead of covering them.
    const double bottom = printable.height() / scale - footer;
    pp.Band(footerFirst, pages.LastRow(), std::max(y, bottom));
  }
  painter.restore();
}

QImage RenderPage(const Report& report, const Pagination& pages, int index, double zoom) {
  const QSizeF size = PaperSize(pages.Setup()) * zoom;
  QImage image(size.toSize(), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, and PaintPage draws nothing for an index out of range;
  // the result is then a blank white page.
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintPage(painter, report, pages, index, QRectF(QPointF(0, 0), size));
  return image;
}

bool WritePdf(const Report& report, const Pagination& pages, const QString& path, QString* error) {
  QPdfWriter writer(path);
  writer.setPageSize(PaperPageSize(pages.Setup()));
  writer.setPageOrientation(pages.Setup().landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // The margins are already part of the printable rectangle PaintPage uses, so the writer adds
  // none and its width and height below span the whole paper.
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(300);
  writer.setCreator(QStringLiteral("tvbath"));
  writer.setTitle(QFileInfo(path).completeBaseName());
  QPainter painter;
  if (!painter.begin(&writer)) {
    if (error) *error = QStringLiteral("无法写入文件[") + path + ']';
    return false;
  }
  const QRectF paper(0, 0, writer.width(), writer.height());
  for (int i = 0; i < pages.PageCount(); ++i) {
    // begin() has already opened the first page.
    if (i > 0) writer.newPage();
    PaintPage(painter, report, pages, i, paper);
  }
  return painter.end();
}

}  // namespace reports
