// Access files through mdbtools: no real file is at hand here, so the
// adapter meets damaged and random ones. Each gives one clear reason and no
// rows, and the program keeps running; without mdbtools they are refused.

#include <QtTest>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "support/TestRegistry.h"
#include "transfer/helpers/TestFiles.h"
#include "transfer/ImportSource.h"
#include "transfer/MdbSource.h"

namespace {

// The first bytes of a Jet 4 file: page 0's kind and the format's name.
QByteArray JetHead() { return QByteArray("\0\x01\0\0Standard Jet DB\0\x01\0\0\0", 24); }

}  // namespace

class TestMdbSource : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { QVERIFY(dir_.isValid()); }
  void damagedFilesGiveOneReason_data();
  void damagedFilesGiveOneReason();

 private:
  QTemporaryDir dir_;
};

void TestMdbSource::damagedFilesGiveOneReason_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<int>("seed");
  QTest::newRow("empty file") << "empty" << 0;
  QTest::newRow("text named mdb") << "text" << 0;
  QTest::newRow("header only") << "head" << 0;
  QTest::newRow("header and a zero page") << "zeros" << 0;
  for (int seed = 1; seed <= 16; ++seed)
    QTest::newRow(qPrintable(QStringLiteral("header and random pages, seed %1").arg(seed))) << "random" << seed;
}

void TestMdbSource::damagedFilesGiveOneReason() {
  QFETCH(QString, kind);
  QFETCH(int, seed);
  QByteArray bytes;
  if (kind == QLatin1String("text")) bytes = "not a database at all";
  else if (kind == QLatin1String("head")) bytes = JetHead();
  else if (kind == QLatin1String("zeros")) bytes = JetHead() + QByteArray(4096 - 24, '\0');
  else if (kind == QLatin1String("random")) {
    QRandomGenerator random{quint32(seed)};
    bytes = JetHead();
    bytes.resize(4096 * (1 + seed % 4));
    for (qsizetype i = 24; i < bytes.size(); ++i) bytes[i] = char(random.bounded(256));
  }
  const QString path = dir_.filePath(QStringLiteral("%1-%2.mdb").arg(kind).arg(seed));
  QVERIFY(transfertest::WriteBytes(path, bytes));
  QString error;
  const auto tables = transfer::ImportSourceSheets(path, &error);
  if (tables) {
    // A page that parses as a catalogue: whatever it names, reading gives
    // rows or one reason.
    for (const QString& t : *tables) {
      QString why;
      const auto rows = transfer::ReadImportSource(path, t, &why);
      QCOMPARE(rows.has_value(), why.isEmpty());
    }
    return;
  }
  QVERIFY2(error.contains(QStringLiteral("Access")), qPrintable(error));
  error.clear();
  QVERIFY(!transfer::ReadImportSource(path, {}, &error));
  QVERIFY2(error.contains(QStringLiteral("Access")), qPrintable(error));
  if (!transfer::MdbReadable()) QVERIFY(error.startsWith(QStringLiteral("不能读取Access数据库")));
}

TV_TEST_GUILESS_MAIN(TestMdbSource)
#include "tst_mdbsource.moc"
