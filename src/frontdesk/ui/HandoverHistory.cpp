#include "frontdesk/ui/HandoverHistory.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Globals.h"
#include "core/ui/ModalDialog.h"
#include "params/mdlSoftParm.h"
#include "reports/ui/frmReport.h"

namespace frontdesk {

void ShowHandoverHistory(QWidget* over) {
  // The browser is a plain window; a dialog around it makes it modal, since
  // the handover dialog that opens it is modal itself and would block it.
  QDialog dialog(over);
  dialog.setObjectName(QStringLiteral("dlgHandoverHistory"));
  dialog.setWindowTitle(QStringLiteral("报表统计"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* report = new reports::frmReport(&dialog);
  report->setObjectName(QStringLiteral("frmReport"));
  report->Init(kHandoverHistoryReport, QStringLiteral("AnlyList"), params::gRptStrIndex, true);
  report->SetParm(core::gShowDebug);
  layout->addWidget(report);
  // The browser's own close button closes the dialog; closing the dialog
  // closes the browser, which keeps its settings as a window of its own does.
  if (auto* exit = report->findChild<QPushButton*>(QStringLiteral("Exit")))
    QObject::connect(exit, &QPushButton::clicked, &dialog, &QDialog::reject);
  QObject::connect(&dialog, &QDialog::finished, report, [report] { report->close(); });
  dialog.resize(960, 600);
  core::Modal::Exec(dialog);
}

}  // namespace frontdesk
