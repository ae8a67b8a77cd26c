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
#include "transfer/ZipArchive.h"
#include "transfer/clsExcel.h"

namespace {

// A file that cannot be opened gives an empty array, so two failed reads would compare equal; a
// comparison means something only when the file is known to exist, which the caller checks through
// MakeBook first.
QByteArray ExcelFileHash(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// The sheet counts rows and columns from 0, so `text` lands in A1. The clsExcel calls in the tests
// count sheets, rows and columns from 1: SetCell(1, 2, 3, ...) is read back as Text(1, 2).
bool MakeBook(const QString& path, const QString& text) {
  transfer::Workbook b;
  transfer::Sheet s;
  s.name = QStringLiteral("Sheet1");
  s.SetValue(0, 0, text);
  b.sheets << s;
  return transfer::WriteXlsx(b, path);
}

}  // namespace

// The tests share one temporary folder, so each uses file names of its own; a book left by one
// test is not opened by another.
class TestClsExcel : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Twips per pixel is static, shared by every clsExcel object. Qt Test calls cleanup() after each
  // test function and each data row, so the 12 of the "120 dpi" row cannot reach
  // cellPositionsFollowWidthsAndHeights, whose numbers need 15.
  void cleanup() { transfer::clsExcel::SetTwipsPerPixel(15); }
  void rowHeightsThroughTwipsPerPixel_data();
  void rowHeightsThroughTwipsPerPixel();
  void marginsAndBreaksSurviveTheSave();
  void closeWritesOnlyItsOwnBook();
  void unreadableFileOpensFalseAndStaysAsItWas_data();
  void unreadableFileOpensFalseAndStaysAsItWas();
  void cellsBeyondColumnZ();
  void keysNamesAndHeadsSurviveTheSave();
  void cellPositionsFollowWidthsAndHeights();
  void shapesAreDrawnIntoTheBook();
  void marginsCarriedBetweenBooksAndSheets();

 private:
  // QTemporaryDir deletes the folder with its books when the test object is destroyed.
  QTemporaryDir dir_;
};

// An inch has 1440 twips, hence 15 a pixel at 96 dpi and 12 at 120 dpi. The height of 300 set by
// the test is divided by that number and the quotient is stored as points: 300 / 15 = 20, 300 / 12
// = 25.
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
  // The range includes both ends: rows 1 to 10 become the ten heights found at 0 to 9 after the
  // save.
  x.SetRowHeight(1, 1, 10, 300);
  // Reading multiplies the stored height back, so 300 returns under either screen setting.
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
  // The order is top, bottom, left, right, header, footer. All six values differ, so a mix-up of
  // any two would show in the comparisons below.
  x.SetPageSetupMargin(1, 1.1, 1.2, 0.4, 0.5, 0.25, 0.35);
  // The break comes before the given row and is stored as the number of rows above it: 21 becomes
  // 20 and 41 becomes 40. The second call adds to the first.
  x.SetPageBreakByRow(1, 21);
  x.SetPageBreakByRow(1, 41);
  QVERIFY(x.CloseExcel(true));
  // A second object that never set a margin, so the values it shows can only come from the file.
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
  // Taken before any clsExcel object exists, so a write to the other book at any later step
  // changes the hash.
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

// Empty bytes stand for a file that is not created at all.
void TestClsExcel::unreadableFileOpensFalseAndStaysAsItWas_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("missing") << QByteArray();
  QTest::newRow("junk") << QByteArray("this is not a workbook");
  // The length must be given: the bytes contain zeros, and without it the array would end at the
  // first of them, after five bytes.
  QTest::newRow("truncated zip") << QByteArray("PK\x03\x04\x14\0\0\0", 8);
}

