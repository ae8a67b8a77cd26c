// The system databases: opening and the missing-file rules, the schema
// patches of older system databases across starts, the one-time layout
// merge, and the version queries on both engines.

#include <QtTest>

#include "core/DataFileGlobals.h"
#include "core/Globals.h"
#include "core/ProgramEnd.h"
#include "core/ShippedData.h"
#include "core/ShippedInstall.h"
#include "core/db/DbTool.h"
#include "core/mdlSystemSysDb.h"
#include "core/helpers/TestDb.h"
#include "platform/Paths.h"
#include "support/FakeShell.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace core;

namespace {
const QString kBuilt = QStringLiteral(TV_BINARY_DIR "/bin");

// A program folder with the shipped files, as start-up finds it.
struct Installed {
  testsupport::TempProgramFolder tmp;
  Installed() {
    ShippedInstall::InstallIfFresh(tmp.path(), kBuilt);
    gRunInfo = 0;
    gLanMul = 0;
    ResetProgramEnd();
    mdlSystem::CloseSystemDatabases();
  }
  ~Installed() { mdlSystem::CloseSystemDatabases(); }
  QString sys() const { return tmp.path() + QStringLiteral("/Data/tvcfg.sys"); }
  QString errorLog() const { return QString::fromUtf8(tmp.readFile(QStringLiteral("Log/ErrorOper.log"))); }
  // One start's share of the system database: open and patch.
  bool start() const {
    mdlSystem::CloseSystemDatabases();
    return mdlSystem::InitDbSys();
  }
};

bool execOn(const QString& file, const QString& sql) {
  DbTool db;
  db.SetFileName(file);
  return db.Open() && db.Execute(sql);
}

// Records each layout asked for; one that does not fail gets its head row
// in the system database, as the grid's import writes it.
struct FakeImport {
  QStringList calls;
  QSet<int> failing;
  mdlSystem::LayoutImport fn() {
    return [this](int dir, const QVariant& key, const QString& head, const QString& detail, const QString& link,
                  DbTool&) {
      calls << QStringLiteral("%1 %2 %3/%4/%5").arg(dir).arg(key.toString(), head, detail, link);
      if (failing.contains(key.toInt())) return false;
      if (link == QLatin1String("ObjID"))
        return gDbSys->Execute(QStringLiteral("Insert Into %1 (ID) Values (?)").arg(head), {key});
      return gDbSys->Execute(QStringLiteral("Insert Into %1 (ID, %2) Values (?, ?)").arg(head, link),
                             {key.toInt() + 900000, key});
    };
  }
};
}  // namespace

class TestSysDb : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void missingFiles_data();
  void missingFiles();
  void languageDatabaseOnlyWithLanMul();
  void schemaPatchesAcrossTwoStarts_data();
  void schemaPatchesAcrossTwoStarts();
  void layoutMergeRunsOnceWhenMarked();
  void layoutMergeBringsOnlyNewLayouts();
  void layoutMergeWithoutFileStaysUnmarked();
  void layoutMergeWithEmptySysInfoRunsEveryStart();
  void versions_data();
  void versions();
};

void TestSysDb::missingFiles_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("system");  // InitDbSys, else OpenDbTemp
  QTest::newRow("system") << "tvcfg.sys" << true;
  QTest::newRow("template") << "tmptv.sys" << false;
}

void TestSysDb::missingFiles() {
  QFETCH(QString, file);
  QFETCH(bool, system);
  Installed in;
  const QString path = in.tmp.path() + QStringLiteral("/Data/") + file;
  QVERIFY(QFile::remove(path));
  testsupport::ScriptedPrompter prompter;
  testsupport::FakeShell shell;
  QVERIFY(!(system ? mdlSystem::InitDbSys() : mdlSystem::OpenDbTemp()));
  QVERIFY(ProgramEnded());
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("系统文件丢失【") + path + QStringLiteral("】，请重新安装软件！")});
  QCOMPARE(prompter.asked().first().icon, platform::Icon::Warning);
  QCOMPARE(prompter.asked().first().title, QStringLiteral("Tivasko洗浴管理系统"));
  QVERIFY(shell.opened.isEmpty());
}

void TestSysDb::languageDatabaseOnlyWithLanMul() {
  Installed in;
  testsupport::ScriptedPrompter prompter;
  QVERIFY(in.start());
  QVERIFY(!gDbLan);
  gLanMul = 1;
  QVERIFY(in.start());
  QVERIFY(gDbLan && gDbLan->IsOpen());
  // A missing language file is no error: the program runs without captions.
  QVERIFY(QFile::remove(in.tmp.path() + QStringLiteral("/Data/tvLan.sys")));
  QVERIFY(in.start());
  QVERIFY(!gDbLan->IsOpen());
  QVERIFY(prompter.asked().isEmpty());
  QVERIFY(!ProgramEnded());
}

