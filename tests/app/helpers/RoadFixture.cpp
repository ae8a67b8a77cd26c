#include "RoadFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QWidget>

#include "app/AccountSessions.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/ProgramEnd.h"
#include "core/SessionServices.h"
#include "core/ShippedInstall.h"
#include "core/card/mdlICCard.h"
#include "core/db/DbTool.h"
#include "core/mdlReg.h"
#include "core/mdlSystemSysDb.h"
#include "grid/clsGridDisp.h"
#include "params/ParamGlobals.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "shell/ui/frmMain.h"
#include "support/BooksCheck.h"
#include "support/TempProgramFolder.h"

namespace apptest {

QString BuiltFolder() { return QStringLiteral(TV_BINARY_DIR "/bin"); }

void ResetRoadState() {
  shell::frmMain::Unload();
  app::CloseSession();
  // The program's start-up installed its session services; once its road
  // ends they go with it, so a later test of the process meets the cautious
  // ones (nobody becomes current) as it does when run on its own.
  core::SetSessionServices(nullptr);
  core::mdlICCard::CloseCardReader();
  core::mdlICCard::UseCardReader(nullptr);
  core::mdlReg::gRegUseDb = 0;
  core::mdlReg::gRegDb = nullptr;
  // The start-up named the program's setting keys; left set, a later test
  // of the process would read and write them in the user's own registry
  // file once the fixture's configuration folder is gone.
  testsupport::ForgetSettingKeys();
  core::mdlSystem::CloseSystemDatabases();
  core::CloseSharedConnections();
  core::gDBCaption.clear();
  params::gUserName.clear();
  params::gLoginID = 0;
  core::ResetProgramEnd();
  grid::gGridDispDict.clear();
  core::gDftPathWork.clear();
  core::gLoginTime.clear();
  core::gDBType = 0;
  core::gDBPwd.clear();
  core::gAuditWord.clear();
  core::gUnAuditWord.clear();
}

RoadFixture::RoadFixture() : prog_(tmp_.path() + QStringLiteral("/prog")) {
  dialogs_.always(QStringLiteral("frmLogin"), [](QDialog& d) {
    testsupport::AnswerLogin(d, QStringLiteral("Admin"), QString());
  });
  QDir().mkpath(prog_);
  platform::SetProgramFolder(prog_);
  ResetRoadState();
}

RoadFixture::~RoadFixture() {
  if (core::gDbAdo) testsupport::CheckBooksAtEnd(*core::gDbAdo);
  ResetRoadState();
}

bool RoadFixture::install() { return core::ShippedInstall::InstallIfFresh(prog_, BuiltFolder()).ok; }

void RoadFixture::setIni(const QString& section, const QString& key, const QString& value) const {
  platform::Profile::Write(path(QStringLiteral("SysInfo.ini")), section, key, value);
}

QString RoadFixture::ini(const QString& section, const QString& key) const {
  return platform::Profile::Read(path(QStringLiteral("SysInfo.ini")), section, key).value_or(QString());
}

bool RoadFixture::execSys(const QString& sql, const QVariantList& params) const {
  core::DbTool db;
  db.SetFileName(path(QStringLiteral("Data/tvcfg.sys")));
  return db.Open() && db.Execute(sql, params);
}

QString RoadFixture::errorLog() const {
  QFile f(path(QStringLiteral("Log/ErrorOper.log")));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

app::mdlMain::RoadResult RoadFixture::run(const QString& commandLine) {
  ResetRoadState();
  return app::mdlMain::RunStartup({commandLine, BuiltFolder()});
}

WindowsAtPrompt::WindowsAtPrompt(platform::PromptService& inner) : inner_(inner) {
  platform::PromptService::setInstance(this);
}

WindowsAtPrompt::~WindowsAtPrompt() { platform::PromptService::setInstance(&inner_); }

platform::Answer WindowsAtPrompt::message(const platform::MessageRequest& request) {
  QStringList names;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) names << w->objectName();
  visibleAtMessage << names;
  return inner_.message(request);
}

}  // namespace apptest
