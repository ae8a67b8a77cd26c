#include "ShellFixture.h"

#include <QApplication>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/db/DbTool.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/ModuleHooks.h"
#include "shell/ui/frmMain.h"
#include "support/ui/DialogDriver.h"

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

ShellFixture* ShellFixture::current_ = nullptr;

ShellFixture::ShellFixture() {
  current_ = this;
  reset();
}

ShellFixture::~ShellFixture() {
  reset();
  if (current_ == this) current_ = nullptr;
}

bool ShellFixture::start() {
  if (!road_.install()) return false;
  reset();
  // A command-line token skips the account-set selection, so each test opens
  // the set itself as the user it needs.
  const auto r = road_.run(QStringLiteral("shelltest"));
  // The shell's own tests open no front-desk board at login; a test that
  // needs one gives its own.
  shell::Hooks().newFrontDesk = nullptr;
  return !r.ended && shell::frmMain::Instance();
}

void ShellFixture::answerLogin(const QString& user, const QString& password, bool cancel) {
  if (!current_) return;
  current_->road_.dialogs().on(QStringLiteral("frmLogin"), [=](QDialog& d) {
    if (cancel) testsupport::Click(d, QStringLiteral("cmdCancel"));
    else testsupport::AnswerLogin(d, user, password);
  });
}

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
