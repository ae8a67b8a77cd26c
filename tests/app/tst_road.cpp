// The start-up road run inside the test: the order of its steps, where it
// ends and with which words, and what it leaves in the program folder.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <QtTest>

#include "app/mdlMain.h"
#include "core/DataFileGlobals.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/ShippedData.h"
#include "core/ShippedInstall.h"
#include "core/db/DbTool.h"
#include "core/mdlReg.h"
#include "core/mdlString.h"
#include "core/mdlSystemSysDb.h"
#include "grid/clsGridDisp.h"
#include "helpers/RoadFixture.h"
#include "params/mdlSoftParm.h"
#include "platform/Registry.h"
#include "shell/ui/frmMain.h"
#include "support/FakeClock.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

using apptest::RoadFixture;
using testsupport::ScriptedPrompter;

namespace {
// Runs the program's start-up against a prepared program folder and checks how far it gets, what
// it tells the user, what it logs and which state it leaves. The usual check installs a
// RoadFixture, changes one thing in the folder, the settings or the system database, creates a
// ScriptedPrompter and then calls run(). The result tells whether the start ended, with which exit
// code and whether the selection was shown. Changes must be made before run(), because start-up
// reads them; the globals it fills are compared afterwards and serve as marks of the steps that
// were reached.
const QString kRegRoot = QStringLiteral("SOFTWARE\\Orvasoft\\tvbath");

// A hidden widget with the right name does not end the search, so a closed window still in memory
// counts as not visible.
bool visible(const QString& objectName) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == objectName && w->isVisible()) return true;
  return false;
}

// The path goes in unchanged, so it may still hold the "%1" placeholder that failureExits replaces
// later, or be a finished path as in freshProgramFolderIsInstalled.
QString missingSysMessage(const QString& path) {
  return QStringLiteral("系统文件丢失【") + path + QStringLiteral("】，请重新安装软件！");
}

// Each value selects one change that failureExits makes between install() and run(). The data rows
// carry it as an int, and the switch casts it back.
enum Setup { MissingSystemDb, UnopenableSystemDb, MissingSoftParmRow, DbTypeNotANumber, DamagedWebIni, FirstRun };
}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus "_data", and a slot
// without such a partner once. Each run builds its own RoadFixture.
class TestRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void normalStartReachesTheAccountSetSelection();
  void commandLineDecidesTheSelection_data();
  void commandLineDecidesTheSelection();
  void failureExits_data();
  void failureExits();
  void missingSysInfoWarnsWhileTheSplashShowsAndTakesDefaults();
  void dbTypeNotANumberStopsInsteadOfRunningWithoutSystemDatabase();
  void missingSoftParmRowEndsAfterWindowPlacesMoved();
  void firstRunResetsOnceAndTheNextStartRuns();
  void secondSetupRepairCountsAndEnds();
  void languageSettings_data();
  void languageSettings();
  void runInfoOneTakesTheDataFolderOfTheParent();
  void connectionSettingsAreDecoded();
  void layoutMergeRunsBeforeTheGridCache();
  void freshProgramFolderIsInstalled_data();
  void freshProgramFolderIsInstalled();
};

void TestRoad::normalStartReachesTheAccountSetSelection() {
  RoadFixture f;
  QVERIFY(f.install());
  testsupport::FakeClock clock;
  ScriptedPrompter prompter;
  testsupport::FakeShell shell;

  const auto r = f.run();
  QVERIFY(!r.ended);
  QVERIFY(r.selectionShown);
  // A normal start must ask and tell nothing; if it does, the last message is printed with the
  // failure.
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  QVERIFY(f.errorLog().isEmpty());

  // The splash is gone, the main window shows the program title and the
  // board, which opens maximised, after it.
  QVERIFY(!visible(QStringLiteral("frmSplash")));
  // Instance() can be null, as after the ended starts in failureExits, so it is tested before the
  // window is used.
  QVERIFY(shell::frmMain::Instance() && shell::frmMain::Instance()->isVisible());
  QCOMPARE(shell::frmMain::Instance()->windowTitle(), QStringLiteral("Tivasko洗浴管理系统 - [营业操作]"));

  // The state later steps read.
  QCOMPARE(core::gAuditWord, QStringLiteral("审核"));
  QCOMPARE(core::gSoftName, QStringLiteral("洗浴管理系统"));
  QCOMPARE(params::gStrGridListIndex, QStringLiteral("0,27"));
  QCOMPARE(core::gDftDBMtlFile, QStringLiteral("tvDftMtl.sys"));
  QCOMPARE(core::gDBProj, QStringLiteral("tvbath_mgr"));
  QCOMPARE(core::gSysVer, 5);
  QCOMPARE(core::gDBSysVer, 2);
  QVERIFY(grid::gGridDispDict.contains(QStringLiteral("100K")));
  // An exact second can be expected because the FakeClock was created before run().
  QCOMPARE(core::gLoginTime, QStringLiteral("2026-01-15 09:00:00"));
  QVERIFY(QFile::exists(f.path(QStringLiteral("web.ini"))));
  QVERIFY(QFile::exists(f.path(QStringLiteral("Log"))));
  // The shipped report templates are in the report folder the settings name.
  QCOMPARE(core::gDftPathRpt, f.path(QStringLiteral("Report")));
  QVERIFY(QFile::exists(f.path(QStringLiteral("Report/酒店管理/交班管理.tab"))));
  QVERIFY(QFile::exists(f.path(QStringLiteral("Report/客房报表/默认报表.tab"))));

  // Window places went to the system database: the main window has its row.
  QCOMPARE(core::mdlReg::gRegUseDb, 1);
  // Exactly 1 shows both that the place was stored and that it was not stored twice.
  QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select Count(*) From RegPostion Where Name=?"), {"frmMain"}).toInt(),
           1);
}

