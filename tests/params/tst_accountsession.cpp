// The account session: what a set opened with (user, department, system
// parameters with the charging rules, edition, state colours) on both
// engines; a session is a value that later writes to the classic globals do
// not change; the classic globals name the program-wide copy; extensions
// are typed.

#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "params/helpers/ParamsFixture.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

namespace {
// Payload for extensionsAreTyped. The number tells one stored instance from another: 3 in the
// first, the default 0 in its replacement.
struct SessionRateLists final : params::SessionExtension {
  int lists = 0;
};
// Never handed to a session, so a lookup by this type has to come back null even while a
// SessionRateLists is stored.
struct SessionOther final : params::SessionExtension {};

// The least a session can be built from where a test needs only its existence; every part not set
// here keeps its default.
params::AccountSession::Parts someParts() {
  params::AccountSession::Parts parts;
  parts.user.name = QStringLiteral("clerk");
  parts.softID = 27;
  return parts;
}
}  // namespace

// The globals live as long as the process, so init() resets them before each test and data row.
// Tests with an engine column run once per database; the others need no open account set.
class TestAccountSession : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { paramstest::ResetGlobals(); }
  // Runs after a failed check too, since QCOMPARE and QVERIFY leave only the test function.
  // Without it the colour table named by one test would still be set when the next one starts.
  void cleanup() {
    params::gTableColor.clear();
    params::gColorObjID = 0;
  }
  void cleanupTestCase() { paramstest::ResetGlobals(); }
  void sessionHoldsWhatTheSetOpenedWith_data() { paramstest::AddEngineColumn(); }
  void sessionHoldsWhatTheSetOpenedWith();
  void sessionIsAValue();
  void globalsNameTheProgramWideCopy();
  void extensionsAreTyped();
  void chargingValues();
  void colourTableFaults_data() { paramstest::AddEngineColumn(); }
  void colourTableFaults();
  void noOpenSetGivesNoSession();

 private:
  testsupport::TempProgramFolder folder_;
};

void TestAccountSession::sessionHoldsWhatTheSetOpenedWith() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = paramstest::OpenAccountSet(engine);
  QVERIFY(db);
  // These writes come before the session is opened and differ from the shipped values, so the
  // checks below cannot pass on defaults. Exec hands back an error text, and an empty one means
  // that all statements ran.
  QCOMPARE(paramstest::Exec(*db, {"Update Pub_ParmSet Set Value='07:30' Where Code='txtJF0'",
                                  "Update Pub_ParmSet Set Value='0' Where Code='chkJF3'",
                                  "Update Pub_ParmSet Set Value='3' Where Code='MoneyLen'",
                                  "Update Sys_Color Set ForeColor=255 Where ID=1 And ObjID=27",
                                  "Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (1, 'E1', 'Admin', '前台')",
                                  "Insert Into Pub_TypeDetail (ObjID, ID, Code, Name) Values (51, 9001, '07', '前台')"}),
           QString());
  // The colour table and its object ID have to be in the globals before the session opens. 27
  // matches the ObjID of the row updated above and comes back as softID().
  params::gTableColor = QStringLiteral("Sys_Color");
  params::gColorObjID = 27;
  params::gHourMinutes = 50;
  testsupport::ScriptedPrompter prompter;
  const params::AccountSessionPtr s = params::OpenAccountSession(core::gDbAdo, {QStringLiteral("Admin"), 2});
  QVERIFY(s);
  // A complete set opens without a question or message to the user.
  QVERIFY(prompter.asked().isEmpty());
  QCOMPARE(&s->db(), db);
  QCOMPARE(s->user().name, QStringLiteral("Admin"));
  QCOMPARE(s->user().loginID, 2);
  // The department name comes from the employee row whose Name is the login name; its code 07
  // comes from the list 51 entry with that same department name.
  QCOMPARE(s->user().dept, QStringLiteral("前台"));
  QCOMPARE(s->user().deptCode, QStringLiteral("07"));
  QCOMPARE(s->user().branch, QStringLiteral("前台"));
  QCOMPARE(s->softID(), 27);
  QCOMPARE(s->params().MoneyLen, 3);
  QCOMPARE(s->params().NeedAudit, 1);
  // The digit at the end of the parameter code is the array index: txtJF0 fills txtJF[0]. Index 2
  // was not updated and shows the shipped time.
  QCOMPARE(s->charging().txtJF[0], QStringLiteral("07:30"));
  QCOMPARE(s->charging().txtJF[2], QStringLiteral("18:00"));
  QVERIFY(s->charging().DayAtLeastOne());
  QVERIFY(!s->charging().HalfDayRoundsUp());
  // Taken over from gHourMinutes, which was given 50 before the session opened.
  QCOMPARE(s->charging().HourMinutes, 50);
  // Tile state 1 is row ID 1; state 1 of the shipped rows is white on green.
  QCOMPARE(s->colors().Fore(1), 255);
  QCOMPARE(s->colors().Back(1), qint32(3937500));
  QCOMPARE(s->colors().Back(0), qint32(9498256));
  QCOMPARE(s->colors().Back(9), params::kWindowBackgroundColor);
  // The classic globals hold the same values for code not yet handed a session.
  QCOMPARE(params::gUserName, QStringLiteral("Admin"));
  QCOMPARE(params::gMoneyLen, 3);
  QCOMPARE(params::gJFTime[0], QStringLiteral("07:30"));
}

