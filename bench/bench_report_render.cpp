// Rendering a large report: 40,000 detail records (1,000 pages of 40 lines)
// through a bill-like template with repeated header rows, a page subtotal
// and page numbers. Times: open and fill the template, cut the pages and draw
// page 1 (what a preview shows first); the whole PDF; the whole workbook.
// Each against its raw counterpart in the same run: the same texts drawn
// straight with QPainter (page 1 onto an image of the same size, every page
// into a PDF) and written straight with libxlsxwriter, with none of the
// template, formulas, styles or page cutting.
// Usage: bench_report_render [records]

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include "BenchMedian.h"

#include "core/Decimal.h"
#include "reports/ReportJob.h"
#include "reports/templates/SheetPainter.h"
#include "reports/templates/TabFormat.h"
#include "reports/templates/XlsxOutput.h"

namespace {

using namespace reports;

// Runs the callable once and returns the elapsed milliseconds; results leave it only through what
// the callable captures by reference.
template <class F>
double Time(F&& f) {
  QElapsedTimer t;
  t.start();
  f();
  return double(t.nsecsElapsed()) / 1e6;
}

// Seven rows by six columns: title, captions, the detail row, page subtotal, grand total, an empty
// row and the page number.
Sheet BigTemplate() {
  Sheet s(7, 6);
  s.SetText(1, 1, QStringLiteral("消费明细"));
  s.Merge(CellRange(1, 1, 1, 6));
  s.SetHAlign(CellRange(1, 1, 1, 6), HAlign::Center);
  const QStringList captions{"单号", "房号", "项目", "数量", "单价", "金额"};
  for (int c = 1; c <= 6; ++c) s.SetText(2, c, captions[c - 1]);
  // Parallel to the captions and equal to the column names in Lines(). Sheet columns count from 1
  // and the list from 0, so column 1 becomes "=[BillCode]".
  const QStringList fields{"BillCode", "Room", "Item", "Amount", "Price", "SumP"};
  for (int c = 1; c <= 6; ++c) s.SetFormula(3, c, "=[" + fields[c - 1] + "]");
  s.SetDetailZone(3, 3);
  // Covers price and sum in the detail, subtotal and total rows; the quantity in column 4 keeps
  // its plain form.
  s.SetNumberStyle(CellRange(3, 5, 5, 6), NumberStyle::Thousands, 2);
  s.SetText(4, 1, QStringLiteral("本页小计"));
  s.SetFormula(4, 6, QStringLiteral("=FieldPageCount(\"@SumP\",0)"));
  s.SetText(5, 1, QStringLiteral("合计"));
  s.SetFormula(5, 6, QStringLiteral("=Sum(F3:F0)"));
  s.SetFormula(7, 6, QStringLiteral("=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\""));
  s.DrawBorder(CellRange(2, 1, 5, 6), BorderKind::All, LineStyle::Thin, 0xff000000);
  s.SetHeaderRows(2);
  // Must stay equal to kLinesPerPage, or the engine and the raw drawing would put different
  // numbers of lines on a page.
  s.Page().detailRowsPerPage = 40;
  s.Page().preFooterRows = 1;
  s.Page().footerRows = 1;
  return s;
}

// The data depends only on the index, so every run renders the same records.
DataTable Lines(int n) {
  DataTable t({"BillCode", "Room", "Item", "Amount", "Price", "SumP"});
  const char* items[] = {"标准间房费", "搓背", "足疗", "啤酒", "果盘", "茶水"};
  for (int i = 0; i < n; ++i) {
    const core::Decimal price = core::Decimal::FromRaw((i % 97 + 10) * 1'000'000LL);
    // Five records in a row share a bill. Record 7 gives bill XF0000001, room 807, the second item
    // and quantity 2.
    t.AppendRecord({QStringLiteral("XF%1").arg(i / 5, 7, 10, QChar('0')), QStringLiteral("8%1").arg(i % 40, 2, 10, QChar('0')),
                    QString::fromUtf8(items[i % 6]), i % 3 + 1, price.toVariant(),
                    (price * core::Decimal(i % 3 + 1)).toVariant()});
  }
  return t;
}

constexpr int kLinesPerPage = 40;

// The texts of one line as the engine shows them.
QStringList LineTexts(const DataTable& t, int r) {
  QStringList texts;
  for (int c = 0; c < t.Fields().size(); ++c) {
    const QVariant v = t.Value(r, c);
    // Decimals are shown with two places; every other type uses its own text form.
    texts << (v.metaType() == QMetaType::fromType<core::Decimal>() ? core::Decimal::FromVariant(v).toString(2)
                                                                   : v.toString());
  }
  return texts;
}

// One page of lines drawn straight: a title, the captions, 40 lines of six
// cells with their borders, the page number.
void DrawRawPage(QPainter& p, const DataTable& t, int page, int pages, const QSizeF& size) {
  // Six cells of a seventh of the width leave half a cell free on each side. The height is cut
  // into 48 rows: title in 0, captions in 1, lines in 2 to 41, page number in 44.
  const double cellW = size.width() / 7.0, rowH = size.height() / (kLinesPerPage + 8);
  p.drawText(QRectF(0, 0, size.width(), rowH), Qt::AlignCenter, QStringLiteral("消费明细"));
  const QStringList captions{"单号", "房号", "项目", "数量", "单价", "金额"};
  for (int c = 0; c < 6; ++c) p.drawText(QRectF(cellW * (c + 0.5), rowH, cellW, rowH), captions[c]);
  for (int i = 0; i < kLinesPerPage; ++i) {
    // Pages count from 0, so page 2 starts at record 80. The last page may run out of records
    // early.
    const int r = page * kLinesPerPage + i;
    if (r >= t.RecordCount()) break;
    const QStringList texts = LineTexts(t, r);
    for (int c = 0; c < 6; ++c) {
      const QRectF cell(cellW * (c + 0.5), rowH * (i + 2), cellW, rowH);
      p.drawRect(cell);
      p.drawText(cell, c >= 3 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter, texts[c]);
    }
  }
  p.drawText(QRectF(0, rowH * (kLinesPerPage + 4), size.width(), rowH), Qt::AlignRight,
             QStringLiteral("第%1页  共%2页").arg(page + 1).arg(pages));
}

void RawPdf(const DataTable& t, const QString& path) {
  QPdfWriter writer(path);
  // Page size and resolution are set before the painter starts and before the width and height are
  // read, because both depend on them.
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setResolution(300);
  // Rounds up: 40 records make one page, 41 make two.
  const int pages = (t.RecordCount() + kLinesPerPage - 1) / kLinesPerPage;
  QPainter p(&writer);
  const QSizeF size(writer.width(), writer.height());
  for (int page = 0; page < pages; ++page) {
    // The writer already begins with a page, so a new one is needed only between pages.
    if (page > 0) writer.newPage();
    DrawRawPage(p, t, page, pages, size);
  }
}

void RawXlsx(const DataTable& t, const QString& path) {
  lxw_workbook* book = workbook_new(path.toUtf8().constData());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  for (int r = 0; r < t.RecordCount(); ++r) {
    const QStringList texts = LineTexts(t, r);
    for (int c = 0; c < 3; ++c) worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), texts[c].toUtf8().constData(), nullptr);
    // The numbers are parsed back from the shown text, so they carry the same two decimals and
    // land in the workbook as numeric cells.
    for (int c = 3; c < 6; ++c) worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), texts[c].toDouble(), nullptr);
  }
  // Closing is what writes the file and frees the workbook, so it belongs inside the measured
  // time.
  workbook_close(book);
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before QGuiApplication is constructed, which is when the platform plugin is chosen;
  // with offscreen no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // At least one record: a word that is no number reads as 0 and is raised to 1.
  const int records = argc > 1 ? std::max(1, atoi(argv[1])) : 40000;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.tab"));
  // The template goes to disk once, so that each timed run opens it from the file.
  if (!tabformat::SaveFile(path, BigTemplate())) return 1;
  const DataTable lines = Lines(records);

  std::vector<double> first, pdf, xlsx;
  int pages = 0;
  for (int run = 0; run < 5; ++run) {
    // Declared outside the timed lambda because the PDF and workbook below still need them. The
    // pagination is built from the report and, declared later, is destroyed first.
    std::shared_ptr<const Report> report;
    std::unique_ptr<Pagination> pagination;
    first.push_back(Time([&] {
      ReportJob job(path);
      job.SetDetail(lines);
      report = job.Fill();
      pagination = std::make_unique<Pagination>(*report, report->Layout().Page());
      const QImage page1 = RenderPage(*report, *pagination, 0);
      if (page1.isNull()) std::abort();
    }));
    pages = pagination->PageCount();
    // The two whole-document outputs run in the first three rounds only, which is why they are
    // labelled as medians of 3.
    if (run < 3) {
      pdf.push_back(Time([&] { WritePdf(*report, *pagination, dir.filePath(QStringLiteral("big.pdf"))); }));
      xlsx.push_back(Time([&] { WriteXlsx(*report, *pagination, dir.filePath(QStringLiteral("big.xlsx"))); }));
    }
  }
  // The raw counterparts, from the lines already in memory.
  QSize pageSize;
  {
    // An untimed fill, needed just to learn the pixel size of page 1 for the raw image.
    ReportJob job(path);
    job.SetDetail(lines);
    const std::shared_ptr<const Report> report = job.Fill();
    const Pagination pagination(*report, report->Layout().Page());
    pageSize = RenderPage(*report, pagination, 0).size();
  }
  const int rawPages = (lines.RecordCount() + kLinesPerPage - 1) / kLinesPerPage;
  const double rawFirst = bench::MedianMs(5, [&] {
    // A new QImage has undefined pixels, so it is filled with white before drawing. Creating and
    // filling it count towards the raw time.
    QImage image(pageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    DrawRawPage(p, lines, 0, rawPages, QSizeF(pageSize));
  });
  const double rawPdf = bench::MedianMs(3, [&] { RawPdf(lines, dir.filePath(QStringLiteral("raw.pdf"))); });
  const double rawXlsx = bench::MedianMs(3, [&] { RawXlsx(lines, dir.filePath(QStringLiteral("raw.xlsx"))); });

  // The ratio is engine time over raw time: 300 ms against 100 ms prints 3.00, and a raw time of
  // zero prints 0.00. The runs argument is only a label, so it must be kept in step with the loops
  // above.
  const auto line = [](const char* what, double ms, int runs, double raw) {
    std::printf("%-40s %9.1f ms (median of %d)   raw %8.1f ms   ratio %.2f\n", what, ms, runs, raw,
                raw > 0 ? ms / raw : 0.0);
  };
  std::printf("records %d, pages %d\n", records, pages);
  line("open + fill + paginate + draw page 1:", bench::Median(first), 5, rawFirst);
  line("whole PDF:", bench::Median(pdf), 3, rawPdf);
  line("whole xlsx:", bench::Median(xlsx), 3, rawXlsx);
  return 0;
}