void TestRoad::commandLineDecidesTheSelection_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("selection");
  QTest::newRow("none") << "" << true;
  QTest::newRow("leading slash") << "/auto" << true;
  // A slash matters only at the start: "/auto" still shows the selection, while this line, which
  // begins with a word, skips it. The next row shows that a bare pair of quotes counts as no
  // command line.
  QTest::newRow("word then slash") << "demo /x" << false;
  QTest::newRow("only quotes") << "\"\"" << true;
}

void TestRoad::commandLineDecidesTheSelection() {
  QFETCH(QString, line);
  QFETCH(bool, selection);
  RoadFixture f;
  QVERIFY(f.install());
  ScriptedPrompter prompter;
  const auto r = f.run(line);
  QVERIFY(!r.ended);
  QCOMPARE(r.selectionShown, selection);
  // Without the selection the main window stays open without an account set.
  QVERIFY(shell::frmMain::Instance()->isVisible());
}

// Qt Test builds these rows before the test body creates its fixture, so the program folder is not
// known yet and the texts carry a placeholder for it.
void TestRoad::failureExits_data() {
  QTest::addColumn<int>("setup");
  QTest::addColumn<QStringList>("messages");  // "%1" stands for the program folder
  QTest::addColumn<int>("icon");              // of the last message
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("logged");

  QTest::newRow("system database missing")
      << int(MissingSystemDb) << QStringList{missingSysMessage(QStringLiteral("%1/Data/tvcfg.sys"))}
      << int(platform::Icon::Warning) << 1 << QString();
  QTest::newRow("system database not a database")
      << int(UnopenableSystemDb)
      << QStringList{QStringLiteral("初始化系统文件失败，请修复系统!可以到软件的安装目录点击强制绿化！")}
      << int(platform::Icon::Information) << 1 << QStringLiteral("OpenDbSys(%1/Data/tvcfg.sys)");
  // This start ends without a message, so the icon 0 is a filler that is not compared; the log
  // text is the only trace checked.
  QTest::newRow("no SoftParm row") << int(MissingSoftParmRow) << QStringList{} << 0 << 1
                                   << QStringLiteral("mdlSoftPramInitSoftParm() Err(0):无法读取软件配置信息");
  QTest::newRow("DBType no number")
      << int(DbTypeNotANumber)
      << QStringList{QStringLiteral("系统初始化失败，程序将退出！\nSysInfo.ini 中 [DBSet] DBType 的值“x1”不是数字")}
      << int(platform::Icon::Critical) << 1
      << QStringLiteral("mdlSystemInitSysInfo() Err(0):SysInfo.ini 中 [DBSet] DBType 的值“x1”不是数字");
  // The repair counter appears in the log text: this first failure gives RegTimes=1, and
  // secondSetupRepairCountsAndEnds begins at 1 and expects 2.
  QTest::newRow("web.ini cannot be made")
      << int(DamagedWebIni) << QStringList{QStringLiteral("系统安装已损坏，程序无法运行，请重新安装软件！")}
      << int(platform::Icon::Critical) << 1 << QStringLiteral("mdlSystemRunSetupRepair(%1) Err(0):无法创建文件 %1/web.ini RegTimes=1");
  // The one row with exit code 0: ending here is the intended result of a first run, not a
  // failure.
  QTest::newRow("first run")
      << int(FirstRun)
      << QStringList{QStringLiteral("系统检测到您这是第一次运行系统，将做一些初始化的操作，请稍后重新启动程序！")}
      << int(platform::Icon::Information) << 0 << QString();
}