void TestSysDb::schemaPatchesAcrossTwoStarts_data() {
  QTest::addColumn<int>("version");
  QTest::addColumn<QString>("afterFirst");   // AnlyList.IsHide | GridDisp.Name, "-" for a missing column
  QTest::addColumn<QString>("afterSecond");
  QTest::addColumn<int>("versionAfter");
  // Layout version 0: IsHide comes and is 0 everywhere; the version stays 0.
  QTest::newRow("layout 0") << 0 << "0;0|帐套名称" << "0;0|帐套名称" << 0;
  // Layout version 1: the first start adds Name, the second fills it.
  QTest::newRow("layout 1") << 1 << "0;0|" << "0;0|帐套名称" << 2;
}

void TestSysDb::schemaPatchesAcrossTwoStarts() {
  QFETCH(int, version);
  QFETCH(QString, afterFirst);
  QFETCH(QString, afterSecond);
  QFETCH(int, versionAfter);
  testsupport::TempProgramFolder tmp;
  gRunInfo = 0;
  ResetProgramEnd();
  // An older system database: built from the sources, then the patched column taken away.
  const QString sys = tmp.sub(QStringLiteral("Data")) + QStringLiteral("/tvcfg.sys");
  QVERIFY(ShippedData::CreateSqliteFile(sys, ShippedData::kSystem));
  QVERIFY(execOn(sys, QStringLiteral("Insert Into AnlyList (ID, Name) Values (9001, 'a')")));
  QVERIFY(execOn(sys, QStringLiteral("Insert Into AnlyList (ID, Name) Values (9002, 'b')")));
  QVERIFY(execOn(sys, version == 0 ? QStringLiteral("Alter Table AnlyList Drop Column IsHide")
                                   : QStringLiteral("Alter Table GridDisp Drop Column Name")));
  QVERIFY(execOn(sys, QStringLiteral("Update DBInfo Set DBSysVer=%1").arg(version)));

  const auto state = [] {
    const QString hide = testdb::Rows(*gDbSys, QStringLiteral("Select IsHide From AnlyList Where ID In (9001, 9002) Order By ID"));
    const QString name = gDbSys->TableColumns(QStringLiteral("GridDisp")).contains(QStringLiteral("Name"))
                             ? testdb::Rows(*gDbSys, QStringLiteral("Select Name From GridDisp Where ID=1"))
                             : QStringLiteral("-");
    return hide + '|' + name;
  };
  testsupport::ScriptedPrompter prompter;
  mdlSystem::CloseSystemDatabases();
  QVERIFY(mdlSystem::InitDbSys());
  QCOMPARE(state(), afterFirst);
  QCOMPARE(gDBSysVer, version);
  mdlSystem::CloseSystemDatabases();
  QVERIFY(mdlSystem::InitDbSys());
  QCOMPARE(state(), afterSecond);
  QCOMPARE(gDBSysVer, versionAfter);
  QCOMPARE(mdlSystem::GetDBSysVer(*gDbSys), versionAfter);
  QVERIFY(prompter.asked().isEmpty());
  mdlSystem::CloseSystemDatabases();
}

void TestSysDb::layoutMergeRunsOnceWhenMarked() {
  Installed in;
  QVERIFY(in.start());
  gDftCfgFile = QStringLiteral("tvcfg.sys");  // any layout file; the mark decides
  FakeImport import;
  mdlSystem::DBSysInit(*gDbSys, import.fn());
  QVERIFY(import.calls.isEmpty());
}

