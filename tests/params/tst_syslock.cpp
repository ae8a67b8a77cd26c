// The system lock: the command that toggles it, and the login that a
// locked account set refuses to users without the system-lock right.

#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "params/ParamGlobals.h"
#include "params/ParmSet.h"
#include "params/SysLock.h"
#include "params/helpers/ParamsFixture.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace params;

class TestSysLock : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { paramstest::ResetGlobals(); }
  void cleanupTestCase() { paramstest::ResetGlobals(); }
  void toggleAsksFirst_data() { paramstest::AddEngineColumn(); }
  void toggleAsksFirst();
  void lockSaysDoneOnlyAfterTheWrite_data() { paramstest::AddEngineColumn(); }
  void lockSaysDoneOnlyAfterTheWrite();
  void lockedSetAdmitsOnlyTheLockRight_data() { paramstest::AddEngineColumn(); }
  void lockedSetAdmitsOnlyTheLockRight();

 private:
  testsupport::TempProgramFolder folder_;
};

void TestSysLock::toggleAsksFirst() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = paramstest::OpenAccountSet(engine);
  QVERIFY(db);
  QCOMPARE(paramstest::Exec(*db, {"Delete From Pub_ParmSet Where Code='SysLock'"}), QString());
  params::mdlSystem::LoadPubParmSet(*core::gDbAdo);
  testsupport::ScriptedPrompter prompter;
  const QString lockQuestion = QStringLiteral("是否确定锁定系统？\n锁定之后，将只有具有系统锁定功能的人进入帐套哦，其他用户均无法进入帐套操作？");
  // No row yet: reading writes "0", and Cancel changes nothing further.
  prompter.answerMessage(platform::Cancel);
  params::mdlSystem::ProcSysLock();
  QCOMPARE(prompter.messageTexts(), QStringList{lockQuestion});
  QCOMPARE(prompter.asked().first().buttons, platform::Buttons::OkCancel);
  QCOMPARE(prompter.asked().first().icon, platform::Icon::Question);
  QCOMPARE(params::mdlSystem::GetParmFromDB(*core::gDbAdo, QStringLiteral("SysLock"), QStringLiteral("-")), QStringLiteral("0"));
  prompter.clear();
  prompter.answerMessage(platform::Ok);
  params::mdlSystem::ProcSysLock();
  QCOMPARE(prompter.messageTexts(), (QStringList{lockQuestion, QStringLiteral("系统已锁定！")}));
  QCOMPARE(params::mdlSystem::GetParmFromDB(*core::gDbAdo, QStringLiteral("SysLock"), QString()), QStringLiteral("1"));
  prompter.clear();
  prompter.answerMessage(platform::Cancel);
  params::mdlSystem::ProcSysLock();
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("当前系统已经锁定，是否确定解锁？")});
  QCOMPARE(params::mdlSystem::GetParmFromDB(*core::gDbAdo, QStringLiteral("SysLock"), QString()), QStringLiteral("1"));
  prompter.clear();
  prompter.answerMessage(platform::Ok);
  params::mdlSystem::ProcSysLock();
  QCOMPARE(prompter.messageTexts(), (QStringList{QStringLiteral("当前系统已经锁定，是否确定解锁？"), QStringLiteral("系统已解锁！")}));
  QCOMPARE(params::mdlSystem::GetParmFromDB(*core::gDbAdo, QStringLiteral("SysLock"), QString()), QStringLiteral("0"));
}

void TestSysLock::lockSaysDoneOnlyAfterTheWrite() {
  // A refused write used to be answered "系统已锁定！" with the lock in
  // memory only; the set stayed open to everybody.
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = paramstest::OpenAccountSet(engine);
  QVERIFY(db);
  params::mdlSystem::LoadPubParmSet(*core::gDbAdo);
  QVERIFY(params::mdlSystem::SetParm(QStringLiteral("SysLock"), QStringLiteral("0")));
  QCOMPARE(paramstest::Exec(*db, {"Drop Table Pub_ParmSet"}), QString());
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Ok);
  params::mdlSystem::ProcSysLock();
  QCOMPARE(prompter.messageTexts().size(), 2);
  QVERIFY(prompter.messageTexts()[1].startsWith(QStringLiteral("系统锁定失败！\n")));
  QCOMPARE(prompter.asked()[1].icon, platform::Icon::Warning);
  QCOMPARE(params::gParmDict.value(QStringLiteral("SysLock")), QStringLiteral("0"));
}

void TestSysLock::lockedSetAdmitsOnlyTheLockRight() {
  // Nothing used to read the lock: a locked account set let everybody in.
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = paramstest::OpenAccountSet(engine);
  QVERIFY(db);
  QCOMPARE(paramstest::Exec(*db, {"Insert Into Sys_PermGroup (ID, Name) Values (4, '管理组')",
                                  "Insert Into Sys_Users (ID, Code, Name, ParentID) Values (5, '05', 'cashier', 1)",
                                  "Insert Into Sys_Users (ID, Code, Name, ParentID, UserAuthID) Values (6, '06', 'deputy', 1, 2)",
                                  "Insert Into Sys_Users (ID, Code, Name, ParentID, PermID) Values (7, '07', 'manager', 1, 4)",
                                  "Insert Into Sys_Permission (UserID, RoleID, PermString) Values (-4, 211, 'AXXXXXXXXXXXXXX')"}),
           QString());
  // The login's question, on the open set with the running edition.
  const auto IsLoginLockedFor = [](int user) {
    return params::mdlSystem::IsLoginLockedFor(*core::gDbAdo, user, core::gSoftID, params::gRoleStrIndex, core::gDBVer);
  };
  // Unlocked: everybody enters.
  for (int user : {2, 5, 6, 7}) QVERIFY(!IsLoginLockedFor(user));
  params::mdlSystem::SetParm(QStringLiteral("SysLock"), QStringLiteral("1"));
  QVERIFY(!IsLoginLockedFor(2));  // Admin holds operation 1 of 1906
  QVERIFY(IsLoginLockedFor(5));   // the tree's template denies it
  QVERIFY(!IsLoginLockedFor(6));  // through its template user, Admin
  QVERIFY(IsLoginLockedFor(7));   // user mode: its group does not count
  // Permission-group mode as the account set stores it.
  params::mdlSystem::SetParm(QStringLiteral("UsePermGroup"), QStringLiteral("1"));
  QVERIFY(!IsLoginLockedFor(7));
  QVERIFY(IsLoginLockedFor(6));
  QVERIFY(!IsLoginLockedFor(2));
  QVERIFY(!params::mdlSystem::LoginLockedMessage().isEmpty());
}

TV_TEST_GUILESS_MAIN(TestSysLock)
#include "tst_syslock.moc"
