// Account sets with the program's own services (rights, system lock, user
// globals, code-and-name prompt) on both engines, driven through the
// windows: only an administrator deletes or clears, a refused deletion
// leaves the logged-in user alone, a locked set admits only the lock's
// holders; and the start-up road logs in through the login window.

#include <QDialog>
#include <QFile>
#include <QTableWidget>
#include <QtTest>

#include "app/mdlAccountServices.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/ProgramEnd.h"
#include "core/ShippedData.h"
#include "core/db/DbServerTool.h"
#include "core/db/DbTool.h"
#include "core/ui/dlgDBClear.h"
#include "core/ui/dlgWzdFile.h"
#include "core/mdlDBClear.h"
#include "core/mdlLogin.h"
#include "core/mdlReg.h"
#include "core/ui/mdlSystemWzd.h"
#include "helpers/RoadFixture.h"
#include "params/ParamGlobals.h"
#include "params/mdlSoftParm.h"
#include "shell/ui/frmMain.h"
#include "support/AccountSetFixture.h"
#include "support/ui/DialogDriver.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace core;
using testsupport::AccountSetFixture;
using testsupport::DialogScript;
using testsupport::ScriptedPrompter;

namespace {
// The whole text is compared with the last message shown, so it names the user clerk exactly as
// addClerk creates him.
const QString kRefused = QStringLiteral("用户clerk没有对该操作的权限，需要具有管理员权限的才能删除帐套！\n\n") +
                         QStringLiteral("管理员可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

// The name and password are captured by value because the answer runs later, when the login window
// appears and this call has long returned. A login that does not succeed fails the test from
// inside the answer.
DialogScript::Answer login(const QString& user, const QString& password) {
  return [=](QDialog& d) { QVERIFY(testsupport::AnswerLogin(d, user, password)); };
}

// Answers the code-and-name prompt. Both fields are filled before the OK click, since the click is
// what hands them over.
DialogScript::Answer codeAndName(const QString& code, const QString& name) {
  return [=](QDialog& d) {
    testsupport::SetText(d, "txtCode", code);
    testsupport::SetText(d, "txtName", name);
    testsupport::Click(d, "cmdOK");
  };
}

// A set with a second user who holds no rights of his own.
void addClerk(DbTool& set) {
  // The password goes in as a hash, so the later logins type "pw" while the row never holds it in
  // plain form. ID 10 is the number the clearing test passes to SetCurrentUser for the clerk.
  QVERIFY(set.Execute(QStringLiteral("Insert Into Sys_Users (ID, Name, ParentID, Pwd) Values (10, 'clerk', 1, ?)"),
                      {PasswordHash::Make(QStringLiteral("pw"))}));
}

// Engine 0 opens the file named by source and ignores code; the other engine opens the database
// named by code on the test cluster and ignores source. A failed open gives a null pointer, which
// the caller must check.
DbToolPtr connectTo(int engine, const QString& source, const QString& code) {
  auto db = std::make_shared<DbTool>();
  if (engine == 0) {
    db->SetFileName(source);
  } else {
    testsupport::PgCluster::instance().configure(*db, code);
  }
  return db->Open() ? db : nullptr;
}
}  // namespace

class TestAccountSets : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Qt Test runs this before each test function and each data row, so every case starts with the
  // program's own services installed.
  void init() {
    app::mdlAccount::InstallAccountServices();
    params::gRoleStrIndex = QStringLiteral("1");
  }
  // Runs after a failed case too, so a user logged in by one case does not count as logged in for
  // the next.
  void cleanup() {
    params::gUserName.clear();
    params::gLoginID = 0;
  }
  void onlyAdministratorsDeleteOrClear_data() { testsupport::AddEngineRows(); }
  void onlyAdministratorsDeleteOrClear();
  void lockedSetAdmitsOnlyItsHolders();
  void networkFirstStartMakesTheManagementDatabase();
  void unreachableServerRunsSingleUserOnce();
  void roadLogsInThroughTheLoginWindow();
  void refusedLoginAtStartEndsTheProgram();
};

