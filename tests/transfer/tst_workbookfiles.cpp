// Workbook and CSV files: what the writer saves reads back the same through
// our reader (and through openpyxl when it is installed); CSV survives
// commas and quotes; damaged or foreign files give one clear reason and no
// content; an existing file is replaced only by a complete one.

#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtCore5Compat/QTextCodec>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include "support/TestRegistry.h"
#include "transfer/helpers/TestFiles.h"
#include "transfer/CsvText.h"
#include "transfer/Workbook.h"
#include "transfer/XlsxReader.h"
#include "transfer/XlsxWriter.h"

namespace {

// Builds the same two-sheet book on each call, so a test can write one copy and take its expected
// values from another. The first sheet is four rows by three columns, and the loops in the tests
// that stop at column 3 count on that width.
transfer::Workbook SampleBook() {
  transfer::Sheet s;
  s.name = QStringLiteral("技师列表");
  s.boldRows = 1;
  s.rows.push_back({QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("售价")});
  // The code is a string, so its leading zeros must survive, while the price is a double and must
  // come back as a number.
  s.rows.push_back({QStringLiteral("001"), QStringLiteral("O'Brien, Jr."), 1234.5});
  s.rows.push_back({QStringLiteral("002"), QStringLiteral("足浴 \"精品\""), 0.1});
  // An invalid QVariant stands for an empty cell. The line feed inside the second cell must not
  // end the row when the sheet is written as CSV.
  s.rows.push_back({QVariant(), QStringLiteral("two\nlines"), -7.0});
  // Heights are keyed by zero-based row, so 3 is the last row. Rows 1 and 2 get no entry.
  s.rowHeights.insert(0, 20.0);
  s.rowHeights.insert(3, 30.5);
  s.margins = transfer::PageMargins{0.5, 0.6, 1.0, 1.2, 0.3, 0.3};
  s.rowBreaks = {2};
  transfer::Sheet second;
  second.name = QStringLiteral("Other");
  second.rows.push_back({QStringLiteral("only")});
  transfer::Workbook b;
  b.sheets << s << second;
  return b;
}

}  // namespace

class TestWorkbookFiles : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // QtTest runs this before each test function and each data row. A failed check here keeps that
  // test from running without a folder.
  void init() { QVERIFY(dir_.isValid()); }
  void xlsxReadsBackThroughOurReader();
  void xlsxReadsBackThroughOpenpyxl();
  void namedSheetIsThatSheet();
  void datesReadByNumberFormat();
  void csvSurvivesQuotesAndCommas();
  void csvFormulaLikeCellOpensAsText();
  void csvSavedAsGbkIsRead();
  void csvNeitherUtf8NorGbkIsRefused();
  void damagedXlsxGivesOneReason_data();
  void damagedXlsxGivesOneReason();
  void failedWriteKeepsTheOldFile_data();
  void failedWriteKeepsTheOldFile();
  void columnLettersBeyondZ_data();
  void columnLettersBeyondZ();

 private:
  // One folder serves all the tests and goes away with the object. Each test uses its own file
  // names in it, while the rows of a data-driven test write over the same ones.
  QTemporaryDir dir_;
};

