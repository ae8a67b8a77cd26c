// Administration: the system options window for the main window's command
// and the module pages' (which opens it at the stock page), the appearance
// window, the change of one's own password, the permission window (also in
// its group-scope mode for the windows with a group tree).

#include "admin/ShippedSkins.h"
#include "admin/ui/dlgPerm.h"
#include "admin/ui/dlgSysLog.h"
#include "admin/ui/dlgSysInfo.h"
#include "admin/ui/dlgSysSet.h"
#include "admin/ui/dlgUserDialogs.h"
#include "admin/ui/frmOption.h"
#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "core/mdlFile.h"
#include "platform/Paths.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/frmMain.h"

namespace app {

void InstallAdmin() {
  using shell::CommandContext;
  using shell::CommandRegistry::Register;
  using shell::CommandRegistry::Space;
  Register(1029, [](const CommandContext&) {
    admin::ui::dlgSysSet::Show(CurrentSession(), shell::frmMain::Instance());
    return true;
  });
  Register(
      1266,
      [](const CommandContext&) {
        admin::ui::dlgSysSet::Init(QStringLiteral("01K"));
        admin::ui::dlgSysSet::Show(CurrentSession(), shell::frmMain::Instance());
        return true;
      },
      Space::Module);
  // The logged-in user's own password, from the menu and the module pages.
  const auto ownPassword = [](const CommandContext&) {
    if (params::AccountSessionPtr s = CurrentSession())
      admin::ui::ChangeOwnPassword(s->db(), s->user().name, shell::frmMain::Instance());
    return true;
  };
  Register(1074, ownPassword);
  Register(1292, ownPassword, Space::Module);
  // The permission window: modal from the menu, modeless from the module pages.
  Register(1073, [](const CommandContext&) {
    admin::ui::dlgPerm::Show(CurrentSession(), shell::frmMain::Instance(), true);
    return true;
  });
  Register(1073, [](const CommandContext&) {
    admin::ui::dlgPerm::Show(CurrentSession(), shell::frmMain::Instance(), true);
    return true;
  }, Space::Module);
  Register(1249, [](const CommandContext&) {
    admin::ui::dlgPerm::Show(CurrentSession(), shell::frmMain::Instance(), false);
    return true;
  }, Space::Module);
  // Company information: modal from the menu, modeless (with its command's rights) from the module pages.
  Register(1191, [](const CommandContext&) {
    admin::ui::dlgSysInfo::Show(CurrentSession(), shell::frmMain::Instance(), 0);
    return true;
  });
  Register(1294, [](const CommandContext&) {
    admin::ui::dlgSysInfo::Show(CurrentSession(), shell::frmMain::Instance(), 1294);
    return true;
  }, Space::Module);
  // The system log, from the menu and both icons of the module pages.
  const auto systemLog = [](const CommandContext&) {
    admin::ui::dlgSysLog::Show(CurrentSession(), shell::frmMain::Instance());
    return true;
  };
  Register(1031, systemLog);
  Register(1031, systemLog, Space::Module);
  Register(1293, systemLog, Space::Module);
  // The data scope of a group table (the context's wParam), from the windows
  // that show a group tree.
  Register(1034, [](const CommandContext& c) {
    admin::ui::dlgPerm::ShowGroupScope(CurrentSession(), shell::frmMain::Instance(), c.wParam);
    return true;
  });
  Register(1093, [](const CommandContext&) {
    admin::ui::frmOption::Show(shell::frmMain::Instance());
    return true;
  });
}

void InstallSkins() {
  const admin::SkinInstall r = admin::InstallShippedSkins(platform::ProgramFolder());
  for (const QString& failure : r.failed)
    core::mdlFile::WriteErrorLog(QStringLiteral("mdlSkin"), QStringLiteral("InstallSkins"), platform::ProgramFolder(),
                                 failure);
}

}  // namespace app
