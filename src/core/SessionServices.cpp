#include "core/SessionServices.h"

#include "core/DbGlobals.h"
#include "core/SeamRegistry.h"

namespace core {

namespace {
SessionServices* gServices = nullptr;
}  // namespace

bool SessionServices::IsLoginLocked(DbTool&, int) { return false; }
QString SessionServices::LoginLockedMessage() { return {}; }
bool SessionServices::IsLoginAllowed(const QString&, const QString&) { return true; }
void SessionServices::UpdateLoginLog(DbTool&, const QString&, int) {}
bool SessionServices::IsAdministrator(DbTool&, int) { return false; }
bool SessionServices::IsCurrentUserAdministrator() { return false; }
void SessionServices::SetCurrentUser(const LoginUser&) {}
// Does real work even in the base class: it closes the global connection and lets go of it, and
// does nothing when no set is open. An override that does not call it has to do both itself.
void SessionServices::EndAccountSet() {
  if (gDbAdo) gDbAdo->Close();
  gDbAdo.reset();
}
void SessionServices::RenewAccountSet() {}
void SessionServices::AddLogInfo(const QString&, const QString&, const QString&) {}
bool SessionServices::FollowClearedTables(DbTool&, const QStringList&, QString& error) {
  error = QStringLiteral("清除后的相关数据无法更新");
  return false;
}
std::optional<CodeName> SessionServices::InputCodeName(QWidget*, const QString&, const QString&, const QString&) {
  return std::nullopt;
}

void SetSessionServices(SessionServices* services) { gServices = services; }

// The program installs its own at start-up; the cautious answers serve core
// on its own (its tests) and are no service of the running program.
const int kDeclared =
    seams::Declare(QStringLiteral("core"), QStringLiteral("SetSessionServices"), [] { return gServices != nullptr; });

// The pointer is read on each call, so fetch the services afresh instead of keeping the reference
// across a SetSessionServices.
SessionServices& Session() {
  if (gServices) return *gServices;
  static SessionServices cautious;
  return cautious;
}

}  // namespace core
