/*
 * Stands in for both the printer and the preview window. Print checks the request against the
 * scripted error and the printer list, then appends a PrintJob that pageImage and rowText read
 * back by index. Show opens and fills the document itself, and a scripted Print answer goes
 * through that same Print, so it leaves a job as well as a Window record. Answers are used up in
 * the order queued.
 */
#include "support/ReportTarget.h"

#include "platform/PromptService.h"
#include "reports/printer/clsPrint.h"
#include "reports/templates/SheetPainter.h"

namespace testsupport {

using reports::JobOutcome;
using reports::JobResult;

ReportTarget::ReportTarget() : previous_(reports::CurrentPrintTarget()) {
  printers_ = {QStringLiteral("PDF"), QStringLiteral("Front-Desk")};
  defaultPrinter_ = QStringLiteral("PDF");
  // previous_ was read in the initializer list, before this call replaces the target, so the
  // destructor has the right one to put back. Nested instances must therefore end in reverse
  // order.
  reports::SetPrintTarget(this);
  reports::gPrint().Reset();
}

ReportTarget::~ReportTarget() {
  reports::SetPrintTarget(previous_);
  reports::gPrint().Reset();
}

void ReportTarget::setPrinters(const QStringList& names, const QString& defaultPrinter) {
  printers_ = names;
  defaultPrinter_ = defaultPrinter;
  reports::gPrint().Reset();
}

JobResult ReportTarget::Print(const reports::PrintRequest& request) {
  JobResult r;
  if (!printError_.isEmpty() || !request.report || !request.pages) {
    r.error = printError_.isEmpty() ? QStringLiteral("nothing to print") : printError_;
    return r;
  }
  if (!printers_.contains(request.printer)) {
    r.error = QStringLiteral("打印机[") + request.printer + QStringLiteral("]不存在");
    return r;
  }
  PrintJob job;
  job.printer = request.printer;
  const int last = request.toPage > 0 ? std::min(request.toPage, request.pages->PageCount()) : request.pages->PageCount();
  // A toPage of 0 means up to the end, and a fromPage below 1 counts as 1. With 5 pages, from 2 to
  // 3 gives 3 - 2 + 1 = 2; from 7 gives -1, held at 0.
  job.pages = std::max(0, last - std::max(1, request.fromPage) + 1);
  job.rows = request.report->Rows();
  job.records = request.report->Detail().RecordCount();
  job.copies = request.copies;
  job.document = request.documentName;
  job.report = request.report;
  // The pagination is copied, while the report stays shared with the request.
  job.pagination = std::make_shared<reports::Pagination>(*request.pages);
  printed_ << job;
  r.outcome = JobOutcome::Printed;
  r.printer = request.printer;
  r.pages = job.pages;
  return r;
}

JobResult ReportTarget::Show(const reports::ShowRequest& request) {
  Window w;
  w.document = request.document;
  w.modal = request.modal;
  w.viewType = request.document ? request.document->PriViewType() : 0;
  JobResult r;
  r.outcome = JobOutcome::ClosedUnprinted;
  // The answer is taken before the template opens, so a missing template uses one up too.
  const WindowAnswer answer = answers_.empty() ? WindowAnswer::Close : answers_.front();
  if (!answers_.empty()) answers_.pop_front();
  reports::PreviewDocument& doc = *request.document;
  // What the window does while it loads: open the template, then fill it for a preview.
  const auto open = doc.OpenRptFile(doc.FileName());
  if (open.status == reports::PreviewDocument::OpenResult::Missing)
    platform::MsgBox(open.message, platform::Buttons::Ok, platform::Icon::Information);
  doc.SetLoaded(1);
  if (open.status == reports::PreviewDocument::OpenResult::Opened && w.viewType == 0) {
    const auto filled = doc.Fill();
    for (const QString& warning : filled.warnings) platform::Warn(warning);
    if (filled.ok && answer == WindowAnswer::Print) {
      reports::PrintRequest print;
      print.report = doc.Filled();
      print.pages = doc.Pages();
      print.printer = reports::ChoosePrinter(QString());
      r = Print(print);
    }
  }
  w.result = r;
  shown_ << w;
  if (request.done) request.done(r);
  // A modeless caller gets this fixed result even when the window printed; the real one went to
  // the done callback and the Window record.
  if (!request.modal) {
    JobResult now;
    now.outcome = JobOutcome::ClosedUnprinted;
    return now;
  }
  return r;
}

QImage ReportTarget::pageImage(int job, int page, double zoom) const {
  const PrintJob& j = printed_.at(job);
  return reports::RenderPage(*j.report, *j.pagination, page, zoom);
}

QString ReportTarget::rowText(int job, int row) const {
  const PrintJob& j = printed_.at(job);
  // A negative page means the row lies on no page, and its cells are then read without page
  // details.
  const int page = j.pagination->PageOfRow(row);
  const reports::PageInfo* info = page >= 0 ? &j.pagination->Page(page).info : nullptr;
  QStringList cells;
  for (int c = 1; c <= j.report->Cols(); ++c) cells << j.report->DisplayText(row, c, info);
  return cells.join('\t');
}

}  // namespace testsupport
