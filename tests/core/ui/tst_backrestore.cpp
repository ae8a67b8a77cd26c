// Backup and restore of an account set on both engines: a backup leaves the
// set open and usable, a restore brings back exactly what was backed up, and
// a failed backup or restore says so and leaves the set as it was.

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QtTest>

#include "core/DbGlobals.h"
#include "core/ShippedData.h"
#include "core/db/DbServerTool.h"
#include "core/db/DbTool.h"
#include "core/Globals.h"
#include "core/ui/ModalDialog.h"
#include "core/ProgramEnd.h"
#include "core/ui/dlgBackRestore.h"
#include "core/mdlBackRestore.h"
#include "core/mdlReg.h"
#include "core/mdlSystemServer.h"
#include "core/mdlWzdFile.h"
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
// An account set made from the template: a file or a database of the test cluster.
struct Set {
  DbToolPtr db = std::make_shared<DbTool>();
  QString text;  // what the backup window's database list shows for it

  bool make(int engine, const QString& folder) {
    if (!testsupport::OpenShippedDb(*db, engine, folder, ShippedData::kTemplate)) return false;
    if (engine == 1) {
      auto& pg = testsupport::PgCluster::instance();
      gDBSource = pg.address();
      gDBUser = pg.user();
      gDBPwd = pg.password();
    }
    text = engine == 0 ? db->FileName() : db->DBName();
    return true;
  }
  QString corpName() { return db->Scalar(QStringLiteral("Select Cont From Sys_Info Where Code='CorpName'")).toString(); }
};

#define REQUIRE_ENGINE(engine) \
  if (engine == 1) TV_REQUIRE_PG()
}  // namespace

class TestBackRestore : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cleanup() { gDBType = 0; }
  void restoreBringsBackTheBackup_data() { testsupport::AddEngineRows(); }
  void restoreBringsBackTheBackup();
  void failedBackupSaysSoAndSetStaysUsable_data() { testsupport::AddEngineRows(); }
  void failedBackupSaysSoAndSetStaysUsable();
  void restoreKeepsSetOnFailure_data();
  void restoreKeepsSetOnFailure();
  void existingBackupFileIsReplacedOnlyWhenConfirmed();
  void closedRestoreWindowGivesTheSetBack();
  void databaseListAndSuggestedName_data() { testsupport::AddEngineRows(); }
  void databaseListAndSuggestedName();
  void windowBacksUpIntoTheChosenFolder();
  void serverRestoresOverAccountSetsOnly();
};

void TestBackRestore::restoreBringsBackTheBackup() {
  QFETCH(int, engine);
  REQUIRE_ENGINE(engine);
  testsupport::TempProgramFolder tmp;
  Set set;
  QVERIFY2(set.make(engine, tmp.path()), qPrintable(set.db->LastError()));
  const QString original = set.corpName();
  QVERIFY(!original.isEmpty());
  const QString folder = tmp.sub("Backup");

  ScriptedPrompter prompter;
  QVERIFY(mdlBackRestore::Backup(*set.db, folder, "set.bak", set.text));
  QCOMPARE(prompter.lastMessage(),
           QStringLiteral("数据库") + (engine == 0 ? set.text : set.db->DBName()) + QStringLiteral("备份成功！"));
  // Still open: the backup never takes the set away from its users.
  QVERIFY(set.db->IsOpen());
  QVERIFY(set.db->Execute(QStringLiteral("Update Sys_Info Set Cont=? Where Code='CorpName'"), {QStringLiteral("改过")}));
  QCOMPARE(set.corpName(), QStringLiteral("改过"));

  set.db->Close();  // the restore command closes the set before its window opens
  QVERIFY(mdlBackRestore::Restore(*set.db, folder + "/set.bak", set.text));
  QCOMPARE(prompter.lastMessage(),
           QStringLiteral("数据库") + set.text + QStringLiteral("恢复成功！请重新启动系统 使恢复的数据生效！"));
  QVERIFY2(set.db->Open(), qPrintable(set.db->LastError()));
  QCOMPARE(set.corpName(), original);
  // The restored set is a working account set: its users and rights came back too.
  QCOMPARE(set.db->Scalar(QStringLiteral("Select Count(*) From Sys_Users Where Name='Admin'")).toInt(), 1);
  QVERIFY(set.db->Execute(QStringLiteral("Update Sys_Info Set Cont=? Where Code='CorpName'"), {QStringLiteral("再改")}));
  if (engine == 0) QVERIFY(QDir(folder).entryList(QDir::Files) == QStringList{"set.bak"});
}

