// The password and add-user dialogs on the program's road: the own password
// changed through the main window's command (the old one checked first),
// and a user added through the dialog only once its row is stored.

#include <QtTest>

#include <QTableWidget>

#include "admin/Users.h"
#include "admin/ui/dlgUserDialogs.h"
#include "app/AccountSessions.h"
#include "core/PasswordHash.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

using shelltest::ShellFixture;

// Drives the password and add-user dialogs and the user list against a shell started anew for each
// test and logged in as Admin. A dialog that runs modally is served by a handler registered on a
// DialogScript before the call that opens it; message boxes go to the prompter, which answers and
// records them. Each test then compares the recorded messages with what Sys_Users really holds, so
// a message without its row, or a row without its message, fails.
class TestUserDialogs : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void ownPasswordThroughCommand();
  void addUserReportsOnlyAStoredRow();
  void userListDeletesByIdAfterAsking();
  void emptyUserNameRefused();

 private:
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<testsupport::ScriptedPrompter> prompter_;
  std::unique_ptr<ShellFixture> f_;
};

void TestUserDialogs::init() {
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
  // The prompter is passed to nobody, yet the boxes reach it: being alive is what puts it in
  // place. It has to exist before the shell can raise its first message.
  prompter_ = std::make_unique<testsupport::ScriptedPrompter>();
  f_ = std::make_unique<ShellFixture>();
  // A failed check in init makes Qt Test leave out the test function, so no test meets a shell
  // that did not start or has no session.
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
}

void TestUserDialogs::cleanup() {
  // The reverse of init: the shell was started under the clock and the prompter, so both must
  // outlive it.
  f_.reset();
  prompter_.reset();
  clock_.reset();
}

void TestUserDialogs::ownPasswordThroughCommand() {
  // Gives Admin a known old password, stored as its hash, for the dialog to check against.
  QVERIFY(ShellFixture::exec("Update Sys_Users Set Pwd=? Where Name='Admin'", {core::PasswordHash::Make("alt")}));
  testsupport::DialogScript script;
  QString caption;
  script.on(QStringLiteral("dlgPwd"), [&](QDialog& d) {
    caption = d.windowTitle();
    // Only the old password is wrong and the new pair already matches, so nothing else can cause
    // the refusal. The second try corrects this field alone, which also shows that the new pair
    // survived the refusal.
    testsupport::SetText(d, "txtPwdOld", "falsch");
    testsupport::SetText(d, "txtPwdNew", "neu");
    testsupport::SetText(d, "txtPwdCheck", "neu");
    testsupport::Click(d, "cmdOk");  // refused: the dialog stays
    testsupport::SetText(d, "txtPwdOld", "alt");
    testsupport::Click(d, "cmdOk");
  });
  // The handler above runs inside this call, so the messages and the stored hash can be checked as
  // soon as it returns.
  shell::frmMain::Instance()->Execute(1074, QStringLiteral("密码修改"));
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgPwd")});
  QCOMPARE(caption, QStringLiteral("修改密码Admin"));
  QCOMPARE(prompter_->messageTexts(), (QStringList{"原密码不正确！", "修改密码成功！"}));
  const QString stored = ShellFixture::scalar("Select Pwd From Sys_Users Where Name='Admin'").toString();
  // Both checks are needed: the column must not hold the plain text, and what it does hold must
  // verify against the new password.
  QVERIFY(stored != QLatin1String("neu"));
  QVERIFY(core::PasswordHash::Verify("neu", stored));
}

void TestUserDialogs::addUserReportsOnlyAStoredRow() {
  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgAddUser"), [](QDialog& d) {
    // The blanks are part of the test: the name still collides with Admin, and the message quotes
    // it without them.
    testsupport::SetText(d, "txtUserName", " Admin ");
    testsupport::Click(d, "cmdOk");  // the name is taken: the dialog stays
    testsupport::SetText(d, "txtUserName", "收银2");
    testsupport::SetText(d, "txtPwdNew", "pw");
    testsupport::SetText(d, "txtPwdCheck", "pw");
    testsupport::Click(d, "cmdOk");
  });
  admin::ui::dlgAddUser add(app::CurrentSession()->db());
  add.Init(1);
  add.Run();
  // Only the refusal speaks. The save that follows adds no message, so its success shows in
  // ModalResult and the stored row.
  QCOMPARE(prompter_->messageTexts(), QStringList{"用户名Admin已经存在，请重新输入！"});
  QCOMPARE(add.ModalResult, 1);
  QCOMPARE(add.mstrUserName, QStringLiteral("收银2"));
  // The ID is read back by name, which ties mlngUserID to the row in the table and not just to a
  // number the dialog drew.
  QCOMPARE(ShellFixture::scalar("Select ID From Sys_Users Where Name='收银2'").toInt(), add.mlngUserID);

  // A save that fails is no success: here the next-id service cannot draw.
  QVERIFY(ShellFixture::exec("Drop Table tv_idcounter"));
  // The table exists again but has nothing except a column x, so a statement that names its usual
  // columns fails.
  QVERIFY(ShellFixture::exec("Create Table tv_idcounter (x Integer)"));
  script.on(QStringLiteral("dlgAddUser"), [](QDialog& d) {
    testsupport::SetText(d, "txtUserName", "收银3");
    testsupport::Click(d, "cmdOk");
    // The failed save leaves the dialog open, so Run ends only through Cancel. ModalResult must
    // then be 2, although the same object still held 1 from the first run.
    testsupport::Click(d, "cmdCancel");
  });
  add.Run();
  QCOMPARE(add.ModalResult, 2);
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Sys_Users Where Name='收银3'").toInt(), 0);
  QVERIFY(prompter_->lastMessage().startsWith(QStringLiteral("保存失败")));
}

