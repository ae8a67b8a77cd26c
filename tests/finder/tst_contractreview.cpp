// The contract review list: every template item beside the project's review
// record, the review written to both records together, and the settlement
// once every required item is approved, on both engines.

#include <QtTest>

#include "core/db/Recordset.h"
#include "finder/ContractReview.h"
#include "finder/helpers/FinderDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using finder::ReviewItem;

// The settlement rule is tested on rows held in memory; the other two tests go through the
// database and run once for each engine.
class TestContractReview : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void settlementCheck_data();
  void settlementCheck();
  void reviewListAndSettlement_data() { testsupport::AddEngineRows(); }
  void reviewListAndSettlement();
  void reviewWritesBothRecords_data() { testsupport::AddEngineRows(); }
  void reviewWritesBothRecords();
};

void TestContractReview::settlementCheck_data() {
  QTest::addColumn<QString>("kind");
  // "罐清洗:1:" stands for the caption 罐清洗, need "1" and an empty result, that is, needed but not
  // reviewed.
  QTest::addColumn<QStringList>("items");  // caption:need:result
  QTest::addColumn<QString>("warning");    // "" when it may be settled
  // Starts with the closing bracket because each row puts "[" and the caption in front of it.
  const QString open = QStringLiteral("]还有未审核的项目，请先审核完毕再进行项目结算！");
  // 罐清洗 is needed and has no result, but does not count for a project of kind 管线; 验收 is approved,
  // so no warning is left.
  QTest::newRow("pipeline skips tank cleaning") << "管线" << QStringList{"罐清洗:1:", "验收:1:同意"} << "";
  // 不同意 contains 同意, so the result has to be compared as a whole; a search within the text would
  // take this refusal for an approval.
  QTest::newRow("pipeline needs its table") << "管线" << QStringList{"管线表:1:不同意"} << "[管线表" + open;
  QTest::newRow("others skip the pipeline table") << "储罐" << QStringList{"管线表:1:", "罐清洗:1:同意"} << "";
  QTest::newRow("others need tank cleaning") << "储罐" << QStringList{"罐清洗:1:"} << "[罐清洗" + open;
  // 合同 has need 0 and is passed over. Both 图纸 and 验收 are open, but the warning names only the
  // first of them.
  QTest::newRow("the first unapproved is named") << "储罐" << QStringList{"合同:0:", "图纸:1:", "验收:1:"}
                                                 << "[图纸" + open;
}

void TestContractReview::settlementCheck() {
  QFETCH(QString, kind);
  QFETCH(QStringList, items);
  QFETCH(QString, warning);
  QList<ReviewItem> rows;
  for (const QString& i : items) rows << ReviewItem{i.section(':', 0, 0), i.section(':', 1, 1), i.section(':', 2, 2)};
  const finder::SettleCheck c = finder::CheckProjectSettlement(QStringLiteral("一号工程"), kind, rows);
  QCOMPARE(c.ok, warning.isEmpty());
  QCOMPARE(c.warning, warning);
  // An empty project name is reported ahead of any open item, whatever the rows hold.
  QCOMPARE(finder::CheckProjectSettlement(QString(), kind, rows).warning, QStringLiteral("还未选择项目，请先选择项目！"));
  // The need may also be written as 是: such an item without a result blocks the settlement just as
  // "1" does.
  QVERIFY(!finder::CheckProjectSettlement(QStringLiteral("p"), kind, {{"x", "是", ""}}).ok);
}