void TestBackRestore::failedBackupSaysSoAndSetStaysUsable() {
  QFETCH(int, engine);
  REQUIRE_ENGINE(engine);
  testsupport::TempProgramFolder tmp;
  Set set;
  QVERIFY(set.make(engine, tmp.path()));
  // A folder below a plain file can be made by nobody, root included.
  QVERIFY(tmp.writeFile("plain.txt", "x"));
  const QString folder = tmp.path() + "/plain.txt/Backup";

  ScriptedPrompter prompter;
  QVERIFY(!mdlBackRestore::Backup(*set.db, folder, "set.bak", set.text));
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("数据库备份失败！")});
  QCOMPARE(prompter.asked().last().icon, platform::Icon::Critical);
  QVERIFY(set.db->IsOpen());
  QVERIFY(!set.corpName().isEmpty());
  QVERIFY(!QFile::exists(folder + "/set.bak"));
}

void TestBackRestore::restoreKeepsSetOnFailure_data() {
  // What used to go wrong: the set's file was deleted before the copy was
  // known to be good, so a bad backup file left no account set at all.
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("backup");  // "garbage", "other database", "missing"
  QTest::addColumn<QString>("message");
  QTest::newRow("sqlite garbage") << 0 << "garbage" << QStringLiteral("数据库恢复失败！");
  QTest::newRow("sqlite not an account set") << 0 << "other database" << QStringLiteral("数据库恢复失败！");
  QTest::newRow("sqlite missing file") << 0 << "missing" << QStringLiteral("所选择的库不存在，请重新选择！");
  QTest::newRow("pg garbage") << 1 << "garbage" << QStringLiteral("导入数据库失败 失败原因!");
  // A dump of another database (the management database, say) was restored
  // and reported "恢复成功", leaving a set without its system tables.
  QTest::newRow("pg not an account set") << 1 << "other database"
                                         << QStringLiteral("导入数据库失败 失败原因!\n不是一个有效的帐套数据库（缺少表 Sys_Info）");
  QTest::newRow("pg missing file") << 1 << "missing" << QStringLiteral("文件【%1】不存在，请重新选择！");
}

void TestBackRestore::restoreKeepsSetOnFailure() {
  QFETCH(int, engine);
  QFETCH(QString, backup);
  QFETCH(QString, message);
  REQUIRE_ENGINE(engine);
  testsupport::TempProgramFolder tmp;
  Set set;
  QVERIFY(set.make(engine, tmp.path()));
  const QString original = set.corpName();
  QString file = tmp.path() + "/bad.bak";
  if (backup == "garbage") QVERIFY(tmp.writeFile("bad.bak", QByteArray(5000, 'z')));
  if (backup == "other database" && engine == 0)
    QVERIFY(ShippedData::CreateSqliteFile(file, ShippedData::kManagement));
  if (backup == "other database" && engine == 1) {
    DbTool other;
    QVERIFY(testsupport::OpenFreshDatabase(other, 1, QString()));
    QVERIFY(other.Execute(QStringLiteral("Create Table DBList (ID Integer, Code VarChar(20))")));
    DbServerTool server = DbServerTool::For(other);
    QVERIFY2(server.Backup(other.DBName(), file), qPrintable(server.LastError()));
  }
  if (message.contains("%1")) message = message.arg(file);

  ScriptedPrompter prompter;
  set.db->Close();  // as the restore command does before its window opens
  QVERIFY(!mdlBackRestore::Restore(*set.db, file, set.text));
  QVERIFY2(prompter.lastMessage().startsWith(message), qPrintable(prompter.lastMessage()));
  // The set is given back open and answers at once (it used to stay closed:
  // every query failed with "数据库没有打开" until a restart).
  QVERIFY(set.db->IsOpen());
  QCOMPARE(set.corpName(), original);
  if (engine == 0) QCOMPARE(QDir(tmp.path()).entryList({"*.tmp"}, QDir::Files), QStringList());
}

