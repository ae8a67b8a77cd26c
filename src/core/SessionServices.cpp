#include "core/SessionServices.h"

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
void SessionServices::CloseActiveDocument() {}
void SessionServices::AddLogInfo(const QString&, const QString&, const QString&) {}
std::optional<CodeName> SessionServices::InputCodeName(QWidget*, const QString&, const QString&, const QString&) {
  return std::nullopt;
}

void SetSessionServices(SessionServices* services) { gServices = services; }

SessionServices& Session() {
  if (gServices) return *gServices;
  static SessionServices cautious;
  return cautious;
}

}  // namespace core
