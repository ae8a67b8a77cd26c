// Connecting the account set from the connection settings, and emptying tables.

#include <QtTest>

#include "core/DbGlobals.h"
#include "core/db/DbPasswords.h"
#include "core/helpers/TestDb.h"
#include "core/mdlSystemConnect.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace core;

class TestAccountConnect : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void missingFileFailsWithMessage();
  void fileModeUsesAccountSetPassword();
  void secondConnectReplacesTheFirst();
  void serverModeWrongPasswordIsSilent();
  void delTableEmptiesTheTable_data();
  void delTableEmptiesTheTable();

 private:
  QString makeFile();
  testsupport::TempProgramFolder folder_;
  std::unique_ptr<testsupport::ScriptedPrompter> prompter_;
};

// The connection settings are process globals, so without this reset a server test would leave its
// engine type and address to the next test, which expects file mode and no connection.
void TestAccountConnect::init() {
  prompter_ = std::make_unique<testsupport::ScriptedPrompter>();
  gDbAdo.reset();
  gDBType = 0;
  gDBSource.clear();
  gDBName.clear();
  gDBPwd.clear();
}

void TestAccountConnect::cleanup() {
  gDbAdo.reset();
  prompter_.reset();
}

// The static counter gives each call its own file, tvbathData1.sys, then tvbathData2.sys, so one
// test can connect to two different account sets in the shared folder. An empty string means that
// creating or filling the file failed.
QString TestAccountConnect::makeFile() {
  static int n = 0;
  const QString path = folder_.sub(QStringLiteral("Data")) + QStringLiteral("/tvbathData%1.sys").arg(++n);
  DbTool db;
  db.SetFileName(path);
  if (!db.CreateNew() || !db.Execute(QStringLiteral("Create Table Anly_Work (ID Integer, Name Varchar(10))")) ||
      !db.Execute(QStringLiteral("Insert Into Anly_Work (ID, Name) Values (1, 'a')")))
    return {};
  return path;
}

void TestAccountConnect::missingFileFailsWithMessage() {
  const QString path = folder_.path() + QStringLiteral("/Data/tvbathData.sys");
  gDBSource = path;
  QVERIFY(!mdlSystem::DBAdoConnect(gDbAdo));
  QVERIFY(!gDbAdo);
  // Exactly one message: a failed file connection is told to the user once, while a failed server
  // login below shows nothing.
  QCOMPARE(prompter_->asked().size(), 1);
  QVERIFY(prompter_->lastMessage().endsWith(QStringLiteral("连接失败！")));
  QVERIFY(prompter_->lastMessage().contains(path));
  QCOMPARE(prompter_->asked().first().buttons, platform::Buttons::Ok);
  QCOMPARE(prompter_->asked().first().icon, platform::Icon::None);
  QVERIFY(!QFileInfo::exists(path));  // nothing created
}

void TestAccountConnect::fileModeUsesAccountSetPassword() {
  gDBSource = makeFile();
  QVERIFY(!gDBSource.isEmpty());
  // A server password that must not reach the file connection: although it is set, the open tool
  // has to carry AccountSetDbPassword().
  gDBPwd = QStringLiteral("server-secret");
  QVERIFY(mdlSystem::DBAdoConnect(gDbAdo));
  QVERIFY(gDbAdo && gDbAdo->IsOpen());
  QCOMPARE(gDbAdo->Password(), AccountSetDbPassword());
  QCOMPARE(AccountSetDbPassword(), QStringLiteral("pqmrtz_902817"));
  QVERIFY(prompter_->asked().isEmpty());
}

void TestAccountConnect::secondConnectReplacesTheFirst() {
  gDBSource = makeFile();
  QVERIFY(mdlSystem::DBAdoConnect(gDbAdo));
  // This copy keeps the first tool alive, so the second cannot be created at the same address and
  // the pointer comparison below means something.
  const DbToolPtr first = gDbAdo;
  gDBSource = makeFile();
  QVERIFY(mdlSystem::DBAdoConnect(gDbAdo));
  QVERIFY(gDbAdo != first);
  QCOMPARE(gDbAdo->FileName(), gDBSource);
}

void TestAccountConnect::serverModeWrongPasswordIsSilent() {
  TV_REQUIRE_PG();
  auto& pg = testsupport::PgCluster::instance();
  gDBType = 1;
  gDBSource = pg.address();
  gDBName = pg.createDatabase();
  gDBUser = pg.user();
  gDBPwd = QStringLiteral("wrong");
  QVERIFY(!mdlSystem::DBAdoConnect(gDbAdo));
  QVERIFY(prompter_->asked().isEmpty());
  // After a refused server login the pointer is set but the tool is closed, whereas a missing file
  // leaves the pointer null. Code that uses gDbAdo therefore has to check IsOpen() as well as the
  // pointer.
  QVERIFY(gDbAdo);
  QVERIFY(!gDbAdo->IsOpen());
  // Correcting the password is enough for a retry; the closed tool left in gDbAdo does not stand
  // in the way.
  gDBPwd = pg.password();
  QVERIFY(mdlSystem::DBAdoConnect(gDbAdo));
  QVERIFY(gDbAdo->IsOpen());
}

void TestAccountConnect::delTableEmptiesTheTable_data() {
  QTest::addColumn<int>("engine");
  QTest::newRow("file") << 0;
  QTest::newRow("server") << 1;
}

void TestAccountConnect::delTableEmptiesTheTable() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QTemporaryDir dir;
  auto db = std::make_shared<DbTool>();
  QVERIFY(testdb::OpenFresh(*db, engine, dir));
  QVERIFY(db->Execute(QStringLiteral("Create Table Anly_Work (ID Integer)")));
  QVERIFY(db->Execute(QStringLiteral("Insert Into Anly_Work (ID) Values (1)")));
  mdlSystem::DBAdoDelTable(db, QStringLiteral("Anly_Work"));
  QCOMPARE(db->Scalar(QStringLiteral("Select count(*) From Anly_Work")).toInt(), 0);
  // A missing table or a name that is no name: nothing shown, nothing run.
  mdlSystem::DBAdoDelTable(db, QStringLiteral("NoSuchTable"));
  QVERIFY(!db->LastError().isEmpty());
  // The first call emptied the table, so it needs a row again. If the odd name below went into the
  // statement as it stands, the delete would match no row and the drop would remove the table; a
  // count of 1 shows that table and row are both still there.
  QVERIFY(db->Execute(QStringLiteral("Insert Into Anly_Work (ID) Values (2)")));
  mdlSystem::DBAdoDelTable(db, QStringLiteral("Anly_Work Where 1=0; Drop Table Anly_Work"));
  QCOMPARE(db->Scalar(QStringLiteral("Select count(*) From Anly_Work")).toInt(), 1);
  QVERIFY(prompter_->asked().isEmpty());
  DbToolPtr none;
  mdlSystem::DBAdoDelTable(none, QStringLiteral("Anly_Work"));  // no connection: nothing happens
}

TV_TEST_GUILESS_MAIN(TestAccountConnect)
#include "tst_accountconnect.moc"
