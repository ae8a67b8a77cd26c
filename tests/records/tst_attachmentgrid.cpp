// The attachment tab in its grid mode: the selected rows deleted together
// after one question (a row the database refuses leaves every row and the
// grid as they were), the warnings without a row, and the file reference.

#include <QtTest>

#include "grid/FlexGridModel.h"
#include "records/AttachmentGrid.h"
#include "records/helpers/RecordsDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Deletes and edits attachments through a grid that mirrors JXC_IOCKFJ, with a scripted prompter
// answering the message boxes. AddAttachments stores the same IDs in the table and in the grid,
// and each deletion test then compares table, grid and shown messages, since these must change
// together or not at all. The scripted answers have to be queued before the call that asks. A
// last, table-driven test covers the text GetFileRef builds for each mode.
bool AddAttachments(recordstest::RecordsDb& b, grid::FlexGridModel& g, const QList<qint64>& ids) {
  QList<std::tuple<qint64, QString, QString>> rows;
  for (qint64 id : ids) {
    if (!b.insert("JXC_IOCKFJ", {{"ID", id}, {"ObjID", 9}, {"FileName", QStringLiteral("f%1").arg(id)}})) return false;
    rows << std::tuple<qint64, QString, QString>{id, QStringLiteral("F%1").arg(id), QStringLiteral("f%1").arg(id)};
  }
  recordstest::FillGrid(g, rows);
  return true;
}

}  // namespace

class TestAttachmentGrid : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void selectedRowsDeletedTogether_data() { testsupport::AddEngineRows(); }
  void selectedRowsDeletedTogether();
  void refusedRowLeavesEveryRow_data() { testsupport::AddEngineRows(); }
  void refusedRowLeavesEveryRow();
  void singleRowDeletesNothing_data() { testsupport::AddEngineRows(); }
  void singleRowDeletesNothing();
  void fileReference_data();
  void fileReference();
};

void TestAttachmentGrid::selectedRowsDeletedTogether() {
  RECORDS_OPEN(b);
  grid::FlexGridModel g;
  QVERIFY(AddAttachments(b, g, {11, 12, 13, 14}));
  // Row 0 is the header, so the fourth ID sits in row 4. The rows come out of FillGrid selected,
  // which is why only the one to keep is touched here.
  g.setIsSelected(4, false);  // 14 stays
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Yes);
  // The result is false although three rows are deleted, so a caller must not read false as
  // nothing having happened.
  QVERIFY(!records::FtpDelFile(g, 1, b.db(), "JXC_IOCKFJ"));
  QCOMPARE(prompter.messageTexts().size(), 1);
  QVERIFY(prompter.messageTexts().first().startsWith(QStringLiteral("是否删除下列行？删除后数据将不可恢复：")));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKFJ"), 1);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKFJ Where ID = 14"), 1);
  // The header and the row of 14 remain; 14 has moved up from row 4 to row 1.
  QCOMPARE(g.Rows(), 2);
  QCOMPARE(g.TextMatrix(1, g.ColIndex("ID")), QStringLiteral("14"));
  // One log entry covers the whole batch, and its IDs run from the bottom row up.
  QCOMPARE(b.count("Select Count(*) From Sys_Log Where Operation = '删除' And Action = '删除,13,12,11'"), 1);
}

void TestAttachmentGrid::refusedRowLeavesEveryRow() {
  RECORDS_OPEN(b);
  grid::FlexGridModel g;
  QVERIFY(AddAttachments(b, g, {21, 22, 23}));
  // The refused ID is the middle one, so whichever end the deletion starts from, another row comes
  // before it and has to be restored.
  QVERIFY(recordstest::RefuseDeleteWhere(b, "JXC_IOCKFJ", "ID", 22));
  testsupport::ScriptedPrompter prompter;
  // The first answer is for the question, the second for the message that names the refused
  // attachment.
  prompter.answerMessage(platform::Yes);
  prompter.answerMessage(platform::Ok);
  records::FtpDelFiles(g, b.db(), "JXC_IOCKFJ");
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKFJ"), 3);
  QCOMPARE(g.Rows(), 4);
  QCOMPARE(prompter.messageTexts().size(), 2);
  QVERIFY2(prompter.messageTexts().last().startsWith(QStringLiteral("附件[22]不能删除")),
           qPrintable(prompter.messageTexts().last()));
  // The log must not report a deletion that was taken back.
  QCOMPARE(b.count("Select Count(*) From Sys_Log Where Operation = '删除'"), 0);
}

void TestAttachmentGrid::singleRowDeletesNothing() {
  RECORDS_OPEN(b);
  grid::FlexGridModel g;
  QVERIFY(AddAttachments(b, g, {31, 32}));
  // With row 2 deselected a single row is left, and the batch path with its question is not taken.
  g.setIsSelected(2, false);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(!records::FtpDelFile(g, 1, b.db(), "JXC_IOCKFJ"));
  QVERIFY(prompter.messageTexts().isEmpty());
  // Row 0 is the header and stands for no row chosen, which brings the warning.
  QVERIFY(!records::FtpDelFile(g, 0, b.db(), "JXC_IOCKFJ"));
  QVERIFY(!records::FtpEditFile(g, 0, b.db(), "JXC_IOCKFJ"));
  QVERIFY(!records::FtpEditFile(g, 2, b.db(), "JXC_IOCKFJ"));
  // Two messages for four calls: the calls on real rows return false silently.
  QCOMPARE(prompter.messageTexts(), (QStringList{QStringLiteral("请选定要删除的行！"), QStringLiteral("请选定要修改的行！")}));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKFJ"), 2);
  QCOMPARE(g.Rows(), 3);
}

void TestAttachmentGrid::fileReference_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("expected");
  QTest::newRow("base") << 0 << "图片";
  QTest::newRow("name and base") << 1 << "张三/图片";
  // Mode 2 ends in the underscore and leaves the third argument, 图片, out.
  QTest::newRow("name and prefix") << 2 << "张三_";
  QTest::newRow("other") << 3 << "";
}

void TestAttachmentGrid::fileReference() {
  QFETCH(int, mode);
  QFETCH(QString, expected);
  QCOMPARE(records::GetFileRef(QStringLiteral("张三"), QString(), QStringLiteral("图片"), mode), expected);
}

TV_TEST_GUILESS_MAIN(TestAttachmentGrid)
#include "tst_attachmentgrid.moc"
