// The order finder and the prompt boxes: the input box answers the grid's
// batch-change prompt, the finder opens for its commands, both on the open
// account set of the current session. The finder opens bills through the
// bill window's opener (InstallBillWindow).

#include <optional>

#include <QPointer>

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/mdlReg.h"
#include "finder/ui/BatchEditPrompt.h"
#include "finder/ui/dlgFindOrder.h"
#include "grid/GridHooks.h"
#include "shell/ui/frmMain.h"
#include "shell/mdlNav.h"

namespace app {

namespace {

QPointer<finder::dlgFindOrder> gFinder;

void ShowFinder(const shell::mdlNav::FinderSpec& spec) {
  const params::AccountSessionPtr session = CurrentSession();
  if (!session) return;
  using F = shell::mdlNav::FinderSpec;
  // The plain finder as last used keeps its window; every other opening
  // starts the one finder window afresh.
  if (spec.init == F::Keep && gFinder) {
    gFinder->show();
    gFinder->raise();
    return;
  }
  if (gFinder) {
    // The window closing stores the kind it showed; the kind the command
    // has just chosen for the new window stays.
    const QVariant chosen = core::mdlReg::ReadAppSetting(QStringLiteral("OrderListIndex"), QVariant());
    gFinder->close();
    if (chosen.isValid()) core::mdlReg::WriteAppSetting(QStringLiteral("OrderListIndex"), chosen);
  }
  auto* w = new finder::dlgFindOrder(
      {&session->db(), core::gDbSys.get(), session->user().name, session->softID(), session},
      shell::frmMain::Instance());
  w->setAttribute(Qt::WA_DeleteOnClose);
  if (spec.init == F::Auth)
    w->InitAuth();
  else
    w->Init(spec.init == F::OrderType ? spec.orderType : 0);
  if (spec.msgID != 0) w->SetMsgID(spec.msgID);
  gFinder = w;
  w->show();
}

}  // namespace

void InstallFinder() {
  grid::SetBatchEditPrompt([](const grid::BatchEditRequest& request) -> std::optional<grid::BatchEditAnswer> {
    const params::AccountSessionPtr session = CurrentSession();
    if (!session) return std::nullopt;
    return finder::AskBatchEdit({&session->db(), core::gDbSys.get(), session->user().name}, request);
  });
  shell::mdlNav::Services().showFinder = ShowFinder;
}

}  // namespace app
