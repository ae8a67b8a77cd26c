// The login check on both engines and the login window: names and
// passwords are trimmed, passwords are checked against salted hashes and
// never remembered, names containing quotes are only names, a locked set
// refuses, and each way of closing the window says what happened.

#include <QComboBox>
#include <QDialog>
#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/ShippedData.h"
#include "core/db/DbTool.h"
#include "core/ui/frmLogin.h"
#include "core/helpers/FakeSession.h"
#include "core/mdlLogin.h"
#include "core/mdlReg.h"
#include "core/ui/mdlSystemWzd.h"
#include "platform/Registry.h"
#include "support/ui/DialogDriver.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace core;
using testsupport::ScriptedPrompter;

namespace {
// The template with two more users: one with a password, one whose name
// carries quotes.
bool prepare(DbTool& db, int engine, const QString& folder) {
  // Gives false on the first step that fails, so the caller can still ask db for the error of that
  // step.
  if (!testsupport::OpenShippedDb(db, engine, folder, ShippedData::kTemplate)) return false;
  // Admin gets the hash of an empty password, so an empty entry is checked like any other. Names
  // and hashes are bound as parameters, which lets the name with both kinds of quotes go in
  // unchanged.
  return db.Execute(QStringLiteral("Update Sys_Users Set Pwd=? Where Name='Admin'"), {PasswordHash::Make(QString())}) &&
         db.Execute(QStringLiteral("Insert Into Sys_Users (ID, Name, ParentID, Pwd) Values (10, 'clerk', 1, ?)"),
                    {PasswordHash::Make(QStringLiteral("Secret9"))}) &&
         db.Execute(QStringLiteral("Insert Into Sys_Users (ID, Name, ParentID, Pwd) Values (11, ?, 1, ?)"),
                    {QStringLiteral("O'Neil \"x\""), PasswordHash::Make(QStringLiteral("pw"))});
}
}  // namespace

// The tests share tmp_ and its Config.ini for the whole run, so those that open a database there
// each use a subfolder of their own, while check makes a new folder for each row.
class TestLogin : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Settings go to a plain file, which passwordIsNeverRemembered can then read byte by byte.
  void init() { mdlReg::UseIniSettings(tmp_.path() + "/Config.ini"); }
  void check_data();
  void check();
  void lockedSetRefuses();
  void windowConfirmsOnlyACheckedLogin();
  void windowClosedIsARefusal();
  void passwordIsNeverRemembered();

 private:
  testsupport::TempProgramFolder tmp_;
};

void TestLogin::check_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("password");
  QTest::addColumn<int>("outcome");
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("id");
  // The outcomes are taken as int because the data column is declared int, and QTest requires the
  // streamed type to match the column.
  const int ok = mdlLogin::CheckResult::Ok, missing = mdlLogin::CheckResult::UserMissing,
            wrong = mdlLogin::CheckResult::WrongPassword;
  // Each case is laid down once per engine, so both must give the same outcome, message and ID.
  for (int engine : {0, 1}) {
    const QByteArray e = engine == 0 ? "sqlite " : "pg ";
    QTest::newRow(e + "first user, empty password") << engine << "Admin" << "" << ok << "" << 2;
    // Blanks go from the name and from the password: this is clerk with Secret9, user 10.
    QTest::newRow(e + "blanks around") << engine << "  clerk " << " Secret9  " << ok << "" << 10;
    QTest::newRow(e + "letter case of the password") << engine << "clerk" << "secret9" << wrong
                                                     << "用户clerk不存在或者密码错误，输入错误，请重新输入" << 0;
    // A wrong and an empty password give the same text; a refused login leaves the ID at 0.
    QTest::newRow(e + "empty password for a password") << engine << "clerk" << "" << wrong
                                                       << "用户clerk不存在或者密码错误，输入错误，请重新输入" << 0;
    QTest::newRow(e + "unknown user") << engine << "nobody" << "" << missing << "用户nobody不存在！请重新输入" << 0;
    QTest::newRow(e + "quotes are part of the name") << engine << "O'Neil \"x\"" << "pw" << ok << "" << 11;
    // Pasted into a statement, this text would make the condition true for every user. As a bound
    // value it matches no name, and the message repeats it whole.
    QTest::newRow(e + "a name that tries to be SQL") << engine << "x' Or '1'='1" << "" << missing
                                                     << "用户x' Or '1'='1不存在！请重新输入" << 0;
  }
}

