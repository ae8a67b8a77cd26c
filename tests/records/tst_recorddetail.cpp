// The detail text of a record, duplicate rows, the default print photo and
// attachment addresses.

#include <QtTest>

#include "core/db/DbTool.h"
#include "grid/FlexGridModel.h"
#include "grid/clsGridDisp.h"
#include "records/RecordDetail.h"
#include "records/helpers/RecordsDb.h"
#include "support/FakeShell.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

// These tests run the detail-text, duplicate-row, default-photo and attachment-address helpers of
// `records` against small tables and hand-built grids. Two of them repeat once per database
// engine, because their data functions only add the engine rows. The address test takes its base,
// path and expected result from its own table instead. The last test feeds grid rows to the
// opening call and counts what reached the fake shell. Each test builds its own tables and grids,
// so their order does not matter.
class TestRecordDetail : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void detailTextSplitsAtPositionTwenty_data() { testsupport::AddEngineRows(); }
  void detailTextSplitsAtPositionTwenty();
  void duplicateRowsAndDefaultPhoto_data() { testsupport::AddEngineRows(); }
  void duplicateRowsAndDefaultPhoto();
  void webAddressOfAttachment_data();
  void webAddressOfAttachment();
  void refusedAddressOpensNothing();
};

void TestRecordDetail::detailTextSplitsAtPositionTwenty() {
  RECORDS_OPEN(b);
  QStringList cols;
  for (int i = 1; i <= 25; ++i) cols << QStringLiteral("F%1 VARCHAR(10)").arg(i);
  QVERIFY(b.exec(QStringLiteral("CREATE TABLE TDt (ID INTEGER, %1, groupname VARCHAR(10))").arg(cols.join(", "))));
  QVERIFY(b.exec("Insert Into TDt (ID, F1, F2, F5, F20, F25, groupname) Values (1, 'a', NULL, 'e', 't', 'z', 'g')"));
  grid::clsGridDisp layout;
  // Three positions are made special: 3 points at groupname, 4 at a field the table lacks, and 5
  // is flagged hidden. Captions stay C1 to C25, so a line in the result shows which position it
  // came from.
  for (int i = 1; i <= 25; ++i) {
    const QString key = i == 3 ? QStringLiteral("groupname") : i == 4 ? QStringLiteral("Missing") : QStringLiteral("F%1").arg(i);
    QVERIFY(layout.AddCol(key, QStringLiteral("C%1").arg(i), 1000, 0, 0, {}, i == 5, 0, 0));
  }
  const core::RecordsetPtr rs = b.db().OpenRecordset("Select * From TDt Where ID = 1");
  QVERIFY(rs);
  const auto texts = records::FillDetailInfo(rs.get(), layout);
  QVERIFY(texts);
  // Lines end in CR LF, so the empty piece after the last one has to be dropped before counting.
  const QStringList first = texts->first.split("\r\n", Qt::SkipEmptyParts);
  const QStringList second = texts->second.split("\r\n", Qt::SkipEmptyParts);
  // 19 positions, less the group name, the missing field and the hidden one.
  QCOMPARE(first.size(), 16);
  QCOMPARE(first.value(0), QStringLiteral("C1: a"));
  // F2 is NULL and still gets its line, with nothing after the colon and space.
  QCOMPARE(first.value(1), QStringLiteral("C2: "));
  // The second text starts at position 20. F21 to F24 were never filled and appear as empty lines,
  // and the expected list ends at C24 although F25 holds 'z'.
  QCOMPARE(second, (QStringList{"C20: t", "C21: ", "C22: ", "C23: ", "C24: "}));
  const core::RecordsetPtr none = b.db().OpenRecordset("Select * From TDt Where ID = 2");
  // No record has ID 2, so an empty recordset must give no texts at all rather than a pair of
  // blank ones.
  QVERIFY(!records::FillDetailInfo(none.get(), layout));
}

