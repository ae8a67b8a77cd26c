// Permission strings, the rights holder of a user (own, template user,
// permission group), report rights and data scopes, from the shipped
// function tree on both engines.

#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/db/DbTool.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/ScopeFilters.h"
#include "params/clsPerm.h"
#include "params/helpers/ParamsFixture.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace params;

// Checks who may do what: first the permission record and the number formulas without a database,
// then the rights loaded from an account set. For the latter, setUp() adds users, a group and
// their rows, and login() sets the user and fills the permission dictionary under the holder whose
// rights apply, which is the user, its template user or its group. The checks of operations and
// reports then look up that holder in the dictionary, while data scopes also follow rows changed
// after the login. Version and group mode are globals that must be set before login(), because the
// holder is chosen there.
class TestPermissions : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { paramstest::ResetGlobals(); }
  void cleanupTestCase() { paramstest::ResetGlobals(); }
  void permissionStrings_data();
  void permissionStrings();
  void recordKeys();
  void reportLists();
  void groupPermBase_data();
  void groupPermBase();
  void permIdFormulas();

  void operDenied_data();
  void operDenied();
  void groupRightsNeverReachAUserOfTheSameNumber_data() { paramstest::AddEngineColumn(); }
  void groupRightsNeverReachAUserOfTheSameNumber();
  void deniedMessageNamesTheLoggedInUser_data() { paramstest::AddEngineColumn(); }
  void deniedMessageNamesTheLoggedInUser();
  void reportRights_data() { paramstest::AddEngineColumn(); }
  void reportRights();
  void dataScope_data() { paramstest::AddEngineColumn(); }
  void dataScope();
  void ownDepartmentRule_data() { paramstest::AddEngineColumn(); }
  void ownDepartmentRule();
  void userSwitchDropsOldKeys_data() { paramstest::AddEngineColumn(); }
  void userSwitchDropsOldKeys();
  void anotherUsersRight_data() { paramstest::AddEngineColumn(); }
  void anotherUsersRight();

 private:
  // Returns false after printing the reason, so callers wrap it in QVERIFY and stop before they
  // touch core::gDbAdo.
  bool setUp(int engine);
  // Can be called repeatedly in one test; a later login replaces the holder and the loaded rights
  // of the earlier one.
  void login(int userID, const QString& name);

  // Shared by all tests of the class, as Qt Test runs them on one object.
  testsupport::TempProgramFolder folder_;
};

// ---- The permission record ------------------------------------------------

void TestPermissions::permissionStrings_data() {
  QTest::addColumn<QString>("perm");
  // The operation is a position in the string counted from 1, so in "AAX" operation 3 reads the X.
  QTest::addColumn<int>("oper");
  QTest::addColumn<bool>("valid");
  QTest::newRow("AAX op 1") << "AAX" << 1 << true;
  QTest::newRow("AAX op 2") << "AAX" << 2 << true;
  QTest::newRow("AAX op 3") << "AAX" << 3 << false;
  // A position past the end is denied, so a short string grants nothing beyond its last character.
  QTest::newRow("AAX op 4 past the end") << "AAX" << 4 << false;
  // Only the capital A grants; other characters, a small a included, deny.
  QTest::newRow("lower-case a") << "aaa" << 1 << false;
  QTest::newRow("S is locked") << "S" << 1 << false;
  QTest::newRow("AAXAXXX op 3") << "AAXAXXX" << 3 << false;
  QTest::newRow("AAXAXXX op 4") << "AAXAXXX" << 4 << true;
  // The string has A at positions 1 to 7, 9 and 10. Operation 10 is therefore allowed and 11
  // denied, which also shows that two-digit positions are read correctly.
  QTest::newRow("15 characters op 10") << "AAAAAAAXAAXXXXX" << 10 << true;
  QTest::newRow("15 characters op 11") << "AAAAAAAXAAXXXXX" << 11 << false;
  QTest::newRow("empty") << "" << 1 << false;
  // Every character here is an A, so the refusal comes from the position alone: 0 lies before the
  // first character.
  QTest::newRow("position 0") << "AAA" << 0 << false;
}

