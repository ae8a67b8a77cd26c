// Import sources into the source grid: every reader adds the row-number
// column, so a CSV's first column is kept; headers pre-match captions in
// capitals; a workbook's sheet is the one named; foreign or damaged files
// (.xls, .mdb, a non-UTF-8 CSV, a truncated workbook) give one message and
// leave the grid as it was.

#include <QtTest>

#include <QStringEncoder>
#include <QTemporaryDir>

#include "grid/FlexGridModel.h"
#include "params/clsCalcParm.h"
#include "support/TestRegistry.h"
#include "transfer/helpers/TestFiles.h"
#include "transfer/helpers/ZipBytes.h"
#include "transfer/CsvText.h"
#include "transfer/ImportSource.h"
#include "transfer/XlsxWriter.h"

namespace {

params::CalcParmDict SourceCaptions() {
  params::CalcParmDict d;
  for (const auto& [key, caption] : QList<std::pair<QString, QString>>{
           {"Code", "编码"}, {"Name", "名称"}, {"BarCode", "BARCODE"}, {"Remark", "Remark"}}) {
    auto item = std::make_shared<params::clsCalcParm>();
    item->Key = key;
    item->name = caption;
    d.Add(key, item);
  }
  return d;
}

transfer::Sheet GoodsRows() {
  transfer::Sheet s;
  s.name = QStringLiteral("商品");
  s.rows.push_back({QStringLiteral("编码"), QStringLiteral("barcode"), QStringLiteral("remark")});
  s.rows.push_back({QStringLiteral("G01"), QStringLiteral("690001"), QStringLiteral("a")});
  s.rows.push_back({QStringLiteral("G02"), 690002.0, QStringLiteral("b")});
  return s;
}

// A workbook of the forms a sheet's cells come in: shared strings with rich
// and phonetic runs, inline texts, numbers written long, a date style, a
// formula's cached value, booleans, cells and rows without addresses, a gap
// of rows, prefixed elements, padded texts.
QByteArray MixedWorkbook() {
  QList<transfertest::ZipMember> m = transfertest::WorkbookMembers(
      "<?xml version=\"1.0\"?><x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<x:sheetData>"
      "<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c><x:c t=\"s\"><x:v>1</x:v></x:c>"
      "<x:c r=\"C1\" t=\"inlineStr\"><x:is><x:t> 日期 </x:t></x:is></x:c></x:row>"
      "<x:row r=\"2\"><x:c r=\"A2\"><x:v>1.50</x:v></x:c><x:c r=\"B2\" t=\"inlineStr\"><x:is><x:r><x:t>甲</x:t></x:r>"
      "<x:r><x:t xml:space=\"preserve\">乙 </x:t></x:r></x:is></x:c><x:c r=\"C2\" s=\"1\"><x:v>45292.5</x:v></x:c></x:row>"
      "<x:row r=\"5\"><x:c r=\"A5\"><x:f>A2*2</x:f><x:v>3</x:v></x:c><x:c r=\"B5\" t=\"b\"><x:v>1</x:v></x:c>"
      "<x:c r=\"D5\"><x:v>1E3</x:v></x:c></x:row>"
      "<x:row><x:c t=\"str\"><x:f>\"a\"</x:f><x:v>a&amp;b</x:v></x:c><x:c><x:v>-0.25</x:v></x:c></x:row>"
      "</x:sheetData></x:worksheet>",
      "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<si><t>编码</t></si><si><r><t>名</t></r><r><t>称</t></r><rPh><t>ミョウ</t></rPh></si></sst>");
  m.insert(m.size() - 1, transfertest::Member(QStringLiteral("xl/styles.xml"),
                                               "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/"
                                               "spreadsheetml/2006/main\"><cellXfs count=\"2\"><xf numFmtId=\"0\"/>"
                                               "<xf numFmtId=\"22\"/></cellXfs></styleSheet>"));
  return transfertest::ZipOf(m);
}

}  // namespace