// Applies one change to an installed folder, runs the start-up and compares the result, windows,
// messages, log and opened folders with the row. The change must come after install(), which sets
// up the files it alters.
void TestRoad::failureExits() {
  QFETCH(int, setup);
  QFETCH(QStringList, messages);
  QFETCH(int, icon);
  QFETCH(int, exitCode);
  QFETCH(QString, logged);
  RoadFixture f;
  QVERIFY(f.install());
  switch (Setup(setup)) {
    case MissingSystemDb: QVERIFY(QFile::remove(f.path(QStringLiteral("Data/tvcfg.sys")))); break;
    case UnopenableSystemDb: {
      QFile file(f.path(QStringLiteral("Data/tvcfg.sys")));
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      // The file stays in place, so the check for a missing file passes and the start fails later,
      // on opening it.
      file.write(QByteArray(4096, 'x'));
      break;
    }
    case MissingSoftParmRow: QVERIFY(f.execSys(QStringLiteral("Delete From SoftParm Where SoftID=27"))); break;
    case DbTypeNotANumber: f.setIni(QStringLiteral("DBSet"), QStringLiteral("DBType"), QStringLiteral("x1")); break;
    case DamagedWebIni:
      // QFile::link takes the target first and the link's name second. Writing web.ini would have
      // to create the target, which fails because its folder is absent.
      QVERIFY(QFile::link(f.path(QStringLiteral("no-such-folder/web.ini")), f.path(QStringLiteral("web.ini"))));
      break;
    case FirstRun: f.setIni(QStringLiteral("SysInfo"), QStringLiteral("FirstRun"), QStringLiteral("1")); break;
  }
  ScriptedPrompter prompter;
  testsupport::FakeShell shell;
  const auto r = f.run();

  QVERIFY(r.ended);
  QCOMPARE(r.exitCode, exitCode);
  QVERIFY(!r.selectionShown);
  // No main window may be left behind by a start that ended.
  QVERIFY(!shell::frmMain::Instance());
  QVERIFY(!visible(QStringLiteral("frmSplash")));
  for (QString& m : messages) m.replace(QStringLiteral("%1"), f.prog());
  // The whole list is compared, so an extra message fails as much as a missing one, and an empty
  // list demands a silent end.
  QCOMPARE(prompter.messageTexts(), messages);
  // Keeps last() from being called on an empty list.
  if (!messages.isEmpty()) {
    QCOMPARE(int(prompter.asked().last().icon), icon);
    // A message with an empty title is taken to show the default title, so both forms must lead to
    // the program's title.
    QCOMPARE(prompter.asked().last().title.isEmpty() ? platform::PromptService::defaultTitle() : prompter.asked().last().title,
             QStringLiteral("Tivasko洗浴管理系统"));
  }
  logged.replace(QStringLiteral("%1"), f.prog());
  // Rows without a log text skip this comparison; they do not claim that the log is empty.
  if (!logged.isEmpty()) QVERIFY2(f.errorLog().contains(logged), qPrintable(f.errorLog()));
  // Only a database that exists but will not open shows the program folder.
  QCOMPARE(shell.opened.size(), setup == UnopenableSystemDb ? 1 : 0);
  if (setup == UnopenableSystemDb) QCOMPARE(shell.opened.first().toLocalFile(), f.prog());
}

// Removes the settings file and expects the start to go on after a single warning. WindowsAtPrompt
// is tied to the prompter before run(), so that it can note which windows are visible at the
// moment of the message.
void TestRoad::missingSysInfoWarnsWhileTheSplashShowsAndTakesDefaults() {
  RoadFixture f;
  QVERIFY(f.install());
  QVERIFY(QFile::remove(f.path(QStringLiteral("SysInfo.ini"))));
  ScriptedPrompter prompter;
  apptest::WindowsAtPrompt windows(prompter);
  const auto r = f.run();

  // Warned once; the file is made again with the layout the program runs
  // in (its data beside it), so this start goes on (the next one too, see
  // app.startup lostSysInfoWarnedOnceThenStarts).
  QVERIFY(!r.ended);
  QVERIFY(r.selectionShown);
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("系统文件 SysInfo.ini 丢失,程序将不能正常运行!")});
  QCOMPARE(prompter.asked().first().icon, platform::Icon::Warning);
  // QFileInfo gives size 0 for a file that does not exist, so this checks both that the file is
  // there and that it has content.
  QVERIFY(QFileInfo(f.path(QStringLiteral("SysInfo.ini"))).size() > 0);
  QCOMPARE(core::gRunInfo, 0);
  QCOMPARE(core::gShowDebug, 0);
  // The system initialisation runs while the splash window shows, before the main window.
  QCOMPARE(windows.visibleAtMessage.first(), QStringList{QStringLiteral("frmSplash")});
  // The user settings come before the system database: their folders exist.
  QVERIFY(QFileInfo(f.path(QStringLiteral("Tivasko软件/Tivasko洗浴管理系统/Backup"))).isDir());
}