void TestPermissions::permissionStrings() {
  QFETCH(QString, perm);
  QFETCH(int, oper);
  QFETCH(bool, valid);
  clsPerm p;
  p.PermString = perm;
  QCOMPARE(p.IsValidOper(oper), valid);
  // The key is the letter R followed by the position, for example R4 for operation 4, and must
  // give the same answer as the number.
  QCOMPARE(p.IsValidOperByKey(QStringLiteral("R%1").arg(oper)), valid);
  // The dictionary answers the same through IsDenied.
  PermDict dict;
  p.UserID = 5;
  p.MsgID = 1162;
  // Both numbers have to be set before this call, since the record is found again under the key
  // made from them, here 5K1162.
  dict.Replace(p);
  // IsDenied answers the opposite question to IsValidOper, hence the negation.
  QCOMPARE(IsDenied(dict, 5, 1162, oper), !valid);
  QVERIFY(!IsDenied(dict, 5, 1163, oper));  // no record: open to everybody
  QVERIFY(!IsDenied(dict, 6, 1162, oper));  // another holder's key
}

void TestPermissions::recordKeys() {
  clsPerm p;
  p.UserID = 5;
  p.MsgID = 1162;
  // A key is the holder, the letter K and the function number; the letter keeps 5 and 1162 apart
  // from, say, 51 and 162.
  QCOMPARE(p.Key(), QStringLiteral("5K1162"));
  p.UserID = 0;
  p.MsgID = 5;
  QCOMPARE(p.Key(), QStringLiteral("0K5"));
  p.UserID = 12;
  p.MsgID = -1;
  QCOMPARE(p.Key(), QStringLiteral("12K-1"));
  // A group is held under its negative number, so group 3 and user 3 have different keys for the
  // same function.
  QCOMPARE(clsPerm::KeyOf(PermGroupHolder(3), 1162), QStringLiteral("-3K1162"));
}

void TestPermissions::reportLists() {
  clsPerm p;
  // Bars enclose each report number so that whole numbers are compared: 1 and 2 are merely digits
  // of 12, and 112 merely ends in it.
  p.PermString = QStringLiteral("|12|40|");
  QVERIFY(p.IsValidRpt(12));
  QVERIFY(p.IsValidRpt(40));
  QVERIFY(!p.IsValidRpt(1));
  QVERIFY(!p.IsValidRpt(2));
  QVERIFY(!p.IsValidRpt(112));
  // A lone bar is an empty list and allows no report.
  p.PermString = QStringLiteral("|");
  QVERIFY(!p.IsValidRpt(1));
}

void TestPermissions::groupPermBase_data() {
  QTest::addColumn<QString>("table");
  QTest::addColumn<int>("base");
  QTest::newRow("Hotel") << "Hotel" << 310000;
  // A table and its group table share one base, and the spelling in capitals makes no difference.
  QTest::newRow("HOTEL_GROUP") << "HOTEL_GROUP" << 310000;
  QTest::newRow("yl_sp") << "yl_sp" << 2740000;
  QTest::newRow("jxc_ck") << "jxc_ck" << 102000;
  QTest::newRow("pub_cjb") << "pub_cjb" << 105000;
  QTest::newRow("Sys_UGroup") << "Sys_UGroup" << 130000;
  QTest::newRow("rs_employee") << "rs_employee" << 170000;
  QTest::newRow("oa_flowgroup") << "oa_flowgroup" << 380000;
  // A table without a base gives 0, which the scope functions take as no restriction.
  QTest::newRow("other") << "Member" << 0;
}

void TestPermissions::groupPermBase() {
  QFETCH(QString, table);
  QFETCH(int, base);
  QCOMPARE(mdlSystem::GetGroupPermBase(table), base);
}

void TestPermissions::permIdFormulas() {
  // 10000 + 529 = 10529.
  QCOMPARE(mdlSystem::GetGridPermID(529), 10529);
  // 10000 + 1245 = 11245. The next line changes just the second argument to 1 and gets 0, meaning
  // no permission number.
  QCOMPARE(mdlSystem::GetPropPermID(7, 5, 1245), 11245);
  QCOMPARE(mdlSystem::GetPropPermID(7, 1, 1245), 0);
  // Set after the checks above because it changes the result of the very same call: 200000 + 7 *
  // 100 + 82 = 200782, and 1245 no longer enters.
  core::gSoftID = 82;
  QCOMPARE(mdlSystem::GetPropPermID(7, 5, 1245), 200782);
  QCOMPARE(mdlSystem::GetOrderTypeMsgID(3), 1084);
  QCOMPARE(mdlSystem::GetOrderTypeMsgID(41), 1084);
  QCOMPARE(mdlSystem::GetOrderTypeMsgID(4704), 1424);
  // An order type without a function gives 0.
  QCOMPARE(mdlSystem::GetOrderTypeMsgID(20), 0);
}

