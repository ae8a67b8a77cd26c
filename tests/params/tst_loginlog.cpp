// The login record of a run and the on-line check: a newer login of the
// same user from another address forces the older one off. Two program runs
// are two sessions on their own connections with their own addresses.

#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "params/LoginLog.h"
#include "params/ParamGlobals.h"
#include "params/helpers/ParamsFixture.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace params;

namespace {

// What the operation log writes when an account set is opened.
bool WriteLoginRecord(core::DbTool& db, const LoginSession& s) {
  return db.Execute(QStringLiteral("Insert Into Sys_Log (BillCode, Action, Operation, LoginUserName, ComputerIP) "
                                   "Values (?, 'Login', '登陆', ?, ?)"),
                    {s.loginTime, s.userName, s.ip});
}

QString Status(core::DbTool& db, const QString& loginTime) {
  return db.Scalar(QStringLiteral("Select Resultion From Sys_Log Where BillCode=?"), {loginTime}).toString();
}

QDateTime Refreshed(core::DbTool& db, const QString& loginTime) {
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select OccurTime From Sys_Log Where BillCode=?"), {loginTime});
  return rs && !rs->Eof() ? rs->Date(QStringLiteral("OccurTime")) : QDateTime();
}

const QString kForcedOff = QStringLiteral("系统检测到用户名【cashier】,在IP=[10.0.0.2]上登录！您将被迫下线！");

}  // namespace

class TestLoginLog : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { paramstest::ResetGlobals(); }
  void cleanupTestCase() { paramstest::ResetGlobals(); }
  void secondLoginForcesTheFirstOff_data() { paramstest::AddEngineColumn(); }
  void secondLoginForcesTheFirstOff();
  void onlyTheOldestNewerLoginCounts_data() { paramstest::AddEngineColumn(); }
  void onlyTheOldestNewerLoginCounts();
  void singleUserEditionNeverChecks();
  void userDepartment_data() { paramstest::AddEngineColumn(); }
  void userDepartment();

 private:
  testsupport::TempProgramFolder folder_;
  testsupport::FakeClock clock_{QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0))};
};

void TestLoginLog::secondLoginForcesTheFirstOff() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* first = paramstest::OpenAccountSet(engine);
  QVERIFY(first);
  auto second = paramstest::SecondConnection(*first);
  QVERIFY(second);
  const LoginSession a{QStringLiteral("cashier"), QStringLiteral("10.0.0.1"), QStringLiteral("2026-03-02 08:00:00")};
  const LoginSession b{QStringLiteral("cashier"), QStringLiteral("10.0.0.2"), QStringLiteral("2026-03-02 08:30:00")};
  const LoginSession same{QStringLiteral("cashier"), QStringLiteral("10.0.0.1"), QStringLiteral("2026-03-02 08:10:00")};
  const LoginSession other{QStringLiteral("waiter"), QStringLiteral("10.0.0.3"), QStringLiteral("2026-03-02 08:40:00")};
  QVERIFY(WriteLoginRecord(*first, a));
  QCOMPARE(Status(*first, a.loginTime), QStringLiteral("1"));  // active from the start

  testsupport::ScriptedPrompter prompter;
  // Alone, or with a newer login from the same address or of another user: keep running.
  QVERIFY(mdlSystem::CheckOnline(*first, a));
  QVERIFY(WriteLoginRecord(*second, same));
  QVERIFY(WriteLoginRecord(*second, other));
  QVERIFY(mdlSystem::CheckOnline(*first, a));
  QVERIFY(prompter.asked().isEmpty());
  QCOMPARE(Refreshed(*first, a.loginTime), clock_.now());
  QVERIFY(mdlSystem::UpdateLoginLog(*second, same.loginTime, 0));

  // The second workstation logs the same user in.
  QVERIFY(WriteLoginRecord(*second, b));
  QVERIFY(mdlSystem::UpdateLoginLog(*second, b.loginTime, 1));
  clock_.advanceSecs(60);
  QVERIFY(mdlSystem::CheckOnline(*second, b));  // the newer login keeps running
  QVERIFY(!mdlSystem::CheckOnline(*first, a));
  QCOMPARE(prompter.messageTexts(), QStringList{kForcedOff});
  QCOMPARE(prompter.asked().first().icon, platform::Icon::Warning);
  QCOMPARE(Refreshed(*first, a.loginTime), clock_.now());  // refreshed even so

  // The main window's tick on the first workstation: its record ends.
  core::gDBType = 1;
  gUserName = a.userName;
  core::gLocalIP = a.ip;
  core::gLoginTime = a.loginTime;
  prompter.clear();
  QVERIFY(!mdlSystem::OnlineCheckTick());
  QCOMPARE(prompter.messageTexts(), QStringList{kForcedOff});
  QCOMPARE(Status(*second, a.loginTime), QStringLiteral("0"));
  QCOMPARE(Status(*second, b.loginTime), QStringLiteral("1"));
  // A run whose record is ended or missing is never forced off again by it.
  core::gLoginTime = b.loginTime;
  core::gLocalIP = b.ip;
  QVERIFY(mdlSystem::OnlineCheckTick());
  QVERIFY(mdlSystem::IsLoginAllowed(a.userName, a.ip));
}

