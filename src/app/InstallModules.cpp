// The equipment, contract and payroll modules: the payroll period window in
// month-end mode from the module pages (command 1308); the list windows'
// load (daily recalculation) and their asset and staff commands; the plan
// states before the plan reminders (main commands 1203 and 1204).

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "doclist/ListModuleHooks.h"
#include "core/DbGlobals.h"
#include "modules/PlanStates.h"
#include "modules/ui/ListCommands.h"
#include "params/AccountSession.h"
#include "modules/CostBenefit.h"
#include "modules/ServiceDue.h"
#include "reports/ReportBrowser.h"
#include "reports/mdlRptRemind.h"
#include "shell/mdlNav.h"
#include "modules/ui/dlgWzdGZ.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/frmMain.h"

namespace app {

void InstallModules() {
  using shell::CommandContext;
  shell::CommandRegistry::Register(
      1308,
      [](const CommandContext&) {
        modules::ui::dlgWzdGZ::ShowMonthEnd(CurrentSession(), shell::frmMain::Instance());
        return true;
      },
      shell::CommandRegistry::Space::Module);
  // The states of every plan of the table, the reminder marks, then the
  // report browser on the plan reminder.
  const auto plans = [](const QString& table, int report) {
    return [table, report](const CommandContext&) {
      if (const params::AccountSessionPtr s = CurrentSession()) {
        modules::UpdateJHStateAll(s->db(), table);
        if (core::gDbSys) reports::mdlRpt::CheckRemindCounts(*core::gDbSys, s->db(), 0, QStringLiteral("38"));
      }
      if (const auto& show = shell::mdlNav::Services().showReportWindow)
        show(report, QStringLiteral("AnlyList"), QStringLiteral("38"), true, -1);
      return true;
    };
  };
  shell::CommandRegistry::Register(1203, plans(QStringLiteral("Equip_WXJH"), 6032));
  shell::CommandRegistry::Register(1204, plans(QStringLiteral("Equip_JYJH"), 6036));
  // The after-sales due lists of the report browser.
  for (const int kind : {1, 2})
    reports::RegisterBuiltInAnalysis(2072 + kind, [kind](core::DbTool& account, const reports::AnlyDefinition& def,
                                                         const reports::ConditionFrame&, const fields::SqlCondition&,
                                                         const QDate& today) {
      reports::ReportRun run;
      run.result = modules::AnlyCrmWX(account, kind, today, def.ReminderDays());
      run.ok = bool(run.result);
      if (!run.ok) run.error = account.LastError();
      return run;
    });
  // The asset cost-benefit statistics of the condition strip's period.
  reports::RegisterBuiltInAnalysis(6122, [](core::DbTool& account, const reports::AnlyDefinition&,
                                            const reports::ConditionFrame& frame, const fields::SqlCondition& controls,
                                            const QDate&) {
    const modules::CostBenefitRun r = modules::AnlySBTJ(account, frame.start, frame.end, controls);
    reports::ReportRun run;
    run.result = r.result;
    run.ok = bool(r.result);
    run.error = r.error;
    return run;
  });
  doclist::ListModuleHooks hooks;
  hooks.load = [](const doclist::ListModuleCall& c) {
    if (c.session) modules::ui::RunListLoad(*c.session, c.table);
  };
  hooks.command = [](int id, const doclist::ListModuleCall& c) {
    return c.session && modules::ui::RunListCommand(id, *c.session, c.table, c.currentId);
  };
  doclist::SetListModuleHooks(std::move(hooks));
}

}  // namespace app