void TestBackRestore::closedRestoreWindowGivesTheSetBack() {
  // The restore command closes the set; a window closed without a restore
  // used to leave it closed.
  testsupport::TempProgramFolder tmp;
  mdlReg::UseIniSettings(tmp.path() + "/Config.ini");
  Set set;
  QVERIFY(set.make(0, tmp.path()));
  gDbAdo = set.db;
  ScriptedPrompter prompter;
  prompter.answerMessage(platform::Yes);
  testsupport::DialogScript script;
  script.on("dlgBackRestore", [](QDialog& d) { testsupport::Click(d, "cmdClose"); });
  mdlSystem::ProcBackRestore(1, 1);
  QCOMPARE(script.met(), QStringList{"dlgBackRestore"});
  QVERIFY(gDbAdo->IsOpen());
  QVERIFY(!set.corpName().isEmpty());
  gDbAdo.reset();
}

void TestBackRestore::existingBackupFileIsReplacedOnlyWhenConfirmed() {
  testsupport::TempProgramFolder tmp;
  Set set;
  QVERIFY(set.make(0, tmp.path()));
  QVERIFY(tmp.writeFile("Backup/set.bak", "older backup"));
  const QString target = tmp.path() + "/Backup/set.bak";

  ScriptedPrompter prompter;
  prompter.answerMessage(platform::No);
  QVERIFY(!mdlBackRestore::Backup(*set.db, tmp.path() + "/Backup", "set.bak", set.text));
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("文件[") + target + QStringLiteral("] 已经存在，确实要覆盖吗？")});
  QCOMPARE(tmp.readFile("Backup/set.bak"), QByteArray("older backup"));

  prompter.answerMessage(platform::Yes);
  QVERIFY(mdlBackRestore::Backup(*set.db, tmp.path() + "/Backup", "set.bak", set.text));
  DbTool copy;
  copy.SetFileName(target);
  QVERIFY(copy.Open());
  QCOMPARE(copy.Scalar("Select Count(*) From Sys_Users Where Name='Admin'").toInt(), 1);
}

void TestBackRestore::databaseListAndSuggestedName() {
  QFETCH(int, engine);
  REQUIRE_ENGINE(engine);
  testsupport::TempProgramFolder tmp;
  Set set;
  QVERIFY(set.make(engine, tmp.path()));
  const QStringList list = mdlBackRestore::DatabaseList(*set.db);
  QVERIFY2(list.contains(set.text), qPrintable(list.join(',')));
  if (engine == 0) QCOMPARE(list.size(), 1);
  const QString name = mdlBackRestore::SuggestedFileName(set.text);
  QVERIFY2(QRegularExpression(QStringLiteral("^[^/]+\\d{14}\\.bak$")).match(name).hasMatch(), qPrintable(name));
  QVERIFY(name.startsWith(engine == 0 ? QStringLiteral("tmptv.sys") : set.text));
}

void TestBackRestore::windowBacksUpIntoTheChosenFolder() {
  testsupport::TempProgramFolder tmp;
  mdlReg::UseIniSettings(tmp.path() + "/Config.ini");
  gDftPathBackup = tmp.sub("Backup");
  Set set;
  QVERIFY(set.make(0, tmp.path()));
  ScriptedPrompter prompter;
  testsupport::DialogScript script;
  script.on("dlgBackRestore", [&](QDialog& d) {
    // An empty history starts with the backup folder; the name follows the set.
    QCOMPARE(testsupport::Text(d, "cmbFilePath"), gDftPathBackup);
    QVERIFY(testsupport::Text(d, "txtFileName").startsWith("tmptv.sys"));
    QVERIFY(!d.findChild<QWidget*>("cmdRestore")->isVisibleTo(&d));
    testsupport::SetText(d, "txtFileName", "mine.bak");
    testsupport::Click(d, "cmdBackup");
    testsupport::Click(d, "cmdClose");
  });
  mdlSystem::ShowBackupFor(set.db);
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("数据库") + set.text + QStringLiteral("备份成功！")});
  QVERIFY(QFile::exists(gDftPathBackup + "/mine.bak"));
  QVERIFY(set.db->IsOpen());
  QCOMPARE(mdlReg::ReadAppSetting("BackFilePathIndex", -1).toInt(), 0);

  // Restore mode shows the restore command and no folder.
  script.on("dlgBackRestore", [&](QDialog& d) {
    QVERIFY(d.findChild<QWidget*>("cmdRestore")->isVisibleTo(&d));
    QVERIFY(!d.findChild<QWidget*>("cmdBackup")->isVisibleTo(&d));
    QVERIFY(!d.findChild<QWidget*>("cmbFilePath")->isVisibleTo(&d));
    QCOMPARE(testsupport::Text(d, "txtFileName"), QString());
    testsupport::Click(d, "cmdRestore");
  });
  dlgBackRestore window;
  window.Init(set.db, 1);
  Modal::Exec(window);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("请选需要恢复的库！"));
  QVERIFY(!ProgramEnded());
}

