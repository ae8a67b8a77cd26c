/*
 * Turns a computed report into a one-sheet workbook with libxlsxwriter. WriteXlsx() sets column
 * widths, writes the cells row by row, then lays merged blocks over them and adds floating
 * pictures and charts last. Writer supplies the cell formats and creates each distinct template
 * style only once. The workbook is built under a ".part" name and takes the real name only after
 * workbook_close() succeeds, so a failed close leaves an earlier file at the path untouched.
 * Report rows and columns count from 1, the library's from 0, hence the "- 1" in the calls.
 */
#include "reports/templates/XlsxOutput.h"

#include "reports/templates/Chart.h"

#include <QBuffer>
#include <QFile>
#include <QHash>

#include <list>

#include <xlsxwriter.h>

namespace reports {

namespace {

// LineStyle::None and any style without a counterpart here end in the default and give no border.
uint8_t borderOf(LineStyle s) {
  switch (s) {
    case LineStyle::Thin: return LXW_BORDER_THIN;
    case LineStyle::Medium: return LXW_BORDER_MEDIUM;
    case LineStyle::Thick: return LXW_BORDER_THICK;
    case LineStyle::Dot: return LXW_BORDER_DOTTED;
    case LineStyle::Dash: return LXW_BORDER_DASHED;
    case LineStyle::DashDot: return LXW_BORDER_DASH_DOT;
    case LineStyle::DashDotDot: return LXW_BORDER_DASH_DOT_DOT;
    default: return LXW_BORDER_NONE;
  }
}

// Drops the alpha byte, as the library takes plain 0xRRGGBB: 0xffff0000 becomes 0xff0000.
lxw_color_t rgb(QRgb c) { return lxw_color_t(c & 0xffffff); }

// Builds the Excel format code of a cell: Thousands with 2 decimals gives "#,##0.00", Percent with
// 0 decimals gives "0%". Styles not listed return an empty array, on which format() sets no code
// and the cell stays General.
QByteArray numberFormat(const CellStyle& s) {
  const QByteArray dec = s.decimals > 0 ? "." + QByteArray(s.decimals, '0') : QByteArray();
  switch (s.numberStyle) {
    case NumberStyle::Plain: return "0" + dec;
    case NumberStyle::Currency: return "\xC2\xA5#,##0" + dec;
    case NumberStyle::Scientific: return "0" + dec + "E+00";
    case NumberStyle::Percent: return "0" + dec + "%";
    case NumberStyle::Thousands: return "#,##0" + dec;
    case NumberStyle::Text: return "@";
    default: return {};
  }
}

// Hands out the cell formats of one workbook. The formats belong to the workbook, so neither they
// nor this cache may be used after workbook_close().
class Writer {
 public:
  Writer(const Report& report, lxw_workbook* book, const QString& defaultFont)
      : report_(report), book_(book), defaultFont_(defaultFont.toUtf8()) {}

  // The cache key is the style id of the template cell behind the row, so 500 rows filled from one
  // detail row share a single format instead of adding 500 to the workbook.
  lxw_format* format(int row, int col) {
    const int id = report_.Layout().StyleId(report_.Source(row).templateRow, col);
    auto it = formats_.constFind(id);
    if (it != formats_.constEnd()) return it.value();
    const CellStyle& s = report_.Style(row, col);
    lxw_format* f = workbook_add_format(book_);
    const QByteArray font = s.fontName.isEmpty() ? defaultFont_ : s.fontName.toUtf8();
    format_set_font_name(f, font.constData());
    format_set_font_size(f, s.fontSize);
    if (s.bold) format_set_bold(f);
    if (s.italic) format_set_italic(f);
    if (s.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (s.wrap) format_set_text_wrap(f);
    // Any other horizontal alignment sets nothing, which leaves Excel's own rule: numbers to the
    // right, texts to the left.
    if (s.hAlign == HAlign::Left) format_set_align(f, LXW_ALIGN_LEFT);
    if (s.hAlign == HAlign::Center) format_set_align(f, LXW_ALIGN_CENTER);
    if (s.hAlign == HAlign::Right) format_set_align(f, LXW_ALIGN_RIGHT);
    format_set_align(f, s.vAlign == VAlign::Top      ? LXW_ALIGN_VERTICAL_TOP
                        : s.vAlign == VAlign::Bottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                                     : LXW_ALIGN_VERTICAL_CENTER);
    const QByteArray num = numberFormat(s);
    if (!num.isEmpty()) {
      numFormats_.push_back(num);
      format_set_num_format(f, numFormats_.back().constData());
    }
    if (s.textColor != 0xff000000) format_set_font_color(f, rgb(s.textColor));
    // A fully transparent background means no fill. Without the solid pattern the background
    // colour would not show.
    if (qAlpha(s.backColor) != 0) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, rgb(s.backColor));
    }
    const BorderLine& l = s.borders[kLeft];
    const BorderLine& t = s.borders[kTop];
    const BorderLine& r = s.borders[kRight];
    const BorderLine& b = s.borders[kBottom];
    // The comma keeps style and colour in one statement, so both depend on the if.
    if (l.style != LineStyle::None) format_set_left(f, borderOf(l.style)), format_set_left_color(f, rgb(l.color));
    if (t.style != LineStyle::None) format_set_top(f, borderOf(t.style)), format_set_top_color(f, rgb(t.color));
    if (r.style != LineStyle::None) format_set_right(f, borderOf(r.style)), format_set_right_color(f, rgb(r.color));
    if (b.style != LineStyle::None) format_set_bottom(f, borderOf(b.style)), format_set_bottom_color(f, rgb(b.color));
    if (s.diagonal != Diagonal::None) {
      format_set_diag_type(f, s.diagonal == Diagonal::Down ? LXW_DIAGONAL_BORDER_DOWN : LXW_DIAGONAL_BORDER_UP);
      format_set_diag_border(f, LXW_BORDER_THIN);
    }
    formats_.insert(id, f);
    return f;
  }

