// Rendering a large report: 40,000 detail records (1,000 pages of 40 lines)
// through a bill-like template with repeated header rows, a page subtotal
// and page numbers. Times: open and fill the template, cut the pages and draw
// page 1 (what a preview shows first); the whole PDF; the whole workbook.
// Usage: bench_report_render [records]

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "core/Decimal.h"
#include "reports/ReportJob.h"
#include "reports/templates/SheetPainter.h"
#include "reports/templates/TabFormat.h"
#include "reports/templates/XlsxOutput.h"

namespace {

using namespace reports;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <class F>
double Time(F&& f) {
  QElapsedTimer t;
  t.start();
  f();
  return double(t.nsecsElapsed()) / 1e6;
}

Sheet BigTemplate() {
  Sheet s(7, 6);
  s.SetText(1, 1, QStringLiteral("消费明细"));
  s.Merge(CellRange(1, 1, 1, 6));
  s.SetHAlign(CellRange(1, 1, 1, 6), HAlign::Center);
  const QStringList captions{"单号", "房号", "项目", "数量", "单价", "金额"};
  for (int c = 1; c <= 6; ++c) s.SetText(2, c, captions[c - 1]);
  const QStringList fields{"BillCode", "Room", "Item", "Amount", "Price", "SumP"};
  for (int c = 1; c <= 6; ++c) s.SetFormula(3, c, "=[" + fields[c - 1] + "]");
  s.SetDetailZone(3, 3);
  s.SetNumberStyle(CellRange(3, 5, 5, 6), NumberStyle::Thousands, 2);
  s.SetText(4, 1, QStringLiteral("本页小计"));
  s.SetFormula(4, 6, QStringLiteral("=FieldPageCount(\"@SumP\",0)"));
  s.SetText(5, 1, QStringLiteral("合计"));
  s.SetFormula(5, 6, QStringLiteral("=Sum(F3:F0)"));
  s.SetFormula(7, 6, QStringLiteral("=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\""));
  s.DrawBorder(CellRange(2, 1, 5, 6), BorderKind::All, LineStyle::Thin, 0xff000000);
  s.SetHeaderRows(2);
  s.Page().detailRowsPerPage = 40;
  s.Page().preFooterRows = 1;
  s.Page().footerRows = 1;
  return s;
}

DataTable Lines(int n) {
  DataTable t({"BillCode", "Room", "Item", "Amount", "Price", "SumP"});
  const char* items[] = {"标准间房费", "搓背", "足疗", "啤酒", "果盘", "茶水"};
  for (int i = 0; i < n; ++i) {
    const core::Decimal price = core::Decimal::FromRaw((i % 97 + 10) * 1'000'000LL);
    t.AppendRecord({QStringLiteral("XF%1").arg(i / 5, 7, 10, QChar('0')), QStringLiteral("8%1").arg(i % 40, 2, 10, QChar('0')),
                    QString::fromUtf8(items[i % 6]), i % 3 + 1, price.toVariant(),
                    (price * core::Decimal(i % 3 + 1)).toVariant()});
  }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int records = argc > 1 ? std::max(1, atoi(argv[1])) : 40000;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.tab"));
  if (!tabformat::SaveFile(path, BigTemplate())) return 1;
  const DataTable lines = Lines(records);

  std::vector<double> first, pdf, xlsx;
  int pages = 0;
  for (int run = 0; run < 5; ++run) {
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
    if (run < 3) {
      pdf.push_back(Time([&] { WritePdf(*report, *pagination, dir.filePath(QStringLiteral("big.pdf"))); }));
      xlsx.push_back(Time([&] { WriteXlsx(*report, *pagination, dir.filePath(QStringLiteral("big.xlsx"))); }));
    }
  }
  std::printf("records %d, pages %d\n", records, pages);
  std::printf("open + fill + paginate + draw page 1: %.1f ms (median of 5)\n", Median(first));
  std::printf("whole PDF: %.1f ms (median of 3)\n", Median(pdf));
  std::printf("whole xlsx: %.1f ms (median of 3)\n", Median(xlsx));
  return 0;
}