void TestLogin::check() {
  QFETCH(int, engine);
  QFETCH(QString, user);
  QFETCH(QString, password);
  QFETCH(int, outcome);
  QFETCH(QString, message);
  QFETCH(int, id);
  // Only the pg rows ask for a server, so the sqlite rows do not depend on one.
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::TempProgramFolder tmp;
  DbTool db;
  QVERIFY2(prepare(db, engine, tmp.path()), qPrintable(db.LastError()));
  // CheckLogin is not handed the session. Its being alive is enough for its lock to count, as
  // lockedSetRefuses shows, so it is made before the call.
  FakeSession session;
  const auto r = mdlLogin::CheckLogin(db, user, password);
  QCOMPARE(int(r.outcome), outcome);
  QCOMPARE(r.message, message);
  QCOMPARE(r.loginID, id);
  // The name handed back is the trimmed one, not the text as typed.
  if (outcome == mdlLogin::CheckResult::Ok) QCOMPARE(r.userName, user.trimmed());
}

void TestLogin::lockedSetRefuses() {
  DbTool db;
  QVERIFY(prepare(db, 0, tmp_.path() + "/locked"));
  FakeSession session;
  session.locked = true;
  // The lock speaks only after a correct password.
  QCOMPARE(int(mdlLogin::CheckLogin(db, "clerk", "bad").outcome), int(mdlLogin::CheckResult::WrongPassword));
  // Same user and same lock as above; only the password differs, so the changed outcome shows the
  // order of the checks.
  const auto r = mdlLogin::CheckLogin(db, "clerk", "Secret9");
  QCOMPARE(int(r.outcome), int(mdlLogin::CheckResult::Locked));
  QCOMPARE(r.message, session.LoginLockedMessage());
}

void TestLogin::windowConfirmsOnlyACheckedLogin() {
  DbTool db;
  QVERIFY(prepare(db, 0, tmp_.path() + "/window"));
  FakeSession session;
  ScriptedPrompter prompter;
  testsupport::DialogScript script;
  // Must be in place before Modal::Exec, which returns only when the dialog is closed; the handler
  // runs while it is open.
  script.on("frmLogin", [](QDialog& d) {
    // The list comes from the account set; the window stays open after a wrong password.
    auto* users = d.findChild<QComboBox*>("cmbUserID");
    QVERIFY(users && users->findText("clerk") >= 0);
    // AnswerLogin tells whether the login was accepted: false here with the dialog still open,
    // true for the second try.
    QVERIFY(!testsupport::AnswerLogin(d, " clerk ", "wrong"));
    QVERIFY(d.isVisible());
    QVERIFY(testsupport::AnswerLogin(d, " clerk ", " Secret9 "));
  });
  frmLogin dlg(db);
  Modal::Exec(dlg);
  // Exactly one message: the wrong try is reported with the trimmed name, the accepted one says
  // nothing.
  QCOMPARE(prompter.messageTexts(), QStringList{"用户clerk不存在或者密码错误，输入错误，请重新输入"});
  QCOMPARE(prompter.asked().first().icon, platform::Icon::Warning);
  // Modal tells how the window ended: 1 for a confirmed login, 2 for Cancel, 0 for the close box.
  QCOMPARE(dlg.Modal, 1);
  QCOMPARE(dlg.mstrUserName, QStringLiteral("clerk"));
  QCOMPARE(dlg.mstrUserPwd, QStringLiteral("Secret9"));
  // The window keeps the ID as text, while CheckLogin gives a number.
  QCOMPARE(dlg.mlngLoginID, QStringLiteral("10"));
  // The name is remembered; the next showing proposes it.
  QCOMPARE(mdlReg::ReadAppSetting(mdlLogin::UserNameSetting(), "Admin").toString().trimmed(), QStringLiteral("clerk"));
  // A new window on the same database, so the name can come only from the stored setting and not
  // from the first dialog.
  frmLogin next(db);
  QCOMPARE(next.findChild<QComboBox*>("cmbUserID")->currentText().trimmed(), QStringLiteral("clerk"));
}