// Follows one account set from creation to deletion, on each engine in turn: added through the
// window, opened as Admin, then deletion and clearing tried first by the clerk and afterwards by
// Admin. The steps build on each other: the clerk must be in the set before he can log in, and the
// set must be open before it can be cleared.
void TestAccountSets::onlyAdministratorsDeleteOrClear() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  AccountSetFixture f;
  QString error;
  QVERIFY2(f.setUp(engine, &error), qPrintable(error));
  mdlReg::UseIniSettings(f.path() + "/Config.ini");
  ScriptedPrompter prompter;
  DialogScript script;
  const QString code = AccountSetFixture::uniqueCode("shop");

  dlgWzdFile wzd(core::gDbSys.get());
  // Only the server engine queues an answer here; an answer left over would be taken by a later
  // message.
  if (engine == 1) prompter.answerMessage(platform::Ok);  // "增加成功"
  script.on("dlgInputDB", codeAndName(code, QStringLiteral("总店")));
  wzd.tbrTop_ButtonClick("ADD");
  QCOMPARE(wzd.grid()->rowCount(), 1);
  // Stays null on the server engine, where connectTo and the existence checks go by code instead.
  const QString source = engine == 0 ? mdlWzdFile::SetFilePath(code) : QString();
  {
    // The block drops this connection before the window opens the set itself.
    DbToolPtr set = connectTo(engine, source, code);
    QVERIFY(set);
    addClerk(*set);
  }

  // Open it as its administrator.
  wzd.grid()->setCurrentCell(0, 0);
  // The answer must be queued before the click, because the click runs the modal login window and
  // comes back only once that is closed.
  script.on("frmLogin", login("Admin", ""));
  wzd.tbrTop_ButtonClick("ok");
  QCOMPARE(wzd.ModalResult, 2);
  QCOMPARE(params::gUserName, QStringLiteral("Admin"));
  QCOMPARE(params::gLoginID, 2);
  QVERIFY(Session().IsCurrentUserAdministrator());
  // Holding a share keeps the object alive, so the later pointer comparison proves that the
  // session still uses this very connection and not a new one at the same address.
  const DbToolPtr openSet = gDbAdo;

  // The clerk may not delete it, and the attempt changes who is logged in not at all.
  dlgWzdFile again(core::gDbSys.get());
  again.grid()->setCurrentCell(0, 0);
  prompter.clear();
  // Message answers and window answers wait in separate queues, prompter and script, and both must
  // be filled before the click.
  prompter.answerMessage(platform::Ok);
  prompter.answerMessage(platform::Yes);
  script.on("dlgBackRestore", [](QDialog& d) { testsupport::Click(d, "cmdClose"); });
  script.on("frmLogin", login("clerk", "pw"));
  again.tbrTop_ButtonClick("Delete");
  QCOMPARE(prompter.lastMessage(), kRefused);
  QCOMPARE(again.grid()->rowCount(), 1);
  QCOMPARE(params::gUserName, QStringLiteral("Admin"));
  QCOMPARE(params::gLoginID, 2);
  QCOMPARE(gDbAdo, openSet);
  // The refusal must hold in the store as well as in the grid: the file, or the database on the
  // server, is still there.
  QVERIFY(engine == 0 ? QFile::exists(source) : DbServerTool::For(*gDbMng).Exists(code));

  // Clearing: the administrator may, the clerk may not.
  const auto groups = mdlDBClear::ParseTableList(QStringLiteral("操作日志:Sys_Log;"));
  // Puts in at least one row, so that the count after the denied clearing proves something.
  QVERIFY(gDbAdo->Execute("Insert Into Sys_Log (BillCode, Action) Values ('x', 'y')"));
  // Switches the user through the session service without a login window; the next line checks
  // that the change reaches the params globals.
  Session().SetCurrentUser({QStringLiteral("clerk"), 10});
  QCOMPARE(params::gUserName, QStringLiteral("clerk"));
  // The list {0} picks the first parsed group, the one holding Sys_Log.
  QCOMPARE(mdlDBClear::ClearGroups(*gDbAdo, groups, {0}).outcome, mdlDBClear::ClearResult::Denied);
  QVERIFY(gDbAdo->Scalar("Select Count(*) From Sys_Log").toInt() > 0);
  prompter.clear();
  dlgDBClear::ShowFor(gDbAdo);
  QCOMPARE(prompter.messageTexts(), QStringList{mdlDBClear::DeniedMessage()});
  // The refusal comes before the window is built up for the user: the message is shown and
  // dlgDBClear is never met.
  QVERIFY(!script.met().contains("dlgDBClear"));

  Session().SetCurrentUser({QStringLiteral("Admin"), 2});
  QCOMPARE(mdlDBClear::ClearGroups(*gDbAdo, groups, {0}).outcome, mdlDBClear::ClearResult::Cleared);
  // Exactly zero, so a log row written by the clearing itself would fail here.
  QCOMPARE(gDbAdo->Scalar("Select Count(*) From Sys_Log").toInt(), 0);

  // The administrator deletes it.
  prompter.clear();
  prompter.answerMessage(platform::Ok);
  prompter.answerMessage(platform::Yes);
  // One more Yes than the clerk's attempt had queued.
  prompter.answerMessage(platform::Yes);
  script.on("dlgBackRestore", [](QDialog& d) { testsupport::Click(d, "cmdClose"); });
  script.on("frmLogin", login("Admin", ""));
  again.tbrTop_ButtonClick("delete");
  QCOMPARE(again.grid()->rowCount(), 0);
  QVERIFY(engine == 0 ? !QFile::exists(source) : !DbServerTool::For(*gDbMng).Exists(code));
}

