// The database server dialog: testing a server says what is there and
// writes nothing; saving writes section DBSet (the password scrambled) and
// the settings take effect at once.

#include <QDialog>
#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/frmLoginDB.h"
#include "core/mdlLoginDB.h"
#include "core/mdlString.h"
#include "support/ui/DialogDriver.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace core;
using testsupport::ScriptedPrompter;

// gSysIni and the gDB variables are global. init points gSysIni at a file in tmp_ and removes what
// the previous test wrote there, so each test starts without stored settings.
class TestLoginDB : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() {
    gSysIni.SpecifyIni(tmp_.path() + "/SysInfo.ini", true);
    // testSaysWhatIsThere relies on this: it takes a missing file as proof that nothing was
    // written.
    QFile::remove(tmp_.path() + "/SysInfo.ini");
  }
  void testSaysWhatIsThere_data();
  void testSaysWhatIsThere();
  void okSavesAndTakesEffect();
  void cancelKeepsWhatWasApplied();

 private:
  testsupport::TempProgramFolder tmp_;
};

void TestLoginDB::testSaysWhatIsThere_data() {
  QTest::addColumn<bool>("reachable");
  QTest::addColumn<QString>("dbName");
  QTest::addColumn<QString>("message");
  QTest::newRow("no server") << false << "postgres" << mdlLoginDB::ConnectFailedMessage();
  QTest::newRow("server and database") << true << "postgres" << "连接服务器和数据库成功!";
  QTest::newRow("server without database") << true << " nosuchdb "
                                           << "连接服务器成功，但是数据库 nosuchdb 并不存在，建议先创建数据库！";
}

void TestLoginDB::testSaysWhatIsThere() {
  QFETCH(bool, reachable);
  QFETCH(QString, dbName);
  QFETCH(QString, message);
  // Only the rows with a reachable server need the cluster to run.
  if (reachable) TV_REQUIRE_PG();
  auto& pg = testsupport::PgCluster::instance();
  ScriptedPrompter prompter;
  // Nothing is expected to listen on port 1 of this machine, so the attempt fails without any
  // server being set up.
  mdlLoginDB::TestConnection({reachable ? pg.address() : QStringLiteral("127.0.0.1:1"), pg.user(),
                              reachable ? pg.password() : QStringLiteral("x"), dbName});
  QCOMPARE(prompter.messageTexts().size(), 1);
  // Only the beginning is compared, so further text may follow the expected sentence.
  QVERIFY2(prompter.lastMessage().startsWith(message), qPrintable(prompter.lastMessage()));
  // A missing database is still Information, because the server did answer; only a failed
  // connection is a Warning.
  QCOMPARE(prompter.asked().last().icon, reachable ? platform::Icon::Information : platform::Icon::Warning);
  QVERIFY(!QFile::exists(tmp_.path() + "/SysInfo.ini"));
}

void TestLoginDB::okSavesAndTakesEffect() {
  DbTool mng;
  mng.SetDbType(1);
  mng.SetFileName("old.example");
  mng.SetUserName("sa");
  mng.SetPassword("old");
  mng.SetDBName("tvbath_mgr");
  testsupport::DialogScript script;
  script.on("frmLoginDB", [](QDialog& d) {
    // Init has filled the fields from mng, so the old values must show before they are replaced.
    QCOMPARE(testsupport::Text(d, "txtServer"), QStringLiteral("old.example"));
    QCOMPARE(testsupport::Text(d, "txtPwd"), QStringLiteral("old"));
    // The fields are typed with blanks around them, and each is expected back without them, the
    // password included.
    testsupport::SetText(d, "txtServer", " db.example:5433 ");
    testsupport::SetText(d, "txtUserName", " tvbath ");
    testsupport::SetText(d, "txtPwd", " s3cret ");
    testsupport::SetText(d, "txtDBName", " proj ");
    testsupport::Click(d, "cmdOK");
  });
  frmLoginDB dlg;
  dlg.Init(mng);
  Modal::Exec(dlg);
  QCOMPARE(dlg.Modal, 1);
  QCOMPARE(gSysIni.ReadString("DBSet", "DBSource"), QStringLiteral("db.example:5433"));
  QCOMPARE(gSysIni.ReadString("DBSet", "DBUser"), QStringLiteral("tvbath"));
  QCOMPARE(gSysIni.ReadString("DBSet", "DBProj"), QStringLiteral("proj"));
  // The password must not be readable in the file, yet must decode to exactly the trimmed entry.
  const QString stored = gSysIni.ReadString("DBSet", "DBPwd");
  QVERIFY(!stored.contains("s3cret"));
  QCOMPARE(mdlString::DecodePassword(stored), QStringLiteral("s3cret"));
  // The globals hold the new values once the dialog is closed, with no separate reading of the
  // file.
  QCOMPARE(gDBSource, QStringLiteral("db.example:5433"));
  QCOMPARE(gDBUser, QStringLiteral("tvbath"));
  QCOMPARE(gDBPwd, QStringLiteral("s3cret"));
  QCOMPARE(gDBProj, QStringLiteral("proj"));
  // The file holds the password, so neither the group nor others may read it.
  QCOMPARE(QFile(gSysIni.path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

void TestLoginDB::cancelKeepsWhatWasApplied() {
  testsupport::DialogScript script;
  script.on("frmLoginDB", [](QDialog& d) {
    testsupport::SetText(d, "txtServer", "applied.example");
    // A password of blanks alone is stored as an empty one.
    testsupport::SetText(d, "txtPwd", "   ");
    // Apply saves and leaves the window open. Cancel then drops only what was typed afterwards, so
    // applied.example stays and not.saved is never written.
    testsupport::Click(d, "cmdApply");
    QVERIFY(d.isVisible());
    testsupport::SetText(d, "txtServer", "not.saved");
    testsupport::Click(d, "cmdCancel");
  });
  frmLoginDB dlg;
  dlg.InitEx("s", "u", "p", "d");
  Modal::Exec(dlg);
  // The result is that of the last button, 2 for Cancel, even though settings were applied before.
  QCOMPARE(dlg.Modal, 2);
  QCOMPARE(gSysIni.ReadString("DBSet", "DBSource"), QStringLiteral("applied.example"));
  QCOMPARE(mdlString::DecodePassword(gSysIni.ReadString("DBSet", "DBPwd")), QString());
}

TV_TEST_MAIN(TestLoginDB)
#include "tst_logindb.moc"