void TestLogin::windowClosedIsARefusal() {
  DbTool db;
  QVERIFY(prepare(db, 0, tmp_.path() + "/closed"));
  FakeSession session;
  testsupport::DialogScript script;
  // Handlers for one window are used in the order given, one for each showing: the first Exec
  // meets Cancel, the second a handler that clicks nothing.
  script.on("frmLogin", [](QDialog& d) { testsupport::Click(d, "cmdCancel"); });
  script.on("frmLogin", [](QDialog&) {});  // the close box
  frmLogin cancelled(db);
  Modal::Exec(cancelled);
  QCOMPARE(cancelled.Modal, 2);
  frmLogin closed(db);
  Modal::Exec(closed);
  QCOMPARE(closed.Modal, 0);
  QVERIFY(closed.mstrUserName.isEmpty());
  // The open-set login makes nobody current after either.
  gDbAdo = std::make_shared<DbTool>();
  // LoginToOpenSet takes no database and works on the global one, so that is opened on the file
  // prepared above.
  gDbAdo->SetFileName(db.FileName());
  QVERIFY(gDbAdo->Open());
  script.on("frmLogin", [](QDialog& d) { testsupport::Click(d, "cmdCancel"); });
  QVERIFY(!mdlSystem::LoginToOpenSet());
  // A cancelled login must not reach the session at all; only the accepted one below adds an
  // entry, Admin with ID 2.
  QVERIFY(session.madeCurrent.isEmpty());
  script.on("frmLogin", [](QDialog& d) { testsupport::AnswerLogin(d, "Admin", ""); });
  QVERIFY(mdlSystem::LoginToOpenSet());
  QCOMPARE(session.madeCurrent.size(), 1);
  QCOMPARE(session.madeCurrent[0].loginID, 2);
  // The global outlives this test, so it is let go here and does not hand this database to the
  // next one.
  gDbAdo.reset();
}

void TestLogin::passwordIsNeverRemembered() {
  // What used to go wrong: a ticked "记住密码" kept the password, scrambled
  // but readable, in the settings of the workstation.
  DbTool db;
  QVERIFY(prepare(db, 0, tmp_.path() + "/remember"));
  FakeSession session;
  testsupport::DialogScript script;
  script.on("frmLogin", [](QDialog& d) {
    // The box is ticked on purpose: the password must stay out of the settings even when the user
    // asks to keep it.
    QVERIFY(testsupport::SetChecked(d, "chkIsSave", true));
    QVERIFY(testsupport::AnswerLogin(d, "clerk", "Secret9"));
  });
  frmLogin dlg(db);
  Modal::Exec(dlg);
  QCOMPARE(dlg.Modal, 1);
  QFile ini(tmp_.path() + "/Config.ini");
  QVERIFY(ini.open(QIODevice::ReadOnly));
  // Read as raw bytes, so the password is looked for in the whole file and not only under the key
  // one would expect.
  const QByteArray settings = ini.readAll();
  // Shows that this is the file the login settings go to; without it the two checks for absence
  // would prove nothing.
  QVERIFY(settings.contains("UserName"));
  QVERIFY(!settings.contains("UserPwd"));
  QVERIFY(!settings.contains("Secret9"));
  frmLogin next(db);
  QVERIFY(testsupport::Text(next, "txtPwd").isEmpty());
}

TV_TEST_MAIN(TestLogin)
#include "tst_login.moc"