// ---- Rights from the account set ----------------------------------------------
//
// Users: 5 cashier (own rows), 9 a template user, 6 trainee (takes 9's
// rights), 7 member of permission group 3, 3 a user without group whose
// number equals that group's. Function nodes of the shipped tree: 162 = 1162
// (DESK template), 179 = 1137 (NONE), 185 = 1245 (VIEW), 141 = 1026 (OPEN).

bool TestPermissions::setUp(int engine) {
  QString error;
  core::DbTool* db = paramstest::OpenAccountSet(engine, &error);
  if (!db) {
    qWarning() << error;
    return false;
  }
  // RoleID is the ID of a node in the function tree, while the checks pass the function number, so
  // the row with 162 answers for 1162. Scope rows use the base of the table plus 27: 310000 + 27 =
  // 310027 for hotels and 102027 for warehouses. The rows of user -3 belong to permission group 3,
  // and the trainee points to template user 9 through UserAuthID.
  const QString failed = paramstest::Exec(*db, {
      "Insert Into Sys_PermGroup (ID, Name) Values (3, '前台组')",
      "Insert Into Sys_Users (ID, Code, Name, ParentID, IsTemp, UserAuthID, PermID) Values (5, '05', 'cashier', 1, 0, 0, 0)",
      "Insert Into Sys_Users (ID, Code, Name, ParentID, IsTemp, UserAuthID, PermID) Values (9, '09', 'template', 1, 1, 0, 0)",
      "Insert Into Sys_Users (ID, Code, Name, ParentID, IsTemp, UserAuthID, PermID) Values (6, '06', 'trainee', 1, 0, 9, 0)",
      "Insert Into Sys_Users (ID, Code, Name, ParentID, IsTemp, UserAuthID, PermID) Values (7, '07', 'member', 1, 0, 0, 3)",
      "Insert Into Sys_Users (ID, Code, Name, ParentID, IsTemp, UserAuthID, PermID) Values (3, '03', 'nogroup', 1, 0, 0, 0)",
      "Insert Into Sys_Permission (UserID, RoleID, PermString) Values (5, 162, 'AAAAAXXXXXXXXXX')",
      "Insert Into Sys_Permission (UserID, RoleID, PermString) Values (5, 179, 'A')",
      "Insert Into Sys_Permission (UserID, RoleID, PermString, IsRpt) Values (5, 100027, '|12|40|', 1)",
      "Insert Into Sys_Permission (UserID, RoleID, PermString) Values (5, 310027, '|3|7|')",
      "Insert Into Sys_Permission (UserID, RoleID, PermString) Values (5, 102027, '|1|')",
      "Insert Into Sys_Permission (UserID, RoleID, PermString) Values (9, 179, 'AAAAXXXXXXXXXXX')",
      "Insert Into Sys_Permission (UserID, RoleID, PermString, IsRpt) Values (9, 100027, '|5|', 1)",
      "Insert Into Sys_Permission (UserID, RoleID, PermString) Values (-3, 179, 'AXXAXXXXXXXXXXX')",
      "Insert Into Sys_Permission (UserID, RoleID, PermString) Values (-3, 185, 'AAAAAAXXXXXXXXX')",
      "Insert Into Sys_Permission (UserID, RoleID, PermString) Values (3, 141, 'XXXXXXXXXXXXXXX')",
  });
  // The caller sees no more than false, so the failed statement's message is printed here.
  if (!failed.isEmpty()) qWarning() << failed;
  return failed.isEmpty();
}

// The two globals come first because the rights are loaded for the user they name; afterwards
// gPermUserID tells whose rights were taken.
void TestPermissions::login(int userID, const QString& name) {
  gLoginID = userID;
  gUserName = name;
  mdlSystem::InitUserPermAll(0);
}

