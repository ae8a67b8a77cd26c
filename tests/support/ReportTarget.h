#pragma once
// A headless print target for tests: it records every print job (printer,
// pages, rows, records, the filled report) and answers the template window
// as the test scripted it, so report jobs run without a printer or a screen.
// It installs itself and puts the previous target back when it goes.

#include <deque>
#include <memory>
#include <optional>

#include <QImage>
#include <QList>
#include <QStringList>

#include "reports/templates/PreviewDocument.h"
#include "reports/templates/PrintTarget.h"

namespace testsupport {

class ReportTarget final : public reports::PrintTarget {
 public:
  ReportTarget();
  ~ReportTarget() override;
  ReportTarget(const ReportTarget&) = delete;
  ReportTarget& operator=(const ReportTarget&) = delete;

  // The machine's printers (default: "PDF" and "Front-Desk", "PDF" the default).
  void setPrinters(const QStringList& names, const QString& defaultPrinter);
  // Every print fails with this error from now on (empty: prints again).
  void failPrinting(const QString& error) { printError_ = error; }

  // How the next template windows end, one per showing: the user closes it
  // (the default), or prints from it and then closes it.
  enum class WindowAnswer { Close, Print };
  void answerWindow(WindowAnswer answer) { answers_.push_back(answer); }

  struct PrintJob {
    QString printer;
    int pages = 0;    // pages printed
    int rows = 0;     // report rows
    int records = 0;  // detail records bound (blank ones included)
    int copies = 1;
    QString document;
    std::shared_ptr<const reports::Report> report;
    std::shared_ptr<const reports::Pagination> pagination;
  };
  const QList<PrintJob>& printed() const { return printed_; }

  struct Window {
    std::shared_ptr<reports::PreviewDocument> document;
    bool modal = true;
    int viewType = 0;
    reports::JobResult result;
  };
  const QList<Window>& shown() const { return shown_; }

  // A printed page drawn as the printer would get it.
  QImage pageImage(int job, int page, double zoom = 1.0) const;
  // The texts of a report row, cells joined by tabs (page functions for that page).
  QString rowText(int job, int row) const;

  QStringList Printers() override { return printers_; }
  QString DefaultPrinter() override { return defaultPrinter_; }
  reports::JobResult Print(const reports::PrintRequest& request) override;
  reports::JobResult Show(const reports::ShowRequest& request) override;

 private:
  reports::PrintTarget* previous_ = nullptr;
  QStringList printers_;
  QString defaultPrinter_;
  QString printError_;
  std::deque<WindowAnswer> answers_;
  QList<PrintJob> printed_;
  QList<Window> shown_;
};

}  // namespace testsupport
