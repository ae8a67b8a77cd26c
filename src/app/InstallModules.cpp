// The equipment, contract and payroll modules: the payroll period window in
// month-end mode from the module pages (command 1308); the list windows'
// load (daily recalculation) and their asset and staff commands; the plan
// states before the plan reminders (main commands 1203 and 1204); a new
// repair record, movement voucher or use record (main commands 1208, 1205,
// 1207).

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "doclist/ListConfig.h"
#include "doclist/ListModuleHooks.h"
#include "doclist/ui/frmDocument.h"
#include "core/mdlSystemSysDb.h"
#include "core/DbGlobals.h"
#include "modules/PlanStates.h"
#include "modules/ui/ListCommands.h"
#include "params/AccountSession.h"
#include "modules/ContractAnalyses.h"
#include "modules/CostBenefit.h"
#include "modules/EquipRegistry.h"
#include "modules/EquipStats.h"
#include "params/ParamGlobals.h"
#include "params/ScopeFilters.h"
#include "records/RecordEditor.h"
#include "reports/ReportMenus.h"
#include "modules/ServiceDue.h"
#include "reports/ReportAnalyses.h"
#include "reports/ReportBrowser.h"
#include "reports/mdlRptRemind.h"
#include "platform/Clock.h"
#include "shell/mdlNav.h"
#include "modules/ui/dlgWzdGZ.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/frmMain.h"