void TestRecordDetail::duplicateRowsAndDefaultPhoto() {
  RECORDS_OPEN(b);
  QVERIFY(b.exec("CREATE TABLE TDup (ID INTEGER, Code VARCHAR(10), ImgUrl VARCHAR(200))"));
  for (const auto& [id, code] : QList<QPair<int, QString>>{{1, "A"}, {2, "A"}, {3, "B"}})
    QVERIFY(b.insert("TDup", {{"ID", id}, {"Code", code}}));
  grid::FlexGridModel grid;
  recordstest::FillGrid(grid, {});
  QVERIFY(records::FindSameRows(b.db(), grid, "Code", "TDup"));
  // Only records 1 and 2 share a Code. With the heading row that makes 3 rows, and record 3 with
  // its single B stays out.
  QCOMPARE(grid.Rows(), 3);
  // A column name becomes part of the statement text and cannot be bound like a value, so a name
  // with other characters in it must yield no statement.
  QVERIFY(records::FindSameRowsSql("Code; Delete", "TDup").isEmpty());

  grid::FlexGridModel pics;
  pics.setCols(4);
  pics.setRows(2);
  pics.setFixedRows(1);
  const QStringList keys{"", "FilePath", "FileName", "FileExt"};
  for (int c = 0; c < keys.size(); ++c) pics.setColKey(c, keys[c]);
  pics.setTextMatrix(1, 1, "Photo/2026");
  // The apostrophe would end a quoted SQL literal early, so this name shows that the path is
  // stored unbroken.
  pics.setTextMatrix(1, 2, "o'brien");
  pics.setTextMatrix(1, 3, "jpg");
  // Row 0 is the fixed heading row and holds no file, so the call must refuse it.
  QVERIFY(!records::SetDftImgUrl(b.db(), 3, pics, 0, "TDup"));
  QVERIFY(records::SetDftImgUrl(b.db(), 3, pics, 1, "TDup"));
  // The stored value joins the row's cells as path, slash, name, dot and extension.
  QCOMPARE(b.scalar("Select ImgUrl From TDup Where ID = 3").toString(), QStringLiteral("Photo/2026/o'brien.jpg"));
}

void TestRecordDetail::webAddressOfAttachment_data() {
  QTest::addColumn<QString>("base");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("url");  // empty: refused
  QTest::newRow("host without scheme, trailing slash") << "files.example/" << "Photo/a.jpg" << "http://files.example/Photo/a.jpg";
  QTest::newRow("https kept") << "https://files.example/pub" << "Photo/a.jpg" << "https://files.example/pub/Photo/a.jpg";
  // A raw # or ? would start the fragment or the query and cut the file name short. Both are
  // encoded, while the slash between folders stays.
  QTest::newRow("parts encoded") << "files.example" << "Photo/a b#1?.jpg" << "http://files.example/Photo/a%20b%231%3F.jpg";
  QTest::newRow("climbing out refused") << "files.example" << "../etc/passwd" << "";
  QTest::newRow("other scheme refused") << "httpx://files.example" << "a.jpg" << "";
  QTest::newRow("no host refused") << "" << "a.jpg" << "";
}

void TestRecordDetail::webAddressOfAttachment() {
  QFETCH(QString, base);
  QFETCH(QString, path);
  QFETCH(QString, url);
  // A refused address comes back as an empty QUrl, whose text equals the empty string in the
  // table.
  QCOMPARE(records::GetHttpUrl(base, path).toString(QUrl::FullyEncoded), url);
}

void TestRecordDetail::refusedAddressOpensNothing() {
  testsupport::FakeShell shell;
  grid::FlexGridModel pics;
  pics.setCols(4);
  pics.setRows(2);
  pics.setFixedRows(1);
  const QStringList keys{"", "FilePath", "FileName", "FileExt"};
  for (int c = 0; c < keys.size(); ++c) pics.setColKey(c, keys[c]);
  // With this folder the file would be "../x.jpg", which climbs above the base address.
  pics.setTextMatrix(1, 1, "..");
  pics.setTextMatrix(1, 2, "x");
  pics.setTextMatrix(1, 3, "jpg");
  QVERIFY(!records::OpenGridFileUrl("files.example", pics, 1));
  pics.setTextMatrix(1, 1, "Photo");
  QVERIFY(records::OpenGridFileUrl("files.example", pics, 1));
  // The count is taken after both calls, so a single entry also proves that the refused one opened
  // nothing.
  QCOMPARE(shell.opened.size(), 1);
}

TV_TEST_GUILESS_MAIN(TestRecordDetail)
#include "tst_recorddetail.moc"