void TestWorkbookFiles::xlsxReadsBackThroughOurReader() {
  const QString path = dir_.filePath(QStringLiteral("book.xlsx"));
  QString error;
  QVERIFY2(transfer::WriteXlsx(SampleBook(), path, &error), qPrintable(error));
  // The writer works under the name with ".part" added, the name failedWriteKeepsTheOldFile
  // blocks. After a good write nothing may be left there.
  QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
  const auto book = transfer::ReadXlsx(path, &error);
  QVERIFY2(book, qPrintable(error));
  QCOMPARE(book->sheets.size(), 2);
  const transfer::Sheet& s = book->sheets[0];
  const transfer::Sheet want = SampleBook().sheets[0];
  QCOMPARE(s.name, want.name);
  // The row counts are compared first because the loop below runs over the expected rows and would
  // not notice extra ones.
  QCOMPARE(s.RowCount(), want.RowCount());
  for (int r = 0; r < want.RowCount(); ++r)
    for (int c = 0; c < 3; ++c) QCOMPARE(s.Text(r, c), want.Text(r, c));
  // Text() gives a string for numbers too, so the loop above cannot tell a number cell from a text
  // cell. The type check does.
  QCOMPARE(s.Value(1, 2).typeId(), int(QMetaType::Double));
  QCOMPARE(s.Value(1, 2).toDouble(), 1234.5);
  // 0.1 has no exact binary form, so this catches a reader that shows the stored digits in full,
  // such as 0.10000000000000001.
  QCOMPARE(s.Text(2, 2), QStringLiteral("0.1"));
  QCOMPARE(s.rowHeights.value(0), 20.0);
  QCOMPARE(s.rowHeights.value(3), 30.5);
  QVERIFY(s.margins.has_value());
  QCOMPARE(s.margins->left, 0.5);
  // In the sample's initializer 0.5 comes first and 1.2 fourth. The two differ, so swapped sides
  // would show here.
  QCOMPARE(s.margins->bottom, 1.2);
  QCOMPARE(s.rowBreaks, QList<int>{2});
  QCOMPARE(book->sheets[1].Text(0, 0), QStringLiteral("only"));
}

void TestWorkbookFiles::xlsxReadsBackThroughOpenpyxl() {
  const QString python = transfertest::PythonWith(QStringLiteral("openpyxl"));
  if (python.isEmpty()) QSKIP("python3-openpyxl is not installed (scripts/setup.sh installs it)");
  const QString path = dir_.filePath(QStringLiteral("py.xlsx"));
  QVERIFY(transfer::WriteXlsx(SampleBook(), path));
  QProcess p;
  // The script prints one flat JSON array with the sheet title at index 0 and the rows after it,
  // so sheet row r is at index r + 1 and got.at(2) is row 1. json.dumps escapes non-ASCII
  // characters by default, which keeps the Chinese text independent of Python's output encoding.
  p.start(python,
          {QStringLiteral("-c"),
           QStringLiteral("import json,sys,openpyxl\n"
                          "wb=openpyxl.load_workbook(sys.argv[1])\n"
                          "ws=wb.worksheets[0]\n"
                          "print(json.dumps([ws.title]+[[c for c in r] for r in ws.iter_rows(values_only=True)]))"),
           path});
  // False when Python did not start or ran for over a minute. A script that raised an exception is
  // caught by the exit code instead.
  QVERIFY(p.waitForFinished(60000));
  QCOMPARE(p.exitCode(), 0);
  const QJsonArray got = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
  QCOMPARE(got.at(0).toString(), QStringLiteral("技师列表"));
  QCOMPARE(got.at(2).toArray().at(1).toString(), QStringLiteral("O'Brien, Jr."));
  QVERIFY(got.at(2).toArray().at(2).isDouble());
  QCOMPARE(got.at(2).toArray().at(2).toDouble(), 1234.5);
  QCOMPARE(got.at(3).toArray().at(1).toString(), QStringLiteral("足浴 \"精品\""));
}

void TestWorkbookFiles::namedSheetIsThatSheet() {
  const QString path = dir_.filePath(QStringLiteral("named.xlsx"));
  QVERIFY(transfer::WriteXlsx(SampleBook(), path));
  QString error;
  // The sheet is called "Other", so asking for "other" shows that case is ignored.
  const auto other = transfer::ReadXlsxSheet(path, QStringLiteral("other"), &error);
  QVERIFY2(other, qPrintable(error));
  QCOMPARE(other->Text(0, 0), QStringLiteral("only"));
  // A name the book lacks must give no sheet. Falling back to the first one would import the wrong
  // rows unnoticed, so the error has to name what was asked for.
  QVERIFY(!transfer::ReadXlsxSheet(path, QStringLiteral("Sheet1"), &error));
  QVERIFY(error.contains(QStringLiteral("Sheet1")));
  const auto names = transfer::XlsxSheetNames(path);
  QVERIFY(names);
  QCOMPARE(*names, (QStringList{QStringLiteral("技师列表"), QStringLiteral("Other")}));
}