void TestClsExcel::unreadableFileOpensFalseAndStaysAsItWas() {
  QFETCH(QByteArray, bytes);
  // The data tag is part of the name, so the "missing" row cannot find a file written by another
  // row.
  const QString path = dir_.filePath(QStringLiteral("bad%1.xlsx").arg(QTest::currentDataTag()));
  if (!bytes.isEmpty()) {
    // The block ends the QFile, which flushes and closes it before clsExcel opens the same path.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  transfer::clsExcel x;
  QVERIFY(!x.OpenExcelBook(path));
  QVERIFY(!x.LastError().isEmpty());
  QCOMPARE(x.SheetCount(), 0);
  // With no book open the write has nowhere to go; the close that asks for a save must then return
  // false, neither creating the missing file nor replacing the bad one.
  x.SetCell(1, 1, 1, QStringLiteral("lost"));
  QVERIFY(!x.CloseExcel(true));
  QCOMPARE(QFile::exists(path), !bytes.isEmpty());
  if (!bytes.isEmpty()) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
  }
  // 9 is a marker: a failed read has to leave the margins already held, not reset them.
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
  // Column 27 is the first with two letters (26 + 1, AA) and column 53 is 2 * 26 + 1, BA.
  x.SetCell(1, 1, 27, QStringLiteral("AA1"));
  x.SetCell(1, 3, 53, QStringLiteral("BA3"));
  QCOMPARE(x.GetCellValue(1, QStringLiteral("AA1")).toString(), QStringLiteral("AA1"));
  // The address is found in lower case too.
  QCOMPARE(x.GetCellValue(1, QStringLiteral("ba3")).toString(), QStringLiteral("BA3"));
  QVERIFY(x.CloseExcel(true));
  const auto s = transfer::ReadXlsxSheet(path, {});
  QVERIFY(s);
  QCOMPARE(s->Text(0, 26), QStringLiteral("AA1"));
  QCOMPARE(s->Text(2, 52), QStringLiteral("BA3"));
}

// A head names a column and a cell name a cell; both are keys for the
// by-key forms and are still there when the book is opened again.
void TestClsExcel::keysNamesAndHeadsSurviveTheSave() {
  const QString path = dir_.filePath(QStringLiteral("keys.xlsx"));
  QVERIFY(MakeBook(path, QStringLiteral("k")));
  transfer::clsExcel x;
  QVERIFY(x.OpenExcelBook(path));
  x.WriteToHead(QStringLiteral("金额"), 1, QStringLiteral("D"));
  QCOMPARE(x.GetColumnByKey(1, QStringLiteral("金额")), 4);
  // The key gives the column and the last argument the row, so the amount lands in D3, the cell
  // that is named "Total" below.
  x.WriteToCellByKey(125.5, 1, QStringLiteral("金额"), 3);
  QCOMPARE(x.GetCellByKey(1, QStringLiteral("金额"), 3).toDouble(), 125.5);
  x.WriteCellName(QStringLiteral("Total"), 1, QStringLiteral("D"), 3);
  QCOMPARE(x.GetCellName(1, QStringLiteral("D"), 3), QStringLiteral("Total"));
  // With or without the stored prefix, in any letter case.
  for (const char* n : {"Total", "NAMETotal", "nameTotal"}) QCOMPARE(x.GetCellByName(1, QString::fromLatin1(n)).toDouble(), 125.5);
  // The width goes to each column from the key's own, D, to that of the address E3; both are read
  // back as 1500.
  x.SetColumnWidthByKey(1, QStringLiteral("金额"), QStringLiteral("E3"), 1500);
  QCOMPARE(x.GetColumnWidthByKey(1, QStringLiteral("金额")), 1500.0);
  QCOMPARE(x.GetColumnWidth(1, QStringLiteral("E")), 1500.0);
  // An unknown key reads nothing and writes nothing.
  QCOMPARE(x.GetColumnByKey(1, QStringLiteral("nowhere")), 0);
  x.WriteToCellByKey(QStringLiteral("lost"), 1, QStringLiteral("nowhere"), 1);
  QVERIFY(x.CloseExcel(true));
  // Opened by a new object, so keys, names and widths are taken from the saved file and not from
  // what x remembers.
  transfer::clsExcel y;
  QVERIFY(y.OpenExcelBook(path));
  QCOMPARE(y.GetColumnByKey(1, QStringLiteral("金额")), 4);
  QCOMPARE(y.GetCellByName(1, QStringLiteral("Total")).toDouble(), 125.5);
  // Read back up to the workbook's own rounding of widths (a character's padding).
  QVERIFY2(qAbs(y.GetColumnWidthByColumn(1, 4) - 1500.0) < 15, qPrintable(QString::number(y.GetColumnWidthByColumn(1, 4))));
  // The text from MakeBook is still there: the save keeps cells the test did not touch.
  QCOMPARE(y.GetCellValue(1, QStringLiteral("A1")).toString(), QStringLiteral("k"));
  QVERIFY(y.CloseExcel(false));
}

