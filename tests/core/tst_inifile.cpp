/*
 * Checks how clsIniFile writes texts to an INI file and reads them back: byte limits, blanks,
 * defaults, number reading and error texts. Most tests take a writable instance from bound(),
 * write a key and read it through ReadString, ReadStringEx or ReadInt. ErrorMsg stays on the
 * instance between calls, so some tests set or clear it before the call they judge. The temporary
 * folder lasts as long as the test object, while the file in it is removed between tests.
 */
#include <QtTest>

#include "core/clsIniFile.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using core::clsIniFile;

class TestIniFile : public QObject {
  Q_OBJECT
 private:
  testsupport::TempProgramFolder folder_;
  QString path() const { return folder_.path() + QStringLiteral("/SysInfo.ini"); }
  // The second argument of SpecifyIni allows writing; the instances returned here all name the
  // same file, so a second one reads what the first wrote.
  clsIniFile bound() const {
    clsIniFile ini;
    ini.SpecifyIni(path(), true);
    return ini;
  }
  static int utf8Size(const QString& s) { return int(s.toUtf8().size()); }

 private Q_SLOTS:
  // QtTest calls this after each test function and each data row. Without it a key left by one row
  // would still be there for the next, and the tests of missing keys would find it.
  void cleanup() { QFile::remove(path()); }

  void longValuesAreCutToTheByteLimits_data();
  void longValuesAreCutToTheByteLimits();
  void trailingBlanksOfTheCutAreRemoved();
  void chineseValuesComeBackExactly();
  void missingOrEmptyKeysGiveTheDefaultUnchanged();
  void readInt_data();
  void readInt();
  void unboundInstance();
  void writeIntoMissingFolderFails();
  void pathIsTrimmedAndInstancesShareTheFile();
};

void TestIniFile::longValuesAreCutToTheByteLimits_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("readString");
  QTest::addColumn<QString>("readStringEx");
  const QString ascii = QString(600, 'x');
  QTest::newRow("600 ascii bytes") << ascii << QString(255, 'x') << QString(511, 'x');
  // 200 characters of three bytes: 85 fit in 255 bytes, 170 in 511 (the 171st would be cut in half).
  const QString han = QString(200, QChar(0x6D17));
  QTest::newRow("600 bytes of Chinese") << han << QString(85, QChar(0x6D17)) << QString(170, QChar(0x6D17));
  // One byte before the three-byte characters shifts the cut: 1 + 84 * 3 = 253, and an 85th would
  // need 256 of the 255 bytes, while 1 + 170 * 3 is exactly 511.
  const QString mixed = 'a' + han;
  QTest::newRow("mixed, cut would split a character")
      << mixed << 'a' + QString(84, QChar(0x6D17)) << 'a' + QString(170, QChar(0x6D17));
}

void TestIniFile::longValuesAreCutToTheByteLimits() {
  QFETCH(QString, value);
  QFETCH(QString, readString);
  QFETCH(QString, readStringEx);
  clsIniFile ini = bound();
  QVERIFY(ini.WriteString("SysInfo", "Long", value));
  // ReadString stops at 255 bytes and ReadStringEx at 511, so both must read the same stored value
  // and the longer one shows that nothing was lost in writing up to there.
  const QString s = ini.ReadString("SysInfo", "Long");
  const QString ex = ini.ReadStringEx("SysInfo", "Long", "dft").toString();
  QCOMPARE(s, readString);
  QCOMPARE(ex, readStringEx);
  QVERIFY(utf8Size(s) <= 255);
  QVERIFY(utf8Size(ex) <= 511);
}

// The 508 letters and three blanks fill the 511 bytes exactly, so the cut drops every b and leaves
// the blanks at the end. Trimming must come after the cut: done before it, the blanks would still
// stand inside the text and survive.
void TestIniFile::trailingBlanksOfTheCutAreRemoved() {
  clsIniFile ini = bound();
  QVERIFY(ini.WriteString("SysInfo", "Key", QString(508, 'a') + QStringLiteral("   ") + QString(40, 'b')));
  QCOMPARE(ini.ReadStringEx("SysInfo", "Key", 0).toString(), QString(508, 'a'));
}

void TestIniFile::chineseValuesComeBackExactly() {
  clsIniFile ini = bound();
  const QString value = QStringLiteral("技术支持：洗浴管理系统");
  QVERIFY(ini.WriteString("SysInfo", "TelePhone", value));
  QCOMPARE(ini.ReadString("SysInfo", "TelePhone"), value);
  QCOMPARE(ini.ReadStringEx("SysInfo", "TelePhone", QString()).toString(), value);
  // Blanks around a value do not come back, so a text whose outer blanks matter cannot be kept
  // this way.
  QVERIFY(ini.WriteString("SysInfo", "Padded", QStringLiteral("  值  ")));
  QCOMPARE(ini.ReadStringEx("SysInfo", "Padded", QString()).toString(), QStringLiteral("值"));
}