void TestWorkbookFiles::datesReadByNumberFormat() {
  // A book from libxlsxwriter directly: a date-time cell, a date cell and a
  // plain number, as another program would write them.
  const QString path = dir_.filePath(QStringLiteral("dates.xlsx"));
  const QByteArray name = QFile::encodeName(path);
  lxw_workbook* wb = workbook_new(name.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  lxw_format* stamp = workbook_add_format(wb);
  format_set_num_format(stamp, "yyyy-mm-dd hh:mm");
  lxw_format* day = workbook_add_format(wb);
  // This format is set by its built-in index and has no pattern string, so the reader must know
  // the index as a date, whereas the format above can be recognised by its pattern.
  format_set_num_format_index(day, 14);
  // Day numbers count from 30 December 1899, which makes 30 November 2025 day 45991. The added 0.5
  // in the first cell is half a day, hence 12:00:00 below.
  const double serial = QDate(1899, 12, 30).daysTo(QDate(2025, 11, 30));
  worksheet_write_number(ws, 0, 0, serial + 0.5, stamp);
  worksheet_write_number(ws, 0, 1, serial, day);
  worksheet_write_number(ws, 0, 2, serial, nullptr);
  // Closing is what writes the file, and it also frees the workbook with its sheets and formats.
  // It must come before the read, and wb, ws, stamp and day may not be used after it.
  QCOMPARE(int(workbook_close(wb)), int(LXW_NO_ERROR));
  const auto s = transfer::ReadXlsxSheet(path, {});
  QVERIFY(s);
  QCOMPARE(s->Text(0, 0), QStringLiteral("2025-11-30 12:00:00"));
  QCOMPARE(s->Text(0, 1), QStringLiteral("2025-11-30 00:00:00"));
  // The same serial without a date format stays a plain number: the format alone decides, not the
  // size of the value.
  QCOMPARE(s->Value(0, 2).toDouble(), serial);
}

void TestWorkbookFiles::csvSurvivesQuotesAndCommas() {
  const QString path = dir_.filePath(QStringLiteral("list.csv"));
  const transfer::Sheet want = SampleBook().sheets[0];
  QString error;
  QVERIFY2(transfer::WriteCsv(want, path, &error), qPrintable(error));
  // These three bytes are the UTF-8 byte order mark, which lets a spreadsheet recognise the
  // encoding.
  QVERIFY(transfertest::FileBytes(path).startsWith("\xEF\xBB\xBF"));
  const auto got = transfer::ReadCsvSheet(path, &error);
  QVERIFY2(got, qPrintable(error));
  // The cell with a line feed is in the last row. If its quotes were ignored, the file would read
  // as five rows instead of four.
  QCOMPARE(got->RowCount(), want.RowCount());
  for (int r = 0; r < want.RowCount(); ++r)
    for (int c = 0; c < 3; ++c) QCOMPARE(got->Text(r, c), want.Text(r, c));
}

// Guards csvFormulaLikeCellOpensAsText: a text cell beginning with = + - or
// @ used to be written as it was, and a spreadsheet opening the file ran it
// as a formula (=HYPERLINK(...), =cmd|...). Numbers keep their sign.
void TestWorkbookFiles::csvFormulaLikeCellOpensAsText() {
  transfer::Sheet s;
  s.rows.push_back({QStringLiteral("编码"), QStringLiteral("备注"), QStringLiteral("余额")});
  s.rows.push_back({QStringLiteral("=HYPERLINK(\"http://x\",\"点我\")"), QStringLiteral("+86 138"), -5.0});
  s.rows.push_back({QStringLiteral("-2+3"), QStringLiteral("@SUM(A1:A2)"), 12.5});
  // Two cases that must stay as they are: an equals sign that is not in front, and a text that
  // already starts with an apostrophe.
  s.rows.push_back({QStringLiteral("a=b"), QStringLiteral("'quoted"), QVariant()});
  const QString path = dir_.filePath(QStringLiteral("formulas.csv"));
  QVERIFY(transfer::WriteCsv(s, path));
  // mid(3) drops the byte order mark. value() gives an empty string for a line that is not there,
  // so a short file fails the comparison instead of going out of range.
  const QStringList lines = QString::fromUtf8(transfertest::FileBytes(path).mid(3)).split(QStringLiteral("\r\n"));
  // The apostrophe goes in front of the cell first. The result holds commas and quotes, so it is
  // then wrapped in quotes with the inner ones doubled. The number -5.0 gets no apostrophe.
  QCOMPARE(lines.value(1), QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\",\"\"点我\"\")\",'+86 138,-5"));
  QCOMPARE(lines.value(2), QStringLiteral("'-2+3,'@SUM(A1:A2),12.5"));
  QCOMPARE(lines.value(3), QStringLiteral("a=b,'quoted,"));
  // No field of the file begins like a formula.
  for (const QString& line : lines)
    for (const QString& field : line.split(QLatin1Char(',')))
      QVERIFY2(field.isEmpty() || !QStringLiteral("=+@").contains(field.front()), qPrintable(field));
  // Our own import reads the texts back as they were.
  const auto back = transfer::ReadCsvSheet(path);
  // The reader has to tell two apostrophes apart: the one in '+86 138 was added by the writer and
  // is dropped, while the one in 'quoted belongs to the text and stays. Column 2 is left out of
  // the loop, as it holds numbers.
  QVERIFY(back);
  for (int r = 0; r < s.RowCount(); ++r)
    for (int c = 0; c < 2; ++c) QCOMPARE(back->Text(r, c), s.Text(r, c));
}

