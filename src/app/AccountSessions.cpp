#include "app/AccountSessions.h"

#include <utility>

#include "core/DbGlobals.h"
#include "params/ParamGlobals.h"
#include "shell/ui/frmMain.h"

namespace app {

namespace {
struct Current {
  params::AccountSessionPtr session;
  // The connection the session works on; the session goes when it does.
  std::weak_ptr<core::DbTool> db;
};
Current& current() {
  static Current c;
  return c;
}
}  // namespace

params::AccountSessionPtr OpenSession() {
  Current& c = current();
  c.session = params::OpenAccountSession(core::gDbAdo, {params::gUserName, params::gLoginID});
  c.db = c.session ? std::weak_ptr<core::DbTool>(core::gDbAdo) : std::weak_ptr<core::DbTool>();
  return c.session;
}

params::AccountSessionPtr CurrentSession() {
  Current& c = current();
  const core::DbToolPtr db = c.db.lock();
  if (!db || db != core::gDbAdo || !db->IsOpen()) c = {};
  // A set opened and logged into by a road that did not build the session
  // (the main window's own opening) gets it on first use.
  if (!c.session && core::gDbAdo && core::gDbAdo->IsOpen()) return OpenSession();
  return c.session;
}

void SessionUserChanged() {
  if (const params::AccountSessionPtr s = CurrentSession()) s->SetUser(params::gUser);
}

void EndSession() {
  // Taken first: a window that goes may ask for the current session.
  const params::AccountSessionPtr ending = std::exchange(current().session, nullptr);
  current().db.reset();
  if (ending) ending->End();
  if (shell::frmMain* main = shell::frmMain::Instance()) main->CloseAccountWindows();
}

void CloseSession() { current() = {}; }

}  // namespace app
