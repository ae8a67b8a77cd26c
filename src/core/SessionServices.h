#pragma once
// What the account-set windows need from the layers above core: the system
// lock and the rights of a user, the login record, the current-user globals,
// the operation log and the code-and-name prompt. The program installs the
// implementation at start-up. Without one the answers are the cautious ones:
// nobody is an administrator, no prompt is answered, nobody becomes current.

#include <optional>

#include <QString>
#include <QStringList>

class QWidget;

namespace core {

class DbTool;

// The user of a confirmed login.
struct LoginUser {
  QString name;
  int loginID = 0;
};

struct CodeName {
  QString code;
  QString name;
};

class SessionServices {
 public:
  virtual ~SessionServices() = default;

  // The system lock of `db` keeps this user (a Sys_Users.ID) out.
  virtual bool IsLoginLocked(DbTool& db, int userID);
  virtual QString LoginLockedMessage();
  // The duplicate-login test of the login window.
  virtual bool IsLoginAllowed(const QString& userName, const QString& ip);
  // Marks the login record of this run in `db` (1 = logged in).
  virtual void UpdateLoginLog(DbTool& db, const QString& userName, int status);
  // The user holds the administrator right in `db`: operation 1 of both
  // command 1073 and command 1249.
  virtual bool IsAdministrator(DbTool& db, int userID);
  // The same for the logged-in user of the open account set.
  virtual bool IsCurrentUserAdministrator();
  // Makes the user the logged-in user of the open account set (user globals
  // and rights).
  virtual void SetCurrentUser(const LoginUser& user);
  // The open account set closes (another set is opened, the set is
  // compacted, restored or deleted): its session ends and every window and
  // timer built on it goes, then its connection is closed and the program
  // holds no open set.
  virtual void EndAccountSet();
  // The open set's data changed under its windows (cleared): its session
  // ends, its windows go, and the set opens again for the logged-in user
  // on the same connection (its module window too).
  virtual void RenewAccountSet();
  // Tables of `db` were just emptied (`cleared`, inside the clearing's
  // transaction): what other rows derive from them (the board's tiles, the
  // technicians, the stock cache, members' and partners' totals) follows the
  // rows left. False, with `error`, undoes the clearing; without an
  // implementation nothing can follow, so nothing is cleared.
  virtual bool FollowClearedTables(DbTool& db, const QStringList& cleared, QString& error);
  // One row of the operation log of the open account set.
  virtual void AddLogInfo(const QString& billCode, const QString& operation, const QString& action);
  // The code-and-name prompt; nothing when it was not confirmed.
  virtual std::optional<CodeName> InputCodeName(QWidget* owner, const QString& caption, const QString& code,
                                                const QString& name);
};

// Installs the implementation (not owned); nullptr restores the cautious one.
void SetSessionServices(SessionServices* services);
SessionServices& Session();

}  // namespace core
