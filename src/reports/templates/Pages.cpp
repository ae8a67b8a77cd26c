/*
 * Works out the paper geometry and cuts a computed report into pages. The Pagination constructor
 * does all the cutting: it sets aside header, pre-footer and footer rows, finds the scale, fills
 * pages with body rows and then notes the records each page shows. Afterwards the object only
 * answers questions, so a changed report or page set-up needs a new one.
 */
#include "reports/templates/Pages.h"

#include <algorithm>

namespace reports {

namespace {

constexpr double kPxPerMm = 96.0 / 25.4;

}  // namespace

// The size is upright; PaperSize turns it for landscape. Unknown paper names fall back to A4.
QPageSize PaperPageSize(const PageSetup& page) {
  const QString p = page.paper.trimmed().toUpper();
  if (p == QLatin1String("A3")) return QPageSize(QPageSize::A3);
  if (p == QLatin1String("A5")) return QPageSize(QPageSize::A5);
  if (p == QLatin1String("B5")) return QPageSize(QPageSize::B5);
  if (p == QLatin1String("LETTER")) return QPageSize(QPageSize::Letter);
  // Each side is at least 20 mm, and ExactMatch keeps Qt from replacing the size with a similar
  // standard one.
  if (p == QLatin1String("CUSTOM"))
    return QPageSize(QSizeF(std::max(20.0, page.paperWidth), std::max(20.0, page.paperHeight)), QPageSize::Millimeter,
                     QString(), QPageSize::ExactMatch);
  return QPageSize(QPageSize::A4);
}

QSizeF PaperSize(const PageSetup& page) {
  QSizeF mm = PaperPageSize(page).size(QPageSize::Millimeter);
  if (page.landscape) mm.transpose();
  return mm * kPxPerMm;
}

QRectF PrintableRect(const PageSetup& page) {
  const QSizeF paper = PaperSize(page);
  QRectF r(page.marginLeft * kPxPerMm, page.marginTop * kPxPerMm,
           paper.width() - (page.marginLeft + page.marginRight) * kPxPerMm,
           paper.height() - (page.marginTop + page.marginBottom) * kPxPerMm);
  // Margins that leave no room keep a sliver, so that a page still prints.
  if (r.width() < 20) r.setWidth(20);
  if (r.height() < 20) r.setHeight(20);
  return r;
}

Pagination::Pagination(const Report& report, const PageSetup& page) : setup_(page) {
  const int rows = report.Rows();
  lastRow_ = rows;
  headerRows_ = std::clamp(report.Layout().HeaderRows(), 0, rows);
  // Each clamp leaves only the rows not yet taken, so the zones cannot overlap. With 30 rows, 2
  // header, 1 footer and 2 pre-footer rows, the body is 3 to 27, the pre-footer starts at 28 and
  // the footer at 30.
  const int footer = std::clamp(page.footerRows, 0, rows - headerRows_);
  const int preFooter = std::clamp(page.preFooterRows, 0, rows - headerRows_ - footer);
  footerFirst_ = footer ? rows - footer + 1 : 0;
  preFooterFirst_ = preFooter ? rows - footer - preFooter + 1 : 0;
  const int bodyFirst = headerRows_ + 1;
  const int bodyLast = rows - footer - preFooter;

  double width = 0;
  for (int c = 1; c <= report.Cols(); ++c) width += report.ColWidth(c);
  const QRectF printable = PrintableRect(page);
  // Only shrinks: a sheet 1000 wide on 800 printable pixels gets 0.8, and a narrower one stays at
  // 1.
  scale_ = page.fitWidth && width > printable.width() ? printable.width() / width : 1.0;

  auto heightOf = [&](int first, int last) {
    double h = 0;
    for (int r = first; r <= last; ++r) h += report.RowHeight(r);
    return h;
  };
  const double fixed = heightOf(1, headerRows_) + heightOf(bodyFirst > bodyLast ? 1 : bodyLast + 1, rows);
  // Row heights are unscaled, so the printable height is divided by the scale to compare with
  // them.
  const double room = printable.height() / scale_ - (bodyFirst > bodyLast ? 0 : fixed);
  const int perPage = std::max(0, page.detailRowsPerPage);

  int start = bodyFirst;
  while (start <= bodyLast) {
    double y = 0;
    int r = start;
    int count = 0;
    while (r <= bodyLast) {
      const int h = report.RowHeight(r);
      // The count check lets the first row through even if it is too tall; otherwise the page
      // would stay empty and the loop would never end.
      if (count > 0 && (y + h > room || (perPage > 0 && count >= perPage))) break;
      y += h;
      ++count;
      ++r;
    }
    // Keep a merged block that starts on this page whole on the next one.
    if (r <= bodyLast) {
      int cut = r;
      for (int c = 1; c <= report.Cols(); ++c) {
        const CellRange m = report.MergedRange(r, c);
        // A block that begins on the page's first row is not moved, since cutting there would
        // leave no rows on the page.
        if (m.r1 < r && m.r1 > start) cut = std::min(cut, m.r1);
      }
      r = cut;
    }
    PageRows p;
    p.bodyFirst = start;
    p.bodyLast = r - 1;
    pages_.push_back(p);
    start = r;
  }
  // A report without body rows still gets one page for its header and footer.
  if (pages_.empty()) pages_.push_back(PageRows{});

  const int zoneFirst = report.DetailFirstRow();
  const int zoneLast = zoneFirst + report.DetailRowCount() - 1;
  const int count = int(pages_.size());
  for (int i = 0; i < count; ++i) {
    PageRows& p = pages_[size_t(i)];
    p.info.page = i + 1;
    p.info.pageCount = count;
    const int a = std::max(p.bodyFirst, zoneFirst), b = std::min(p.bodyLast, zoneLast);
    if (zoneFirst > 0 && a <= b) {
      p.info.firstRecord = report.Source(a).record;
      p.info.lastRecord = report.Source(b).record;
    } else {
      // First 0 and last -1 form an empty record range.
      p.info.firstRecord = 0;
      p.info.lastRecord = -1;
    }
  }
}

int Pagination::PageOfRow(int row) const {
  if (row <= headerRows_ || (preFooterFirst_ && row >= preFooterFirst_) || (footerFirst_ && row >= footerFirst_))
    return -1;
  // Finds the first page starting after the row and steps back one. With pages starting at 3, 20
  // and 40, row 25 gives index 1.
  const auto it = std::upper_bound(pages_.begin(), pages_.end(), row,
                                   [](int r, const PageRows& p) { return r < p.bodyFirst; });
  if (it == pages_.begin()) return 0;
  return int(std::distance(pages_.begin(), it)) - 1;
}

}  // namespace reports