void TestPermissions::operDenied_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("user");
  QTest::addColumn<int>("usePermGroup");
  QTest::addColumn<int>("dbVer");
  QTest::addColumn<int>("permID");
  QTest::addColumn<int>("oper");
  QTest::addColumn<bool>("denied");
  QTest::addColumn<int>("holder");
  // Plain members let a case be written as one line; holder is the expected gPermUserID, negative
  // for a group.
  struct Case {
    const char* name;
    int user, group, ver, perm, oper;
    bool denied;
    int holder;
  };
  // Function 1137 shows the sources side by side: user 5 has the string "A", so operation 2 lies
  // past its end; user 6 takes the row of user 9 with A at positions 1 to 4, so 4 is allowed and 5
  // denied. Function 1245 has no row for user 5 and falls back to the tree's string. The report
  // list starts with a bar, not an A, so operation 1 on it is denied.
  const Case cases[] = {
      {"id outside the tree is open", 5, 0, 18, 99999, 1, false, 5},
      {"own row allows delete", 5, 0, 18, 1162, 4, false, 5},
      {"own row denies execute", 5, 0, 18, 1162, 6, true, 5},
      {"short own string op 1", 5, 0, 18, 1137, 1, false, 5},
      {"short own string past its end", 5, 0, 18, 1137, 2, true, 5},
      {"template string without own row", 5, 0, 18, 1245, 1, false, 5},
      {"template string denies cost prices", 5, 0, 18, 1245, 5, true, 5},
      {"template user's row applies", 6, 0, 18, 1137, 4, false, 9},
      {"template user's row denies audit", 6, 0, 18, 1137, 5, true, 9},
      {"version 13: always the user itself", 6, 0, 13, 1137, 1, true, 6},
      {"group member gets the group's rights", 7, 1, 18, 1245, 6, false, -3},
      {"group member: tree default elsewhere", 7, 1, 18, 1162, 1, false, -3},
      {"user mode ignores the group", 7, 0, 18, 1245, 6, true, 7},
      {"group mode without group: own rows", 3, 1, 18, 1026, 1, true, 3},
      {"report node is no function right", 5, 0, 18, 100027, 1, true, 5},
  };
  // The 15 cases run on both engines, giving 30 rows; the engine in the row name keeps the names
  // distinct.
  for (int engine : {0, 1})
    for (const Case& c : cases)
      QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(engine == 0 ? "sqlite" : "pg", c.name)))
          << engine << c.user << c.group << c.ver << c.perm << c.oper << c.denied << c.holder;
}

void TestPermissions::operDenied() {
  QFETCH(int, engine);
  QFETCH(int, user);
  QFETCH(int, usePermGroup);
  QFETCH(int, dbVer);
  QFETCH(int, permID);
  QFETCH(int, oper);
  QFETCH(bool, denied);
  QFETCH(int, holder);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(setUp(engine));
  // Version and group mode go in before login(), which picks the holder by them: with version 13
  // the trainee stays its own holder 6, with 18 it becomes 9.
  core::gDBVer = dbVer;
  gUsePermGroup = usePermGroup;
  testsupport::ScriptedPrompter prompter;
  login(user, QStringLiteral("u"));
  // Checked before the right itself, since a wrong holder could still give the expected answer by
  // chance.
  QCOMPARE(gPermUserID, holder);
  QCOMPARE(mdlSystem::IsOperDenied(permID, oper), denied);
  // IsOperDenied answers silently; the variant with Msg in its name is the one that shows a
  // message.
  QVERIFY(prompter.asked().isEmpty());
}

void TestPermissions::groupRightsNeverReachAUserOfTheSameNumber() {
  // Group rows used to be stored under the bare group id, so user 3 (no
  // group) was handed group 3's rights, and group 3's members user 3's.
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(setUp(engine));
  // With group mode off the holder would be the user in both halves, and the equal numbers could
  // not clash.
  gUsePermGroup = 1;
  login(3, QStringLiteral("nogroup"));
  QCOMPARE(gPermUserID, 3);
  QVERIFY(mdlSystem::IsOperDenied(1137, 1));   // the tree's NONE, not the group's A
  QVERIFY(mdlSystem::IsOperDenied(1245, 2));   // the tree's VIEW, not the group's AAAA
  QVERIFY(mdlSystem::IsOperDenied(1026, 1));   // its own row
  login(7, QStringLiteral("member"));
  // The holder of the member is -3, so its rights are looked up under keys such as -3K1137.
  QCOMPARE(gPermUserID, PermGroupHolder(3));
  QVERIFY(!mdlSystem::IsOperDenied(1137, 1));  // the group's row
  QVERIFY(!mdlSystem::IsOperDenied(1026, 1));  // not user 3's own denial
  // The holder as the permission window resolves it.
  QString name;
  // Resolves user 7 directly from the database and also returns the holder's name, here that of
  // the group.
  QCOMPARE(mdlSystem::GetUserAuthID(*core::gDbAdo, 7, nullptr, &name), -3);
  QCOMPARE(name, QStringLiteral("前台组"));
}