 private:
  const Report& report_;
  lxw_workbook* book_;
  QByteArray defaultFont_;
  QHash<int, lxw_format*> formats_;
  std::list<QByteArray> numFormats_;  // the library keeps pointers to these texts until it closes
};

QByteArray pngOf(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

}  // namespace

// Failures before the final rename return false with the reason in error, which may be null.
// Values are taken with the page info of the row's own page, so that texts depending on the page
// match the printed report.
bool WriteXlsx(const Report& report, const Pagination& pages, const QString& path, QString* error) {
  const QString part = path + QStringLiteral(".part");
  // Clears what an interrupted run may have left under the temporary name.
  QFile::remove(part);
  lxw_workbook* book = workbook_new(QFile::encodeName(part).constData());
  if (!book) {
    if (error) *error = QStringLiteral("无法写入文件[") + path + ']';
    return false;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
  Writer w(report, book, report.Layout().DefaultFont());
  std::list<QByteArray> keep;  // image buffers live until the workbook is closed

  for (int c = 1; c <= report.Cols(); ++c)
    worksheet_set_column_pixels(sheet, lxw_col_t(c - 1), lxw_col_t(c - 1), uint32_t(report.ColWidth(c)), nullptr);
  // Stands in for rows that lie on no page: they are evaluated over the whole detail, records 0 to
  // 39 when there are 40. Without records the last index is -1, an empty range.
  PageInfo everyPage;
  everyPage.pageCount = pages.PageCount();
  everyPage.firstRecord = 0;
  everyPage.lastRecord = report.Detail().RecordCount() - 1;
  for (int r = 1; r <= report.Rows(); ++r) {
    worksheet_set_row_pixels(sheet, lxw_row_t(r - 1), uint32_t(report.RowHeight(r)), nullptr);
    const int page = pages.PageOfRow(r);
    const PageInfo* info = page >= 0 ? &pages.Page(page).info : &everyPage;
    for (int c = 1; c <= report.Cols(); ++c) {
      lxw_format* f = w.format(r, c);
      const FValue v = report.Value(r, c, info);
      const CellStyle& s = report.Style(r, c);
      const bool asText = s.numberStyle == NumberStyle::Text;
      // A text becomes a number only in a cell the template formats as one:
      // a code such as "00123" keeps its zeros.
      const bool numberStyled = s.numberStyle != NumberStyle::General && s.numberStyle != NumberStyle::Text &&
                                s.numberStyle != NumberStyle::Date;
      // Three cases: a real number is written as a number, a text that parses as one follows only
      // in a number-styled cell, and the rest goes in as shown. "12.50" in a Thousands cell thus
      // becomes a number Excel can sum, while in a General cell it stays text.
      if (!asText && v.kind == FValue::Number) {
        worksheet_write_number(sheet, lxw_row_t(r - 1), lxw_col_t(c - 1), v.number.toDouble(), f);
      } else if (numberStyled && v.kind == FValue::Text && core::Decimal::Parse(v.text.trimmed())) {
        worksheet_write_number(sheet, lxw_row_t(r - 1), lxw_col_t(c - 1),
                               core::Decimal::Parse(v.text.trimmed())->toDouble(), f);
      } else {
        const QString text = report.DisplayText(r, c, info);
        // A blank cell still carries its format, so borders and fills of empty cells appear.
        if (text.isEmpty()) worksheet_write_blank(sheet, lxw_row_t(r - 1), lxw_col_t(c - 1), f);
        else worksheet_write_string(sheet, lxw_row_t(r - 1), lxw_col_t(c - 1), text.toUtf8().constData(), f);
      }
      if (const PicturePtr pic = report.Picture(r, c); pic && !pic->image.isNull()) {
        const CellRange m = report.MergedRange(r, c);
        // A picture goes in once, at the top left cell of its merged block.
        if (m.r1 != r || m.c1 != c) continue;
        double width = 0, height = 0;
        for (int cc = m.c1; cc <= m.c2; ++cc) width += report.ColWidth(cc);
        for (int rr = m.r1; rr <= m.r2; ++rr) height += report.RowHeight(rr);
        // The smaller ratio fits the picture into the block without distorting it: 400 x 400
        // pixels in a block of 200 x 100 give min(0.5, 0.25) = 0.25. A smaller picture is enlarged
        // the same way.
        const double scale = std::min(width / pic->image.width(), height / pic->image.height());
        keep.push_back(pngOf(pic->image));
        lxw_image_options options{};
        options.x_scale = options.y_scale = scale;
        worksheet_insert_image_buffer_opt(sheet, lxw_row_t(r - 1), lxw_col_t(c - 1),
                                          reinterpret_cast<const unsigned char*>(keep.back().constData()),
                                          size_t(keep.back().size()), &options);
      }
    }
  }
  // Merging comes after the cell loop because it writes the block's cells again, all with the
  // format of the top left one.
  for (const CellRange& m : report.Merges()) {
    const QString text = report.DisplayText(m.r1, m.c1);
    worksheet_merge_range(sheet, lxw_row_t(m.r1 - 1), lxw_col_t(m.c1 - 1), lxw_row_t(m.r2 - 1), lxw_col_t(m.c2 - 1),
                          text.toUtf8().constData(), w.format(m.r1, m.c1));
    const FValue v = report.Value(m.r1, m.c1);
    // worksheet_merge_range() can only write a text, so a number is written once more over the
    // first cell to stay a number.
    if (v.kind == FValue::Number && report.Style(m.r1, m.c1).numberStyle != NumberStyle::Text)
      worksheet_write_number(sheet, lxw_row_t(m.r1 - 1), lxw_col_t(m.c1 - 1), v.number.toDouble(),
                             w.format(m.r1, m.c1));
  }
  // Unlike cell pictures, floating ones are inserted without a scale of their own.
  for (const FloatingPicture& f : report.FloatingPictures()) {
    if (!f.picture || f.picture->image.isNull()) continue;
    keep.push_back(pngOf(f.picture->image));
    worksheet_insert_image_buffer(sheet, lxw_row_t(f.row - 1), lxw_col_t(f.col - 1),
                                  reinterpret_cast<const unsigned char*>(keep.back().constData()),
                                  size_t(keep.back().size()));
  }
  // Charts go in as the pictures the pages show.
  for (const SheetChart& chart : report.Layout().Charts()) {
    const int row = ChartRow(report, chart);
    // Without a valid row the chart is left out; row - 1 would otherwise wrap around in the
    // library's unsigned row type.
    if (row <= 0) continue;
    keep.push_back(pngOf(RenderChart(chart, ChartDataOf(report, chart), ChartSize(report.Layout(), chart).toSize())));
    worksheet_insert_image_buffer(sheet, lxw_row_t(row - 1), lxw_col_t(chart.place.c1 - 1),
                                  reinterpret_cast<const unsigned char*>(keep.back().constData()),
                                  size_t(keep.back().size()));
  }
  // The library writes the file here and frees the workbook even when it fails, so book, sheet and
  // the formats are dead from this point on.
  const lxw_error closed = workbook_close(book);
  if (closed != LXW_NO_ERROR) {
    QFile::remove(part);
    if (error) *error = QString::fromUtf8(lxw_strerror(closed));
    return false;
  }
  // QFile::rename() does not replace an existing file, so the old one has to go first.
  QFile::remove(path);
  if (!QFile::rename(part, path)) {
    QFile::remove(part);
    if (error) *error = QStringLiteral("无法写入文件[") + path + ']';
    return false;
  }
  return true;
}

}  // namespace reports
