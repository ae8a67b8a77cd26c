// Platform names, font lists, a file into a binary field, row counts.

#include <QComboBox>
#include <QFontDatabase>
#include <QtTest>

#include "core/DbGlobals.h"
#include "params/mdlSystemPlatform.h"
#include "params/ui/FontLists.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

using namespace params::mdlSystem;

// Covers helpers that share little but this fixture. The field and row-count tests work on one
// small table in core::gDbAdo, built by initTestCase(), while the font and version tests need no
// database.
class TestSystemPlatform : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase();
  // Lets go of the database before the temporary folder that holds its file is removed with the
  // test object.
  void cleanupTestCase() { core::gDbAdo.reset(); }
  void winVerName_data();
  void winVerName();
  void thisPlatform();
  void fontNames();
  void fontSizes();
  void picToField_data();
  void picToField();
  void recCount();

 private:
  QTemporaryDir dir_;
};

void TestSystemPlatform::initTestCase() {
  core::gDbAdo = std::make_shared<core::DbTool>();
  core::gDbAdo->SetFileName(dir_.path() + QStringLiteral("/a.sys"));
  QVERIFY(core::gDbAdo->CreateNew());
  // The Kind values 1, 2, 2 give recCount() its numbers: 3 rows in all, 2 with Kind 2, none with
  // Kind 9. ContB starts out as null.
  QVERIFY(core::gDbAdo->ExecuteScript(QStringLiteral("CREATE TABLE Att (ID INTEGER PRIMARY KEY, Kind INTEGER, ContB BLOB);\n"
                                                     "INSERT INTO Att (ID, Kind) VALUES (1, 1);\n"
                                                     "INSERT INTO Att (ID, Kind) VALUES (2, 2);\n"
                                                     "INSERT INTO Att (ID, Kind) VALUES (3, 2);\n")));
}

// Platform 2 is the NT line and 1 the Windows 95 line. An unlisted version on a known platform
// gives an empty name, while an unknown platform gives Failed, even with the numbers of Windows 7.
void TestSystemPlatform::winVerName_data() {
  QTest::addColumn<int>("platformId");
  QTest::addColumn<int>("major");
  QTest::addColumn<int>("minor");
  QTest::addColumn<QString>("name");
  QTest::newRow("7") << 2 << 6 << 1 << "Windows 7";
  QTest::newRow("xp") << 2 << 5 << 1 << "Windows XP";
  QTest::newRow("5.3 unlisted") << 2 << 5 << 3 << "";
  QTest::newRow("nt4") << 2 << 4 << 0 << "Windows NT 4.0";
  QTest::newRow("98") << 1 << 4 << 10 << "Windows 98";
  QTest::newRow("me") << 1 << 4 << 90 << "Windows Mellinnium";
  QTest::newRow("other platform") << 3 << 6 << 1 << "Failed";
}

void TestSystemPlatform::winVerName() {
  QFETCH(int, platformId);
  QFETCH(int, major);
  QFETCH(int, minor);
  QFETCH(QString, name);
  QCOMPARE(WinVerName(platformId, major, minor), name);
}

void TestSystemPlatform::thisPlatform() {
  QVERIFY(!IsWow64());
  QCOMPARE(GetWinMajorVer(), 0);
  // Compared with what Qt reports at run time, so no system name is fixed in the test.
  QCOMPARE(GetWinVerName(), QSysInfo::prettyProductName());
}

void TestSystemPlatform::fontNames() {
  QComboBox box;
  LoadFontNameList(&box);
  const QStringList families = QFontDatabase::families();
  QCOMPARE(box.count(), families.size());
  // Checked only where the font is installed; elsewhere the selection is left open.
  if (families.contains(QStringLiteral("宋体"))) QCOMPARE(box.currentText(), QStringLiteral("宋体"));
}