// CurrentParts() takes the globals as they stand at the call: MoneyLen is 2 then and stays 2 in
// the session after the global becomes 9. The DbTool is never opened, as building a session from
// parts needs no query.
void TestAccountSession::sessionIsAValue() {
  auto db = std::make_shared<core::DbTool>();
  params::gMoneyLen = 2;
  params::AccountSession s(db, params::CurrentParts());
  params::gMoneyLen = 9;
  params::gJFEnable[0] = 1;
  QCOMPARE(s.params().MoneyLen, 2);
  QVERIFY(!s.charging().DayAtLeastOne());
  // It follows on purpose only.
  params::SystemParams changed = s.params();
  // Changes the local copy only; the session sees the flag once SetParams hands the whole
  // structure back.
  changed.charging.chkJF[0] = 1;
  s.SetParams(changed);
  QVERIFY(s.charging().DayAtLeastOne());
  params::SessionUser other;
  other.name = QStringLiteral("night");
  s.SetUser(other);
  QCOMPARE(s.user().name, QStringLiteral("night"));
}

// Old names and structures share storage, so a write through gNeedAudit shows in gSystemParams,
// and assigning a fresh structure resets what the old names read.
void TestAccountSession::globalsNameTheProgramWideCopy() {
  params::gNeedAudit = 5;
  params::gJFTime[2] = QStringLiteral("19:00");
  params::gUserCKNames = QStringList{QStringLiteral("主仓")};
  QCOMPARE(params::gSystemParams.NeedAudit, 5);
  QCOMPARE(params::gSystemParams.charging.txtJF[2], QStringLiteral("19:00"));
  QCOMPARE(params::gUser.ckNames, QStringList{QStringLiteral("主仓")});
  // A reset gives the member defaults, which are not all zero: gZDDays returns to 22 and
  // gUseServerShare to the text 0.
  params::gSystemParams = {};
  params::gUser = {};
  QCOMPARE(params::gNeedAudit, 0);
  QCOMPARE(params::gZDDays, 22);
  QVERIFY(params::gJFTime[2].isEmpty());
  QVERIFY(params::gUserCKNames.isEmpty());
  QCOMPARE(params::gUseServerShare, QStringLiteral("0"));
}

void TestAccountSession::extensionsAreTyped() {
  auto db = std::make_shared<core::DbTool>();
  params::AccountSession s(db, someParts());
  QVERIFY(!s.extension<SessionRateLists>());
  auto lists = std::make_unique<SessionRateLists>();
  lists->lists = 3;
  // Ownership moves into the session; from here the object is reached only through extension<T>().
  s.SetExtension(std::move(lists));
  QVERIFY(s.extension<SessionRateLists>());
  QCOMPARE(s.extension<SessionRateLists>()->lists, 3);
  QVERIFY(!s.extension<SessionOther>());
  // A second one replaces the first.
  s.SetExtension(std::make_unique<SessionRateLists>());
  QCOMPARE(s.extension<SessionRateLists>()->lists, 0);
}

// Value() reads one of the nine texts as a decimal. Spaces around the number are accepted, and an
// index outside 0 to 8 gives 0, so callers need no range check.
void TestAccountSession::chargingValues() {
  params::ChargingRules rules;
  rules.txtJF = {"06:00", "12:00", "18:00", "30", "1", "6", "00:00", "5", " 2.5 "};
  QCOMPARE(rules.Value(3), core::Decimal(30));
  // Decimal keeps six decimal places in its raw form, so 2'500'000 is 2.5.
  QCOMPARE(rules.Value(8), core::Decimal::FromRaw(2'500'000));
  QCOMPARE(rules.Value(9), core::Decimal(0));
  QCOMPARE(rules.Value(-1), core::Decimal(0));
  // Flags 1 and 3 are on, 0 and 2 off; the four checks below cover one flag each.
  rules.chkJF = {0, 1, 0, 1};
  QVERIFY(!rules.DayAtLeastOne());
  QVERIFY(rules.HourlyToDayAfterHours());
  QVERIFY(!rules.HourlyToDayAfterClock());
  QVERIFY(rules.HalfDayRoundsUp());
}

void TestAccountSession::colourTableFaults() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = paramstest::OpenAccountSet(engine);
  QVERIFY(db);
  params::StateColors colors;
  QString error;
  // A table name cannot be bound as a value, so the loader checks the name itself. The attached
  // statement must never run, which the surviving Sys_Users table shows.
  QVERIFY(!params::LoadStateColors(*db, QStringLiteral("Sys_Color; Drop Table Sys_Users"), 27, colors, &error));
  QVERIFY(error.startsWith(QStringLiteral("颜色表名无效")));
  QVERIFY(db->TableExists(QStringLiteral("Sys_Users")));
  // A row beyond the states stops the read; the rows before it stay.
  QCOMPARE(paramstest::Exec(*db, {"Update Sys_Color Set ID=40 Where ID=5 And ObjID=27"}), QString());
  QVERIFY(!params::LoadStateColors(*db, QStringLiteral("Sys_Color"), 27, colors, &error));
  QCOMPARE(error, QStringLiteral("下标越界：ID=40"));
  // State 0 was filled before the read reached ID 40, so a failed load can leave the colours
  // partly set.
  QCOMPARE(colors.Back(0), qint32(9498256));
}

// A null pointer and a DbTool with no set open both give a null session, so callers have to test
// the result before using it.
void TestAccountSession::noOpenSetGivesNoSession() {
  QVERIFY(!params::OpenAccountSession(nullptr, {QStringLiteral("Admin"), 2}));
  auto closed = std::make_shared<core::DbTool>();
  QVERIFY(!params::OpenAccountSession(closed, {QStringLiteral("Admin"), 2}));
}

TV_TEST_GUILESS_MAIN(TestAccountSession)
#include "tst_accountsession.moc"
