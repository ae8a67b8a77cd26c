#pragma once
// Where report jobs go: the printers of the machine and the template window.
// The program installs the Qt one (printers through CUPS, the window
// frmPreview); tests install a headless one that records what was printed
// and answers the window as scripted.

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>

#include "reports/templates/Pages.h"
#include "reports/templates/Report.h"

namespace reports {

class PreviewDocument;

enum class JobOutcome { Printed, Exported, ClosedUnprinted, Failed };

struct JobResult {
  JobOutcome outcome = JobOutcome::Failed;
  QString error;    // why it failed
  QString printer;  // printed on
  int pages = 0;    // printed or exported pages
  QString file;     // exported to
};

struct PrintRequest {
  std::shared_ptr<const Report> report;
  const Pagination* pages = nullptr;
  QString printer;  // never empty: the job has chosen it
  int copies = 1;
  int fromPage = 1;  // counted from 1
  int toPage = 0;    // 0: to the last page
  QString documentName;
};

struct ShowRequest {
  std::shared_ptr<PreviewDocument> document;
  bool modal = true;
  // Called once when the window closes (modeless windows), with Printed when
  // it printed and ClosedUnprinted otherwise.
  std::function<void(const JobResult&)> done;
};

class PrintTarget {
 public:
  virtual ~PrintTarget() = default;
  virtual QStringList Printers() = 0;
  virtual QString DefaultPrinter() = 0;
  virtual JobResult Print(const PrintRequest& request) = 0;
  // Shows the template window. A modal window answers when it closes; a
  // modeless one answers ClosedUnprinted at once and reports through `done`.
  virtual JobResult Show(const ShowRequest& request) = 0;
};

// The installed target (not owned); nullptr removes it.
void SetPrintTarget(PrintTarget* target);
PrintTarget* CurrentPrintTarget();

// The printer a job goes to: the one it names, else the program's current
// printer (clsPrint), else the system's default.
QString ChoosePrinter(const QString& named);

}  // namespace reports
