// Excel 97–2003 workbooks (.xls) as import sources: a book written by xlwt
// at test time reads back with its numbers, dates and texts, by sheet name;
// damaged, truncated or junk files give one clear reason and no rows.

#include <QtTest>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "grid/FlexGridModel.h"
#include "support/TestRegistry.h"
#include "transfer/ImportSource.h"
#include "transfer/XlsReader.h"
#include "transfer/helpers/TestFiles.h"

namespace {

// Sheet "商品": a header, then code text, name, price, a date and a whole
// number; sheet "Other" one cell.
const char* const kXlsBookScript =
    "import sys, datetime, xlwt\n"
    "b = xlwt.Workbook(encoding='utf-8')\n"
    "s = b.add_sheet('商品')\n"
    "day = xlwt.easyxf(num_format_str='yyyy-mm-dd')\n"
    "for c, t in enumerate(['编码', '名称', '售价', '日期', '数量']): s.write(0, c, t)\n"
    "s.write(1, 0, '0501'); s.write(1, 1, \"O'Brien, Jr.\"); s.write(1, 2, 1234.5)\n"
    "s.write(1, 3, datetime.date(2025, 11, 30), day); s.write(1, 4, 3)\n"
    "s.write(2, 0, '0502'); s.write(2, 1, '矿泉水'); s.write(2, 2, '1,250')\n"
    "b.add_sheet('Other').write(0, 0, 'only')\n"
    "b.save(sys.argv[1])\n";

}  // namespace

// The book is written once and then only read by the tests. Damaged copies go into the same folder
// under names of their own, so the order of the tests does not matter.
class TestXlsReader : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase();
  void readsTheBookXlwtWrote();
  void sheetsByName_data();
  void sheetsByName();
  void damagedBooksGiveOneReason_data();
  void damagedBooksGiveOneReason();

 private:
  QTemporaryDir dir_;
  QString book_;  // empty: no xlwt here
};

// Runs once before the tests. Where the reader or xlwt is missing it returns without failing and
// leaves book_ empty, which the tests take as the sign to skip.
void TestXlsReader::initTestCase() {
  QVERIFY(dir_.isValid());
  if (!transfer::XlsReadable()) return;
  const QString python = transfertest::PythonWith(QStringLiteral("xlwt"));
  if (python.isEmpty()) return;
  const QString path = dir_.filePath(QStringLiteral("goods.xls"));
  QString error;
  QVERIFY2(transfertest::RunPython(python, QString::fromUtf8(kXlsBookScript), {path}, &error), qPrintable(error));
  // Set only after the script has succeeded, so a non-empty book_ means the file is there.
  book_ = path;
}

void TestXlsReader::readsTheBookXlwtWrote() {
  if (book_.isEmpty()) QSKIP("no .xls reader or no python3-xlwt (scripts/setup.sh installs both)");
  QString error;
  const auto s = transfer::ReadImportSource(book_, {}, &error);
  QVERIFY2(s, qPrintable(error));
  QCOMPARE(s->name, QStringLiteral("商品"));
  QCOMPARE(s->RowCount(), 3);
  // The last row has only three cells. The width of five comes from the longer rows above it.
  QCOMPARE(s->ColCount(), 5);
  QCOMPARE(s->Text(0, 1), QStringLiteral("名称"));
  QCOMPARE(s->Text(1, 0), QStringLiteral("0501"));
  QCOMPARE(s->Text(1, 1), QStringLiteral("O'Brien, Jr."));
  QCOMPARE(s->Value(1, 2).toDouble(), 1234.5);
  QCOMPARE(s->Text(1, 2), QStringLiteral("1234.5"));
  QCOMPARE(s->Text(1, 3), QStringLiteral("2025-11-30 00:00:00"));
  // Excel files hold numbers as floating point, yet a whole one must read as "3" and not "3.0", or
  // codes and quantities would change on import.
  QCOMPARE(s->Text(1, 4), QStringLiteral("3"));
  // The script wrote this price as a string, so the comma stays and no number is made of it.
  QCOMPARE(s->Text(2, 2), QStringLiteral("1,250"));
  // Nothing was written to this cell, and it comes back as an invalid QVariant, not as an empty
  // string or 0.
  QVERIFY(!s->Value(2, 3).isValid());
  // Into the source grid as every reader's rows: numbers column, header twice.
  grid::FlexGridModel g;
  // Everything moves by one: sheet row r lands in grid row r + 1 and column c in c + 1, as the
  // header fills grid rows 0 and 1 and column 0 holds the numbers. So sheet cell (2, 1) is looked
  // for at (3, 2), and the first data row, numbered 1, is grid row 2.
  transfer::FillSourceGrid(g, *s);
  QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("编码"));
  QCOMPARE(g.TextMatrix(2, 0), QStringLiteral("1"));
  QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("矿泉水"));
  // The file is only read.
  const QByteArray before = transfertest::FileBytes(book_);
  QVERIFY(transfer::ReadImportSource(book_, QStringLiteral("Other")));
  QCOMPARE(transfertest::FileBytes(book_), before);
}