// Guards serverRestoresOverAccountSetsOnly: the restore window listed every
// database of the server and restored over any but "postgres": over the
// template every later new set carried the restored company's data, over
// the management database the list of sets was gone.
void TestBackRestore::serverRestoresOverAccountSetsOnly() {
  TV_REQUIRE_PG();
  testsupport::TempProgramFolder tmp;
  mdlReg::UseIniSettings(tmp.path() + "/Config.ini");
  gDBType = 1;
  Set set;
  QVERIFY(set.make(1, tmp.path()));
  // The management database lists the set, a set whose database is gone and
  // the template's name; a further database of the server is listed nowhere.
  auto mng = std::make_shared<DbTool>();
  QVERIFY(testsupport::OpenShippedDb(*mng, 1, tmp.path(), ShippedData::kManagement));
  for (const QString& code : {set.db->DBName(), QStringLiteral("gone_set"), mdlSystem::ServerTemplateName()})
    QVERIFY(mdlWzdFile::AddDbListRow(*mng, {code, code, set.db->FileName(), QDateTime::currentDateTime(), 0}));
  DbTool stranger;
  QVERIFY(testsupport::OpenFreshDatabase(stranger, 1, QString()));
  const DbToolPtr keptMng = gDbMng;
  gDbMng = mng;
  const QString file = tmp.path() + "/set.bak";
  DbServerTool server = DbServerTool::For(*set.db);
  QVERIFY2(server.Backup(set.db->DBName(), file), qPrintable(server.LastError()));
  QVERIFY(set.db->Execute(QStringLiteral("Update Sys_Info Set Cont=? Where Code='CorpName'"), {QStringLiteral("改过")}));

  // Asked directly for the management database or a stranger, the restore
  // refuses and both stay as they were.
  ScriptedPrompter prompter;
  for (const QString& target : {mng->DBName(), stranger.DBName(), mdlSystem::ServerTemplateName()}) {
    QVERIFY(!mdlBackRestore::Restore(*set.db, file, target));
    QCOMPARE(prompter.lastMessage(), QStringLiteral("只能恢复到帐套数据库，请重新选择！"));
  }
  QCOMPARE(mng->Scalar(QStringLiteral("Select Count(*) From DBList")).toInt(), 3);
  QVERIFY(stranger.Scalar(QStringLiteral("Select Count(*) From pg_tables Where tablename='sys_info'")).toInt() == 0);

  // The window offers the set alone and restores it.
  QStringList offered;
  testsupport::DialogScript script;
  script.on("dlgBackRestore", [&](QDialog& d) {
    auto* databases = d.findChild<QComboBox*>("cmbDB");
    for (int i = 0; databases && i < databases->count(); ++i) offered << databases->itemText(i);
    testsupport::SetText(d, "txtFileName", file);
    testsupport::Click(d, "cmdRestore");
  });
  ResetProgramEnd();
  dlgBackRestore window;
  window.Init(set.db, 1);
  Modal::Exec(window);
  gDbMng = keptMng;
  QCOMPARE(offered, QStringList{set.db->DBName()});
  QCOMPARE(prompter.lastMessage(),
           QStringLiteral("数据库") + set.db->DBName() + QStringLiteral("恢复成功！请重新启动系统 使恢复的数据生效！"));
  QVERIFY(ProgramEnded());
  ResetProgramEnd();
  set.db->Close();
  QVERIFY(set.db->Open());
  QVERIFY(set.corpName() != QStringLiteral("改过"));
}

TV_TEST_MAIN(TestBackRestore)
#include "tst_backrestore.moc"
