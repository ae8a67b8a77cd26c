// The document list window: the main window's module window for the list
// editions, and the window of the module dispatcher's list commands.

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "core/DbGlobals.h"
#include "core/mdlSystemSysDb.h"
#include "doclist/ui/frmDocument.h"
#include "shell/mdlNav.h"
#include "shell/ui/ModuleHooks.h"
#include "shell/ui/frmMain.h"

namespace app {

namespace {

// The list's settings in the order the command gave them (after Init /
// InitEx, which reset some of them).
void Apply(doclist::ListConfig& c, const shell::mdlNav::ListSetting& s) {
  using S = shell::mdlNav::ListSetting;
  switch (s.kind) {
    case S::MsgID: c.msgID = s.number; break;
    case S::ShowProp: c.showProp = s.number != 0; break;
    case S::ShowNav: c.showNav = s.number != 0; break;
    case S::ShowTree: c.showTree = s.number; break;
    case S::SqlCont:
      // A condition the dispatcher wrote from its own values.
      c.sqlCont = s.text.trimmed().isEmpty() ? QString() : QStringLiteral(" and (") + s.text + QLatin1Char(')');
      c.sqlContParams.clear();
      break;
    case S::AuthState: c.authState = s.number; break;
    case S::AuthAuthBatch: c.authBatch = s.number; break;
    case S::BrowState: c.browState = s.number; break;
    case S::PropID: c.propID = s.number; break;
    case S::LoadAll: c.loadAll = s.number; break;
    case S::ShowSelObj: c.showSelObj = s.number; break;
    case S::Parm:
    case S::Caption: c.caption = s.text; break;
  }
}

}  // namespace

void InstallDoclist() {
  shell::Hooks().newDocument = [](int softID) -> QWidget* {
    return doclist::NewDocument(CurrentSession(), softID);
  };
  shell::mdlNav::Services().showList = [](const shell::mdlNav::ListSpec& spec) {
    const params::AccountSessionPtr session = CurrentSession();
    shell::frmMain* main = shell::frmMain::Instance();
    if (!session || !main) return;
    doclist::ListConfig c;
    if (spec.modal) {
      c.formName = QStringLiteral("dlgCustomer");
      c.mdiChild = false;
    }
    if (spec.byRow) {
      QString table = spec.table;
      doclist::InitEx(c, core::gDbSys.get(), core::gSysVer, spec.number, table, false);
    } else {
      doclist::Init(c, core::gDbSys.get(), core::gSysVer, spec.number, false);
    }
    for (const shell::mdlNav::ListSetting& s : spec.settings) Apply(c, s);
    auto* w = new doclist::frmDocument(session, c);
    if (spec.modal) {
      w->setAttribute(Qt::WA_DeleteOnClose);
      w->setWindowFlag(Qt::Window);
      w->setWindowModality(Qt::ApplicationModal);
      w->show();
    } else {
      main->ShowMdiChild(w);
    }
  };
}

}  // namespace app
