// A grid written as an Excel workbook: the header captions and the rows of
// the shown columns, numbers as numbers, and a failed write that leaves the
// file that was there.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "catalogue/GridExcel.h"
#include "grid/FlexGridModel.h"
#include "support/TestRegistry.h"

namespace {

// Code, Name, Amount (numeric), ID (hidden); two components.
void FillBom(grid::FlexGridModel& g) {
  g.setCols(4);
  g.setRows(3);
  g.setFixedRows(1);
  const char* keys[] = {"Code", "Name", "Amount", "ID"};
  const char* captions[] = {"编码", "名称", "数量", "ID"};
  for (int c = 0; c < 4; ++c) {
    g.setColKey(c, QString::fromLatin1(keys[c]));
    g.setTextMatrix(0, c, QString::fromUtf8(captions[c]));
  }
  g.setColDataType(2, 5);
  g.setColHidden(3, true);
  const QStringList rows[] = {{"0501", "O'Brien 瓶", "2.5", "17"}, {"0502", "盖", "12abc", "18"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) g.setTextMatrix(r + 1, c, rows[r][c]);
}

QString Unzipped(const QString& xlsx) {
  const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
  if (unzip.isEmpty()) return {};
  QProcess p;
  p.start(unzip, {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml"),
                  QStringLiteral("xl/worksheets/sheet1.xml")});
  p.waitForFinished();
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class TestGridExcel : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void shownColumnsWithNumbers();
  void failedWriteKeepsTheOldFile();
};

void TestGridExcel::shownColumnsWithNumbers() {
  QTemporaryDir dir;
  grid::FlexGridModel g;
  FillBom(g);
  const QString path = dir.filePath(QStringLiteral("物料结构(BOM).xlsx"));
  QString error;
  QVERIFY2(catalogue::WriteGridXlsx(g, path, QStringLiteral("物料结构(BOM)"), &error), qPrintable(error));
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.read(2), QByteArray("PK"));
  QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
  const QString xml = Unzipped(path);
  if (xml.isEmpty()) QSKIP("unzip is not installed");
  for (const char* text : {"编码", "名称", "数量", "0501", "Brien 瓶", "12abc"})
    QVERIFY2(xml.contains(QString::fromUtf8(text)), text);
  // The amount is a number; the text that is no number stays text; the
  // hidden ID column is left out.
  QVERIFY(xml.contains(QStringLiteral("<v>2.5</v>")));
  QVERIFY(!xml.contains(QStringLiteral("<v>17</v>")));
  QVERIFY(!xml.contains(QStringLiteral(">ID<")));
}

void TestGridExcel::failedWriteKeepsTheOldFile() {
  QTemporaryDir dir;
  grid::FlexGridModel g;
  FillBom(g);
  // The target's folder does not exist: nothing is written.
  const QString missing = dir.filePath(QStringLiteral("no/such/folder/bom.xlsx"));
  QString error;
  QVERIFY(!catalogue::WriteGridXlsx(g, missing, QStringLiteral("bom"), &error));
  QVERIFY(!error.isEmpty());
  QVERIFY(!QFile::exists(missing));
  // An existing file is replaced only by a complete one: while the
  // workbook cannot be finished (its part file is blocked) the old stays.
  const QString path = dir.filePath(QStringLiteral("bom.xlsx"));
  {
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  QVERIFY(QDir().mkpath(path + QStringLiteral(".part")));
  QVERIFY(!catalogue::WriteGridXlsx(g, path, QStringLiteral("bom"), &error));
  {
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
  }
  QVERIFY(QDir().rmdir(path + QStringLiteral(".part")));
  QVERIFY2(catalogue::WriteGridXlsx(g, path, QStringLiteral("bom"), &error), qPrintable(error));
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.read(2), QByteArray("PK"));
}

TV_TEST_GUILESS_MAIN(TestGridExcel)
#include "tst_gridexcel.moc"
