#pragma once
// The windows of the core services that the main window opens: the login
// window and the account-set window. Each is reached through one function so
// that the main window does not depend on how they are built.

#include <optional>

#include <QString>

class QWidget;

namespace shell {

struct LoginResult {
  QString userName;
  QString userPwd;
  int loginID = 0;  // Sys_Users.ID
};

// Shows the login window modally over `owner`; nullopt when the user cancelled.
std::optional<LoginResult> RunLogin(QWidget* owner);

// The account-set window: mode 0 at start-up, -1 from the main window's command.
void RunAccountSetWindow(int mode, QWidget* owner = nullptr);

// With no account set open: opens one again as the start does (the
// single-user set used last, or the account-set window of the network
// edition) and its module window. True when a set was opened.
bool RunOpenSetAgain(QWidget* owner);

}  // namespace shell
