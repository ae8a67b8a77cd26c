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

TV_TEST_GUILESS_MAIN(TestImportSource)
#include "tst_importsource.moc"
