/*
 * Checks three platform services by round trips and edge cases: ini files, the registry tree and
 * the joining of a file name to a base folder. The ini and registry tests run as one sequence
 * each, where later checks rely on what earlier writes left behind. The join test is driven by a
 * table of names, each marked as staying inside the base folder or not.
 */
#include <QtTest>

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

class TestPlatform : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void profileReadWrite();
  void registryKeysAndValues();
  void safeJoin_data();
  void safeJoin();
};

void TestPlatform::profileReadWrite() {
  testsupport::TempProgramFolder tmp;
  const QString ini = tmp.path() + "/a.ini";
  QVERIFY(!platform::Profile::Read(ini, "S", "k").has_value());
  // The blanks around the value are dropped by the time it is read back, while the one between the
  // two characters stays.
  QVERIFY(platform::Profile::Write(ini, "S", "k", "  值 一 "));
  QVERIFY(platform::Profile::Write(ini, "T", "x", "1"));
  QVERIFY(platform::Profile::Write(ini, "s", "K2", "2"));  // same section, other case
  QCOMPARE(*platform::Profile::Read(ini, "S", "K"), QString("值 一"));
  QCOMPARE(*platform::Profile::Read(ini, "S", "k2"), QString("2"));
  QCOMPARE(platform::Profile::Sections(ini), QStringList({"S", "T"}));
  QVERIFY(platform::Profile::Write(ini, "S", "k", "new"));
  QCOMPARE(*platform::Profile::Read(ini, "S", "k"), QString("new"));
  // A missing folder makes the write fail; it is not created on the way.
  QVERIFY(!platform::Profile::Write(tmp.path() + "/missing/b.ini", "S", "k", "v"));
}

void TestPlatform::registryKeysAndValues() {
  testsupport::TempProgramFolder tmp;
  using namespace platform::Registry;
  const QString base = "SOFTWARE\\Orvasoft\\tvbath\\Postion";
  QVERIFY(!KeyExists(base));
  QVERIFY(WriteDword(base + "\\frmMain", "State", 2));
  // Carriage returns must survive the round trip, the trailing one included.
  QVERIFY(WriteString(base + "\\frmLogin", "cmbUser", "a\rb\r"));
  QVERIFY(KeyExists(base));
  QCOMPARE(ReadValue(base + "\\FRMMAIN", "state")->dword, 2);
  QCOMPARE(ReadValue(base + "\\frmLogin", "cmbUser")->text, QString("a\rb\r"));
  QCOMPARE(SubKeys(base).size(), 2);
  QVERIFY(!DeleteKey(base));  // has sub-keys
  QVERIFY(DeleteKey(base + "\\frmMain"));
  QVERIFY(!ReadValue(base + "\\frmMain", "State").has_value());
}

void TestPlatform::safeJoin_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("inside");
  QTest::newRow("plain") << "a.bak" << true;
  QTest::newRow("sub") << "x/a.bak" << true;
  QTest::newRow("climb") << "../a.bak" << false;
  // One level down and two up ends above the base, although the name does not start with "..".
  QTest::newRow("hidden climb") << "x/../../a.bak" << false;
  QTest::newRow("absolute") << "/etc/passwd" << false;
  QTest::newRow("empty") << "" << false;
}

void TestPlatform::safeJoin() {
  QFETCH(QString, name);
  QFETCH(bool, inside);
  // An empty result means refusal, so the test compares acceptance and not the joined path itself.
  QCOMPARE(!platform::SafeJoin("/srv/data", name).isEmpty(), inside);
}

TV_TEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