void TestSystemPlatform::fontSizes() {
  QComboBox box;
  LoadFontSizeList(&box);
  QCOMPARE(box.count(), 30);
  QCOMPARE(box.currentIndex(), 11);
  QCOMPARE(box.currentText(), QStringLiteral("小五"));
  QCOMPARE(box.currentData().toInt(), 36);
  QCOMPARE(box.itemText(14), QStringLiteral("8"));
  QCOMPARE(box.itemData(2).toInt(), 105);  // 一号 is 26.25 points
  QCOMPARE(box.itemData(4).toInt(), 87);   // 二号 is 21.75 points
  QCOMPARE(box.itemText(29), QStringLiteral("36"));
  QCOMPARE(box.itemData(29).toInt(), 144);
}

// 2048 is a multiple of 1024 and 2500 is not, so a copy made in blocks would be tested with and
// without a remainder; one byte is the smallest file with content.
void TestSystemPlatform::picToField_data() {
  QTest::addColumn<int>("size");
  QTest::newRow("2500 bytes") << 2500;
  QTest::newRow("2048 bytes") << 2048;
  QTest::newRow("one byte") << 1;
}

void TestSystemPlatform::picToField() {
  QFETCH(int, size);
  QByteArray bytes(size, Qt::Uninitialized);
  // The pattern wraps at 256, so the larger files contain zero bytes, and a value cut off at the
  // first zero would be noticed.
  for (int i = 0; i < size; ++i) bytes[i] = char(i * 7 + 3);
  const QString path = dir_.path() + QStringLiteral("/pic.bin");
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  f.close();
  auto rs = core::gDbAdo->OpenRecordset(QStringLiteral("Select * From Att Where ID = 1"));
  // The call only places the bytes in the current row. Update() writes them, and the fresh query
  // below proves that they arrived.
  QVERIFY(SavePicToField(*rs, QStringLiteral("ContB"), path));
  QVERIFY(rs->Update());
  QCOMPARE(core::gDbAdo->Scalar(QStringLiteral("Select ContB From Att Where ID = 1")).toByteArray(), bytes);

  // An empty file: a message, the field as it was.
  testsupport::ScriptedPrompter prompter;
  const QString empty = dir_.path() + QStringLiteral("/empty.bin");
  QFile e(empty);
  QVERIFY(e.open(QIODevice::WriteOnly));
  e.close();
  auto again = core::gDbAdo->OpenRecordset(QStringLiteral("Select * From Att Where ID = 1"));
  // An empty file counts as handled: the result is true, the operator is told, and no edit is left
  // pending on the row.
  QVERIFY(SavePicToField(*again, QStringLiteral("ContB"), empty));
  QCOMPARE(prompter.lastMessage(), empty + QStringLiteral(" 无 内 容 或 不 存 在 !"));
  QVERIFY(!again->EditPending());
  // A missing file fails without a message.
  prompter.clear();
  QVERIFY(!SavePicToField(*again, QStringLiteral("ContB"), dir_.path() + QStringLiteral("/none.bin")));
  QVERIFY(prompter.asked().isEmpty());
  // The file is there this time, so the failure comes from the field name.
  QVERIFY(!SavePicToField(*again, QStringLiteral("NoField"), path));
}

void TestSystemPlatform::recCount() {
  QCOMPARE(GetRecCount(*core::gDbAdo, QStringLiteral("Att")), 3);
  QCOMPARE(GetRecCount(*core::gDbAdo, QStringLiteral("Att Where Kind = 2")), 2);
  QCOMPARE(GetRecCount(*core::gDbAdo, QStringLiteral("Att Where Kind = 9")), 0);
  // The condition can be part of the table text, as above, or be passed apart with its values
  // bound to the question marks. Both ways must give 2.
  QCOMPARE(GetRecCount(*core::gDbAdo, QStringLiteral("Att"), QStringLiteral("Kind = ?"), {2}), 2);
  QCOMPARE(GetRecCount(*core::gDbAdo, QStringLiteral("Atx")), 0);  // misspelt: 0, nothing shown
}

TV_TEST_MAIN(TestSystemPlatform)
#include "tst_systemplatform.moc"