// Calls the login check directly, with no window. The same clerk and password are tried with
// SysLock at 1 and again at 0, so the lock alone explains the refusal.
void TestAccountSets::lockedSetAdmitsOnlyItsHolders() {
  AccountSetFixture f;
  QVERIFY(f.setUp(0));
  const QString path = f.workFolder() + "/locked.sys";
  // Works on a copy, so the clerk and the lock do not end up in the fixture's template file.
  QVERIFY(QFile::copy(f.path() + "/Data/tmptv.sys", path));
  DbTool set;
  set.SetFileName(path);
  QVERIFY(set.Open());
  addClerk(set);
  QVERIFY(set.Execute("Update Pub_ParmSet Set [Value]='1' Where Code='SysLock'"));
  const auto clerk = mdlLogin::CheckLogin(set, "clerk", "pw");
  QCOMPARE(int(clerk.outcome), int(mdlLogin::CheckResult::Locked));
  QCOMPARE(clerk.message, QStringLiteral("当前帐套已经锁定，只有具有系统锁定功能的人才能进入帐套！"));
  // Admin holds the lock's right.
  QCOMPARE(int(mdlLogin::CheckLogin(set, "Admin", "").outcome), int(mdlLogin::CheckResult::Ok));
  QVERIFY(set.Execute("Update Pub_ParmSet Set [Value]='0' Where Code='SysLock'"));
  QCOMPARE(int(mdlLogin::CheckLogin(set, "clerk", "pw").outcome), int(mdlLogin::CheckResult::Ok));
}

