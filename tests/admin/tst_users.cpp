// Users of an account set on both engines: adding with a unique trimmed
// name and a hashed password, changing a password, and deleting a user with
// its rights so that no later user inherits them.

#include <QtTest>

#include "admin/Users.h"
#include "core/PasswordHash.h"
#include "core/mdlLogin.h"
#include "params/Permissions.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

QString StoredPwd(roomstest::Desk& d, const QString& name) {
  return d.scalar("Select Pwd From Sys_Users Where Name=?", {name}).toString();
}

}  // namespace

class TestUsers : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void addUser_data() { testsupport::AddEngineRows(); }
  void addUser();
  void changePassword_data() { testsupport::AddEngineRows(); }
  void changePassword();
  void deletedUserLeavesNoRightsToItsSuccessor_data() { testsupport::AddEngineRows(); }
  void deletedUserLeavesNoRightsToItsSuccessor();
  void deleteRefused_data() { testsupport::AddEngineRows(); }
  void deleteRefused();
  void templates_data() { testsupport::AddEngineRows(); }
  void templates();
};

void TestUsers::addUser() {
  ROOMS_OPEN(d);
  const int users = d.count("Select Count(*) From Sys_Users");
  admin::UserAnswer a = admin::AddUser(d.db(), " 收银2 ", " pw1 ", "pw1", 1);
  QVERIFY2(a.ok, qPrintable(a.message));
  QCOMPARE(a.name, QStringLiteral("收银2"));
  QCOMPARE(d.scalar("Select ID From Sys_Users Where Name='收银2'").toInt(), a.id);
  QCOMPARE(d.scalar("Select ParentID From Sys_Users Where Name='收银2'").toInt(), 1);
  const QString pwd = StoredPwd(d, "收银2");
  QVERIFY(pwd != QLatin1String("pw1"));
  QVERIFY(core::PasswordHash::Verify("pw1", pwd));

  // The same name with blanks around it.
  a = admin::AddUser(d.db(), " 收银2 ", "x", "x", 1);
  QVERIFY(!a.ok);
  QCOMPARE(a.message, QStringLiteral("用户名收银2已经存在，请重新输入！"));
  QCOMPARE(a.focus, QStringLiteral("txtUserName"));
  // Passwords that differ.
  a = admin::AddUser(d.db(), "收银3", "a", "b", 1);
  QCOMPARE(a.message, QStringLiteral("校验密码必须和新密码一致！"));
  QCOMPARE(a.focus, QStringLiteral("txtPwdCheck"));
  // A quote in the name is a name like any other; the empty password is hashed too.
  a = admin::AddUser(d.db(), "O'Brien", "", "", 1);
  QVERIFY2(a.ok, qPrintable(a.message));
  QVERIFY(core::PasswordHash::Verify("", StoredPwd(d, "O'Brien")));
  QCOMPARE(d.count("Select Count(*) From Sys_Users"), users + 2);
}

void TestUsers::changePassword() {
  ROOMS_OPEN(d);
  QVERIFY(admin::AddUser(d.db(), "收银2", "old", "old", 1).ok);
  const QString before = StoredPwd(d, "收银2");

  admin::UserAnswer a = admin::ChangePassword(d.db(), "收银2", "wrong", "new", "new", true);
  QCOMPARE(a.message, QStringLiteral("原密码不正确！"));
  QCOMPARE(StoredPwd(d, "收银2"), before);
  a = admin::ChangePassword(d.db(), "收银2", "old", "new", "new2", true);
  QCOMPARE(a.message, QStringLiteral("校验密码必须和新密码一致！"));
  QCOMPARE(StoredPwd(d, "收银2"), before);

  a = admin::ChangePassword(d.db(), "收银2", " old ", "new ", " new", true);
  QVERIFY(a.ok);
  QCOMPARE(a.message, QStringLiteral("修改密码成功！"));
  QVERIFY(core::PasswordHash::Verify("new", StoredPwd(d, "收银2")));
  // An administrator's change asks no old password; the empty one removes it.
  QVERIFY(admin::ChangePassword(d.db(), "收银2", "whatever", "", "", false).ok);
  QVERIFY(core::PasswordHash::Verify("", StoredPwd(d, "收银2")));

  // A user without a row: said so, nothing written, no success.
  a = admin::ChangePassword(d.db(), "无此人", "", "x", "x", true);
  QVERIFY(!a.ok);
  QCOMPARE(a.message, core::mdlLogin::UserMissingMessage("无此人"));
  QCOMPARE(d.count("Select Count(*) From Sys_Users Where Name='无此人'"), 0);
}

// A new user took the largest number + 1 while the deleted user's rights
// stayed, so it inherited them.
void TestUsers::deletedUserLeavesNoRightsToItsSuccessor() {
  ROOMS_OPEN(d);
  const admin::UserAnswer first = admin::AddUser(d.db(), "收银2", "", "", 1);
  QVERIFY(first.ok);
  QVERIFY(d.exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, 1178, 'AAAAAAAAAAAAAAA')",
                 {first.id}));
  QCOMPARE(d.scalar("Select Max(ID) From Sys_Users").toInt(), first.id);
  QVERIFY(admin::DeleteUser(d.db(), first.id, 0).ok);
  QCOMPARE(d.count("Select Count(*) From Sys_Users Where ID=?", {first.id}), 0);
  QCOMPARE(d.count("Select Count(*) From Sys_Permission Where UserID=?", {first.id}), 0);
  const admin::UserAnswer next = admin::AddUser(d.db(), "收银3", "", "", 1);
  QVERIFY(next.ok);
  QVERIFY(next.id > first.id);
  QCOMPARE(d.count("Select Count(*) From Sys_Permission Where UserID=?", {next.id}), 0);
}

