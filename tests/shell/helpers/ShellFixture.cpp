/*
 * Runs the program's start-up inside a test and answers its login window from a timer. start()
 * installs the files, clears the state and runs the road; loginAs() then opens the account set,
 * whose connection scalar(), exec() and addUser() find in core::gDbAdo. The user, connection,
 * commands and hooks are globals, so the constructor and the destructor both clear them to keep
 * one test from leaking into the next.
 */
#include "ShellFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/db/DbTool.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "shell/CommandRegistry.h"
#include "shell/ModuleHooks.h"
#include "shell/frmMain.h"

namespace shelltest {

void ShellFixture::reset() {
  apptest::ResetRoadState();
  core::gDbAdo.reset();
  params::gUserName.clear();
  params::gLoginID = 0;
  params::mdlSystem::ClearUserPermissions();
  shell::CommandRegistry::Clear();
  shell::Hooks() = shell::ModuleHooks{};
}

ShellFixture::ShellFixture() { reset(); }

ShellFixture::~ShellFixture() { reset(); }

bool ShellFixture::start() {
  if (!road_.install()) return false;
  reset();
  const auto r = road_.run();
  return !r.ended && shell::frmMain::Instance();
}

// Returns at once; the timer does the work later, so user and password are captured by copy. It
// keeps polling every 5 ms until a visible frmLogin turns up.
void ShellFixture::answerLogin(const QString& user, const QString& password, bool cancel) {
  // The login window runs its own loop; look for it until it shows.
  auto* poll = new QTimer(qApp);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [=] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != QLatin1String("frmLogin") || !w->isVisible()) continue;
      // Stopped before the click, so no further tick can answer again while the click is handled.
      // deleteLater() is used because the timer's own signal is still running.
      poll->stop();
      poll->deleteLater();
      if (cancel) {
        w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        return;
      }
      w->findChild<QComboBox*>(QStringLiteral("cmbUser"))->setEditText(user);
      w->findChild<QLineEdit*>(QStringLiteral("txtPwd"))->setText(password);
      w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
      return;
    }
  });
  poll->start();
}

// The answer must be armed first, because opening the set blocks in the login window's loop.
bool ShellFixture::loginAs(const QString& user, const QString& password) {
  answerLogin(user, password);
  return shell::OpenAccountSet(0);
}

QVariant ShellFixture::scalar(const QString& sql, const QVariantList& params) {
  return core::gDbAdo ? core::gDbAdo->Scalar(sql, params) : QVariant();
}

bool ShellFixture::exec(const QString& sql, const QVariantList& params) {
  return core::gDbAdo && core::gDbAdo->Execute(sql, params);
}

bool ShellFixture::addUser(int id, const QString& name, const QString& password) {
  return exec(QStringLiteral("Insert Into Sys_Users (ID, Code, Name, ParentID, OrderNo, Pwd, IsGroup) "
                             "Values (?, ?, ?, 1, ?, ?, 0)"),
              {id, name, name, id, core::PasswordHash::Make(password, 1000)});
}

}  // namespace shelltest