void TestPermissions::deniedMessageNamesTheLoggedInUser() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(setUp(engine));
  testsupport::ScriptedPrompter prompter;
  // The trainee's rights come from user 9, yet the message further down must name trainee, the
  // person at the screen.
  login(6, QStringLiteral("trainee"));
  QVERIFY(!mdlSystem::IsOperDeniedMsg(1137, 1));
  QVERIFY(prompter.asked().isEmpty());
  // User 9's string for this function is A at positions 1 to 4 and X from 5 on, so operation 5 is
  // the first one refused.
  QVERIFY(mdlSystem::IsOperDeniedMsg(1137, 5));
  QCOMPARE(prompter.asked().size(), 1);
  QCOMPARE(prompter.asked().first().icon, platform::Icon::Warning);
  QCOMPARE(prompter.lastMessage(),
           QStringLiteral("用户trainee没有对该操作的权限，请联系管理员为您开通权限！\n\n"
                          "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));
}

void TestPermissions::reportRights() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(setUp(engine));
  testsupport::ScriptedPrompter prompter;
  // Before any login no report is allowed.
  QVERIFY(!mdlSystem::IsRptAllowedMsg(12));
  login(5, QStringLiteral("cashier"));
  // The refusal before the login has left its message; without clearing, the check for silence and
  // the count of two would fail.
  prompter.clear();
  QVERIFY(mdlSystem::IsRptAllowedMsg(12));
  QVERIFY(mdlSystem::IsRptAllowedMsg(40));
  QVERIFY(prompter.asked().isEmpty());
  QVERIFY(!mdlSystem::IsRptAllowedMsg(1));
  QVERIFY(!mdlSystem::IsRptAllowedMsg(112));
  // One message for each refusal: report 1 and report 112, neither of which is in the list
  // |12|40|.
  QCOMPARE(prompter.asked().size(), 2);
  QCOMPARE(prompter.lastMessage(),
           QStringLiteral("用户cashier没有对该报表查询的权限，请联系管理员为您开通权限！\n\n"
                          "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));
  login(6, QStringLiteral("trainee"));
  // Report 5 is in the list of template user 9; the trainee has no report row of its own.
  QVERIFY(mdlSystem::IsRptAllowedMsg(5));
  QVERIFY(!mdlSystem::IsRptAllowedMsg(12));
  // No report row: the tree's report node (template "|") denies every report.
  login(3, QStringLiteral("nogroup"));
  QVERIFY(!mdlSystem::IsRptAllowedMsg(5));
}

void TestPermissions::dataScope() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(setUp(engine));
  login(5, QStringLiteral("cashier"));
  // The base 310000 leads to the row 310027 with |3|7|, and the bars turn into commas.
  QCOMPARE(mdlSystem::GetScopeIDList(310000), QStringLiteral("3,7"));
  QCOMPARE(mdlSystem::GetScopeIDList(0), QString());
  // No row for this base gives the word "all", not an empty text, so callers must handle both
  // forms as no restriction.
  QCOMPARE(mdlSystem::GetScopeIDList(120000), QStringLiteral("all"));
  // A 0 is added to the allowed groups, so records whose GroupID is 0 stay visible.
  QCOMPARE(mdlSystem::GetGroupPermWhere(QStringLiteral("Hotel"), QStringLiteral("GroupID"), 0, 0),
           QStringLiteral("GroupID In (3,7,0)"));
  // The third argument 26 lifts the filter that the same table and user had one line above.
  QCOMPARE(mdlSystem::GetGroupPermWhere(QStringLiteral("Hotel"), QStringLiteral("GroupID"), 26, 0), QString());
  QCOMPARE(mdlSystem::GetGroupPermWhere(QStringLiteral("Pub_Customer"), QStringLiteral("GroupID"), 0, 0), QString());
  QCOMPARE(mdlSystem::GetGroupPermWhere(QStringLiteral("Member"), QStringLiteral("GroupID"), 0, 0), QString());
  // The warehouse list follows the scope of jxc_ck.
  QCOMPARE(gUserCKList, QStringLiteral("'总仓库'"));
  QVariantList params;
  // The names leave gUserCKList as bound values: the text carries one ? for the single warehouse
  // and params receives the bare name without quotes.
  QCOMPARE(mdlSystem::UserCKInFilter(QStringLiteral("CKName"), params), QStringLiteral("CKName In (?)"));
  QCOMPARE(params, QVariantList{QStringLiteral("总仓库")});

  // An empty list ("|") limits nothing; text that holds no id allows no group.
  QCOMPARE(paramstest::Exec(*core::gDbAdo,
                            {"Update Sys_Permission Set PermString='|' Where UserID=5 And RoleID=310027",
                             "Update Sys_Permission Set PermString='|1) Or (1=1|' Where UserID=5 And RoleID=102027"}),
           QString());
  // The changed rows count at once, without a new login, so the scope is not frozen at login time.
  QCOMPARE(mdlSystem::GetGroupPermWhere(QStringLiteral("Hotel"), QStringLiteral("GroupID"), 0, 0), QString());
  QCOMPARE(mdlSystem::GetGroupPermWhere(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0, 0),
           QStringLiteral("ID In (0,0)"));

  login(6, QStringLiteral("trainee"));
  // Neither the trainee nor its template user has a row for 102027, so there is no list, and the
  // filter below stays empty: no restriction.
  QCOMPARE(gUserCKList, QString());
  QVERIFY(mdlSystem::UserCKInFilter(QStringLiteral("CKName"), params).isEmpty());
}

void TestPermissions::ownDepartmentRule() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(setUp(engine));
  // Function 1811 with the audit operation denied by default; department 12
  // lies below department 3 (足疗部), which lies under the root.
  QCOMPARE(paramstest::Exec(*core::gDbAdo,
                            {"Insert Into Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) Values (900, 20, 99, "
                             "'1811', '部门资料', 'AAAAXXXXXXXXXXX')",
                             "Insert Into Sys_UGroup (ID, ParentID, Code, Name) Values (12, 3, '0301', '按摩组')"}),
           QString());
  // The login follows the new function node because the tree's strings are loaded there; a node
  // added later would be missing from the dictionary.
  login(6, QStringLiteral("trainee"));
  // The department is kept by name, and the filter has to find its number 12 from it.
  gUserDept = QStringLiteral("按摩组");
  // With 0 as last argument the own department alone is visible; with 1 below, its parent 3 joins
  // it, but not the root.
  QCOMPARE(mdlSystem::GetGroupPermWhere(QStringLiteral("Sys_UGroup"), QStringLiteral("ID"), 0, 0),
           QStringLiteral("ID In (12,0)"));
  QCOMPARE(mdlSystem::GetGroupPermWhere(QStringLiteral("Sys_UGroup"), QStringLiteral("ID"), 0, 1),
           QStringLiteral("ID In (3,12,0)"));
  // Department 3 lies directly under the root, so even with 1 nothing is added. Its child 12 is
  // not included either: the rule looks upwards, not down. The small letters of the table name do
  // not matter.
  gUserDept = QStringLiteral("足疗部");
  QCOMPARE(mdlSystem::GetGroupPermWhere(QStringLiteral("sys_ugroup"), QStringLiteral("ID"), 0, 1),
           QStringLiteral("ID In (3,0)"));
  // A scope row wins over the own department.
  QCOMPARE(paramstest::Exec(*core::gDbAdo, "Insert Into Sys_Permission (UserID, RoleID, PermString) Values (9, 130027, '|5|6|')",
                            {}),
           QString());
  // The row belongs to user 9 and works for the trainee through the holder; its 5 and 6 replace
  // the department numbers altogether.
  QCOMPARE(mdlSystem::GetGroupPermWhere(QStringLiteral("Sys_UGroup"), QStringLiteral("ID"), 0, 1),
           QStringLiteral("ID In (5,6,0)"));
}

