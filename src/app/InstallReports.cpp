// The report browser's openers: the main window's report commands, the
// module dispatcher's report services, the reminder timer's hook and the
// read-only bill window a result row opens.

#include "app/AccountSessions.h"
#include "app/InstallServices.h"

#include <QApplication>

#include "billwindow/ui/dlgOrder.h"
#include "bills/clsOrder.h"
#include "core/DbGlobals.h"
#include "core/Decimal.h"
#include "reports/ReportRowBill.h"
#include "reports/ui/frmReport.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/ModuleHooks.h"
#include "shell/mdlNav.h"

namespace app {

void InstallReports() {
  using shell::CommandContext;
  using shell::CommandRegistry::Register;
  shell::mdlNav::Services().showReport = [](int anlyType, bool showNav) {
    reports::mdlRpt::ShowReport(anlyType, showNav);
  };
  shell::mdlNav::Services().showReportWindow = [](int anlyType, const QString& table, const QString& rptIndex,
                                                  bool showNav, int debugParm) {
    reports::mdlRpt::ShowReportWindow(anlyType, table, rptIndex, showNav, debugParm);
  };
  shell::Hooks().showRemind = [] { reports::mdlRpt::ShowRemind(); };
  reports::SetSeeOrderOpener([](const bills::clsOrder& order, int orderType, int msgID) {
    if (!CurrentSession() || !core::gDbSys) {
      shell::CommandRegistry::ShowNotAvailable(msgID, order.OrderCaption);
      return;
    }
    QWidget* owner = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("frmReport") && w->isVisible()) owner = w;
    auto* w = new billwindow::ui::dlgOrder(*CurrentSession(), *core::gDbSys, owner);
    w->keepSession = CurrentSession();
    if (owner) w->setWindowFlag(Qt::Window);
    w->Init(std::make_shared<bills::clsOrder>(order), orderType, 0, 0, {});
    w->SetMsgID(msgID);
    w->SetSeeMode(1);  // seen from a report: read-only
    w->LoadWindow();
    w->show();
  });
  Register(1177, [](const CommandContext&) {
    reports::mdlRpt::ShowReport(1, true);
    return true;
  });
  Register(1077, [](const CommandContext& c) {
    const core::Decimal n = core::Decimal::LeadingNumber(c.wParam);
    if (n > core::Decimal(0))
      reports::mdlRpt::ShowReport(int(n.round(0, core::Decimal::Rounding::HalfEven).toInt64()), false);
    else
      reports::mdlRpt::ShowReport(-1, true);
    return true;
  });
  Register(1156, [](const CommandContext&) {
    reports::mdlRpt::ShowRemindNow();
    return true;
  });
}

}  // namespace app
