// Opening an account set: connection and login, the per-login dictionaries,
// the status panels and the caption, the module window, the login record.

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include "bills/mdlJxcLog.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/ProgramEnd.h"
#include "core/mdlFile.h"
#include "core/mdlSystemConnect.h"
#include "core/mdlSystemInitMtl.h"
#include "core/mdlSystemSysDb.h"
#include "core/ui/mdlSystemWzd.h"
#include "fields/mdlJxcSettleCheck.h"
#include "goods/GoodsContext.h"
#include "goods/mdlJxcColorSize.h"
#include "goods/mdlMtlStock.h"
#include "params/LoginLog.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/ValueDicts.h"
#include "platform/Paths.h"
#include "shell/mdlColor.h"
#include "shell/ui/LoginBridge.h"
#include "shell/ui/ModuleHooks.h"
#include "shell/ui/frmMain.h"

namespace shell {

namespace {
bool isFrontDeskEdition(int softID) {
  return (softID >= 21 && softID <= 24) || (softID >= 26 && softID <= 29) || softID == 32;
}
bool hasNoModuleWindow(int softID) {
  return softID == 94 || softID == 95 || softID == 98 || softID == 99 || softID == 104;
}

}  // namespace

bool frmMain::OpenFile(int& softID) {
  if (softID == 0) softID = core::gSoftID;
  if (core::gRunInfo == 1) {
    if (DocumentWindow* doc = GetActiveDocEx(softID, 0, 0)) {
      if (auto* w = dynamic_cast<QWidget*>(doc)) {
        if (QWidget* sub = w->parentWidget()) sub->raise();
        w->setFocus();
      }
      return false;
    }
  }

  // Single-user edition: the account-set file of the work folder, made from
  // the template when missing, connected and logged into on first opening.
  // The network edition's account-set window has done both already.
  if (core::gDBType == 0 && !core::mdlSystem::OpenAccountSetFile(this)) return false;
  return core::gDbAdo && openedSet(*core::gDbAdo, softID);
}

bool frmMain::openedSet(core::DbTool& set, int& softID) {
  // The per-login data, in this order.
  core::mdlSystem::GetDBVer(set);
  if (Hooks().upgradeAccountSet) Hooks().upgradeAccountSet();
  // An old account set that cannot keep settled amounts is reported here,
  // before a receipt or payment is saved against it; the set still opens.
  fields::mdlJxc::CheckRelOrderColumns(set);
  params::mdlSystem::InitSysComboList(set);
  params::mdlSystem::InitUserPermAll(0);
  goods::SetParmsProvider(goods::ParmsOfAccountSet);
  goods::mdlMtl::ResetCKInfo();
  goods::mdlJxc::InitColorSizeDicAll();
  if (Hooks().initColorSizeDic) Hooks().initColorSizeDic();
  mdlColor::InitGridColorDispFromDB(set);
  params::mdlSystem::InitYHType(set);
  params::mdlSystem::InitUserDept(set, params::gUserName);
  mbLogin_ = true;

  QLabel* edition = panels_[2];
  QLabel* where = panels_[3];
  if (set.DbType() == 0) {
    edition->setText(QStringLiteral("单机版"));
    where->setText(set.FileName());
  } else {
    edition->setText(QStringLiteral("网络版"));
    where->setText(QStringLiteral("数据库服务器:") + set.FileName() + QStringLiteral("数据库:") + set.DBName());
  }
  // The set's display name (chosen in the account-set window), then the title.
  setWindowTitle(core::gDBCaption + core::gAppTitle);
  showStatusLogin();

  if (softID == 0) {
    core::EndProgram(0);
    return false;
  }
  openModuleWindow(softID);

  bills::mdlJxc::AddLoginLog();
  // The tick count goes on from an earlier opening.
  if (!timUpdate_->isActive()) timUpdate_->start();
  UpdateCommands();
  return true;
}

void frmMain::ReopenModuleWindow() {
  mbLogin_ = true;
  openModuleWindow(core::gSoftID);
  UpdateCommands();
}

void frmMain::openModuleWindow(int softID) {
  if (isFrontDeskEdition(softID)) {
    // One board per run: a second one would run its own clock and upkeep
    // beside the first, so a board already loaded is brought forward.
    if (QWidget* board = GetActiveFormByName(QStringLiteral("frmHotel"))) {
      if (QWidget* sub = board->parentWidget()) sub->raise();
      board->setFocus();
      return;
    }
    if (Hooks().newFrontDesk) {
      if (QWidget* board = Hooks().newFrontDesk()) ShowMdiChild(board);
      if (Hooks().initRateList) Hooks().initRateList();
    }
    return;
  }
  if (hasNoModuleWindow(softID) || GetActiveDocEx(softID, 0, 0)) return;
  if (Hooks().newDocument) ShowMdiChild(Hooks().newDocument(softID));
}

}  // namespace shell
