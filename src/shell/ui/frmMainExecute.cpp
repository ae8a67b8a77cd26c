// Command routing of the main window: the right check, the window's own
// cases, the front-desk board, the registered openers of later windows and
// the pass-on to the active document list window; and the refresh rules.

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <QToolBar>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/ui/ModalDialog.h"
#include "fields/ui/mdlControlHelpers.h"
#include "grid/ui/GridKeys.h"
#include "params/LoginLog.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/SysLock.h"
#include "params/mdlSoftParm.h"
#include "params/mdlSysSetting.h"
#include "platform/PromptService.h"
#include "platform/ShellService.h"
#include "shell/CommandId.h"
#include "shell/CommandRegistry.h"
#include "shell/CommandTable.h"
#include "shell/mdlNav.h"
#include "shell/mdlShellServices.h"
#include "shell/ui/LoginBridge.h"
#include "shell/ui/ModuleHooks.h"
#include "shell/ui/frmAbout.h"
#include "shell/ui/frmMain.h"

namespace shell {

namespace {
// Cases whose window belongs to another subsystem: they run the registered opener.
const QSet<int>& registeredCases() {
  static const QSet<int> ids{
      Code(CommandId::InterfaceScheme), Code(CommandId::ShowReminders), Code(CommandId::SystemOptions),
      Code(CommandId::SystemLog), Code(CommandId::ChangePassword), Code(CommandId::Dictionaries),
      Code(CommandId::CompanyInfo), Code(CommandId::Backup), Code(CommandId::Restore), Code(CommandId::HandCards),
      Code(CommandId::ShiftHandover), Code(CommandId::StaffList), Code(CommandId::QuickFind),
      Code(CommandId::Members), Code(CommandId::Staff), Code(CommandId::Technicians), Code(CommandId::Partners),
      Code(CommandId::StockTakeList), Code(CommandId::RecordType7082List), Code(CommandId::RepairRequests),
      Code(CommandId::MyRepairs), Code(CommandId::ReportBrowser), Code(CommandId::RepairPlans),
      Code(CommandId::InspectionPlans), Code(CommandId::EquipmentInOut), Code(CommandId::EquipmentTests),
      Code(CommandId::Repairs)};
  return ids;
}

// The cases of the window's own switch (runOwnCase) that the toolbar's
// customisation offers; 1214 opens another product's module and is left out.
const QSet<int>& ownCases() {
  static const QSet<int> ids{
      Code(CommandId::CloseChildWindow), Code(CommandId::TileVertically), Code(CommandId::Cascade),
      Code(CommandId::TileHorizontally), Code(CommandId::ToggleStatusBar), Code(CommandId::Exit),
      Code(CommandId::ExitEx), Code(CommandId::Cut), Code(CommandId::Copy), Code(CommandId::Paste),
      Code(CommandId::SelectAll), Code(CommandId::GoodsPage), Code(CommandId::LargeIcons),
      Code(CommandId::MediumIcons), Code(CommandId::SmallIcons), Code(CommandId::LockAccountSet),
      Code(CommandId::HelpManual), Code(CommandId::SupportMail), Code(CommandId::HomePage),
      Code(CommandId::Announcement), Code(CommandId::WebAnnouncement), Code(CommandId::PhoneAreaLookup),
      Code(CommandId::IpAddressLookup), Code(CommandId::PerpetualCalendar), Code(CommandId::PostcodeLookup),
      Code(CommandId::IdCardCheck), Code(CommandId::Calculator), Code(CommandId::TextEditor), Code(CommandId::About),
      Code(CommandId::SwitchUser), Code(CommandId::SwitchUserAtHandover), Code(CommandId::OpenAccountSet),
      Code(CommandId::ReopenEdition), Code(CommandId::OpenEdition4),
      Code(CommandId::UserRights), Code(CommandId::ClearData), Code(CommandId::CompactData)};
  return ids;
}

// Cases after which nothing is passed to the active document list window.
bool caseEnds(int id) {
  static const QSet<int> ids{
      Code(CommandId::OpenAccountSet), Code(CommandId::Backup), Code(CommandId::Restore),
      Code(CommandId::CompactData), Code(CommandId::Members), Code(CommandId::Staff), Code(CommandId::Technicians),
      Code(CommandId::ReportBrowser)};
  return ids.contains(id);
}

// Commands that need no open account set: opening one (用户登录 opens the
// set again), leaving, the window arrangement and the help. After 压缩数据 no
// set is open until the user opens one again; every other command waits for
// that.
bool worksWithoutSet(int id) {
  static const QSet<int> ids{
      Code(CommandId::OpenAccountSet), Code(CommandId::ReopenEdition), Code(CommandId::SwitchUser), Code(CommandId::Exit),
      Code(CommandId::ExitEx), Code(CommandId::CloseChildWindow), Code(CommandId::TileVertically),
      Code(CommandId::Cascade), Code(CommandId::TileHorizontally), Code(CommandId::ToggleStatusBar),
      Code(CommandId::About), Code(CommandId::HelpManual), Code(CommandId::SupportMail), Code(CommandId::HomePage),
      Code(CommandId::Calculator), Code(CommandId::TextEditor)};
  return ids.contains(id);
}

QString plain(QString caption) { return caption.remove(QLatin1Char('&')); }

// The control of the active window the edit commands act on.
QWidget* activeControl() { return fields::mdlControl::CommandTarget(QApplication::focusWidget()); }

// Child windows side by side (columns) or one above the other (rows).
void tile(QMdiArea* mdi, bool columns) {
  const QList<QMdiSubWindow*> subs = mdi->subWindowList(QMdiArea::CreationOrder);
  QList<QMdiSubWindow*> shown;
  for (QMdiSubWindow* s : subs)
    if (s->isVisible() && !s->isMinimized()) shown << s;
  if (shown.isEmpty()) return;
  const QRect area = mdi->viewport()->rect();
  const int n = int(shown.size());
  for (int i = 0; i < n; ++i) {
    shown[i]->showNormal();
    if (columns)
      shown[i]->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
    else
      shown[i]->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
  }
}

}  // namespace

bool frmMain::ServesCommand(int id) const {
  if (id <= 0) return false;
  // What the refresh rules hide here: a button of it would never show.
  static const QSet<int> alwaysHidden{Code(CommandId::OnlineUpdate), Code(CommandId::PhoneAreaLookup),
                                      Code(CommandId::IpAddressLookup), Code(CommandId::PerpetualCalendar)};
  if (alwaysHidden.contains(id)) return false;
  if (id == Code(CommandId::CompactData) && core::gDBType != 0) return false;
  // A front-desk command goes to the board, which serves only some of them.
  if (CommandTable::IsFrontDeskCommand(id))
    return Hooks().frontDeskServes ? Hooks().frontDeskServes(id) : CommandRegistry::Has(id);
  return registeredCases().contains(id) || ownCases().contains(id) || CommandRegistry::Has(id) ||
         (Hooks().documentServes && Hooks().documentServes(id));
}

bool frmMain::runRegistered(int id, const QString& caption, bool* ends) {
  const std::optional<bool> r = CommandRegistry::Run(CommandContext{id, caption, QString(), QString()});
  if (!r) {
    CommandRegistry::ShowNotAvailable(id, caption);
    return false;
  }
  if (ends && *r) *ends = true;
  return true;
}

void frmMain::Execute(int id, const QString& caption) {
  DocumentWindow* active = GetActiveDoc();
  QPointer<QWidget> activeWidget = dynamic_cast<QWidget*>(active);
  // Switching user is open to a user whose rights grant nothing.
  if (id != Code(CommandId::SwitchUser) && id != Code(CommandId::SwitchUserAtHandover) &&
      params::mdlSystem::IsOperDeniedMsg(id, 1))
    return;

  if (!core::gDbAdo && !worksWithoutSet(id)) {
    // The road back named as the menus show it (用户登录 while no window is open).
    UpdateCommands();
    const QString road = MenuRoad(Code(CommandId::SwitchUser));
    platform::Warn(road.isEmpty() ? QStringLiteral("当前没有打开的帐套，请先打开帐套！")
                                  : QStringLiteral("当前没有打开的帐套，请先在") + road + QStringLiteral("打开帐套！"));
    return;
  }

  bool ends = caseEnds(id);
  const bool ownCase = runOwnCase(id, caption, active, ends);
  if (!ownCase) {
    if (CommandRegistry::Has(id)) {
      runRegistered(id, caption, &ends);
    } else if (!activeWidget && !(Hooks().documentServes && Hooks().documentServes(id))) {
      // Nobody serves the id: say so rather than doing nothing. A command of
      // the list windows does nothing while none is open.
      CommandRegistry::ShowNotAvailable(id, caption);
    }
  }
  // The pass-on, unless the case ended or the window has closed meanwhile.
  if (!ends && unLoadMe_ != 1 && !isHidden() && activeWidget && active) active->WinCmdMsg(id, QString(), QString());
  if (Instance() == this) UpdateCommands();
}

bool frmMain::runOwnCase(int id, const QString& caption, DocumentWindow* active, bool& ends) {
  if (CommandTable::IsFrontDeskCommand(id)) {
    if (auto* board = dynamic_cast<WinCmdTarget*>(GetActiveFormByName(QStringLiteral("frmHotel")))) {
      board->WinCmdMsg(id, caption, QString());
      return true;
    }
    // No board: only the pass-on (or the registry) remains.
    return false;
  }
  if (id >= CommandTable::kExternExeBase + 1 && id <= CommandTable::kExternExeBase + 5) {
    mdlSystem::RunExternExe(id);
    return true;
  }
  if (registeredCases().contains(id)) {
    runRegistered(id, caption, &ends);
    if (id == Code(CommandId::ShiftHandover)) showStatusLogin();
    return true;
  }
  switch (static_cast<CommandId>(id)) {
    case CommandId::CloseChildWindow:
      if (QMdiSubWindow* sub = mdi_->currentSubWindow()) sub->close();
      return true;
    case CommandId::TileVertically: tile(mdi_, true); return true;
    case CommandId::Cascade: mdi_->cascadeSubWindows(); return true;
    case CommandId::TileHorizontally: tile(mdi_, false); return true;
    case CommandId::ToggleStatusBar: statusBar()->setVisible(statusBar()->isHidden()); return true;
    case CommandId::Exit:
    case CommandId::ExitEx: close(); return true;
    case CommandId::Cut:
      if (!CommandRegistry::Run({id, caption, {}, {}})) fields::mdlControl::EditCut(activeControl());
      return true;
    case CommandId::Copy:
      if (!CommandRegistry::Run({id, caption, {}, {}})) fields::mdlControl::EditCopy(activeControl());
      return true;
    case CommandId::Paste:
      if (!CommandRegistry::Run({id, caption, {}, {}})) fields::mdlControl::EditPaste(activeControl());
      return true;
    case CommandId::SelectAll:
      if (!CommandRegistry::Run({id, caption, {}, {}})) grid::mdlGridEx::SelectAll(activeControl());
      return true;
    case CommandId::GoodsPage: mdlNav::ShowCommandPage(16, QStringLiteral("采购管理")); return true;
    case CommandId::LargeIcons: SetToolBarIconSize(2); return true;
    case CommandId::MediumIcons: SetToolBarIconSize(1); return true;
    case CommandId::SmallIcons: SetToolBarIconSize(0); return true;
    // 系统锁定 of the file menu locks or unlocks the open account set (its
    // right was checked above); a caption switch alone would leave the lock
    // the login enforces with nobody able to set it.
    case CommandId::LockAccountSet: params::mdlSystem::ProcSysLock(); return true;
    case CommandId::HelpManual: mdlSystem::ShowHelp(); return true;
    case CommandId::SupportMail: mdlSystem::GoWebURL(core::gSupportMail); return true;
    case CommandId::HomePage: mdlSystem::GoWebURL(core::gHomeURL); return true;
    case CommandId::Announcement:
      platform::ShellService::instance().openUrl(QUrl(core::gURLAdv.trimmed()));
      return true;
    case CommandId::WebAnnouncement: mdlSystem::GoWebURL(core::gURLAdv); return true;
    case CommandId::PhoneAreaLookup:
    case CommandId::IpAddressLookup:
    case CommandId::PerpetualCalendar:
    case CommandId::PostcodeLookup:
    case CommandId::IdCardCheck: mdlSystem::RunToolProgram(id); return true;
    case CommandId::Calculator:
    case CommandId::TextEditor: mdlSystem::RunDesktopTool(id); return true;
    case CommandId::About: {
      frmAbout about(this);
      core::Modal::Exec(about);
      return true;
    }
    case CommandId::SwitchUser:
    case CommandId::SwitchUserAtHandover: switchUser(id); return true;
    case CommandId::OpenAccountSet:
      if (active) {
        if (platform::MsgBox(QStringLiteral("打开新的帐套必须关闭当前帐套？单击是关闭"), platform::Buttons::YesNo) !=
            platform::Yes)
          return true;
        if (auto* w = dynamic_cast<QWidget*>(active)) {
          if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->close();
          else w->close();
        }
      }
      RunAccountSetWindow(-1, this);
      return true;
    case CommandId::ReopenEdition: OpenAccountSet(core::gSoftID); return true;
    case CommandId::OpenEdition4: OpenAccountSet(4); return true;
    case CommandId::OpenEdition79: OpenAccountSet(79); return true;
    case CommandId::UserRights:
      if (params::mdlSystem::IsOperDenied(Code(CommandId::UserRights), 1) ||
          params::mdlSystem::IsOperDenied(Code(CommandId::AdministratorRight), 1)) {
        CommandRegistry::ShowDenied();
        ends = true;
        return true;
      }
      runRegistered(id, caption, &ends);
      return true;
    case CommandId::ClearData:
      if (params::mdlSystem::IsOperDeniedMsg(Code(CommandId::ClearData), 2)) {
        ends = true;
        return true;
      }
      runRegistered(id, caption, &ends);
      return true;
    case CommandId::CompactData:
      if (QMdiSubWindow* sub = mdi_->currentSubWindow()) {
        if (platform::MsgBox(QStringLiteral("压缩数据库必须关闭当前帐套？单击是关闭"), platform::Buttons::YesNo) !=
            platform::Yes)
          return true;
        sub->close();
      }
      runRegistered(id, caption, &ends);
      return true;
    default: return false;
  }
}

void frmMain::switchUser(int /*id*/) {
  // No set open (after 压缩数据): 用户登录 opens it again as the start does.
  if (!core::gDbAdo) {
    RunOpenSetAgain(this);
    return;
  }
  const std::optional<LoginResult> login = RunLogin(this);
  if (!login) return;
  params::mdlSystem::UpdateLoginLog(params::gUserName, 0);
  params::gUserName = login->userName;
  params::gLoginID = login->loginID;
  params::mdlSystem::InitUserPermAll(0);
  params::mdlSystem::InitUserScopePerm(params::mdlSystem::GetGroupPermBase(params::gTableGroup), params::gLoginID);
  Q_EMIT userSwitched();
  if (!mdi_->currentSubWindow()) {
    // No module window open: open it again for the new user.
    int soft = 0;
    OpenFile(soft);
    return;
  }
  showStatusLogin();
}

void frmMain::UpdateCommands() {
  const int soft = core::gSoftID;
  const bool childActive = mdi_->currentSubWindow() != nullptr;
  auto apply = [&](QAction* a) {
    const int id = a->property("cmdId").toInt();
    if (!a->property("cmdId").isValid() || a->isSeparator()) return;
    a->setToolTip(plain(a->text()));
    switch (static_cast<CommandId>(id)) {
      case CommandId::OnlineUpdate:
      case CommandId::PhoneAreaLookup:
      case CommandId::IpAddressLookup:
      case CommandId::PerpetualCalendar: a->setVisible(false); break;
      case CommandId::ShowHideGroups:
      case CommandId::ShowHideColumnsEx:
      case CommandId::ShowHideColumns:
      case CommandId::ShowHideProperties:
        if (soft == 21 || soft == 22) a->setVisible(false);
        break;
      case CommandId::ExportData:
      case CommandId::ImportData:
        if (soft == 21 || soft == 22 || soft == 95) a->setVisible(false);
        break;
      case CommandId::SwitchUser:
        if (soft == 21 || soft == 22) {
          a->setVisible(!childActive);
          a->setText(QStringLiteral("用户登录"));
        } else {
          a->setText(childActive ? QStringLiteral("切换用户") : QStringLiteral("用户登录"));
        }
        break;
      case CommandId::LargeIcons:
      case CommandId::MediumIcons:
      case CommandId::SmallIcons:
        a->setCheckable(true);
        a->setChecked(params::gShowIconSize == (id == Code(CommandId::LargeIcons)    ? 2
                                                : id == Code(CommandId::MediumIcons) ? 1
                                                                                     : 0));
        break;
      case CommandId::CompactData: a->setVisible(core::gDBType == 0); break;
      case CommandId::ToggleStatusBar:
        a->setCheckable(true);
        a->setChecked(!statusBar()->isHidden());
        break;
      default: break;
    }
    // A button the user hid stays hidden.
    if (a->property("userHidden").toBool()) a->setVisible(false);
  };
  std::function<void(QWidget*)> walk = [&](QWidget* bar) {
    for (QAction* a : bar->actions()) {
      apply(a);
      if (a->menu()) walk(a->menu());
    }
  };
  walk(menuBar());
  walk(StandardToolBar());
}

}  // namespace shell