// A cell's place is the sum of the widths and heights before it; the right
// edge of a cell is the left edge of the next.
void TestClsExcel::cellPositionsFollowWidthsAndHeights() {
  const QString path = dir_.filePath(QStringLiteral("places.xlsx"));
  QVERIFY(MakeBook(path, QStringLiteral("p")));
  transfer::clsExcel x;
  QVERIFY(x.OpenExcelBook(path));
  QCOMPARE(x.GetCellLeft(1, QStringLiteral("A"), 1), 0.0);
  QCOMPARE(x.GetCellTop(1, QStringLiteral("A"), 1), 0.0);
  // Default columns: 64 pixels, 48 points; default rows 15 points.
  QCOMPARE(x.GetCellLeft(1, QStringLiteral("C"), 1), 96.0);
  // Three default rows lie above row 4: 3 * 15 = 45. The arguments are sheet, column, row.
  QCOMPARE(x.GetCellTopByColumn(1, 1, 4), 45.0);
  // Row 2 grows from 15 to 30 points, which moves the top of row 4 from 45 to 60.
  x.SetRowHeight(1, 2, 2, 450);  // 30 at 15 twips a pixel
  x.SetColumnWidthByColumn(1, 2, 2, 300);  // 20 characters
  QCOMPARE(x.GetCellTopByColumn(1, 1, 4), 60.0);
  // Column A keeps its 48 points. Column B has 20 characters of 7 pixels plus 5 pixels of padding,
  // 145 pixels, and at 0.75 points a pixel that is 108.75.
  QCOMPARE(x.GetCellLeftByColumn(1, 3, 1), 48.0 + 108.75);
  QCOMPARE(x.GetCellRight(1, QStringLiteral("B"), 1), x.GetCellLeft(1, QStringLiteral("C"), 1));
  QCOMPARE(x.GetCellBottomByColumn(1, 1, 2), x.GetCellTopByColumn(1, 1, 3));
  x.WriteToHead(QStringLiteral("Qty"), 1, QStringLiteral("C"));
  QCOMPARE(x.GetCellLeftByKey(1, QStringLiteral("Qty"), 1), x.GetCellLeft(1, QStringLiteral("C"), 1));
  // An unknown key gives 0, the same number as the place of a cell at the sheet's edge.
  QCOMPARE(x.GetCellBottomByKey(1, QStringLiteral("nowhere"), 1), 0.0);
  QVERIFY(x.CloseExcel(false));
}

