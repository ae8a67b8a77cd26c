// The sectioned data file: what a writer puts in comes back to a reader in
// the same order, section by section; the header and the index sit where the
// format puts them; a file of another kind is refused.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <QtTest>

#include "core/clsBinaryFile.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using core::clsBinaryFile;

class TestBinaryFile : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void valuesComeBackSectionBySection();
  void headerFields_data();
  void headerFields();
  void emptyFileIsHeaderMarkAndEmptyIndex();
  void rewritingKeepsOnePreviousVersion();
  void otherFilesAreRefused_data();
  void otherFilesAreRefused();
  void sectionLookups();
  void emptyValuesReadEmpty();

 private:
  // One folder serves all tests of the class, so each test uses its own file names. The rows of
  // headerFields share h.dat and therefore also write over an existing file.
  testsupport::TempProgramFolder tmp_;
  QString path(const QString& name) const { return tmp_.path() + '/' + name; }
};

void TestBinaryFile::valuesComeBackSectionBySection() {
  QImage pic(4, 3, QImage::Format_RGB32);
  pic.fill(QColor(10, 200, 30));
  {
    clsBinaryFile f;
    QCOMPARE(f.OpenFileForWrite(path("v.dat")), 0);
    f.FileType = "Goods";
    f.AddSect("Head");
    f.WriteBool(true);
    f.WriteBool(false);
    f.WriteLong(-123456789);
    f.WriteDouble(3.25);
    f.WriteString(QStringLiteral("桑拿 sauna"));
    f.AddSect("Body");
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    f.WriteBinary(QByteArray("\x00\x01\xFF", 3));
    f.WritePicture(pic);
    f.WriteLong(42);
    f.CloseFile();
  }
  clsBinaryFile r;
  QCOMPARE(r.OpenFileForRead(path("v.dat")), 0);
  QVERIFY(r.IsOpening());
  QVERIFY(r.IsLoading());
  QCOMPARE(r.SectCount(), 2);
  // Read the second section first: positions come from the index.
  QVERIFY(r.GotoSect("Body"));
  QCOMPARE(r.ReadBinary(), QByteArray("\x00\x01\xFF", 3));
  const QImage back = r.ReadPicture();
  QCOMPARE(back.size(), pic.size());
  QCOMPARE(back.pixelColor(2, 1), QColor(10, 200, 30));
  QCOMPARE(r.ReadLong(), 42);
  // IndexBlock counts sections from 1, so this goes back to "Head" after "Body" has been read.
  QVERIFY(r.IndexBlock(1));
  QCOMPARE(r.ReadBool(), true);
  QCOMPARE(r.ReadBool(), false);
  QCOMPARE(r.ReadLong(), -123456789);
  QCOMPARE(r.ReadDouble(), 3.25);
  QCOMPARE(r.ReadString(), QStringLiteral("桑拿 sauna"));
  r.CloseFile();
  QVERIFY(!r.IsOpening());
  QVERIFY(r.IsLoading());  // the flag outlives the close
}

void TestBinaryFile::headerFields_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("pwdAll");
  QTest::addColumn<QString>("pwdRead");
  QTest::newRow("ascii passwords") << "tvMtl" << "Secret-1!" << "ro pass";
  QTest::newRow("empty passwords") << "" << "" << "";
  QTest::newRow("chinese texts") << "商品" << "密码" << "只读";
}

void TestBinaryFile::headerFields() {
  QFETCH(QString, type);
  QFETCH(QString, pwdAll);
  QFETCH(QString, pwdRead);
  {
    clsBinaryFile f;
    QCOMPARE(f.OpenFileForWrite(path("h.dat")), 0);
    f.FileType = type;
    f.VerMajor = 3;
    f.VerMinor = -7;
    f.PwdAccessAll = pwdAll;
    f.PwdReadOnly = pwdRead;
    f.CloseFile();
  }
  const QByteArray bytes = tmp_.readFile("h.dat");
  // The signature is compared with its zero padding, all 16 bytes. The versions are read as
  // little-endian at fixed offsets, so the check does not depend on the byte order of the machine.
  QCOMPARE(bytes.left(16), QByteArray("Qulmor DATA\0\0\0\0\0", 16));
  QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 32), 3);
  QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 36), -7);
  // The passwords are not in the file as typed.
  if (!pwdAll.isEmpty()) QVERIFY(!bytes.contains(pwdAll.toUtf8()));

  clsBinaryFile r;
  QCOMPARE(r.OpenFileForRead(path("h.dat")), 0);
  QCOMPARE(r.FileType, type);
  QCOMPARE(r.VerMajor, 3);
  QCOMPARE(r.VerMinor, -7);
  QCOMPARE(r.PwdAccessAll, pwdAll);
  QCOMPARE(r.PwdReadOnly, pwdRead);
}