void TestUserDialogs::userListDeletesByIdAfterAsking() {
  core::DbTool& db = app::CurrentSession()->db();
  const admin::UserAnswer user = admin::AddUser(db, "收银3", "", "", 1);
  QVERIFY(user.ok);
  // Gives the user a permission row for the delete to take along; without it the count of 0 at the
  // end would prove nothing.
  QVERIFY(ShellFixture::exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, 1, 'AXXXXXXXXXXXXXX')", {user.id}));
  admin::ui::dlgUserSet d(db);
  QTableWidget* g = d.Grid();
  // Users by name; the group row is no user.
  QCOMPARE(g->rowCount(), 2);
  // Finds the new user's row by its text instead of relying on the sort order; with two rows, 1 -
  // mine is the other one.
  const int mine = g->item(0, 0)->text() == QStringLiteral("收银3") ? 0 : 1;
  QCOMPARE(g->item(mine, 0)->text(), QStringLiteral("收银3"));
  QCOMPARE(g->item(1 - mine, 0)->text(), QStringLiteral("Admin"));

  // With no current cell DelUser only asks for a selection. No answer is prepared because no
  // question may come.
  g->setCurrentCell(-1, -1);
  d.DelUser();
  g->setCurrentCell(mine, 0);
  // The answer must be set before DelUser, which raises the question itself. After No the row has
  // to be still there.
  prompter_->answerMessage(platform::No);
  d.DelUser();
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Sys_Users Where ID=?", {user.id}).toInt(), 1);
  prompter_->answerMessage(platform::Yes);
  d.DelUser();
  QCOMPARE(g->rowCount(), 1);
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Sys_Users Where ID=?", {user.id}).toInt(), 0);
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Sys_Permission Where UserID=?", {user.id}).toInt(), 0);
  // The administrator stays.
  g->setCurrentCell(0, 0);
  // Yes is answered on purpose: the row then stays because of the refusal and not because of the
  // answer. The messages show that order, the question about Admin first and the refusal after it.
  prompter_->answerMessage(platform::Yes);
  d.DelUser();
  QCOMPARE(g->rowCount(), 1);
  QCOMPARE(prompter_->messageTexts(),
           (QStringList{QStringLiteral("请选中删除的用户！"), admin::DeleteUserQuestion(QStringLiteral("收银3")),
                        admin::DeleteUserQuestion(QStringLiteral("收银3")), admin::DeleteUserQuestion(QStringLiteral("Admin")),
                        QStringLiteral("系统管理员不能删除!\n\n")}));
}

// Guards emptyUserNameRefused: a name of blanks used to be stored as an
// empty user nobody could log in as or tell apart in the user tree.
void TestUserDialogs::emptyUserNameRefused() {
  // Counting all users before and after catches a stored row whatever name it was given.
  const int users = ShellFixture::scalar("Select Count(*) From Sys_Users").toInt();
  testsupport::DialogScript script;
  QString focused;
  script.on(QStringLiteral("dlgAddUser"), [&](QDialog& d) {
    testsupport::SetText(d, "txtUserName", "   ");
    // A matching pair of passwords leaves the blank name as the only reason to refuse.
    testsupport::SetText(d, "txtPwdNew", "pw");
    testsupport::SetText(d, "txtPwdCheck", "pw");
    testsupport::Click(d, "cmdOk");  // refused: the dialog stays
    // Read before Cancel, while the dialog is still open on the refused field. Without a focus
    // widget the text stays empty and the comparison below fails.
    if (QWidget* w = d.focusWidget()) focused = w->objectName();
    testsupport::Click(d, "cmdCancel");
  });
  admin::ui::dlgAddUser add(app::CurrentSession()->db());
  add.Init(1);
  add.Run();
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgAddUser")});
  QCOMPARE(prompter_->messageTexts(), QStringList{QStringLiteral("用户名不能为空，请重新输入！")});
  QCOMPARE(add.ModalResult, 2);
  QCOMPARE(focused, QStringLiteral("txtUserName"));
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Sys_Users").toInt(), users);
}

TV_TEST_MAIN(TestUserDialogs)
#include "tst_userdialogs.moc"