// Used to log the failure and run on without a system database.
void TestRoad::dbTypeNotANumberStopsInsteadOfRunningWithoutSystemDatabase() {
  RoadFixture f;
  QVERIFY(f.install());
  f.setIni(QStringLiteral("DBSet"), QStringLiteral("DBType"), QStringLiteral("abc"));
  ScriptedPrompter prompter;
  const auto r = f.run();
  QVERIFY(r.ended);
  // No system database object may exist after this end, and gRegUseDb stays 0, where a normal
  // start sets it to 1. The message and the log text are compared in failureExits.
  QVERIFY(!core::gDbSys);
  QCOMPARE(core::mdlReg::gRegUseDb, 0);
}

// Empties the whole table, where failureExits deletes only the row with SoftID 27. The globals
// then show where the start stopped: after the system database was in use for window places, but
// before the grid list was filled.
void TestRoad::missingSoftParmRowEndsAfterWindowPlacesMoved() {
  RoadFixture f;
  QVERIFY(f.install());
  QVERIFY(f.execSys(QStringLiteral("Delete From SoftParm")));
  ScriptedPrompter prompter;
  const auto r = f.run();
  QVERIFY(r.ended);
  // Steps up to the window places ran; the grid cache and the start time did not.
  QCOMPARE(core::mdlReg::gRegUseDb, 1);
  QVERIFY(grid::gGridDispDict.isEmpty());
  QVERIFY(core::gLoginTime.isEmpty());
  QVERIFY(prompter.asked().isEmpty());
}

// Plants one registry value under each of the two keys so that their removal can be seen, then
// starts twice on the same folder. The second run has no install() before it, so it works with the
// settings the first one left.
void TestRoad::firstRunResetsOnceAndTheNextStartRuns() {
  RoadFixture f;
  QVERIFY(f.install());
  f.setIni(QStringLiteral("SysInfo"), QStringLiteral("FirstRun"), QStringLiteral("1"));
  QVERIFY(platform::Registry::WriteDword(kRegRoot + QStringLiteral("\\Setting"), QStringLiteral("KeyEnter"), 2));
  QVERIFY(platform::Registry::WriteDword(kRegRoot + QStringLiteral("\\Postion\\frmMain"), QStringLiteral("State"), 2));
  {
    // The block gives the first start its own prompter. Its first-run message therefore cannot
    // reach the one below, which must stay empty.
    ScriptedPrompter prompter;
    const auto r = f.run();
    QVERIFY(r.ended);
    QCOMPARE(r.exitCode, 0);
  }
  QVERIFY(!platform::Registry::KeyExists(kRegRoot + QStringLiteral("\\Setting")));
  QVERIFY(!platform::Registry::KeyExists(kRegRoot + QStringLiteral("\\Postion")));
  // The flag has to be back at 0, or the next start would reset and end again.
  QCOMPARE(f.ini(QStringLiteral("SysInfo"), QStringLiteral("FirstRun")), QStringLiteral("0"));
  // The first-run reset is no repair: nothing is counted.
  QCOMPARE(f.ini(QStringLiteral("SysInfo"), QStringLiteral("RegTimes")), QStringLiteral("0"));

  ScriptedPrompter prompter;
  const auto again = f.run();
  QVERIFY(!again.ended);
  QVERIFY(prompter.asked().isEmpty());
}