// The administrator was protected by its name only: renamed, it could be
// deleted; and a user could delete himself. The shipped administrator (by
// number), any user holding the administrator right and the logged-in user
// are refused.
void TestUsers::deleteRefused() {
  ROOMS_OPEN(d);
  const int admin = d.scalar("Select ID From Sys_Users Where Name='Admin'").toInt();
  QCOMPARE(admin, admin::kShippedAdministratorID);
  admin::UserAnswer a = admin::DeleteUser(d.db(), admin, 0);
  QVERIFY(!a.ok);
  QVERIFY(a.message.startsWith(QStringLiteral("系统管理员不能删除!")));
  QVERIFY(d.exec("Update Sys_Users Set Name='老板' Where ID=?", {admin}));
  a = admin::DeleteUser(d.db(), admin, 0);
  QVERIFY(a.message.startsWith(QStringLiteral("系统管理员不能删除!")));
  QCOMPARE(d.count("Select Count(*) From Sys_Users Where ID=?", {admin}), 1);

  // A second administrator, by his rights.
  const admin::UserAnswer boss = admin::AddUser(d.db(), "店长", "", "", 1);
  QVERIFY(boss.ok);
  QVERIFY(d.exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Select ?, ID, 'AAAAAAAAAAAAAAA' From Sys_Roles "
                 "Where Code In ('1073', '1249')",
                 {boss.id}));
  a = admin::DeleteUser(d.db(), boss.id, admin);
  QVERIFY(a.message.startsWith(QStringLiteral("系统管理员不能删除!")));
  QCOMPARE(d.count("Select Count(*) From Sys_Users Where ID=?", {boss.id}), 1);
  // Without one of the two rights he is a user like any other.
  QVERIFY(d.exec("Update Sys_Permission Set PermString='XXXXXXXXXXXXXXX' Where UserID=? And RoleID In "
                 "(Select ID From Sys_Roles Where Code='1249')",
                 {boss.id}));
  QVERIFY(admin::DeleteUser(d.db(), boss.id, admin).ok);

  // Nobody deletes himself.
  const admin::UserAnswer self = admin::AddUser(d.db(), "收银9", "", "", 1);
  QVERIFY(self.ok);
  a = admin::DeleteUser(d.db(), self.id, self.id);
  QVERIFY(!a.ok);
  QCOMPARE(a.message, QStringLiteral("不能删除当前登录的用户！"));
  QCOMPARE(d.count("Select Count(*) From Sys_Users Where ID=?", {self.id}), 1);

  // A template another user takes keeps the rights that user reads.
  const admin::UserAnswer tmpl = admin::AddUser(d.db(), "模板", "", "", 1);
  const admin::UserAnswer taker = admin::AddUser(d.db(), "收银2", "", "", 1);
  QVERIFY(tmpl.ok && taker.ok);
  QVERIFY(d.exec("Update Sys_Users Set IsTemp=1 Where ID=?", {tmpl.id}));
  QVERIFY(d.exec("Update Sys_Users Set UserAuthID=? Where ID=?", {tmpl.id, taker.id}));
  QVERIFY(d.exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, 1178, 'AAAS')", {tmpl.id}));
  a = admin::DeleteUser(d.db(), tmpl.id, 0);
  QVERIFY(!a.ok);
  QCOMPARE(d.count("Select Count(*) From Sys_Users Where ID=?", {tmpl.id}), 1);
  QCOMPARE(d.count("Select Count(*) From Sys_Permission Where UserID=?", {tmpl.id}), 1);
  QCOMPARE(admin::DeleteUser(d.db(), 9999, 0).ok, false);
}

void TestUsers::templates() {
  ROOMS_OPEN(d);
  const admin::UserAnswer tmpl = admin::AddUser(d.db(), "模板", "", "", 1);
  const admin::UserAnswer user = admin::AddUser(d.db(), "收银2", "", "", 1);
  // Only a template can be chosen, and not by itself.
  QVERIFY(!admin::ChooseTemplate(d.db(), user.id, tmpl.id).ok);
  QVERIFY(admin::SetPermTemplate(d.db(), tmpl.id, true).ok);
  QVERIFY(!admin::ChooseTemplate(d.db(), tmpl.id, tmpl.id).ok);
  QVERIFY(admin::ChooseTemplate(d.db(), user.id, tmpl.id).ok);
  QCOMPARE(d.scalar("Select UserAuthID From Sys_Users Where ID=?", {user.id}).toInt(), tmpl.id);
  // The taker now works under the template's rights.
  QCOMPARE(params::ResolveHolder(d.db(), user.id, 18, 0), tmpl.id);
  QVERIFY(admin::ChooseTemplate(d.db(), user.id, 0).ok);
  QCOMPARE(params::ResolveHolder(d.db(), user.id, 18, 0), user.id);
  const admin::UserAnswer off = admin::SetPermTemplate(d.db(), tmpl.id, false);
  QVERIFY(off.ok);
  QCOMPARE(d.scalar("Select IsTemp From Sys_Users Where ID=?", {tmpl.id}).toInt(), 0);
  QVERIFY(!admin::SetPermTemplate(d.db(), 9999, true).ok);
}

TV_TEST_GUILESS_MAIN(TestUsers)
#include "tst_users.moc"
