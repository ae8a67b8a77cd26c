// The rows the attachment window shows: the attachment layout's order by the
// sort columns the table has, ties by ID, and the same rows as gallery files.

#include <QtTest>

#include "core/db/Recordset.h"
#include "records/Attachments.h"
#include "records/helpers/RecordsDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

QList<qint64> IdsOf(recordstest::RecordsDb& b, const records::AttachmentOwner& owner) {
  QList<qint64> ids;
  const auto q = records::AttachmentRowsQuery(b.db(), owner);
  if (!q) return {-1};
  const core::RecordsetPtr rs = b.db().OpenRecordset(q->sql, q->params);
  for (; rs && !rs->Eof(); rs->MoveNext()) ids << rs->Int(QStringLiteral("ID"));
  return ids;
}

}  // namespace

class TestAttachmentRows : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void rowsInTheLayoutsOrder_data() { testsupport::AddEngineRows(); }
  void rowsInTheLayoutsOrder();
};

void TestAttachmentRows::rowsInTheLayoutsOrder() {
  RECORDS_OPEN(b);
  // Bill 5's files: by OrderNo, ties by ID; bill 6's stay out.
  QVERIFY(b.insert("Hotel_OrderFJ", {{"ID", 1}, {"ObjID", 5}, {"OrderNo", 2}, {"FileName", "合同"}, {"FileExt", "pdf"}, {"RelPath", "docs/2026"}}));
  QVERIFY(b.insert("Hotel_OrderFJ", {{"ID", 2}, {"ObjID", 5}, {"OrderNo", 1}, {"FileName", "<b>图</b>"}, {"FileExt", "jpg"}, {"RelPath", ""}}));
  QVERIFY(b.insert("Hotel_OrderFJ", {{"ID", 3}, {"ObjID", 5}, {"OrderNo", 1}, {"FileName", "发票"}, {"FileExt", "png"}}));
  QVERIFY(b.insert("Hotel_OrderFJ", {{"ID", 4}, {"ObjID", 6}, {"OrderNo", 0}, {"FileName", "别的"}, {"FileExt", "png"}}));
  QCOMPARE(IdsOf(b, {QStringLiteral("Hotel_OrderFJ"), 5, {}}), (QList<qint64>{2, 3, 1}));
  // A picture table without OrderNo: by ID.
  QVERIFY(b.insert("Pub_CJImg", {{"ID", 8}, {"ObjID", 4}, {"FileName", "b"}}));
  QVERIFY(b.insert("Pub_CJImg", {{"ID", 7}, {"ObjID", 4}, {"FileName", "a"}}));
  QCOMPARE(IdsOf(b, {QStringLiteral("Pub_CJImg"), 4, {}}), (QList<qint64>{7, 8}));
  // Only plain table names reach a statement; a missing table reads nothing.
  QVERIFY(!records::AttachmentRowsQuery(b.db(), {QStringLiteral("Hotel_OrderFJ;Delete From Member"), 5, {}}));
  QVERIFY(!records::AttachmentRowsQuery(b.db(), {QStringLiteral("NoSuchFJ"), 5, {}}));

  const auto files = records::GalleryFilesOf(b.db(), {QStringLiteral("Hotel_OrderFJ"), 5, {}});
  QVERIFY(files);
  QCOMPARE(files->size(), 3);
  QCOMPARE(files->at(0).fileName, QStringLiteral("<b>图</b>"));
  QCOMPARE(files->at(2).filePath, QStringLiteral("docs/2026"));
  QCOMPARE(files->at(2).fileExt, QStringLiteral("pdf"));
  QCOMPARE(records::AttachmentTableOf(QStringLiteral("Hotel_Order")), QStringLiteral("Hotel_OrderFJ"));
}

TV_TEST_GUILESS_MAIN(TestAttachmentRows)
#include "tst_attachmentrows.moc"