// Lines, boxes, ellipses, arcs and text boxes go into the saved book as
// pictures at their places; a box of negative size is no shape.
void TestClsExcel::shapesAreDrawnIntoTheBook() {
  const QString path = dir_.filePath(QStringLiteral("shapes.xlsx"));
  QVERIFY(MakeBook(path, QStringLiteral("s")));
  transfer::clsExcel x;
  QVERIFY(x.OpenExcelBook(path));
  // Each call returns the new shape's number on the sheet, counted from 1, and 0 when nothing was
  // added.
  QCOMPARE(x.AddLine(1, 10, 10, 200, 10), 1);
  QCOMPARE(x.AddLightLine(1, 10, 20, 10, 120), 2);
  QCOMPARE(x.AddRectangle(1, 50, 50, 150, 100), 3);
  // The right edge, 50, lies left of the left edge, 150. The refused box uses up no number, so the
  // ellipse after it is 4.
  QCOMPARE(x.AddRectangle(1, 150, 50, 50, 100), 0);
  QCOMPARE(x.AddEllipse(1, 60, 60, 140, 90), 4);
  QCOMPARE(x.AddArc(1, 0, 0, 100, 100, 0, 50, 100, 50), 5);
  QCOMPARE(x.AddText(1, 300, 300, QStringLiteral("备注")), 6);
  QCOMPARE(x.AddLine(2, 0, 0, 1, 1), 0);  // no second sheet
  // The shapes stand in the order they were added, without the two refused ones, so the indexes
  // below are the returned numbers less one.
  const QList<transfer::SheetShape> shapes = x.Shapes(1);
  QCOMPARE(shapes.size(), 6);
  QCOMPARE(shapes[0].weight, 1.2);
  QCOMPARE(shapes[1].weight, 0.75);
  QCOMPARE(shapes[5].text, QStringLiteral("备注"));
  QVERIFY(x.CloseExcel(true));
  transfer::ZipArchive zip;
  QVERIFY(zip.Open(path));
  int pictures = 0;
  // An xlsx file is a zip whose pictures lie under xl/media/, so the count shows one picture for
  // each of the six shapes.
  for (const QString& n : zip.Names()) pictures += n.startsWith(QLatin1String("xl/media/")) ? 1 : 0;
  QCOMPARE(pictures, 6);
  const auto s = transfer::ReadXlsxSheet(path, {});
  QVERIFY(s);
  QCOMPARE(s->Text(0, 0), QStringLiteral("s"));
}

// Margins go from one book to another and onto every sheet; page breaks
// left of a column survive the save.
void TestClsExcel::marginsCarriedBetweenBooksAndSheets() {
  const QString from = dir_.filePath(QStringLiteral("from.xlsx"));
  const QString to = dir_.filePath(QStringLiteral("to.xlsx"));
  QVERIFY(MakeBook(from, QStringLiteral("f")));
  {
    // Built here because MakeBook makes one sheet and this test needs two.
    transfer::Workbook b;
    b.sheets << transfer::Sheet{QStringLiteral("一")} << transfer::Sheet{QStringLiteral("二")};
    QVERIFY(transfer::WriteXlsx(b, to));
  }
  transfer::clsExcel a;
  QVERIFY(a.OpenExcelBook(from));
  // The order differs from SetPageSetupMargin: as the checks show, the footer is second, the top
  // third, the left fifth and the right sixth.
  a.ReadPageSetupMarinByExcelRpt({0.2, 0.25, 0.9, 0.8, 0.6, 0.55});
  QCOMPARE(a.mTopMargin, 0.9);
  transfer::clsExcel b;
  QVERIFY(b.OpenExcelBook(to));
  // This fills only the margins b holds; SetPageSetupMarginEx below puts them on the sheets, and
  // without it the loop over the saved sheets would find other values.
  b.ReadPageSetupMarinByExcel(a);
  QCOMPARE(b.mLeftMargin, 0.6);
  QCOMPARE(b.mFooterMargin, 0.25);
  b.SetPageSetupMarginEx();
  // A break left of column 4 has three columns before it and is stored as 3, here on the second
  // sheet, index 1.
  b.SetPageBreakByCol(2, 4);
  QVERIFY(b.CloseExcel(true));
  QVERIFY(a.CloseExcel(false));
  const auto book = transfer::ReadXlsx(to);
  QVERIFY(book && book->sheets.size() == 2);
  for (const transfer::Sheet& s : book->sheets) {
    // The margins are optional. QVERIFY leaves the function when they are absent, so the lines
    // below never dereference an empty value.
    QVERIFY(s.margins);
    QCOMPARE(s.margins->top, 0.9);
    QCOMPARE(s.margins->right, 0.55);
  }
  QCOMPARE(book->sheets[1].colBreaks, QList<int>{3});
}

TV_TEST_GUILESS_MAIN(TestClsExcel)
#include "tst_clsexcel.moc"