void TestPermissions::userSwitchDropsOldKeys() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(setUp(engine));
  login(5, QStringLiteral("cashier"));
  // These two keys must be present now, or their absence after the next login would prove nothing.
  QVERIFY(mdlSystem::UserPermDict().Find(QStringLiteral("5K1162")));
  QVERIFY(mdlSystem::UserPermDict().Find(QStringLiteral("5K100027")));
  login(6, QStringLiteral("trainee"));
  QVERIFY(!mdlSystem::UserPermDict().Find(QStringLiteral("5K1162")));
  QVERIFY(!mdlSystem::UserPermDict().Find(QStringLiteral("5K100027")));
  // User 9 has no row of its own for 1162, so this record comes from the tree's string, stored
  // under the holder's number.
  QVERIFY(mdlSystem::UserPermDict().Find(QStringLiteral("9K1162")));
  // A scope record is added on demand and answers the checks of its id.
  mdlSystem::InitUserScopePerm(310000, 5);
  QVERIFY(mdlSystem::UserPermDict().Find(QStringLiteral("5K310027")));
}

void TestPermissions::anotherUsersRight() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(setUp(engine));
  // No login has taken place here; the right of the given user is worked out from the database
  // without touching the current user's dictionary.
  QVERIFY(mdlSystem::IsUserOperValid(*core::gDbAdo, 6, 1137, 4));   // through its template user
  QVERIFY(!mdlSystem::IsUserOperValid(*core::gDbAdo, 6, 1137, 5));
  // Stricter than the check of the logged-in user, where the tree's string allows operation 1 of
  // 1245 when a row is missing.
  QVERIFY(!mdlSystem::IsUserOperValid(*core::gDbAdo, 5, 1245, 1));  // no row: not allowed here
  // The column holds the result of PasswordHash::Make, not the password, so the user must be
  // prepared this way before CheckAuthUser can accept it.
  QCOMPARE(paramstest::Exec(*core::gDbAdo, "Update Sys_Users Set Pwd=? Where ID=5",
                            {core::PasswordHash::Make(QStringLiteral("secret"), 1000)}),
           QString());
  testsupport::ScriptedPrompter prompter;
  bool right = false;
  // Two answers come back: the return value says whether name and password match, and right says
  // whether that user may do the operation.
  QVERIFY(mdlSystem::CheckAuthUser(*core::gDbAdo, QStringLiteral("cashier"), QStringLiteral("secret"), 1137, 1, &right));
  QVERIFY(right);
  // The password is correct but operation 6 of 1162 is an X for user 5, so the call succeeds and
  // right becomes false. Callers have to test both.
  QVERIFY(mdlSystem::CheckAuthUser(*core::gDbAdo, QStringLiteral("cashier"), QStringLiteral("secret"), 1162, 6, &right));
  QVERIFY(!right);
  // Preset to true, since the call before left false and an untouched flag could not be told from
  // a cleared one.
  right = true;
  QVERIFY(mdlSystem::CheckAuthUser(*core::gDbAdo, QStringLiteral("cashier"), QStringLiteral("secret"), 0, 6, &right));
  QVERIFY(right);  // function 0: the right is not touched
  QVERIFY(prompter.asked().isEmpty());
  // The password differs in the case of one letter, which is enough for a refusal.
  QVERIFY(!mdlSystem::CheckAuthUser(*core::gDbAdo, QStringLiteral("cashier"), QStringLiteral("Secret"), 0, 1, &right));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("用户cashier不存在或者密码错误！请重新输入"));
  // The quote and dashes are part of the name looked up; the message repeats them unchanged and is
  // worded as for a wrong password.
  QVERIFY(!mdlSystem::CheckAuthUser(*core::gDbAdo, QStringLiteral("nobody'--"), QStringLiteral(""), 0, 1, &right));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("用户nobody'--不存在或者密码错误！请重新输入"));
  // The administrators' group has no password of its own, and authorises nothing.
  QCOMPARE(core::gDbAdo->Scalar(QStringLiteral("Select Count(*) From Sys_Users Where Name=? And ParentID=0 And "
                                               "(Pwd Is Null Or Pwd='')"),
                                {QStringLiteral("系统管理员")})
               .toInt(),
           1);
  right = true;
  QVERIFY(!mdlSystem::CheckAuthUser(*core::gDbAdo, QStringLiteral("系统管理员"), QString(), 1137, 1, &right));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("用户系统管理员不存在或者密码错误！请重新输入"));
}

TV_TEST_GUILESS_MAIN(TestPermissions)
#include "tst_permissions.moc"