void TestBinaryFile::emptyFileIsHeaderMarkAndEmptyIndex() {
  clsBinaryFile f;
  QCOMPARE(f.OpenFileForWrite(path("e.dat")), 0);
  f.AddSect("First");  // right after opening the position is 1025
  f.CloseFile();
  const QByteArray bytes = tmp_.readFile("e.dat");
  // 1024 bytes of header, a mark of 16 bytes 0xFF and one index entry of 16 bytes make 1056.
  QCOMPARE(bytes.size(), 1024 + 16 + 16);
  QCOMPARE(bytes.mid(1024, 16), QByteArray(16, char(0xFF)));
  QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 64), 1);
  // Positions in the file count from 1: the index starts at byte offset 1040, after header and
  // mark, and is stored as 1041.
  QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 68), 1024 + 16 + 1);
  // The last four bytes of the index entry hold the section's position. 1025 is offset 1024, where
  // the mark already stands because the section has no values.
  QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 1040 + 12), 1025);

  clsBinaryFile none;
  QCOMPARE(none.OpenFileForWrite(path("n.dat")), 0);
  none.CloseFile();
  const QByteArray empty = tmp_.readFile("n.dat");
  // Without a section there is no index entry: 1024 + 16 = 1040 bytes, and the section count at
  // offset 64 is 0.
  QCOMPARE(empty.size(), 1040);
  QCOMPARE(qFromLittleEndian<qint32>(empty.constData() + 64), 0);
}

void TestBinaryFile::rewritingKeepsOnePreviousVersion() {
  // The third write moves version 2 to k.da$ and drops version 1, so the two files end with 2 and
  // 3.
  for (qint32 v : {1, 2, 3}) {
    clsBinaryFile f;
    QCOMPARE(f.OpenFileForWrite(path("k.dat")), 0);
    f.AddSect("V");
    f.WriteLong(v);
    f.CloseFile();
  }
  clsBinaryFile r;
  QCOMPARE(r.OpenFileForRead(path("k.da$")), 0);
  QVERIFY(r.GotoSect("V"));
  QCOMPARE(r.ReadLong(), 2);
  QCOMPARE(r.OpenFileForRead(path("k.dat")), 0);
  QVERIFY(r.GotoSect("V"));
  QCOMPARE(r.ReadLong(), 3);
}

void TestBinaryFile::otherFilesAreRefused_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<int>("error");
  QTest::newRow("another signature") << QByteArray(2048, 'x') << int(clsBinaryFile::kWrongFileType);
  // Full signature length with one letter missing, so the read succeeds and it is the comparison
  // that refuses the file.
  QTest::newRow("signature cut short") << QByteArray("Qulmor DAT\0\0\0\0\0\0", 16) << int(clsBinaryFile::kWrongFileType);
  // Six bytes cannot fill the 16-byte signature, so this gives a different error from a signature
  // that was read and did not match.
  QTest::newRow("shorter than the signature") << QByteArray("Qulmor") << 62;
}

void TestBinaryFile::otherFilesAreRefused() {
  QFETCH(QByteArray, content);
  QFETCH(int, error);
  QVERIFY(tmp_.writeFile("o.dat", content));
  clsBinaryFile r;
  QCOMPARE(r.OpenFileForRead(path("o.dat")), error);
  QVERIFY(!r.IsOpening());
  QCOMPARE(r.OpenFileForRead(path("missing.dat")), 53);
  QVERIFY(!r.IsOpening());
}

void TestBinaryFile::sectionLookups() {
  {
    clsBinaryFile f;
    QCOMPARE(f.OpenFileForWrite(path("s.dat")), 0);
    f.AddSect("A");
    f.WriteLong(1);
    f.AddSect("A");
    f.WriteLong(2);
    f.AddSect("LongerThanEleven");
    f.WriteLong(3);
    f.CloseFile();
  }
  clsBinaryFile r;
  QCOMPARE(r.OpenFileForRead(path("s.dat")), 0);
  // Section names are cut to 11 characters. Numbers outside 1 to 3 give an empty name, not a
  // failure.
  QCOMPARE(r.SectName(3), QStringLiteral("LongerThanE"));
  QCOMPARE(r.SectName(0), QString());
  QCOMPARE(r.SectName(4), QString());
  QVERIFY(!r.IndexBlock(4));
  QVERIFY(r.GotoSect("A"));
  QCOMPARE(r.ReadLong(), 1);  // the first of the two
  // After the first value the reader stands at the start of the second "A". Had the failed lookup
  // moved it, the next read would not give 2.
  QVERIFY(!r.GotoSect("a"));  // case counts; the position stays
  QCOMPARE(r.ReadLong(), 2);
}

void TestBinaryFile::emptyValuesReadEmpty() {
  {
    clsBinaryFile f;
    QCOMPARE(f.OpenFileForWrite(path("z.dat")), 0);
    f.AddSect("Z");
    f.WriteString(QString());
    f.WriteBinary(QByteArray());
    f.WritePicture(QImage());
    f.CloseFile();
  }
  clsBinaryFile r;
  QCOMPARE(r.OpenFileForRead(path("z.dat")), 0);
  QVERIFY(r.GotoSect("Z"));
  // The values are read in the order they were written; each empty one must leave the reader
  // exactly where the next begins.
  QCOMPARE(r.ReadString(), QString());
  QCOMPARE(r.ReadBinary(), QByteArray());
  QVERIFY(r.ReadPicture().isNull());
  // Past the values the index begins; past the file a read reports its failure.
  QVERIFY(r.IndexBlock(1));
  QVERIFY(r.GotoSect("Z"));
  // A hundred reads run well past the end of this short file. ok starts as true, so the false
  // checked below can only come from the last read.
  for (int i = 0; i < 100; ++i) r.ReadLong();
  bool ok = true;
  r.ReadLong(&ok);
  QVERIFY(!ok);
}

TV_TEST_GUILESS_MAIN(TestBinaryFile)
#include "tst_binaryfile.moc"
