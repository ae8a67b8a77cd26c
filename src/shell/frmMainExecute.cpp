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
#include "params/LoginLog.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/mdlSoftParm.h"
#include "params/mdlSysSetting.h"
#include "platform/PromptService.h"
#include "platform/ShellService.h"
#include "shell/CommandRegistry.h"
#include "shell/CommandTable.h"
#include "shell/LoginBridge.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"
#include "shell/mdlNav.h"
#include "shell/mdlShellServices.h"

namespace shell {

namespace {
// Cases whose window belongs to another subsystem: they run the registered opener.
const QSet<int>& registeredCases() {
  // runOwnCase tests this set before its switch, so a case label added there for one of these ids
  // would not be reached.
  static const QSet<int> ids{1093, 1156, 1029, 1031, 1074, 1182, 1191, 1186, 1187, 1199, 1172,
                             1043, 1161, 1189, 1192, 1198, 1213, 1219, 1705, 1802, 1807, 1077, 1203,
                             1204, 1205, 1207, 1208};
  return ids;
}

// Cases after which nothing is passed to the active document list window.
bool caseEnds(int id) {
  // This is the fixed part; an opener that returns true and a refused 1073 or 1184 end the command
  // at run time through the ends flag.
  static const QSet<int> ids{57601, 1186, 1187, 1188, 1189, 1192, 1198, 1077};
  return ids.contains(id);
}

QString plain(QString caption) { return caption.remove(QLatin1Char('&')); }

void editCommand(const char* method) {
  // The method is invoked by name, so it works on a focused widget that has a slot of that name,
  // such as a line edit, and does nothing on others.
  if (QWidget* w = QApplication::focusWidget()) QMetaObject::invokeMethod(w, method);
}

// Child windows side by side (columns) or one above the other (rows).
void tile(QMdiArea* mdi, bool columns) {
  const QList<QMdiSubWindow*> subs = mdi->subWindowList(QMdiArea::CreationOrder);
  QList<QMdiSubWindow*> shown;
  for (QMdiSubWindow* s : subs)
    if (s->isVisible() && !s->isMinimized()) shown << s;
  if (shown.isEmpty()) return;
  const QRect area = mdi->viewport()->rect();
  // Sizes are whole pixels: three windows in an area 1000 wide start at 0, 333 and 666 and are 333
  // wide, which leaves the last pixel free.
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

// An empty result means that no opener served the id, and the user is told. Otherwise the opener's
// value says whether the command ends here: true sets ends, while false leaves it as it was, so an
// end already decided is not undone.
bool frmMain::runRegistered(int id, const QString& caption, bool* ends) {
  const std::optional<bool> r = CommandRegistry::Run(CommandContext{id, caption, QString(), QString()});
  if (!r) {
    CommandRegistry::ShowNotAvailable(id, caption);
    return false;
  }
  if (ends && *r) *ends = true;
  return true;
}

// Checks the right first, then tries the window's own case and, if there is none, the registry.
// The active document window gets the id afterwards unless the command has ended, so one command
// may be served in both places.
void frmMain::Execute(int id, const QString& caption) {
  DocumentWindow* active = GetActiveDoc();
  // A case may close and destroy this window; the QPointer then turns null, which the raw pointer
  // would not, and the pass-on is skipped.
  QPointer<QWidget> activeWidget = dynamic_cast<QWidget*>(active);
  // Both ids switch the user and skip the check, so a user without rights can still log in as
  // someone else.
  if (id != 1078 && id != 1183 && params::mdlSystem::IsOperDeniedMsg(id, 1)) return;

  bool ends = caseEnds(id);
  const bool ownCase = runOwnCase(id, caption, active, ends);
  if (!ownCase) {
    if (CommandRegistry::Has(id)) {
      runRegistered(id, caption, &ends);
    } else if (!activeWidget) {
      // Nobody serves the id: say so rather than doing nothing.
      CommandRegistry::ShowNotAvailable(id, caption);
    }
  }
  // The pass-on, unless the case ended or the window has closed meanwhile.
  if (!ends && unLoadMe_ != 1 && !isHidden() && activeWidget && active) active->WinCmdMsg(id, QString(), QString());
  if (Instance() == this) UpdateCommands();
}

// Returns true when the id has a case here, even if the user declined it, and false to leave it to
// the registry in Execute. The tests run in order, so front-desk ids, external programs and
// registered ids are taken before the switch is reached.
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
    if (id == 1172) showStatusLogin();
    return true;
  }
  switch (id) {
    case 3:
      if (QMdiSubWindow* sub = mdi_->currentSubWindow()) sub->close();
      return true;
    case 57649: tile(mdi_, true); return true;
    case 57650: mdi_->cascadeSubWindows(); return true;
    case 57651: tile(mdi_, false); return true;
    case 59393: statusBar()->setVisible(statusBar()->isHidden()); return true;
    case 57602:
    // close hides the window, and Execute then skips the pass-on because isHidden is true.
    case 57665: close(); return true;
    case 57635:
      // The test is whether an opener served the id, not what it returned, so an opener that
      // returns false still keeps the focused widget from cutting. The same holds for copy, paste
      // and select all.
      if (!CommandRegistry::Run({id, caption, {}, {}})) editCommand("cut");
      return true;
    case 57634:
      if (!CommandRegistry::Run({id, caption, {}, {}})) editCommand("copy");
      return true;
    case 57637:
      if (!CommandRegistry::Run({id, caption, {}, {}})) editCommand("paste");
      return true;
    case 1064:
      if (!CommandRegistry::Run({id, caption, {}, {}})) editCommand("selectAll");
      return true;
    case 1175: mdlNav::ShowCommandPage(16, QStringLiteral("采购管理")); return true;
    case 1097: SetToolBarIconSize(2); return true;
    case 1100: SetToolBarIconSize(1); return true;
    case 1103: SetToolBarIconSize(0); return true;
    case 1906: {
      ShowHideWork(caption);
      // The caption passed in tells the present state: the show text turns into the hide text, and
      // other captions turn into the show text.
      const QString next = caption == QStringLiteral("显示工作台") ? QStringLiteral("隐藏工作台") : QStringLiteral("显示工作台");
      for (QAction* a : CommandActions(1906)) a->setText(next);
      return true;
    }
    case 1022: mdlSystem::ShowHelp(this); return true;
    case 1020: mdlSystem::GoWebURL(core::gSupportMail); return true;
    case 1021: mdlSystem::GoWebURL(core::gHomeURL); return true;
    case 1118:
      platform::ShellService::instance().openUrl(QUrl(core::gURLAdv.trimmed()));
      return true;
    case 1197: mdlSystem::GoWebURL(core::gURLAdv); return true;
    case 1027:
    case 1028:
    case 1030:
    case 1104:
    case 1160: mdlSystem::RunToolProgram(id); return true;
    case 1026:
    case 1185: mdlSystem::RunDesktopTool(id); return true;
    case 57664: {
      frmAbout about(this);
      core::Modal::Exec(about);
      return true;
    }
    case 1078:
    case 1183: switchUser(id); return true;
    case 57601:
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
    case 1302: OpenAccountSet(core::gSoftID); return true;
    case 1212: OpenAccountSet(4); return true;
    case 1214: OpenAccountSet(79); return true;
    case 1073:
      // Both rights are needed; lacking one of them ends the command, so the active window does
      // not get it either.
      if (params::mdlSystem::IsOperDenied(1073, 1) || params::mdlSystem::IsOperDenied(1249, 1)) {
        CommandRegistry::ShowDenied();
        ends = true;
        return true;
      }
      runRegistered(id, caption, &ends);
      return true;
    case 1184:
      if (params::mdlSystem::IsOperDeniedMsg(1184, 2)) {
        ends = true;
        return true;
      }
      runRegistered(id, caption, &ends);
      return true;
    case 1188:
      // Without an open window there is nothing to close and no question. Answering no also stops
      // the pass-on, since caseEnds lists 1188.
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
  const std::optional<LoginResult> login = RunLogin(this);
  if (!login) return;
  // The log entry needs the outgoing user's name, so it is written before gUserName changes; the
  // rights below are loaded after gLoginID changes, because they use the new one.
  params::mdlSystem::UpdateLoginLog(params::gUserName, 0);
  params::gUserName = login->userName;
  params::gLoginID = login->loginID;
  params::mdlSystem::InitUserPermAll(0);
  params::mdlSystem::InitUserScopePerm(params::mdlSystem::GetGroupPermBase(params::gTableGroup), params::gLoginID);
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
    switch (id) {
      case 1023:
      case 1027:
      case 1028:
      case 1030: a->setVisible(false); break;
      case 1063:
      case 1070:
      case 1142:
      case 1158:
        if (soft == 21 || soft == 22) a->setVisible(false);
        break;
      case 1075:
      case 1076:
        if (soft == 21 || soft == 22 || soft == 95) a->setVisible(false);
        break;
      case 1078:
        // For these two values the entry is visible only while there is no current child window;
        // for others its visibility is left alone and the text follows that state.
        if (soft == 21 || soft == 22) {
          a->setVisible(!childActive);
          a->setText(QStringLiteral("用户登录"));
        } else {
          a->setText(childActive ? QStringLiteral("切换用户") : QStringLiteral("用户登录"));
        }
        break;
      case 1097:
      case 1100:
      case 1103:
        a->setCheckable(true);
        // At most one of the three is checked: a size of 2 marks 1097, 1 marks 1100 and 0 marks
        // 1103.
        a->setChecked(params::gShowIconSize == (id == 1097 ? 2 : id == 1100 ? 1 : 0));
        break;
      case 1188: a->setVisible(core::gDBType == 0); break;
      case 59393:
        a->setCheckable(true);
        a->setChecked(!statusBar()->isHidden());
        break;
      default: break;
    }
  };
  // A std::function is used because the lambda calls itself to follow submenus of whatever depth.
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
