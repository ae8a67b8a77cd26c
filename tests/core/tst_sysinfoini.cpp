// Reading SysInfo.ini at start-up: the keys of section SysInfo with their
// defaults and number rules, and the connection settings of section DBSet.

#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/ProgramEnd.h"
#include "core/mdlString.h"
#include "core/mdlSystemIni.h"
#include "platform/Profile.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace core;

// Writes keys into a SysInfo.ini in a throwaway program folder, runs the start-up readers and
// compares the globals they fill, mostly as text. Each _data slot supplies the rows for the slot
// of the same name, which Qt Test runs once per row. InitIniInfo finds the file through the
// program folder, while LoadDBSettings reads through gSysIni, so that test has to point gSysIni at
// its file first. The globals outlive a test, so every check follows a fresh read.
class TestSysInfoIni : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { ResetProgramEnd(); }
  void sysInfoKeys_data();
  void sysInfoKeys();
  void defaultsOfAnEmptyFile();
  void connectionSettings_data();
  void connectionSettings();
};

void TestSysInfoIni::sysInfoKeys_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("global");  // the global after reading, as text
  QTest::newRow("number with text after it") << "RunInfo" << "0abc" << "0";
  QTest::newRow("no number counts 0") << "ShowDebug" << "yes" << "0";
  // A half goes to the even number, so 2.5 gives 2 and not 3; 1.6 in the next row is nearer to 2.
  QTest::newRow("rounded") << "HTProjName" << "2.5" << "2";
  QTest::newRow("rounded up") << "AnitCodeMode" << "1.6" << "2";
  QTest::newRow("language switch kept as read") << "LanMul" << "1.4" << "1.4";
  // The blank stored in front must be gone before the scheme is added, or it would end up inside
  // the address.
  QTest::newRow("mail gets its scheme") << "Email" << " help@x.example " << "mailto:help@x.example";
  QTest::newRow("empty key takes the default") << "Mobile" << "" << "13800000000";
  QTest::newRow("outside program") << "ExternExe3" << "/usr/bin/gnome-calculator|计算器" << "/usr/bin/gnome-calculator|计算器";
}

void TestSysInfoIni::sysInfoKeys() {
  QFETCH(QString, key);
  QFETCH(QString, stored);
  QFETCH(QString, global);
  testsupport::TempProgramFolder tmp;
  testsupport::ScriptedPrompter prompter;
  platform::Profile::Write(tmp.path() + QStringLiteral("/SysInfo.ini"), QStringLiteral("SysInfo"), key, stored);
  QVERIFY(mdlSystem::InitIniInfo());
  // Filled only after InitIniInfo, because it copies the globals as they stand. A key without an
  // entry here yields an empty string, so a new data row needs its entry too. ExternExe3 counts
  // from 1 and the array from 0, hence index 2.
  const QMap<QString, QString> values{
      {QStringLiteral("RunInfo"), QString::number(gRunInfo)},
      {QStringLiteral("ShowDebug"), QString::number(gShowDebug)},
      {QStringLiteral("HTProjName"), QString::number(gHTProjName)},
      {QStringLiteral("AnitCodeMode"), QString::number(gAnitCodeMode)},
      {QStringLiteral("LanMul"), QString::number(gLanMul)},
      {QStringLiteral("Email"), gSupportMail},
      {QStringLiteral("Mobile"), gSupportMobile},
      {QStringLiteral("ExternExe3"), gExternExe[2]},
  };
  QCOMPARE(values.value(key), global);
  // Odd values such as "yes" for a number are settled without asking the user.
  QVERIFY(prompter.asked().isEmpty());
}

void TestSysInfoIni::defaultsOfAnEmptyFile() {
  testsupport::TempProgramFolder tmp;
  QVERIFY(tmp.writeFile(QStringLiteral("SysInfo.ini"), QByteArray()));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(mdlSystem::InitIniInfo());
  QCOMPARE(gRunInfo, 1);
  // A missing key gives the default 1, unlike the stored "yes" above, which counts as 0.
  QCOMPARE(gShowDebug, 1);
  QCOMPARE(gFirstRun, 0);
  QCOMPARE(gLanKind, 0.0);
  QCOMPARE(gHomeURL, QStringLiteral("https://www.tivasko.example"));
  QCOMPARE(gExternExe[0], QString());
  QCOMPARE(gSysIni.path(), tmp.path() + QStringLiteral("/SysInfo.ini"));
  // web.ini is made empty; nothing else is written.
  QCOMPARE(tmp.readFile(QStringLiteral("web.ini")), QByteArray());
  // Checked by itself, since the comparison above looks only at the content.
  QVERIFY(QFile::exists(tmp.path() + QStringLiteral("/web.ini")));
  QCOMPARE(tmp.readFile(QStringLiteral("SysInfo.ini")), QByteArray());
}

void TestSysInfoIni::connectionSettings_data() {
  QTest::addColumn<QStringList>("stored");  // key=value of section DBSet
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QString>("result");      // type|source|user|password|project
  QTest::newRow("defaults") << QStringList{} << true << "0|127.0.0.1|sa||tvbath_mgr";
  QTest::newRow("network") << QStringList{"DBType=1", "DBSource=10.0.0.5", "DBUser=tv", "DBPwd=*pw*", "DBProj=shop"}
                           << true << "1|10.0.0.5|tv|pa55|shop";
  QTest::newRow("type with blanks") << QStringList{"DBType= 1 "} << true << "1|127.0.0.1|sa||tvbath_mgr";
  // The result stays empty because the test returns before it compares the globals.
  QTest::newRow("type no number") << QStringList{"DBType=one"} << false << "";
}

void TestSysInfoIni::connectionSettings() {
  QFETCH(QStringList, stored);
  QFETCH(bool, ok);
  QFETCH(QString, result);
  testsupport::TempProgramFolder tmp;
  const QString ini = tmp.path() + QStringLiteral("/SysInfo.ini");
  for (const QString& kv : stored) {
    // Takes everything after the first equals sign, blanks included, so "DBType= 1 " stores " 1 ".
    QString value = kv.section('=', 1);
    // The file holds the password encoded, so the marker is swapped for the encoded form and the
    // plain text is expected back.
    if (value == QStringLiteral("*pw*")) value = mdlString::EncodePassword(QStringLiteral("pa55"));
    platform::Profile::Write(ini, QStringLiteral("DBSet"), kv.section('=', 0, 0), value);
  }
  gSysIni.SpecifyIni(ini, true);
  QString error;
  QCOMPARE(mdlSystem::LoadDBSettings(&error), ok);
  if (!ok) {
    // The text names the value "one", so it fits the single failing row; another would need its
    // own message.
    QCOMPARE(error, QStringLiteral("SysInfo.ini 中 [DBSet] DBType 的值“one”不是数字"));
    return;
  }
  QCOMPARE(QStringList({QString::number(gDBType), gDBSource, gDBUser, gDBPwd, gDBProj}).join('|'), result);
}

TV_TEST_GUILESS_MAIN(TestSysInfoIni)
#include "tst_sysinfoini.moc"
