#include "app/mdlAccountServices.h"

#include <optional>

#include "app/AccountSessions.h"
#include "bills/mdlJxcLog.h"
#include "core/DbGlobals.h"
#include "core/ui/dlgBackRestore.h"
#include "core/ui/dlgDBClear.h"
#include "core/mdlDBClear.h"
#include "core/Globals.h"
#include "core/SessionServices.h"
#include "core/db/DbTool.h"
#include "core/mdlSystemSysDb.h"
#include "core/ui/mdlSystemWzd.h"
#include "finder/ui/dlgInputDB.h"
#include "goods/GoodsContext.h"
#include "params/LoginLog.h"
#include "params/NumberText.h"
#include "params/ParamGlobals.h"
#include "params/ParmSet.h"
#include "params/Permissions.h"
#include "params/SysLock.h"
#include "params/mdlSoftParm.h"
#include "rooms/ClearedData.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/frmMain.h"

namespace app::mdlAccount {

namespace {

class AppSessionServices final : public core::SessionServices {
 public:
  bool IsLoginLocked(core::DbTool& db, int userID) override {
    return params::mdlSystem::IsLoginLockedFor(db, userID, core::gSoftID, params::gRoleStrIndex,
                                               core::mdlSystem::ReadDBVer(db));
  }
  QString LoginLockedMessage() override { return params::mdlSystem::LoginLockedMessage(); }
  bool IsLoginAllowed(const QString& userName, const QString& ip) override {
    return params::mdlSystem::IsLoginAllowed(userName, ip);
  }
  void UpdateLoginLog(core::DbTool& db, const QString&, int status) override {
    params::mdlSystem::UpdateLoginLog(db, core::gLoginTime, status);
  }
  // Read from the set itself, as the login resolves the user's rights, so
  // the answer never depends on whose rights happen to be loaded.
  bool IsAdministrator(core::DbTool& db, int userID) override {
    return params::IsUserAdministrator(db, userID, core::gSoftID, params::gRoleStrIndex);
  }
  bool IsCurrentUserAdministrator() override {
    const params::AccountSessionPtr session = CurrentSession();
    return session && IsAdministrator(session->db(), params::gLoginID);
  }
  bool FollowClearedTables(core::DbTool& db, const QStringList& cleared, QString& error) override {
    // The totals' rules read the open set's parameters (void bills left out).
    const params::AccountSessionPtr session = CurrentSession();
    std::optional<goods::SessionScope> scope;
    if (session && &session->db() == &db) scope.emplace(*session);
    return rooms::FollowClearedTables(db, cleared, error);
  }
  void SetCurrentUser(const core::LoginUser& user) override {
    params::gUserName = user.name;
    params::gLoginID = user.loginID;
    params::mdlSystem::InitUserPermAll(0);
    SessionUserChanged();
  }
  void EndAccountSet() override {
    EndSession();
    if (core::gDbAdo) core::gDbAdo->Close();
    core::gDbAdo.reset();
  }
  void RenewAccountSet() override {
    EndSession();
    if (!core::gDbAdo || !core::gDbAdo->IsOpen() || !OpenSession()) return;
    if (shell::frmMain* main = shell::frmMain::Instance()) main->ReopenModuleWindow();
  }
  void AddLogInfo(const QString& billCode, const QString& operation, const QString& action) override {
    bills::mdlJxc::AddLogInfoEx(billCode, operation, action, 0);
  }
  std::optional<core::CodeName> InputCodeName(QWidget* owner, const QString& caption, const QString& code,
                                              const QString& name) override {
    return finder::dlgInputDB::Ask(owner, caption, code, name);
  }
};
// The main window's commands served by the account-set windows of core.
void registerAccountCommands() {
  using shell::CommandContext;
  using shell::CommandRegistry::Register;
  Register(1186, [](const CommandContext&) {
    core::mdlSystem::ProcBackRestore(0, 0, shell::frmMain::Instance());
    return true;
  });
  Register(1187, [](const CommandContext&) {
    core::mdlSystem::ProcBackRestore(1, 0, shell::frmMain::Instance());
    return true;
  });
  Register(1184, [](const CommandContext&) {
    core::dlgDBClear::ShowFor(core::gDbAdo, shell::frmMain::Instance());
    return true;
  });
  Register(1188, [](const CommandContext&) {
    core::mdlSystem::DBCompactDatabase(core::gDbAdo);
    return true;
  });
}
}  // namespace

void InstallAccountServices() {
  static AppSessionServices services;
  core::SetSessionServices(&services);
  core::mdlSystem::SetOpenFileHandler([](int& softID) {
    shell::frmMain* main = shell::frmMain::Instance();
    // The single-user edition connects and logs in here; the account-set
    // window of the network edition has done both already.
    if (core::gDBType == 0 && !core::mdlSystem::OpenAccountSetFile(main)) return false;
    if (!core::gDbAdo) return false;
    OpenSession();
    if (main) return main->OpenFile(softID);
    // No main window (a selection run on its own): the set is opened and
    // logged into, nothing more.
    if (softID == 0) softID = core::gSoftID;
    return true;
  });
  registerAccountCommands();
}

}  // namespace app::mdlAccount