// Begins with one repair already counted and makes the repair fail again. The message is the same
// as for the first failure; only the counter, in SysInfo.ini and in the log, moves from 1 to 2.
void TestRoad::secondSetupRepairCountsAndEnds() {
  RoadFixture f;
  QVERIFY(f.install());
  f.setIni(QStringLiteral("SysInfo"), QStringLiteral("RegTimes"), QStringLiteral("1"));
  // web.ini cannot be made: a link into a folder that does not exist.
  QVERIFY(QFile::link(f.path(QStringLiteral("gone/web.ini")), f.path(QStringLiteral("web.ini"))));
  ScriptedPrompter prompter;
  const auto r = f.run();
  QVERIFY(r.ended);
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("系统安装已损坏，程序无法运行，请重新安装软件！")});
  QCOMPARE(f.ini(QStringLiteral("SysInfo"), QStringLiteral("RegTimes")), QStringLiteral("2"));
  QVERIFY(f.errorLog().contains(QStringLiteral("RegTimes=2")));
}

// LanMul decides whether the language database is opened, and LanKind changes the words only when
// LanMul is on as well. With 0 and 1 the word stays "审核" and no database is open; with 1 and 1 it
// becomes "Audit".
void TestRoad::languageSettings_data() {
  QTest::addColumn<QString>("lanMul");
  QTest::addColumn<QString>("lanKind");
  QTest::addColumn<QString>("audit");
  QTest::addColumn<bool>("languageDb");
  QTest::newRow("off") << "0" << "0" << "审核" << false;
  QTest::newRow("captions without switching") << "1" << "0" << "审核" << true;
  QTest::newRow("switching") << "1" << "1" << "Audit" << true;
  QTest::newRow("switching without captions") << "0" << "1" << "审核" << false;
}

void TestRoad::languageSettings() {
  QFETCH(QString, lanMul);
  QFETCH(QString, lanKind);
  QFETCH(QString, audit);
  QFETCH(bool, languageDb);
  RoadFixture f;
  QVERIFY(f.install());
  f.setIni(QStringLiteral("SysInfo"), QStringLiteral("LanMul"), lanMul);
  f.setIni(QStringLiteral("SysInfo"), QStringLiteral("LanKind"), lanKind);
  ScriptedPrompter prompter;
  QVERIFY(!f.run().ended);
  QCOMPARE(core::gAuditWord, audit);
  // The opposite word has no column of its own: it follows from the audit word, so both must
  // switch together.
  QCOMPARE(core::gUnAuditWord, audit == QStringLiteral("Audit") ? QStringLiteral("UnAudit") : QStringLiteral("反审"));
  QCOMPARE(core::gDbLan && core::gDbLan->IsOpen(), languageDb);
}

// Moves the data folder up one level instead of copying it. Nothing is left beside the program, so
// the start can succeed only if RunInfo=1 leads it to the parent's folder.
void TestRoad::runInfoOneTakesTheDataFolderOfTheParent() {
  RoadFixture f;
  QVERIFY(f.install());
  QVERIFY(QDir().rename(f.path(QStringLiteral("Data")), f.parent() + QStringLiteral("/Data")));
  f.setIni(QStringLiteral("SysInfo"), QStringLiteral("RunInfo"), QStringLiteral("1"));
  ScriptedPrompter prompter;
  const auto r = f.run();
  QVERIFY2(!r.ended, qPrintable(prompter.lastMessage()));
  QCOMPARE(core::gDbSys->FileName(), f.parent() + QStringLiteral("/Data/tvcfg.sys"));
}

// Covers four conversions in one start: the password is decoded, an empty DBProj falls back to the
// default name, DBType becomes a number and DBSource loses the spaces around it.
void TestRoad::connectionSettingsAreDecoded() {
  RoadFixture f;
  QVERIFY(f.install());
  f.setIni(QStringLiteral("DBSet"), QStringLiteral("DBPwd"), core::mdlString::EncodePassword(QStringLiteral("s3cret")));
  f.setIni(QStringLiteral("DBSet"), QStringLiteral("DBProj"), QString());
  f.setIni(QStringLiteral("DBSet"), QStringLiteral("DBType"), QStringLiteral("1"));
  f.setIni(QStringLiteral("DBSet"), QStringLiteral("DBSource"), QStringLiteral("  db.example  "));
  ScriptedPrompter prompter;
  // A command line skips the selection: the settings are the point here, not the server.
  QVERIFY(!f.run(QStringLiteral("set")).ended);
  QCOMPARE(core::gDBPwd, QStringLiteral("s3cret"));
  QCOMPARE(core::gDBProj, QStringLiteral("tvbath_mgr"));
  QCOMPARE(core::gDBType, 1);
  QCOMPARE(core::gDBSource, QStringLiteral("db.example"));
  // The decoded password must not reach the error log.
  QVERIFY(!f.errorLog().contains(QStringLiteral("s3cret")));
}