// The mark used to be written before the merge, so a failed merge was never
// tried again; then a failure on one layout re-imported every layout at every
// start, replacing the layouts users had changed (their column widths).
void TestSysDb::layoutMergeBringsOnlyNewLayouts() {
  Installed in;
  // The layout file: the shipped system database's layouts plus one bill kind and one record type.
  const QString layout = in.tmp.path() + QStringLiteral("/Data/style.grd");
  QVERIFY(ShippedData::CreateSqliteFile(layout, ShippedData::kSystem));
  QVERIFY(execOn(layout, QStringLiteral("Delete From OrderList")));
  QVERIFY(execOn(layout, QStringLiteral("Insert Into OrderList (ID, Name) Values (9101, 'x')")));
  QVERIFY(execOn(layout, QStringLiteral("Insert Into DBTblList (ID, Caption) Values (9604, 'y')")));
  QVERIFY(execOn(in.sys(), QStringLiteral("Update SysInfo Set ValueF=0")));
  gDftCfgFile = QStringLiteral("style.grd");
  QVERIFY(in.start());

  // A layout the users changed: it is in the file too, and stays as they left it.
  QVERIFY(gDbSys->Execute(QStringLiteral("Update GridDisp Set Width=1234 Where GridType=100")));
  FakeImport import;
  import.failing = {9101};
  mdlSystem::DBSysInit(*gDbSys, import.fn());
  QCOMPARE(import.calls, (QStringList{QStringLiteral("1 9101 OrderList/OrderField/ObjID"),
                                      QStringLiteral("1 9604 DBTblList/DBTblField/ObjID")}));
  QCOMPARE(gDbSys->Scalar(QStringLiteral("Select ValueF From SysInfo")).toInt(), 0);

  // The next start tries the failed one alone.
  import.calls.clear();
  import.failing.clear();
  mdlSystem::DBSysInit(*gDbSys, import.fn());
  QCOMPARE(import.calls, QStringList{QStringLiteral("1 9101 OrderList/OrderField/ObjID")});
  QCOMPARE(gDbSys->Scalar(QStringLiteral("Select ValueF From SysInfo")).toInt(), 1);
  QVERIFY(gDbSys->Scalar(QStringLiteral("Select Count(*) From GridDisp Where GridType=100 And Width=1234")).toInt() > 0);
}

void TestSysDb::layoutMergeWithoutFileStaysUnmarked() {
  Installed in;
  QVERIFY(execOn(in.sys(), QStringLiteral("Update SysInfo Set ValueF=0")));
  gDftCfgFile = QStringLiteral("style.grd");
  QVERIFY(in.start());
  FakeImport import;
  mdlSystem::DBSysInit(*gDbSys, import.fn());
  QVERIFY(import.calls.isEmpty());
  QCOMPARE(gDbSys->Scalar(QStringLiteral("Select ValueF From SysInfo")).toInt(), 0);
  QVERIFY2(in.errorLog().contains(QStringLiteral("mdlSystemDBSysInit(") + in.tmp.path() + QStringLiteral("/Data/style.grd)")),
           qPrintable(in.errorLog()));
}

void TestSysDb::layoutMergeWithEmptySysInfoRunsEveryStart() {
  Installed in;
  // The layout file: the shipped layouts; the system database lacks one.
  QVERIFY(ShippedData::CreateSqliteFile(in.tmp.path() + QStringLiteral("/Data/style.grd"), ShippedData::kSystem));
  QVERIFY(execOn(in.sys(), QStringLiteral("Delete From SysInfo")));
  QVERIFY(execOn(in.sys(), QStringLiteral("Delete From GridList Where GridType=4")));
  gDftCfgFile = QStringLiteral("style.grd");
  QVERIFY(in.start());
  FakeImport import;
  mdlSystem::DBSysInit(*gDbSys, import.fn());
  mdlSystem::DBSysInit(*gDbSys, import.fn());
  // Without a row to mark, the merge runs at every start, and brings only
  // what is still missing.
  QCOMPARE(import.calls, QStringList{QStringLiteral("1 4 GridList/GridDisp/GridType")});
}

void TestSysDb::versions_data() {
  QTest::addColumn<int>("engine");
  QTest::newRow("sqlite") << 0;
  QTest::newRow("pg") << 1;
}

void TestSysDb::versions() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QTemporaryDir dir;
  DbTool set;
  QString error;
  QVERIFY2(testsupport::OpenShippedDb(set, engine, dir.path(), ShippedData::kTemplate, &error), qPrintable(error));
  QVERIFY(set.Execute(QStringLiteral("Delete From Sys_DBInfo")));
  QVERIFY(set.Execute(QStringLiteral("Insert Into Sys_DBInfo (ID, DBVer) Values (1, 3)")));
  gUsePermGroup = 0;
  QCOMPARE(mdlSystem::GetDBVer(set), 3);
  QCOMPARE(gUsePermGroup, 0);
  QVERIFY(set.Execute(QStringLiteral("Insert Into Sys_DBInfo (ID, DBVer) Values (2, 15)")));
  QCOMPARE(mdlSystem::GetDBVer(set), 15);
  QCOMPARE(gDBVer, 15);
  QCOMPARE(gUsePermGroup, 1);
  // Without the table the version is 0; the permission groups stay on.
  QVERIFY(set.Execute(QStringLiteral("Drop Table Sys_DBInfo")));
  QCOMPARE(mdlSystem::GetDBVer(set), 0);
  QCOMPARE(gDBVer, 0);
  QCOMPARE(gUsePermGroup, 1);
  QCOMPARE(mdlSystem::GetSysVer(set), 0);
}

TV_TEST_GUILESS_MAIN(TestSysDb)
#include "tst_sysdb.moc"