// Guards csvSavedAsGbkIsRead: a CSV saved as "ANSI" by a Chinese-locale
// spreadsheet (GBK/GB18030) used to be refused as not UTF-8, and that is the
// file most users have.
void TestWorkbookFiles::csvSavedAsGbkIsRead() {
  const QString path = dir_.filePath(QStringLiteral("gbk.csv"));
  QTextCodec* gbk = QTextCodec::codecForName("GBK");
  QVERIFY(gbk);
  QVERIFY(transfertest::WriteBytes(path, gbk->fromUnicode(QStringLiteral("编码,名称\r\n001,足浴\r\n002,\"按摩,精油\"\r\n"))));
  QString error;
  const auto s = transfer::ReadCsvSheet(path, &error);
  QVERIFY2(s, qPrintable(error));
  // The line break at the end of the file must not count as a fourth row.
  QCOMPARE(s->RowCount(), 3);
  QCOMPARE(s->Text(0, 1), QStringLiteral("名称"));
  QCOMPARE(s->Text(2, 1), QStringLiteral("按摩,精油"));
}

void TestWorkbookFiles::csvNeitherUtf8NorGbkIsRefused() {
  const QString path = dir_.filePath(QStringLiteral("binary.csv"));
  // 0x81 cannot start a UTF-8 character, and as a GBK lead byte it cannot be followed by a space.
  // 0xff is valid in neither encoding.
  QVERIFY(transfertest::WriteBytes(path, QByteArray("a,b\n\x81\x20,\xff\xff\n")));
  QString error;
  QVERIFY(!transfer::ReadCsvSheet(path, &error));
  QVERIFY(error.contains(QStringLiteral("UTF-8")));
}

void TestWorkbookFiles::damagedXlsxGivesOneReason_data() {
  QTest::addColumn<int>("keepPercent");
  QTest::addColumn<bool>("junk");
  // 0 gives an empty file. 99 loses only the tail, but a ZIP file ends with the record that
  // locates its directory, so even that book cannot be opened.
  for (int p : {0, 10, 50, 90, 99}) QTest::newRow(qPrintable(QStringLiteral("truncated %1%").arg(p))) << p << false;
  QTest::newRow("junk bytes") << 100 << true;
}

