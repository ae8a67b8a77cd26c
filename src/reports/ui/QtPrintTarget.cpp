/*
 * Prints report pages through Qt's printer support and opens the preview window. Print() checks
 * the request, sets up the printer from the pagination's page setup and paints page by page.
 * Show() either runs the window modally and returns its outcome, or leaves it open and reports the
 * outcome later through request.done.
 */
#include "reports/ui/QtPrintTarget.h"

#include <QApplication>

#include <memory>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "core/ui/ModalDialog.h"
#include "reports/templates/SheetPainter.h"
#include "reports/ui/frmPreview.h"

namespace reports::ui {

QStringList QtPrintTarget::Printers() { return QPrinterInfo::availablePrinterNames(); }

QString QtPrintTarget::DefaultPrinter() { return QPrinterInfo::defaultPrinterName(); }

JobResult QtPrintTarget::Print(const PrintRequest& request) {
  JobResult r;
  if (!request.report || !request.pages) {
    r.error = QStringLiteral("没有可打印的报表");
    return r;
  }
  const QPrinterInfo info = QPrinterInfo::printerInfo(request.printer);
  if (info.isNull()) {
    r.error = QStringLiteral("打印机[") + request.printer + QStringLiteral("]不存在");
    return r;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(request.documentName);
  // Full page puts the painter's origin at the corner of the paper instead of the printable area,
  // matching the paper rectangle given to PaintPage().
  printer.setFullPage(true);
  printer.setPageSize(PaperPageSize(request.pages->Setup()));
  printer.setPageOrientation(request.pages->Setup().landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setCopyCount(request.copies);
  const int count = request.pages->PageCount();
  const int first = std::clamp(request.fromPage, 1, std::max(1, count));
  // Page numbers in the request count from 1, and a toPage of 0 or less means up to the end. Of 10
  // pages, from 3 to 0 prints 3 to 10, from 3 to 99 the same, and from 3 to 2 only page 3.
  const int last = request.toPage > 0 ? std::clamp(request.toPage, first, count) : count;
  QPainter painter;
  if (!painter.begin(&printer)) {
    r.error = QStringLiteral("打印机[") + request.printer + QStringLiteral("]无法打印");
    return r;
  }
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  for (int i = first; i <= last; ++i) {
    // begin() has already opened the first page; a newPage() there would put out an empty sheet.
    if (i > first) printer.newPage();
    PaintPage(painter, *request.report, *request.pages, i - 1, QRectF(QPointF(0, 0), paper.size()));
  }
  if (!painter.end()) {
    r.error = QStringLiteral("打印任务未能完成");
    return r;
  }
  r.outcome = JobOutcome::Printed;
  r.printer = request.printer;
  // Counts the pages of one copy, whatever request.copies is.
  r.pages = last - first + 1;
  return r;
}

JobResult QtPrintTarget::Show(const ShowRequest& request) {
  auto open = [&request] {
    auto* window = new frmPreview(request.document, QApplication::activeWindow());
    // Connected before Load(), so that an outcome signalled while loading is not lost. done is
    // copied because a modeless window can outlive the request.
    if (request.done)
      QObject::connect(window, &frmPreview::closedWith, window, [done = request.done](const JobResult& r) { done(r); });
    window->Load();
    return window;
  };
  if (request.modal) {
    // The pointer deletes the window on return, after its outcome has been copied into the result.
    std::unique_ptr<frmPreview> window(open());
    // Loading may have done all there was to do (a direct print, an export whose file was opened).
    if (window->ShouldShow()) core::Modal::Exec(*window);
    else window->close();
    return window->Outcome();
  }
  frmPreview* window = open();
  // Set before close() below, so that a window that is never shown is freed too.
  window->setAttribute(Qt::WA_DeleteOnClose);
  if (window->ShouldShow()) window->show();
  else window->close();
  // The modeless window has no outcome yet, so the caller gets this provisional one at once.
  JobResult now;
  now.outcome = JobOutcome::ClosedUnprinted;
  return now;
}

}  // namespace reports::ui
