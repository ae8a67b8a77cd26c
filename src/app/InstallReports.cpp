// The report browser's openers: the main window's report commands, the
// module dispatcher's report services and the reminder timer's hook. A
// result row opens its bill through the bill window's opener.

#include "app/InstallServices.h"

#include "analyses/StockTakeLines.h"
#include "billwindow/StockTake.h"
#include "core/Decimal.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/mdlFile.h"
#include "app/AccountSessions.h"
#include "grid/FlexGridModel.h"
#include "records/RecordEditor.h"
#include "reports/ReportMenus.h"
#include "reports/ShippedTemplates.h"
#include "reports/templates/PrintTarget.h"
#include "reports/ui/QtPrintTarget.h"
#include "reports/ui/frmReport.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/ModuleHooks.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "shell/mdlNav.h"

namespace app {

namespace {
// The report windows read the system database and the current session's set.
reports::ReportDatabases ReportDbs() {
  const params::AccountSessionPtr session = CurrentSession();
  return {core::gDbSys.get(), session ? &session->db() : nullptr};
}
}  // namespace

void InstallReports() {
  using shell::CommandContext;
  using shell::CommandRegistry::Register;
  shell::mdlNav::Services().showReport = [](int anlyType, bool showNav) {
    reports::mdlRpt::ShowReport(ReportDbs(), anlyType, showNav);
  };
  shell::mdlNav::Services().showReportWindow = [](int anlyType, const QString& table, const QString& rptIndex,
                                                  bool showNav, int debugParm) {
    // The plan reminders (root 38) run a report as soon as it is clicked and mark those due.
    reports::mdlRpt::ShowReportWindow(ReportDbs(), anlyType, table, rptIndex, showNav, debugParm,
                                      rptIndex.trimmed() == QLatin1String("38"));
  };
  shell::Hooks().showRemind = [] { reports::mdlRpt::ShowRemind(ReportDbs()); };
  // The plan reports' grid menu: an execution record of the current plan row.
  for (const auto& [id, table] : {std::pair{15, "Equip_WXJH"}, std::pair{16, "Equip_JYJH"}}) {
    const QString planTable = QString::fromLatin1(table);
    reports::RegisterReportMenuCommand(id, [planTable](core::DbTool&, const reports::ReportMenuCall& call) {
      const params::AccountSessionPtr session = CurrentSession();
      if (!call.grid || call.row < call.grid->FixedRows() || call.row >= call.grid->Rows()) {
        platform::Warn(QStringLiteral("请选定要执行的计划"));
        return false;
      }
      const int objID = call.grid->ColIndex(QStringLiteral("ObjID"));
      const qint64 plan = objID < 0 ? 0 : core::Decimal::LeadingNumber(call.grid->TextMatrix(call.row, objID)).toInt64();
      if (session) records::ObjectAddExec(*session, call.grid, call.row, planTable, plan, QString());
      return false;
    });
  }
  // Previews, designs and prints go to the template window and the machine's printers.
  static reports::ui::QtPrintTarget target;
  reports::SetPrintTarget(&target);
  Register(1177, [](const CommandContext&) {
    reports::mdlRpt::ShowReport(ReportDbs(), 1, true);
    return true;
  });
  Register(1077, [](const CommandContext& c) {
    const core::Decimal n = core::Decimal::LeadingNumber(c.wParam);
    if (n > core::Decimal(0))
      reports::mdlRpt::ShowReport(ReportDbs(), int(n.round(0, core::Decimal::Rounding::HalfEven).toInt64()), false);
    else
      reports::mdlRpt::ShowReport(ReportDbs(), -1, true);
    return true;
  });
  Register(1156, [](const CommandContext&) {
    reports::mdlRpt::ShowRemindNow(ReportDbs());
    return true;
  });
  // A stock-take bill takes its warehouse's book stock as of now.
  billwindow::SetStockTakeBookSource(
      [](core::DbTool& db, const QString& warehouse) -> std::optional<QList<goods::MtlPtr>> {
        analyses::StockTakeBook book = analyses::StockTakeBookLines(db, warehouse, platform::Now());
        if (!book.ok) {
          // The bill keeps its lines; the user learns why nothing changed.
          platform::Warn(QStringLiteral("自动盘点失败：") + book.error);
          return std::nullopt;
        }
        return book.lines;
      });
}

void InstallReportTemplates() {
  const reports::TemplateInstall r = reports::InstallShippedTemplates(core::gDftPathRpt);
  for (const QString& failure : r.failed)
    core::mdlFile::WriteErrorLog(QStringLiteral("mdlRpt"), QStringLiteral("InstallReportTemplates"), core::gDftPathRpt,
                                 failure);
}

}  // namespace app
