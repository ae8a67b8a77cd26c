// The workbook automation over an in-memory book: row heights in twips
// through the screen's twips per pixel, margins and page breaks that survive
// a save, a save that touches only its own file, and an unreadable file
// that opens as false and is never written.

#include <QtTest>

#include <QCryptographicHash>
#include <QTemporaryDir>

#include "support/TestRegistry.h"
#include "transfer/XlsxReader.h"
#include "transfer/XlsxWriter.h"
#include "transfer/clsExcel.h"

namespace {

QByteArray ExcelFileHash(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

bool MakeBook(const QString& path, const QString& text) {
  transfer::Workbook b;
  transfer::Sheet s;
  s.name = QStringLiteral("Sheet1");
  s.SetValue(0, 0, text);
  b.sheets << s;
  return transfer::WriteXlsx(b, path);
}

}  // namespace

class TestClsExcel : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cleanup() { transfer::clsExcel::SetTwipsPerPixel(15); }
  void rowHeightsThroughTwipsPerPixel_data();
  void rowHeightsThroughTwipsPerPixel();
  void marginsAndBreaksSurviveTheSave();
  void closeWritesOnlyItsOwnBook();
  void unreadableFileOpensFalseAndStaysAsItWas_data();
  void unreadableFileOpensFalseAndStaysAsItWas();
  void cellsBeyondColumnZ();

 private:
  QTemporaryDir dir_;
};

void TestClsExcel::rowHeightsThroughTwipsPerPixel_data() {
  QTest::addColumn<double>("twipsPerPixel");
  QTest::addColumn<double>("points");
  QTest::newRow("96 dpi") << 15.0 << 20.0;
  QTest::newRow("120 dpi") << 12.0 << 25.0;
}

void TestClsExcel::rowHeightsThroughTwipsPerPixel() {
  QFETCH(double, twipsPerPixel);
  QFETCH(double, points);
  transfer::clsExcel::SetTwipsPerPixel(twipsPerPixel);
  const QString path = dir_.filePath(QStringLiteral("rows.xlsx"));
  QVERIFY(MakeBook(path, QStringLiteral("a")));
  transfer::clsExcel x;
  QVERIFY(x.OpenExcelBook(path));
  x.SetRowHeight(1, 1, 10, 300);
  QCOMPARE(x.GetRowHeight(1, 5), 300.0);
  QVERIFY(x.CloseExcel(true));
  const auto s = transfer::ReadXlsxSheet(path, {});
  QVERIFY(s);
  QCOMPARE(s->rowHeights.size(), 10);
  QCOMPARE(s->rowHeights.value(0), points);
  QCOMPARE(s->rowHeights.value(9), points);
  QCOMPARE(s->Text(0, 0), QStringLiteral("a"));
}

void TestClsExcel::marginsAndBreaksSurviveTheSave() {
  const QString path = dir_.filePath(QStringLiteral("page.xlsx"));
  QVERIFY(MakeBook(path, QStringLiteral("p")));
  transfer::clsExcel x;
  QVERIFY(x.OpenExcelBook(path));
  x.SetPageSetupMargin(1, 1.1, 1.2, 0.4, 0.5, 0.25, 0.35);
  x.SetPageBreakByRow(1, 21);
  x.SetPageBreakByRow(1, 41);
  QVERIFY(x.CloseExcel(true));
  transfer::clsExcel y;
  QVERIFY(y.ReadPageSetupMarinByFileName(path));
  QCOMPARE(y.mTopMargin, 1.1);
  QCOMPARE(y.mBottomMargin, 1.2);
  QCOMPARE(y.mLeftMargin, 0.4);
  QCOMPARE(y.mRightMargin, 0.5);
  QCOMPARE(y.mHeaderMargin, 0.25);
  QCOMPARE(y.mFooterMargin, 0.35);
  const auto s = transfer::ReadXlsxSheet(path, {});
  QVERIFY(s);
  QCOMPARE(s->rowBreaks, (QList<int>{20, 40}));
}

void TestClsExcel::closeWritesOnlyItsOwnBook() {
  const QString mine = dir_.filePath(QStringLiteral("mine.xlsx"));
  const QString other = dir_.filePath(QStringLiteral("other.xlsx"));
  QVERIFY(MakeBook(mine, QStringLiteral("mine")));
  QVERIFY(MakeBook(other, QStringLiteral("other")));
  const QByteArray otherBefore = ExcelFileHash(other);
  transfer::clsExcel x;
  QVERIFY(x.OpenExcelBook(mine));
  x.SetCell(1, 2, 3, QStringLiteral("written"));
  QVERIFY(x.CloseExcel(true));
  QCOMPARE(ExcelFileHash(other), otherBefore);
  const auto s = transfer::ReadXlsxSheet(mine, {});
  QVERIFY(s);
  QCOMPARE(s->Text(1, 2), QStringLiteral("written"));
  QVERIFY(!x.IsOpen());
}

void TestClsExcel::unreadableFileOpensFalseAndStaysAsItWas_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("missing") << QByteArray();
  QTest::newRow("junk") << QByteArray("this is not a workbook");
  QTest::newRow("truncated zip") << QByteArray("PK\x03\x04\x14\0\0\0", 8);
}

void TestClsExcel::unreadableFileOpensFalseAndStaysAsItWas() {
  QFETCH(QByteArray, bytes);
  const QString path = dir_.filePath(QStringLiteral("bad%1.xlsx").arg(QTest::currentDataTag()));
  if (!bytes.isEmpty()) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  transfer::clsExcel x;
  QVERIFY(!x.OpenExcelBook(path));
  QVERIFY(!x.LastError().isEmpty());
  QCOMPARE(x.SheetCount(), 0);
  x.SetCell(1, 1, 1, QStringLiteral("lost"));
  QVERIFY(!x.CloseExcel(true));
  QCOMPARE(QFile::exists(path), !bytes.isEmpty());
  if (!bytes.isEmpty()) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
  }
  x.mTopMargin = 9;
  QVERIFY(!x.ReadPageSetupMarinByFileName(path));
  QCOMPARE(x.mTopMargin, 9.0);
  QVERIFY(!x.RunMarco(QStringLiteral("Macro1")));
}

void TestClsExcel::cellsBeyondColumnZ() {
  const QString path = dir_.filePath(QStringLiteral("wide.xlsx"));
  QVERIFY(MakeBook(path, QStringLiteral("w")));
  transfer::clsExcel x;
  QVERIFY(x.OpenExcelBook(path));
  x.SetCell(1, 1, 27, QStringLiteral("AA1"));
  x.SetCell(1, 3, 53, QStringLiteral("BA3"));
  QCOMPARE(x.GetCellValue(1, QStringLiteral("AA1")).toString(), QStringLiteral("AA1"));
  QCOMPARE(x.GetCellValue(1, QStringLiteral("ba3")).toString(), QStringLiteral("BA3"));
  QVERIFY(x.CloseExcel(true));
  const auto s = transfer::ReadXlsxSheet(path, {});
  QVERIFY(s);
  QCOMPARE(s->Text(0, 26), QStringLiteral("AA1"));
  QCOMPARE(s->Text(2, 52), QStringLiteral("BA3"));
}

TV_TEST_GUILESS_MAIN(TestClsExcel)
#include "tst_clsexcel.moc"