void TestWorkbookFiles::damagedXlsxGivesOneReason() {
  QFETCH(int, keepPercent);
  QFETCH(bool, junk);
  const QString good = dir_.filePath(QStringLiteral("good.xlsx"));
  QVERIFY(transfer::WriteXlsx(SampleBook(), good));
  QByteArray bytes = transfertest::FileBytes(good);
  // XOR with a non-zero value changes every byte it touches, so the damage is certain. The first
  // 40 bytes and the length stay, and the file still begins like a ZIP archive.
  if (junk) {
    // Every member and the directory scrambled after the first header.
    for (int i = 40; i < bytes.size(); i += 7) bytes[i] = char(bytes[i] ^ 0x5a);
  } else {
    // Multiplying comes first because this is integer arithmetic: 1000 bytes at 90 percent give
    // 900, while 90 / 100 on its own would be 0.
    bytes.truncate(bytes.size() * keepPercent / 100);
  }
  const QString bad = dir_.filePath(QStringLiteral("bad.xlsx"));
  QVERIFY(transfertest::WriteBytes(bad, bytes));
  QString error;
  QVERIFY(!transfer::ReadXlsx(bad, &error));
  QVERIFY(!error.isEmpty());
  QVERIFY(!transfer::ReadXlsxSheet(bad, {}, &error));
}

void TestWorkbookFiles::failedWriteKeepsTheOldFile_data() {
  QTest::addColumn<bool>("csv");
  QTest::newRow("xlsx") << false;
  QTest::newRow("csv") << true;
}

void TestWorkbookFiles::failedWriteKeepsTheOldFile() {
  QFETCH(bool, csv);
  // The new file cannot be made (a folder holds its working name): the old
  // file stays as it was.
  const QString path = dir_.filePath(csv ? QStringLiteral("old.csv") : QStringLiteral("old.xlsx"));
  QVERIFY(transfertest::WriteBytes(path, "old content"));
  const QString part = path + QStringLiteral(".part");
  QVERIFY(QDir().mkpath(part));
  // With a file inside, the folder cannot be removed by a plain rmdir, so the working name stays
  // blocked.
  QVERIFY(transfertest::WriteBytes(part + QStringLiteral("/keep"), "x"));
  QString error;
  const bool written = csv ? transfer::WriteCsv(SampleBook().sheets[0], path, &error)
                           : transfer::WriteXlsx(SampleBook(), path, &error);
  QVERIFY(!written);
  QVERIFY(!error.isEmpty());
  QCOMPARE(transfertest::FileBytes(path), QByteArray("old content"));
}

void TestWorkbookFiles::columnLettersBeyondZ_data() {
  QTest::addColumn<int>("col");
  QTest::addColumn<QString>("letters");
  QTest::newRow("A") << 0 << "A";
  QTest::newRow("Z") << 25 << "Z";
  QTest::newRow("AA") << 26 << "AA";
  QTest::newRow("AZ") << 51 << "AZ";
  // There is no zero digit: 52 / 26 - 1 = 1 gives B and 52 % 26 = 0 gives A. AZ and BA sit on
  // either side of the step where the first letter changes.
  QTest::newRow("BA") << 52 << "BA";
}

void TestWorkbookFiles::columnLettersBeyondZ() {
  QFETCH(int, col);
  QFETCH(QString, letters);
  QCOMPARE(transfer::ColumnLetters(col), letters);
  // The letters address the same column in a written book.
  transfer::Workbook b;
  transfer::Sheet s;
  // The sheet starts without rows, so SetValue has to make room up to this column. The sheet also
  // has no name, which is why it is read back below as the first one.
  s.SetValue(0, col, QStringLiteral("here"));
  b.sheets << s;
  const QString path = dir_.filePath(QStringLiteral("cols.xlsx"));
  QVERIFY(transfer::WriteXlsx(b, path));
  const auto back = transfer::ReadXlsxSheet(path, {});
  QVERIFY(back);
  QCOMPARE(back->Text(0, col), QStringLiteral("here"));
}

TV_TEST_GUILESS_MAIN(TestWorkbookFiles)
#include "tst_workbookfiles.moc"