// The default comes back as the QVariant that was passed, with its type: the int 0 stays an Int
// and 2.5 a Double, not their texts. ReadString takes no default and gives an empty text in the
// same cases.
void TestIniFile::missingOrEmptyKeysGiveTheDefaultUnchanged() {
  clsIniFile ini = bound();
  // Missing file, then missing key, then a key written as the empty text.
  QVariant v = ini.ReadStringEx("DBSet", "DBType", 0);
  QCOMPARE(v.typeId(), int(QMetaType::Int));
  QCOMPARE(v.toInt(), 0);
  QCOMPARE(ini.ReadString("DBSet", "DBType"), QString());
  QVERIFY(ini.WriteString("DBSet", "Other", "1"));
  QCOMPARE(ini.ReadStringEx("DBSet", "DBUser", QStringLiteral("sa")).toString(), QStringLiteral("sa"));
  // A key written empty counts as missing, so a caller cannot tell the two apart and gets its
  // default for both.
  QVERIFY(ini.WriteString("DBSet", "DBUser", QString()));
  v = ini.ReadStringEx("DBSet", "DBUser", 2.5);
  QCOMPARE(v.typeId(), int(QMetaType::Double));
  QCOMPARE(v.toDouble(), 2.5);
  QCOMPARE(ini.ReadString("DBSet", "DBUser"), QString());
}

// The errorMsg column holds what ErrorMsg must be after the read: "kept" where ReadInt leaves it
// alone. A text without a number reads as 0 with no message, and "12abc" gives its leading 12; a
// missing or empty key also gives 0 but sets the message, which is how a caller tells it from a
// stored 0.
void TestIniFile::readInt_data() {
  QTest::addColumn<bool>("write");
  QTest::addColumn<QString>("value");
  QTest::addColumn<int>("expected");
  QTest::addColumn<QString>("errorMsg");
  const QString kept = QStringLiteral("kept");
  QTest::newRow("zero") << true << "0" << 0 << kept;
  QTest::newRow("one") << true << "1" << 1 << kept;
  QTest::newRow("not a number") << true << "abc" << 0 << kept;
  QTest::newRow("leading number") << true << "12abc" << 12 << kept;
  QTest::newRow("negative") << true << "-5" << -5 << kept;
  QTest::newRow("missing") << false << "" << 0 << QStringLiteral("不能读取");
  QTest::newRow("empty value") << true << "" << 0 << QStringLiteral("不能读取");
}

void TestIniFile::readInt() {
  QFETCH(bool, write);
  QFETCH(QString, value);
  QFETCH(int, expected);
  QFETCH(QString, errorMsg);
  clsIniFile ini = bound();
  // Another key makes sure the file and its section exist, so the "missing" row tests a missing
  // key and not a missing file.
  QVERIFY(ini.WriteString("SysInfo", "Other", "x"));
  if (write) QVERIFY(ini.WriteString("SysInfo", "RunInfo", value));
  ini.ErrorMsg = QStringLiteral("kept");
  QCOMPARE(ini.ReadInt("SysInfo", "RunInfo"), expected);
  QCOMPARE(ini.ErrorMsg, errorMsg);
}

void TestIniFile::unboundInstance() {
  clsIniFile ini;
  // With no file bound the default is not used: the result is an empty text and not the 1 passed
  // in.
  QCOMPARE(ini.ReadStringEx("SysInfo", "RunInfo", 1), QVariant(QString()));
  QCOMPARE(ini.ErrorMsg, QStringLiteral("没有指定 INI 文件"));
  // Cleared so that the message compared next must come from ReadString itself.
  ini.ErrorMsg.clear();
  QCOMPARE(ini.ReadString("SysInfo", "RunInfo"), QString());
  QCOMPARE(ini.ErrorMsg, QStringLiteral("没有指定 INI 文件"));

  // Writing is not allowed here and the message is that of a missing file name; the blank path
  // below, with writing allowed, fails with the general write message instead.
  ini.SpecifyIni(QString(), false);
  QVERIFY(!ini.WriteString("SysInfo", "RunInfo", "1"));
  QCOMPARE(ini.ErrorMsg, QStringLiteral("没有指定 INI 文件"));
  // Allowed writes with no file bound store nothing anywhere.
  ini.SpecifyIni(QStringLiteral("   "), true);
  QVERIFY(!ini.WriteString("SysInfo", "RunInfo", "1"));
  QCOMPARE(ini.ErrorMsg, QStringLiteral("写入失败"));
}

// A failed write must not create the folder on the way, and the same instance must work again once
// it is bound to a path that exists.
void TestIniFile::writeIntoMissingFolderFails() {
  clsIniFile ini;
  ini.SpecifyIni(folder_.path() + QStringLiteral("/missing/Config.ini"), true);
  QVERIFY(!ini.WriteString("S", "K", "V"));
  QCOMPARE(ini.ErrorMsg, QStringLiteral("写入失败"));
  QVERIFY(!QFileInfo::exists(folder_.path() + QStringLiteral("/missing")));
  // A later good write clears the message.
  ini.SpecifyIni(path(), true);
  QVERIFY(ini.WriteString("S", "K", "V"));
  QCOMPARE(ini.ErrorMsg, QString());
}

// Neither instance may keep values in memory: b reads the 2 that a wrote, and a then reads the 3
// that b put over it.
void TestIniFile::pathIsTrimmedAndInstancesShareTheFile() {
  clsIniFile a;
  a.SpecifyIni("  " + path() + "  ", true);
  QCOMPARE(a.path(), path());
  clsIniFile b = bound();
  QVERIFY(a.WriteString("ToolBar", "ToolBarCount", "2"));
  QCOMPARE(b.ReadInt("ToolBar", "ToolBarCount"), 2);
  QVERIFY(b.WriteString("ToolBar", "ToolBarCount", "3"));
  QCOMPARE(a.ReadString("ToolBar", "ToolBarCount"), QStringLiteral("3"));
}

TV_TEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