void TestAccountSets::networkFirstStartMakesTheManagementDatabase() {
  TV_REQUIRE_PG();
  AccountSetFixture f;
  QVERIFY(f.setUp(1));
  mdlReg::UseIniSettings(f.path() + "/Config.ini");
  gSysIni.SpecifyIni(f.path() + "/SysInfo.ini", true);
  // With no management connection and a project name not used before, the start finds the server
  // but no management database, which is the first start being tested.
  gDbMng.reset();
  gDBProj = AccountSetFixture::uniqueCode("tvbath_mgr");
  const QString code = AccountSetFixture::uniqueCode("net");
  ScriptedPrompter prompter;
  DialogScript script;
  prompter.answerMessage(platform::Ok);  // create the management database?
  prompter.answerMessage(platform::Ok);  // "已经成功创建项目库！"
  prompter.answerMessage(platform::Cancel);  // the account-set window's offer to create a set at once
  prompter.answerMessage(platform::Ok);  // "增加成功"
  // Two answers are queued for dlgInputDB and are used in order: this one names the management
  // database, the next one names the account set. The title check catches a swap.
  script.on("dlgInputDB", [](QDialog& d) {
    QCOMPARE(d.windowTitle(), QStringLiteral("创建项目库"));
    testsupport::SetText(d, "txtName", QStringLiteral("项目库"));
    testsupport::Click(d, "cmdOK");
  });
  script.on("dlgInputDB", codeAndName(code, QStringLiteral("网络店")));
  // Both clicks open further windows while this answer is still running: Add meets the second
  // dlgInputDB and OK meets frmLogin. That is why dlgWzdFile stands between the two prompts in the
  // list of windows met.
  script.on("dlgWzdFile", [](QDialog& d) {
    // The cast relies on the script handing over only the window queued under this name.
    auto& wzd = static_cast<dlgWzdFile&>(d);
    wzd.tbrTop_ButtonClick("Add");
    wzd.tbrTop_ButtonClick("OK");
  });
  script.on("frmLogin", login("Admin", ""));

  QVERIFY2(mdlSystem::ShowWzdFile(0), qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(script.met(), (QStringList{"dlgInputDB", "dlgWzdFile", "dlgInputDB", "frmLogin"}));
  QCOMPARE(prompter.messageTexts(),
           (QStringList{"已经连接上远程SQL Server服务器，但是未创建项目库,单击确定创建项目库!", "已经成功创建项目库！",
                        "系统检测到您还未创建帐套数据！单击确定将自动创建一个新的帐套！",
                        QStringLiteral("帐套") + code + QStringLiteral("增加成功")}));
  // The name must also reach the ini file, not just the global.
  QCOMPARE(gSysIni.ReadString("DBSet", "DBProj"), gDBProj);
  QCOMPARE(gDbMng->DBName(), gDBProj);
  QCOMPARE(gDbMng->Scalar("Select ChineseName From DBList Where DBName=?", {code}).toString(), QStringLiteral("网络店"));
  QCOMPARE(gDbAdo->DBName(), code);
  QCOMPARE(gDBName, code);
  QCOMPARE(gDBCaption, QStringLiteral("网络店"));
  QCOMPARE(params::gUserName, QStringLiteral("Admin"));
}

void TestAccountSets::unreachableServerRunsSingleUserOnce() {
  AccountSetFixture f;
  QVERIFY(f.setUp(0));
  mdlReg::UseIniSettings(f.path() + "/Config.ini");
  QVERIFY(ShippedData::CreateSqliteFile(f.path() + "/Data/dbmng.sys", ShippedData::kManagement));
  gDbMng.reset();
  gDBType = 1;
  gDBSource = QStringLiteral("127.0.0.1:1");  // nothing listens there
  ScriptedPrompter prompter;
  DialogScript script;
  script.on("frmLoginDB", [](QDialog& d) { testsupport::Click(d, "cmdCancel"); });
  script.on("frmLogin", login("Admin", ""));
  prompter.answerMessage(platform::Ok);
  // Yes accepts working without the server; the second half of the test answers No at the same
  // point.
  prompter.answerMessage(platform::Yes);
  QVERIFY(mdlSystem::ShowWzdFile(0));
  QCOMPARE(prompter.messageTexts().size(), 2);
  QVERIFY(prompter.messageTexts()[0].startsWith(QStringLiteral("连接服务器错误，请确定SQLServer服务器是否开启以及网络连接是否正确!")));
  QCOMPARE(gDBType, 0);
  QCOMPARE(script.met(), (QStringList{"frmLoginDB", "frmLogin"}));
  QCOMPARE(gDbAdo->FileName(), f.workFolder() + "/tvbathData.sys");
  QVERIFY(QFile::exists(f.workFolder() + "/Data/dbmng.sys"));
  QVERIFY(!ProgramEnded());

  // Answering No ends the program.
  gDbAdo.reset();
  // The first half ended with gDBType at 0, so it is set to 1 again; otherwise the second call
  // would not try the server.
  gDBType = 1;
  script.on("frmLoginDB", [](QDialog& d) { testsupport::Click(d, "cmdCancel"); });
  prompter.answerMessage(platform::Ok);
  prompter.answerMessage(platform::No);
  QVERIFY(!mdlSystem::ShowWzdFile(0));
  QVERIFY(ProgramEnded());
  // The flag is shared by the whole process, and left set it would make later tests see an ended
  // program.
  ResetProgramEnd();
}

void TestAccountSets::roadLogsInThroughTheLoginWindow() {
  apptest::RoadFixture f;
  QVERIFY(f.install());
  testsupport::FakeClock clock;
  ScriptedPrompter prompter;
  // This queued answer goes before the fixture's standing one. The window stays open after the
  // wrong password, so both attempts belong to one answer and frmLogin is met once.
  f.dialogs().on("frmLogin", [](QDialog& d) {
    QVERIFY(!testsupport::AnswerLogin(d, "Admin", "guess"));
    QVERIFY(testsupport::AnswerLogin(d, "Admin", ""));
  });
  const auto r = f.run();
  QVERIFY2(!r.ended, qPrintable(prompter.lastMessage()));
  QCOMPARE(f.dialogs().met(), QStringList{"frmLogin"});
  QCOMPARE(prompter.messageTexts(), QStringList{"用户Admin不存在或者密码错误，输入错误，请重新输入"});
  QCOMPARE(params::gUserName, QStringLiteral("Admin"));
  QCOMPARE(params::gLoginID, 2);
  // The single-user set was made in the work folder on this first start.
  const QString set = gDftPathWork + "/tvbathData.sys";
  QVERIFY(QFile::exists(set));
  QVERIFY(gDbAdo && gDbAdo->IsOpen());
  QCOMPARE(gDbAdo->FileName(), set);
  QCOMPARE(gDBSource, set);
  // The stored value is a hash, so it is checked through Verify and not compared as text.
  QVERIFY(PasswordHash::Verify(QString(), gDbAdo->Scalar("Select Pwd From Sys_Users Where Name='Admin'").toString()));
  // The board opens maximised: the caption names it after the program title.
  QCOMPARE(shell::frmMain::Instance()->windowTitle(), gAppTitle + QStringLiteral(" - [营业操作]"));
}

// Cancelling the login is an ordinary end: the road reports ended with exit code 0. The run clears
// the user name before it starts, so a name found afterwards could only come from this run.
void TestAccountSets::refusedLoginAtStartEndsTheProgram() {
  apptest::RoadFixture f;
  QVERIFY(f.install());
  ScriptedPrompter prompter;
  f.dialogs().on("frmLogin", [](QDialog& d) { testsupport::Click(d, "cmdCancel"); });
  const auto r = f.run();
  QVERIFY(r.ended);
  QCOMPARE(r.exitCode, 0);
  QVERIFY(params::gUserName.isEmpty());
}

// The class is declared in this source file, so the moc output has to be included below for its
// slots to be found.
TV_TEST_MAIN(TestAccountSets)
#include "tst_accountsets.moc"