class TestImportSource : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void readersKeepTheFirstColumn_data();
  void readersKeepTheFirstColumn();
  void headersMatchInCapitals();
  void mappingRowChoiceSetsTheKey();
  void foreignOrDamagedFilesRefused_data();
  void foreignOrDamagedFilesRefused();
  void workbookGoesIntoTheGridInOnePass();

 private:
  QTemporaryDir dir_;
};

void TestImportSource::readersKeepTheFirstColumn_data() {
  QTest::addColumn<QString>("file");
  QTest::newRow("csv") << "goods.csv";
  QTest::newRow("xlsx") << "goods.xlsx";
}

void TestImportSource::readersKeepTheFirstColumn() {
  QFETCH(QString, file);
  const QString path = dir_.filePath(file);
  transfer::Workbook book;
  book.sheets << transfer::Sheet{QStringLiteral("Sheet1")} << GoodsRows();
  QVERIFY(file.endsWith(QLatin1String(".csv")) ? transfer::WriteCsv(GoodsRows(), path)
                                               : transfer::WriteXlsx(book, path));
  QString error;
  const auto rows = transfer::ReadImportSource(path, file.endsWith(QLatin1String(".csv")) ? QString() : QStringLiteral("商品"), &error);
  QVERIFY2(rows, qPrintable(error));
  grid::FlexGridModel g;
  transfer::FillSourceGrid(g, *rows);
  QCOMPARE(g.FixedCols(), 1);
  QCOMPARE(g.FixedRows(), 1);
  QCOMPARE(g.Rows(), 4);
  QCOMPARE(g.TextMatrix(2, 0), QStringLiteral("1"));
  QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("编码"));
  QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("G01"));
  QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("690002"));
}

void TestImportSource::headersMatchInCapitals() {
  grid::FlexGridModel g;
  transfer::FillSourceGrid(g, GoodsRows());
  const auto captions = SourceCaptions();
  transfer::MatchSourceHeaders(g, captions, false);
  QCOMPARE(g.ColKey(1), QStringLiteral("Code"));
  // "barcode" matches the capital caption; "remark" never matches "Remark".
  QCOMPARE(g.ColKey(2), QStringLiteral("BarCode"));
  QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("BARCODE"));
  QCOMPARE(g.ColKey(3), QString());
  QVERIFY(transfer::HasMappedColumn(g, captions));
  grid::FlexGridModel none;
  transfer::Sheet s;
  s.rows.push_back({QStringLiteral("价格"), QStringLiteral("说明")});
  s.rows.push_back({QStringLiteral("1"), QStringLiteral("x")});
  transfer::FillSourceGrid(none, s);
  transfer::MatchSourceHeaders(none, captions, false);
  QVERIFY(!transfer::HasMappedColumn(none, captions));
}

void TestImportSource::mappingRowChoiceSetsTheKey() {
  grid::FlexGridModel g;
  transfer::FillSourceGrid(g, GoodsRows());
  const auto captions = SourceCaptions();
  transfer::SetMappingCaption(g, 3, QStringLiteral("Remark"), captions);
  QCOMPARE(g.ColKey(3), QStringLiteral("Remark"));
  QCOMPARE(g.TextMatrix(1, 3), QStringLiteral("Remark"));
  transfer::SetMappingCaption(g, 3, QStringLiteral("无"), captions);
  QCOMPARE(g.ColKey(3), QString());
  // The row-number column is never mapped.
  transfer::SetMappingCaption(g, 0, QStringLiteral("编码"), captions);
  QCOMPARE(g.ColKey(0), QString());
}