// Follows one project from the list query through the check to the settlement, feeding the rows
// the query returns into the check.
void TestContractReview::reviewListAndSettlement() {
  FINDER_OPEN(b);
  QVERIFY2(b.insert("HTB", {{"ID", 5}, {"Code", "HT-5"}, {"Name", "一号工程"}, {"GCType", "管线"}}), qPrintable(b.error()));
  QVERIFY(b.insert("HT_AUTHTemp", {{"ID", 1}, {"OrderType", 501}, {"OrderCaption", "罐清洗"}, {"NeedAuth", 1}, {"OrderNo", 1}}));
  QVERIFY(b.insert("HT_AUTHTemp", {{"ID", 2}, {"OrderType", 502}, {"OrderCaption", "验收"}, {"NeedAuth", 1}, {"OrderNo", 2}}));
  QVERIFY(b.insert("HT_AUTHTemp", {{"ID", 3}, {"OrderType", 503}, {"OrderCaption", "资料"}, {"NeedAuth", 0}, {"OrderNo", 3}}));
  QVERIFY(b.insert("HT_Auth", {{"ID", 70}, {"OrderType", 502}, {"ObjID", 5}, {"AuthResult", "同意"}}));
  // Belongs to another contract by its code and has no ObjID, so 资料 must still show an empty
  // result for HT-5.
  QVERIFY(b.insert("HT_Auth", {{"ID", 71}, {"OrderType", 503}, {"HTCode", "O'Brien-1"}, {"AuthResult", "同意"}}));
  // An approval for object 6; if the query ignored the project, 罐清洗 would show 同意 below.
  QVERIFY(b.insert("HT_Auth", {{"ID", 72}, {"OrderType", 501}, {"ObjID", 6}, {"AuthResult", "同意"}}));
  const finder::SqlPiece q = finder::ReviewListQuery(5, QStringLiteral("HT-5"));
  const core::RecordsetPtr rs = b.db().OpenRecordset(q.text, q.params);
  QVERIFY2(rs, qPrintable(b.db().LastError()));
  QList<ReviewItem> items;
  QStringList shown;
  for (; !rs->Eof(); rs->MoveNext()) {
    items << ReviewItem{rs->Text("OrderCaption"), rs->Text("NeedAuth"), rs->Text("AuthResult")};
    shown << rs->Text("OrderCaption") + QLatin1Char('=') + rs->Text("AuthResult");
  }
  // Every item, those without a record of this project too.
  QCOMPARE(shown, (QStringList{"罐清洗=", "验收=同意", "资料="}));
  // Passes although two of three results are empty: 罐清洗 is skipped for 管线, 资料 has NeedAuth 0, and
  // 验收 is approved.
  const finder::SettleCheck c = finder::CheckProjectSettlement(QStringLiteral("一号工程"), QStringLiteral("管线"), items);
  QVERIFY2(c.ok, qPrintable(c.warning));
  QCOMPARE(finder::SettleQuestion(QStringLiteral("一号工程")),
           QStringLiteral("是否要对项目【一号工程】进行项目结算,单击是将结算！"));
  // The project is settled by its code, while the list was asked for with both id and code.
  QVERIFY(finder::SettleProject(b.db(), QStringLiteral("HT-5")));
  QCOMPARE(b.scalar("Select WGState From HTB Where ID=5").toString(), QStringLiteral("完工"));
}

// SaveReview returns a text when it refuses or fails and nothing when it succeeds. Its two numbers
// are the row in the reviewed table and the row in HT_Auth, here 9 and 70 for the bill.
void TestContractReview::reviewWritesBothRecords() {
  FINDER_OPEN(b);
  const QDateTime now(QDate(2024, 3, 9), QTime(11, 0));
  QVERIFY2(b.insert("JXC_IOCK", {{"ID", 9}, {"Code", "RK-9"}, {"OrderType", 31}}), qPrintable(b.error()));
  // Removes any entry for HT_Auth, however its case is written, so that the one added further down
  // is the only one.
  QVERIFY(b.sysExec("Delete From DBTblList Where Lower(tblName)='ht_auth'"));
  // AuthResult is left null, so the counts of 0 below prove that the refused and failed calls
  // wrote nothing.
  QVERIFY(b.insert("HT_Auth", {{"ID", 70}, {"OrderType", 31}, {"OrderID", 9}, {"TableName", "JXC_IOCK"}}));
  // A row without a review record is told and changes nothing.
  QCOMPARE(finder::SaveReview(b.db(), b.sys(), QString(), 9, 0, "同意", "张三", now).value_or(QString()),
           QStringLiteral("该项目还没有评审记录，无法审核！"));
  // The reviewed table came from a cell: only a table of the configuration.
  const auto refused = finder::SaveReview(b.db(), b.sys(), QStringLiteral("Sys_Permission"), 1, 70, "同意", "张三", now);
  QVERIFY(refused);
  QVERIFY(refused->contains(QStringLiteral("Sys_Permission")));
  QCOMPARE(b.count("Select Count(*) From HT_Auth Where AuthResult Is Not Null"), 0);
  // Both updates or neither: the bill table has no opinion columns.
  QVERIFY(finder::SaveReview(b.db(), b.sys(), QStringLiteral("JXC_IOCK"), 9, 70, "同意", "张三", now));
  QCOMPARE(b.count("Select Count(*) From HT_Auth Where AuthResult Is Not Null"), 0);
  // A record table of the configuration with opinion columns.
  QVERIFY2(b.sysInsert("DBTblList", {{"ID", 9401}, {"tblName", "HT_Auth"}, {"Caption", "评审记录"}}), qPrintable(b.error()));
  // Plays the reviewed record, with row 70 as its review record; both lie in HT_Auth, so one call
  // has to change two rows of the same table.
  QVERIFY(b.insert("HT_Auth", {{"ID", 80}, {"OrderType", 44}}));
  QVERIFY(!finder::SaveReview(b.db(), b.sys(), QStringLiteral("HT_Auth"), 80, 70, "同意", "O'Brien", now));
  // One value is read from each row, the result from 80 and the reviewer from 70, to show that
  // both were written; the quote in the name must arrive unchanged.
  QCOMPARE(b.scalar("Select AuthResult From HT_Auth Where ID=80").toString(), QStringLiteral("同意"));
  QCOMPARE(b.scalar("Select AuthMan From HT_Auth Where ID=70").toString(), QStringLiteral("O'Brien"));
}

TV_TEST_GUILESS_MAIN(TestContractReview)
#include "tst_contractreview.moc"
