#pragma once
// The program's print target: the machine's printers (CUPS queues through
// Qt's printer support) and the template window frmPreview.

#include "reports/templates/PrintTarget.h"

namespace reports::ui {

class QtPrintTarget final : public PrintTarget {
 public:
  QStringList Printers() override;
  QString DefaultPrinter() override;
  JobResult Print(const PrintRequest& request) override;
  JobResult Show(const ShowRequest& request) override;
};

}  // namespace reports::ui