void TestImportSource::foreignOrDamagedFilesRefused_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("says");
  QTest::newRow("xls") << "old.xls" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1junk", 12) << ".xls";
  QTest::newRow("mdb") << "data.mdb" << QByteArray("\0\x01\0\0Standard Jet DB\0junk", 24) << "Access";
  QTest::newRow("junk named mdb") << "junk.mdb" << QByteArray("not a database at all") << "Access";
  QTest::newRow("truncated xlsx") << "cut.xlsx" << QByteArray("PK\x03\x04\x14\0\0\0\x08\0", 10) << "Excel";
  QTest::newRow("unknown kind") << "list.doc" << QByteArray("hello") << ".xlsx";
  // A GBK text is read (a Chinese spreadsheet's "ANSI"); bytes that are
  // neither UTF-8 nor GBK are not.
  QTest::newRow("neither utf-8 nor gbk") << "bytes.csv" << QByteArray("a,b\n\xff\xff\xff,c\n") << "UTF-8";
}

void TestImportSource::foreignOrDamagedFilesRefused() {
  QFETCH(QString, file);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, says);
  const QString path = dir_.filePath(file);
  QVERIFY(transfertest::WriteBytes(path, bytes));
  QString error;
  QVERIFY(!transfer::ReadImportSource(path, {}, &error));
  QVERIFY2(error.contains(says), qPrintable(error));
}

// The dialog reads a workbook straight into the grid; the grid must show
// what the sheet of values shows, cell by cell, for every form of cell.
void TestImportSource::workbookGoesIntoTheGridInOnePass() {
  const QString path = dir_.filePath(QStringLiteral("mixed.xlsx"));
  QVERIFY(transfertest::WriteBytes(path, MixedWorkbook()));
  QString error;
  const auto rows = transfer::ReadImportSource(path, {}, &error);
  QVERIFY2(rows, qPrintable(error));
  grid::FlexGridModel bySheet;
  transfer::FillSourceGrid(bySheet, *rows);
  grid::FlexGridModel direct;
  direct.setRows(7);
  direct.setCols(2);
  direct.setTextMatrix(3, 1, QStringLiteral("left over"));
  const auto name = transfer::ReadSourceGrid(direct, path, {}, &error);
  QVERIFY2(name, qPrintable(error));
  QCOMPARE(*name, QStringLiteral("Sheet1"));
  QCOMPARE(direct.Rows(), bySheet.Rows());
  QCOMPARE(direct.Cols(), bySheet.Cols());
  QCOMPARE(direct.FixedRows(), 1);
  QCOMPARE(direct.FixedCols(), 1);
  for (int r = 0; r < direct.Rows(); ++r)
    for (int c = 0; c < direct.Cols(); ++c) QCOMPARE(direct.TextMatrix(r, c), bySheet.TextMatrix(r, c));
  const QStringList header{QString(), QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("日期"), QString()};
  for (int c = 0; c < header.size(); ++c) {
    QCOMPARE(direct.TextMatrix(0, c), header[c]);
    QCOMPARE(direct.TextMatrix(1, c), header[c]);
  }
  // The sheet's empty lines 2 and 3 are not shown; each line keeps its number.
  const QList<QStringList> data{
      {"1", "1.5", "甲乙", "2024-01-01 12:00:00", ""},
      {"4", "3", "1", "", "1000"},
      {"5", "a&b", "-0.25", "", ""},
  };
  QCOMPARE(direct.Rows(), int(data.size()) + 2);
  for (int r = 0; r < data.size(); ++r)
    for (int c = 0; c < data[r].size(); ++c) QCOMPARE(direct.TextMatrix(r + 2, c), data[r][c]);

  // A refused workbook leaves the grid as it was.
  const QString bad = dir_.filePath(QStringLiteral("entities.xlsx"));
  QVERIFY(transfertest::WriteBytes(
      bad, transfertest::ZipOf(transfertest::WorkbookMembers(
               "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\">]><worksheet><sheetData><row>"
               "<c t=\"inlineStr\"><is><t>&a;</t></is></c></row></sheetData></worksheet>"))));
  QVERIFY(!transfer::ReadSourceGrid(direct, bad, {}, &error));
  QCOMPARE(error, transfer::DamagedWorkbookText());
  QCOMPARE(direct.TextMatrix(2, 2), QStringLiteral("甲乙"));
}

TV_TEST_GUILESS_MAIN(TestImportSource)
#include "tst_importsource.moc"
