#include "ShellFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/mdlMain.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/ProgramEnd.h"
#include "core/ShippedInstall.h"
#include "core/db/DbTool.h"
#include "core/mdlReg.h"
#include "core/mdlSystemSysDb.h"
#include "grid/clsGridDisp.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "platform/Paths.h"
#include "shell/CommandRegistry.h"
#include "shell/ModuleHooks.h"
#include "shell/frmMain.h"

namespace shelltest {

namespace {
QString builtFolder() { return QStringLiteral(TV_BINARY_DIR "/bin"); }
}  // namespace

void ShellFixture::reset() {
  shell::frmMain::Unload();
  core::mdlReg::gRegUseDb = 0;
  core::mdlReg::gRegDb = nullptr;
  core::mdlReg::gRegUseIni = 0;
  core::gDbAdo.reset();
  core::mdlSystem::CloseSystemDatabases();
  core::ResetProgramEnd();
  grid::gGridDispDict.clear();
  core::gDftPathWork.clear();
  core::gLoginTime.clear();
  core::gDBType = 0;
  core::gDBPwd.clear();
  params::gUserName.clear();
  params::gLoginID = 0;
  params::mdlSystem::ClearUserPermissions();
  shell::CommandRegistry::Clear();
  shell::Hooks() = shell::ModuleHooks{};
}

ShellFixture::ShellFixture() : prog_(tmp_.path() + QStringLiteral("/prog")) {
  QDir().mkpath(prog_);
  platform::SetProgramFolder(prog_);
  reset();
}

ShellFixture::~ShellFixture() { reset(); }

bool ShellFixture::start() {
  if (!core::ShippedInstall::InstallIfFresh(prog_, builtFolder()).ok) return false;
  reset();
  const auto r = app::mdlMain::RunStartup({QString(), builtFolder()});
  return !r.ended && shell::frmMain::Instance();
}

void ShellFixture::answerLogin(const QString& user, const QString& password, bool cancel) {
  // The login window runs its own loop; look for it until it shows.
  auto* poll = new QTimer(qApp);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [=] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != QLatin1String("frmLogin") || !w->isVisible()) continue;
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