namespace app {

namespace {

// A module analysis's result as the report browser shows it.
reports::ReportRun Served(const core::RecordsetPtr& result, const QString& error) {
  reports::ReportRun run;
  run.ok = bool(result);
  run.error = error;
  run.result = result;
  return run;
}

// The module pages' record lists: command id and the record type listed
// (the same number), each with its property tabs.
constexpr int kModuleLists[] = {6046, 6048, 6049, 5104, 5076, 6027, 6073, 6026, 6038, 6053, 6082, 6074,
                                4022, 4262, 4023, 4025, 7030, 2075, 5301, 5106};
// The contract module's command page, with the contract analyses.
constexpr int kContractPage = 311;

}  // namespace

void InstallModules() {
  using shell::CommandContext;
  for (const int id : kModuleLists)
    shell::CommandRegistry::Register(
        id,
        [id](const CommandContext&) {
          const params::AccountSessionPtr session = CurrentSession();
          shell::frmMain* main = shell::frmMain::Instance();
          if (!session || !main || !core::gDbSys) return true;
          doclist::ListConfig c;
          QString table = QStringLiteral("DBTblList");
          doclist::InitEx(c, core::gDbSys.get(), core::gSysVer, id, table, false);
          c.msgID = id;
          c.showProp = true;
          // The record buttons on top, the accrual's among them.
          c.showToolBarTop = 1;
          main->ShowMdiChild(new doclist::frmDocument(session, c));
          return true;
        },
        shell::CommandRegistry::Space::Module);
  shell::CommandRegistry::Register(
      1212,
      [](const CommandContext&) {
        shell::mdlNav::ShowCommandPage(kContractPage, QStringLiteral("合同管理"));
        return true;
      },
      shell::CommandRegistry::Space::Module);
  shell::CommandRegistry::Register(
      1308,
      [](const CommandContext&) {
        modules::ui::dlgWzdGZ::ShowMonthEnd(CurrentSession(), shell::frmMain::Instance());
        return true;
      },
      shell::CommandRegistry::Space::Module);
  // The tools menu's 物资管理 opens the module commands' page.
  shell::CommandRegistry::Register(1826, [](const CommandContext&) {
    shell::mdlNav::ShowCommandPage(18, QStringLiteral("物资管理"));
    return true;
  });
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
  // Records added straight from a command, bound to no asset (no list
  // called them): 维修管理 a repair, 设备出入库 a movement voucher (issues
  // when the chosen caption says so, else returns to the base), 设备试验 a
  // use record. Each asks its own command's add right: the page rights the
  // records once carried have no node in the function tree, so nobody could
  // be denied them.
  const auto addRecord = [](int gridType, const QString& table, int msgID, qint64 groupID) {
    const params::AccountSessionPtr session = CurrentSession();
    if (!session) return;
    records::AddEditRequest r;
    r.mode = records::EditMode::Add;
    r.groupID = groupID;
    r.gridType = gridType;
    r.table = table;
    r.msgID = msgID;
    r.parent = shell::frmMain::Instance();
    records::ObjectAddEdit(*session, r);
  };
  shell::CommandRegistry::Register(1208, [addRecord](const CommandContext& c) {
    addRecord(6003, QStringLiteral("Equip_WX"), c.id, -1);
    return true;
  });
  shell::CommandRegistry::Register(1205, [addRecord](const CommandContext& c) {
    const bool issue = QString(c.caption).remove(QLatin1Char('&')) == QStringLiteral("设备出库");
    addRecord(issue ? 6027 : 6073, QStringLiteral("Equip_IOM"), c.id, 0);
    return true;
  });
  shell::CommandRegistry::Register(1207, [addRecord](const CommandContext& c) {
    addRecord(6026, QStringLiteral("Equip_SYM"), c.id, 0);
    return true;
  });
  // The after-sales due lists of the report browser.
  for (const int kind : {1, 2})
    reports::RegisterBuiltInAnalysis({2072 + kind}, QStringLiteral("正在计算"),
                                     [kind](core::DbTool& account, const reports::AnlyDefinition& def,
                                            const reports::ConditionFrame&, const fields::SqlCondition&,
                                            const QDate& today) {
      reports::ReportRun run;
      run.result = modules::AnlyCrmWX(account, kind, today, def.ReminderDays());
      run.ok = bool(run.result);
      if (!run.ok) run.error = account.LastError();
      return run;
    });
  // The asset cost-benefit statistics of the condition strip's period.
  reports::RegisterBuiltInAnalysis({6122}, QStringLiteral("正在进行设备统计"), [](core::DbTool& account, const reports::AnlyDefinition&,
                                            const reports::ConditionFrame& frame, const fields::SqlCondition& controls,
                                            const QDate&) {
    const modules::CostBenefitRun r = modules::AnlySBTJ(account, frame.start, frame.end, controls);
    reports::ReportRun run;
    run.result = r.result;
    run.ok = bool(r.result);
    run.error = r.error;
    return run;
  });
  // The contract analyses, month by month and of a period.
  const QString kContractCaption = QStringLiteral("正在分析合同应收付款");
  for (int type = 4140; type <= 4146; ++type)
    reports::RegisterBuiltInAnalysis({type}, kContractCaption, [type](core::DbTool& account, const reports::AnlyDefinition&,
                                                  const reports::ConditionFrame& frame,
                                                  const fields::SqlCondition& controls, const QDate&) {
      const modules::ContractRun r =
          modules::AnlyHTSFByMonth(account, type, modules::ConditionValue(controls, QStringLiteral("XMName")), frame.start,
                                   frame.end, controls, params::gLoginID);
      reports::ReportRun run = Served(r.result, r.error);
      // The month columns: those of the period under their month's caption, the others hidden.
      if (type == 4140 || type == 4144)
        for (int i = 0; i < 12; ++i)
          run.columns.append(
              {QStringLiteral("YSFM%1").arg(i + 1), r.monthCaptions.value(i), i >= r.monthCaptions.size()});
      return run;
    });
  for (const int type : {4172, 4173})
    reports::RegisterBuiltInAnalysis({type}, kContractCaption, [type](core::DbTool& account, const reports::AnlyDefinition&,
                                                  const reports::ConditionFrame& frame,
                                                  const fields::SqlCondition& controls, const QDate&) {
      const modules::ContractRun r = modules::AnlyHTSFByPeriod(account, type, frame.start, frame.end, controls);
      return Served(r.result, r.error);
    });
  // The in / out registries of fixed assets and of stock materials.
  for (const auto& [type, kind] : {std::pair{5117, QStringLiteral("固定资产")}, std::pair{6097, QStringLiteral("库存物资")}})
    reports::RegisterBuiltInAnalysis({type}, QStringLiteral("正在进行库存物资登记分析"), [kind](core::DbTool& account, const reports::AnlyDefinition&,
                                                  const reports::ConditionFrame& frame,
                                                  const fields::SqlCondition& controls, const QDate&) {
      const modules::RegistryRun r = modules::AnlyEquipIO(
          account, frame.start, frame.end, kind, controls,
          params::mdlSystem::GetGroupPermWhere(QStringLiteral("Sys_UGroup"), QStringLiteral("GroupID"), 0, 0),
          params::gLoginID);
      return Served(r.result, r.error);
    });
  // The day statistics of the condition strip's month, and its grid menu's
  // month batch.
  reports::RegisterBuiltInAnalysis({6065}, QString(), [](core::DbTool& account, const reports::AnlyDefinition&,
                                            const reports::ConditionFrame& frame, const fields::SqlCondition&,
                                            const QDate& today) {
    const QDate month = frame.start.isValid() ? frame.start.date() : today;
    reports::ReportRun run;
    run.result = account.OpenRecordset(
        QStringLiteral("Select M.Code, M.Name, T.* From Equip_TJD T Inner Join EquipMent M On M.ID = T.ObjID "
                       "Where T.TJYear = ? And T.TJMonth = ? Order By M.Code"),
        {month.year(), month.month()});
    run.ok = bool(run.result);
    if (!run.ok) run.error = account.LastError();
    return run;
  });
  reports::RegisterReportMenuCommand(18, [](core::DbTool& account, const reports::ReportMenuCall& call) {
    const params::AccountSessionPtr s = CurrentSession();
    if (!s) return false;
    const QDate month = call.frame.start.isValid() ? call.frame.start.date() : platform::Today();
    return modules::CalcEquipTJ(account, modules::EquipTJBases::From(s->params()), month.year(), month.month()) >= 0;
  });
  doclist::ListModuleHooks hooks;
  hooks.load = [](const doclist::ListModuleCall& c) {
    if (c.session) modules::ui::RunListLoad(*c.session, c.table);
  };
  hooks.command = [](int id, const doclist::ListModuleCall& c) {
    return c.session && modules::ui::RunListCommand(id, *c.session, c.table, c.currentId, c.listRight);
  };
  doclist::SetListModuleHooks(std::move(hooks));
}

}  // namespace app