void TestXlsReader::sheetsByName_data() {
  QTest::addColumn<QString>("sheet");
  QTest::addColumn<QString>("firstCell");  // empty: refused
  QTest::newRow("first when unnamed") << "" << "编码";
  QTest::newRow("named") << "Other" << "only";
  QTest::newRow("name in other case") << "OTHER" << "only";
  QTest::newRow("missing name is no other sheet") << "Sheet1" << "";
}

void TestXlsReader::sheetsByName() {
  if (book_.isEmpty()) QSKIP("no .xls reader or no python3-xlwt (scripts/setup.sh installs both)");
  QFETCH(QString, sheet);
  QFETCH(QString, firstCell);
  const auto names = transfer::ImportSourceSheets(book_);
  QVERIFY(names);
  QCOMPARE(*names, (QStringList{"商品", "Other"}));
  QString error;
  const auto s = transfer::ReadImportSource(book_, sheet, &error);
  // A sheet is expected exactly when the data row names a first cell. For the missing name there
  // must be none, and the error must repeat the name.
  QCOMPARE(s.has_value(), !firstCell.isEmpty());
  if (s) QCOMPARE(s->Text(0, 0), firstCell);
  else QVERIFY2(error.contains(sheet), qPrintable(error));
}

void TestXlsReader::damagedBooksGiveOneReason_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<int>("seed");
  QTest::newRow("compound header, junk") << "junk" << 0;
  QTest::newRow("first half of a book") << "half" << 0;
  // A fixed seed per row gives the same damage on every run, so a failing row can be repeated by
  // its name.
  for (int seed = 1; seed <= 12; ++seed)
    QTest::newRow(qPrintable(QStringLiteral("bytes flipped, seed %1").arg(seed))) << "flipped" << seed;
}

// No crash, and either rows or one reason: never rows and a reason, never
// neither.
void TestXlsReader::damagedBooksGiveOneReason() {
  QFETCH(QString, kind);
  QFETCH(int, seed);
  QByteArray bytes;
  if (kind == QLatin1String("junk")) {
    // The eight-byte signature of a compound file, then 600 filler bytes: enough to be taken for
    // an .xls but with nothing readable behind it. This case needs no xlwt and so runs without the
    // book.
    bytes = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, 'x');
  } else {
    if (book_.isEmpty()) QSKIP("no .xls reader or no python3-xlwt (scripts/setup.sh installs both)");
    bytes = transfertest::FileBytes(book_);
    if (kind == QLatin1String("half")) {
      bytes.truncate(bytes.size() / 2);
    } else {
      QRandomGenerator random{quint32(seed)};
      // Positions start at 512, which leaves the compound file's header whole, so the damage
      // reaches the code behind the first signature check. A position can come up twice and a new
      // byte can equal the old one, so 24 is the upper limit of changed bytes.
      for (int i = 0; i < 24; ++i) bytes[random.bounded(512, int(bytes.size()))] = char(random.bounded(256));
    }
  }
  const QString path = dir_.filePath(QStringLiteral("damaged-%1-%2.xls").arg(kind).arg(seed));
  QVERIFY(transfertest::WriteBytes(path, bytes));
  QString error;
  const auto s = transfer::ReadImportSource(path, {}, &error);
  // Junk and half a book must always be refused. Flipped bytes may hit a place that does not
  // matter, so there a readable sheet is also a good result, as long as the error is then empty.
  if (kind != QLatin1String("flipped")) {
    QVERIFY(!s);
    QVERIFY2(error.contains(QStringLiteral(".xls")), qPrintable(error));
  } else {
    QCOMPARE(s.has_value(), error.isEmpty());
  }
}

TV_TEST_GUILESS_MAIN(TestXlsReader)
#include "tst_xlsreader.moc"