// Proves the order by its outcome: grid 777 exists only in the layout file, so it can be in the
// cache only if the merge ran before the cache was filled.
void TestRoad::layoutMergeRunsBeforeTheGridCache() {
  RoadFixture f;
  QVERIFY(f.install());
  // A layout file with one grid of this edition that the system database lacks.
  {
    // The block ends the life of this DbTool before run(), so the test no longer holds the file
    // when start-up needs it.
    QVERIFY(core::ShippedData::CreateSqliteFile(f.path(QStringLiteral("Data/style.grd")), QStringLiteral("sys")));
    core::DbTool style;
    style.SetFileName(f.path(QStringLiteral("Data/style.grd")));
    QVERIFY(style.Open());
    QVERIFY(style.Execute(QStringLiteral("Insert Into GridList (ID, GridType, SoftID, ChineseName) Values (7, 777, 27, '测试')")));
    QVERIFY(style.Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption) Values (777, 1, 'Code', '编码')")));
  }
  // Reset to 0 so that the 1 read at the end of this check must come from the start-up.
  QVERIFY(f.execSys(QStringLiteral("Update SysInfo Set ValueF=0")));
  QVERIFY(f.execSys(QStringLiteral("Update SoftParm Set DftCfgFile='style.grd' Where SoftID=27")));
  ScriptedPrompter prompter;
  QVERIFY(!f.run().ended);
  // The cache key is the grid type followed by "K": type 777 gives "777K".
  const auto it = grid::gGridDispDict.find(QStringLiteral("777K"));
  QVERIFY(it != grid::gGridDispDict.end());
  // Start-up caches the grid list only; the columns come with the first set-up.
  QVERIFY((*it)->CreatePage(777));
  QCOMPARE((*it)->Count(), 1);
  // Items are counted from 1, so Item(1) is the single column inserted above.
  QCOMPARE((*it)->Item(1)->Caption, QStringLiteral("编码"));
  QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select ValueF From SysInfo")).toInt(), 1);
}

void TestRoad::freshProgramFolderIsInstalled_data() {
  QTest::addColumn<bool>("fromBuild");
  QTest::newRow("files of the build") << true;
  QTest::newRow("embedded sources") << false;
}

// Leaves out install(), so the start-up has to fill the program folder itself. RunStartup is
// called directly because the folder to install from must be passed in, and the state is reset by
// hand before it.
void TestRoad::freshProgramFolderIsInstalled() {
  QFETCH(bool, fromBuild);
  RoadFixture f;
  // An empty folder as the source leaves only the embedded sources to install from.
  QTemporaryDir nothingShipped;
  ScriptedPrompter prompter;
  apptest::ResetRoadState();
  const auto r =
      app::mdlMain::RunStartup({QString(), fromBuild ? apptest::BuiltFolder() : nothingShipped.path()});
  QVERIFY2(!r.ended, qPrintable(prompter.lastMessage() + f.errorLog()));
  QVERIFY(r.selectionShown);
  QVERIFY(prompter.asked().isEmpty());
  for (const QString& file : {QStringLiteral("Data/tvcfg.sys"), QStringLiteral("Data/tmptv.sys"),
                              QStringLiteral("Data/tvLan.sys"), QStringLiteral("Data/dbmng.sys"),
                              QStringLiteral("Data/tvDftMtl.sys"), QStringLiteral("SysInfo.ini")}) {
    const QFileInfo fi(f.path(file));
    QVERIFY2(fi.isFile(), qPrintable(file));
    // Masks out the owner's rights and expects nothing to remain: mode 0600 passes, while 0644
    // leaves the read rights of group and others and fails.
    QCOMPARE(fi.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
  }
  QCOMPARE(f.ini(QStringLiteral("DBSet"), QStringLiteral("DBProj")), QStringLiteral("tvbath_mgr"));
  // Installed once: a system database missing later is the start-up's warning.
  apptest::ResetRoadState();
  // The second start must not install the file again but end with the warning. The prompter is the
  // same one, but it was empty after the first start, so its last message belongs to this one.
  QVERIFY(QFile::remove(f.path(QStringLiteral("Data/tvcfg.sys"))));
  const auto again = f.run();
  QVERIFY(again.ended);
  QCOMPARE(prompter.lastMessage(), missingSysMessage(f.path(QStringLiteral("Data/tvcfg.sys"))));
}

TV_TEST_MAIN(TestRoad)
#include "tst_road.moc"