void TestLoginLog::onlyTheOldestNewerLoginCounts() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = paramstest::OpenAccountSet(engine);
  QVERIFY(db);
  const LoginSession a{QStringLiteral("cashier"), QStringLiteral("10.0.0.1"), QStringLiteral("2026-03-02 08:00:00")};
  QVERIFY(WriteLoginRecord(*db, a));
  QVERIFY(WriteLoginRecord(*db, {a.userName, a.ip, QStringLiteral("2026-03-02 08:05:00")}));
  QVERIFY(WriteLoginRecord(*db, {a.userName, QStringLiteral("10.0.0.2"), QStringLiteral("2026-03-02 08:06:00")}));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(mdlSystem::CheckOnline(*db, a));
  QVERIFY(prompter.asked().isEmpty());
  // An ended newer login does not count; the next one does.
  QVERIFY(mdlSystem::UpdateLoginLog(*db, QStringLiteral("2026-03-02 08:05:00"), 0));
  QVERIFY(!mdlSystem::CheckOnline(*db, a));
  QCOMPARE(prompter.lastMessage(), kForcedOff);
  // A user name with a quote is only a value.
  QVERIFY(mdlSystem::CheckOnline(*db, {QStringLiteral("x' Or '1'='1"), a.ip, a.loginTime}));
}

void TestLoginLog::singleUserEditionNeverChecks() {
  core::gDBType = 0;
  QVERIFY(mdlSystem::OnlineCheckTick());
  core::gDBType = 1;  // no account set open: nothing to check
  QVERIFY(mdlSystem::OnlineCheckTick());
}

void TestLoginLog::userDepartment() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = paramstest::OpenAccountSet(engine);
  QVERIFY(db);
  QCOMPARE(paramstest::Exec(*db, {"Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (1, 'E1', 'cashier', '客房部')",
                                  "Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (2, 'E2', 'cook', '后厨')"}),
           QString());
  gUseSysUGruopDept = 1;
  mdlSystem::InitUserDept(*db, QStringLiteral("cashier"));
  QCOMPARE(gUserDept, QStringLiteral("客房部"));
  QCOMPARE(gUserDeptCode, QStringLiteral("04"));
  QCOMPARE(gUserBranch, QStringLiteral("客房部"));
  QCOMPARE(gUseSysUGruopDept, 0);
  // No department value in list 51: the globals keep their values.
  mdlSystem::InitUserDept(*db, QStringLiteral("cook"));
  QCOMPARE(gUserDept, QStringLiteral("客房部"));
  QCOMPARE(gUserDeptCode, QStringLiteral("04"));
  gUserDept = QStringLiteral("前厅部");
  mdlSystem::InitUserDept(*db, QStringLiteral("nobody"));
  QCOMPARE(gUserBranch, QStringLiteral("前厅部"));
}

TV_TEST_GUILESS_MAIN(TestLoginLog)
#include "tst_loginlog.moc"
