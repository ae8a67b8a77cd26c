// Deleting records with their related, approval, tab and detail rows: all in
// one transaction, each record checked first and logged.

#include <QtTest>

#include "grid/FlexGridModel.h"
#include "records/RecordDelete.h"
#include "records/helpers/RecordsDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

constexpr int kDelGridType = 7301;

// Records TRec 1..4 (codes R1..R4); each has two related rows of its type and
// one of another type in TRel, an approval step, a tab row and two detail
// rows by PID; SysTblRelD relates TRel by ObjID and DBID.
bool MakeDeleteBooks(recordstest::RecordsDb& b) {
  const QStringList ddl{
      "CREATE TABLE TRec (ID INTEGER, Code VARCHAR(20), Name VARCHAR(40), BillMan VARCHAR(20), "
      "AuthResult VARCHAR(20), AuthStatus VARCHAR(20))",
      "CREATE TABLE TRel (ID INTEGER, ObjID INTEGER, DBID INTEGER)",
      "CREATE TABLE TTab (ID INTEGER, ObjID INTEGER)",
      "CREATE TABLE TDet (ID INTEGER, PID INTEGER, BillCode VARCHAR(20))",
      "CREATE TABLE TDetCode (ID INTEGER, BillCode VARCHAR(20))"};
  for (const QString& sql : ddl)
    if (!b.exec(sql)) return false;
  int n = 0;
  for (int id = 1; id <= 4; ++id) {
    const QString code = QStringLiteral("R%1").arg(id);
    if (!b.insert("TRec", {{"ID", id}, {"Code", code}, {"Name", QStringLiteral("记录%1").arg(id)}})) return false;
    for (int dbid : {kDelGridType, kDelGridType, 1})
      if (!b.insert("TRel", {{"ID", ++n}, {"ObjID", id}, {"DBID", dbid}})) return false;
    if (!b.insert("OA_AuthStep", {{"ID", ++n}, {"DBID", kDelGridType}, {"ObjID", id}, {"AuthMan", "李四"}})) return false;
    // The record in the approvers' work list and its review row; a record of
    // another kind with the same ID has its own.
    for (int dbid : {kDelGridType, 1}) {
      if (!b.insert("OA_FlowAuthList", {{"ID", ++n}, {"DBID", dbid}, {"ObjID", id}, {"FlowID", 1}, {"NextAuthMan", "李四,"}}))
        return false;
      if (!b.insert("HT_Auth", {{"ID", ++n}, {"OrderType", dbid}, {"OrderID", id}, {"FlowState", "等待办理"}})) return false;
    }
    if (!b.insert("TTab", {{"ID", ++n}, {"ObjID", id}})) return false;
    for (int k = 0; k < 2; ++k)
      if (!b.insert("TDet", {{"ID", ++n}, {"PID", id}, {"BillCode", code}})) return false;
  }
  return b.sysExec(QStringLiteral("Insert Into SysTblRelD (ID, TableName, TableRel, RelKey, RelKey2) "
                                  "Values (1, 'TRec', 'TRel', 'ObjID', 'DBID')"));
}

records::DeleteRequest DeleteOfTRec() {
  records::DeleteRequest rq;
  rq.gridType = kDelGridType;
  rq.msgID = recordstest::kCommand;
  rq.table = QStringLiteral("TRec");
  rq.tabs = {{QStringLiteral("TTab"), 0}};
  rq.detailTable = QStringLiteral("TDet");
  return rq;
}

int Left(recordstest::RecordsDb& b, const char* table) {
  return b.count(QStringLiteral("Select Count(*) From %1").arg(QLatin1String(table)));
}

}  // namespace

class TestRecordDelete : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void deletesRecordsWithTheirDependents_data() { testsupport::AddEngineRows(); }
  void deletesRecordsWithTheirDependents();
  void refusedRelatedDeleteLeavesEveryRecord_data() { testsupport::AddEngineRows(); }
  void refusedRelatedDeleteLeavesEveryRecord();
  void detailRowsByCodeSpareAnotherRecordsCode_data() { testsupport::AddEngineRows(); }
  void detailRowsByCodeSpareAnotherRecordsCode();
  void refusedRecordStopsTheWholeSelection_data();
  void refusedRecordStopsTheWholeSelection();
  void tabBillsGoWithTheirLines_data() { testsupport::AddEngineRows(); }
  void tabBillsGoWithTheirLines();
  void blankRecordsSkipThoseTheUserMayNotChange_data() { testsupport::AddEngineRows(); }
  void blankRecordsSkipThoseTheUserMayNotChange();
  void selectionCheckNamesTheFirstRefusedRecord_data();
  void selectionCheckNamesTheFirstRefusedRecord();
  void deletedMemberTookHisTopUps_data() { testsupport::AddEngineRows(); }
  void deletedMemberTookHisTopUps();
};

void TestRecordDelete::deletesRecordsWithTheirDependents() {
  RECORDS_OPEN(b);
  QVERIFY2(MakeDeleteBooks(b), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Yes);
  grid::FlexGridModel grid;
  recordstest::FillGrid(grid, {{1, "R1", "记录1"}, {2, "R2", "记录2"}, {3, "R3", "记录3"}});
  const int logBefore = Left(b, "Sys_Log");
  const records::DeleteResult r = records::ObjectDel(b.session(), DeleteOfTRec(), grid);
  QVERIFY2(r.ok, qPrintable(r.reason));
  QCOMPARE(r.deleted.size(), 3);
  QCOMPARE(grid.Rows(), 1);
  QCOMPARE(b.count("Select Count(*) From TRec"), 1);
  // Record 4 keeps its rows; the other type's related rows stay for everyone.
  QCOMPARE(b.count("Select Count(*) From TRel Where ObjID = 4"), 3);
  QCOMPARE(b.count("Select Count(*) From TRel Where ObjID < 4"), 3);
  QCOMPARE(b.count("Select Count(*) From TRel Where ObjID < 4 And DBID = 1"), 3);
  QCOMPARE(b.count("Select Count(*) From OA_AuthStep Where ObjID < 4"), 0);
  // The deleted records left the approvers' lists and their review rows used
  // to stay, failing every batch pass over them.
  QCOMPARE(b.count("Select Count(*) From OA_FlowAuthList Where ObjID < 4 And DBID = ?", {kDelGridType}), 0);
  QCOMPARE(b.count("Select Count(*) From HT_Auth Where OrderID < 4 And OrderType = ?", {kDelGridType}), 0);
  QCOMPARE(b.count("Select Count(*) From OA_FlowAuthList Where ObjID = 4 Or DBID = 1"), 5);
  QCOMPARE(b.count("Select Count(*) From HT_Auth Where OrderID = 4 Or OrderType = 1"), 5);
  QCOMPARE(b.count("Select Count(*) From TTab Where ObjID < 4"), 0);
  QCOMPARE(b.count("Select Count(*) From TDet Where PID < 4"), 0);
  QCOMPARE(b.count("Select Count(*) From TDet Where PID = 4"), 2);
  QCOMPARE(Left(b, "Sys_Log") - logBefore, 3);
  QCOMPARE(b.count("Select Count(*) From Sys_Log Where Operation = '删除' And Action = '删除R2记录2'"), 1);
}

// A related row the database refused for the second record used to leave the
// first and third records deleted (and the second's own row gone).
void TestRecordDelete::refusedRelatedDeleteLeavesEveryRecord() {
  RECORDS_OPEN(b);
  QVERIFY2(MakeDeleteBooks(b), qPrintable(b.error()));
  QVERIFY2(recordstest::RefuseDeleteWhere(b, "TRel", "ObjID", 2), qPrintable(b.db().LastError()));
  const int logBefore = Left(b, "Sys_Log");
  const records::DeleteResult r =
      records::DeleteRecords(b.session(), DeleteOfTRec(), {{1, 1, "R1", "记录1"}, {2, 2, "R2", "记录2"}, {3, 3, "R3", "记录3"}});
  QVERIFY(!r.ok);
  QVERIFY(r.reason.contains(QStringLiteral("R2")));
  QCOMPARE(Left(b, "TRec"), 4);
  QCOMPARE(Left(b, "TRel"), 12);
  QCOMPARE(Left(b, "OA_AuthStep"), 4);
  QCOMPARE(Left(b, "TTab"), 4);
  QCOMPARE(Left(b, "TDet"), 8);
  QCOMPARE(Left(b, "Sys_Log"), logBefore);
}

// Detail rows of a table without PID went by the record's code even when
// another record carries the same code.
void TestRecordDelete::detailRowsByCodeSpareAnotherRecordsCode() {
  RECORDS_OPEN(b);
  QVERIFY2(MakeDeleteBooks(b), qPrintable(b.error()));
  QVERIFY(b.exec("Update TRec Set Code = 'R1' Where ID = 4"));
  for (int id = 1; id <= 3; ++id)
    QVERIFY(b.insert("TDetCode", {{"ID", id}, {"BillCode", QStringLiteral("R%1").arg(id)}}));
  records::DeleteRequest rq = DeleteOfTRec();
  rq.detailTable = QStringLiteral("TDetCode");
  const records::DeleteResult r = records::DeleteRecords(b.session(), rq, {{1, 1, "R1", ""}, {2, 2, "R2", ""}});
  QVERIFY2(r.ok, qPrintable(r.reason));
  QCOMPARE(b.count("Select Count(*) From TDetCode Where BillCode = 'R1'"), 1);
  QCOMPARE(b.count("Select Count(*) From TDetCode Where BillCode = 'R2'"), 0);
  QCOMPARE(b.count("Select Count(*) From TDetCode Where BillCode = 'R3'"), 1);
}

void TestRecordDelete::refusedRecordStopsTheWholeSelection_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("table");
  QTest::addColumn<QString>("update");
  QTest::addColumn<QString>("perm");
  QTest::addColumn<int>("onlyOperMe");
  QTest::addColumn<QString>("message");  // start of the refusal; empty: deleted
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? " pg" : " sqlite";
    QTest::newRow("admin user row" + e) << engine << "Sys_Users" << "" << "" << 0 << "用户Admin为系统管理员不能删除";
    QTest::newRow("submitted, no audit right" + e)
        << engine << "TRec" << "Update TRec Set AuthResult = '提交' Where ID = 2" << "AAAA" << 0 << "记录2已提交审核";
    QTest::newRow("rejected, no audit right" + e)
        << engine << "TRec" << "Update TRec Set AuthResult = '未通过' Where ID = 2" << "AAAA" << 0 << "";
    QTest::newRow("submitted, audit right" + e)
        << engine << "TRec" << "Update TRec Set AuthResult = '通过' Where ID = 2" << "AAAAA" << 0 << "";
    QTest::newRow("another maker, only own" + e)
        << engine << "TRec" << "Update TRec Set BillMan = '王五' Where ID = 2" << "AAAA" << 1 << "该单据由[王五]制作";
    QTest::newRow("no maker, only own" + e) << engine << "TRec" << "" << "AAAA" << 1 << "";
  }
}

void TestRecordDelete::refusedRecordStopsTheWholeSelection() {
  RECORDS_OPEN(b);
  QFETCH(QString, table);
  QFETCH(QString, update);
  QFETCH(QString, perm);
  QFETCH(int, onlyOperMe);
  QFETCH(QString, message);
  QVERIFY2(MakeDeleteBooks(b), qPrintable(b.error()));
  QVERIFY(b.addUser(7, QStringLiteral("张三")));
  if (!update.isEmpty()) QVERIFY(b.exec(update));
  QVERIFY(b.login(7, QStringLiteral("张三"), perm, onlyOperMe));
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Yes);
  grid::FlexGridModel grid;
  qint64 adminID = 0;
  if (table == QLatin1String("Sys_Users")) {
    adminID = b.scalar("Select ID From Sys_Users Where Name = 'Admin'").toLongLong();
    QVERIFY(adminID > 0);
    recordstest::FillGrid(grid, {{7, "U7", "张三"}, {adminID, "", "Admin"}});
  } else {
    recordstest::FillGrid(grid, {{1, "R1", "记录1"}, {2, "R2", "记录2"}});
  }
  const int before = b.count(QStringLiteral("Select Count(*) From %1").arg(table));
  records::DeleteRequest rq = DeleteOfTRec();
  rq.table = table;
  rq.tabs.clear();
  rq.detailTable.clear();
  const records::DeleteResult r = records::ObjectDel(b.session(), rq, grid);
  const int after = b.count(QStringLiteral("Select Count(*) From %1").arg(table));
  if (message.isEmpty()) {
    QVERIFY2(r.ok, qPrintable(prompter.lastMessage() + r.reason));
    QCOMPARE(after, before - 2);
  } else {
    QVERIFY(!r.ok);
    QVERIFY2(prompter.messageTexts().value(0).startsWith(message), qPrintable(prompter.messageTexts().join('|')));
    QCOMPARE(prompter.messageTexts().size(), 1);  // no question asked
    QCOMPARE(after, before);
    QCOMPARE(grid.Rows(), 3);
  }
}

// A tab's bills lost only their lines by code (any kind's lines with that
// code), their headers and postings stayed.
void TestRecordDelete::tabBillsGoWithTheirLines() {
  RECORDS_OPEN(b);
  QVERIFY2(MakeDeleteBooks(b), qPrintable(b.error()));
  QVERIFY(b.insert("JXC_IOCK", {{"ID", 31}, {"Code", "RK1"}, {"OrderType", 31}, {"ObjID", 1}}));
  QVERIFY(b.insert("JXC_IOCK", {{"ID", 32}, {"Code", "RK2"}, {"OrderType", 31}, {"ObjID", 2}}));
  QVERIFY(b.insert("JXC_IOCKCJB", {{"ID", 1}, {"BillCode", "RK1"}, {"CLCode", "G1"}, {"Amount", 1}}));
  QVERIFY(b.insert("JXC_IOCKCJB", {{"ID", 2}, {"BillCode", "RK2"}, {"CLCode", "G1"}, {"Amount", 1}}));
  records::DeleteRequest rq = DeleteOfTRec();
  rq.tabs << records::PropTab{QStringLiteral("JXC_IOCK"), 31};
  const records::DeleteResult r = records::DeleteRecords(b.session(), rq, {{1, 1, "R1", "记录1"}});
  QVERIFY2(r.ok, qPrintable(r.reason));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK Where ID = 31"), 0);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode = 'RK1'"), 0);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK Where ID = 32"), 1);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode = 'RK2'"), 1);
}

void TestRecordDelete::blankRecordsSkipThoseTheUserMayNotChange() {
  RECORDS_OPEN(b);
  QVERIFY2(MakeDeleteBooks(b), qPrintable(b.error()));
  QVERIFY(b.exec("Update TRec Set Name = '' Where ID In (2, 3)"));
  QVERIFY(b.exec("Update TRec Set AuthResult = '通过' Where ID = 3"));
  QVERIFY(b.addUser(7, QStringLiteral("张三")));
  QVERIFY(b.login(7, QStringLiteral("张三"), "AAAA"));
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Yes);
  grid::FlexGridModel grid;
  recordstest::FillGrid(grid, {{1, "R1", "记录1"}, {2, "R2", ""}, {3, "R3", ""}});
  const int logBefore = Left(b, "Sys_Log");
  const records::DeleteResult r = records::ObjectDelNull(b.session(), recordstest::kCommand, grid, "TRec");
  QVERIFY2(r.ok, qPrintable(r.reason));
  QCOMPARE(prompter.messageTexts().value(0), records::DelNullQuestion(2));
  QCOMPARE(r.deleted, QList<qint64>{2});
  QCOMPARE(b.count("Select Count(*) From TRec Where ID In (1, 3, 4)"), 3);
  QCOMPARE(b.count("Select Count(*) From TRec Where ID = 2"), 0);
  QCOMPARE(b.count("Select Count(*) From TRel Where ObjID = 2"), 3);  // no cascade
  QCOMPARE(Left(b, "Sys_Log") - logBefore, 1);
  QCOMPARE(grid.Rows(), 3);
}

// The check of a selection reads its records a few hundred at a time: a
// refused record in any chunk stops the delete, and the one named is the
// first refused in the selection's order, not in the order read.
void TestRecordDelete::selectionCheckNamesTheFirstRefusedRecord_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QList<int>>("submitted");  // records submitted for approval
  QTest::addColumn<QString>("named");         // name in the refusal; empty: allowed
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? " pg" : " sqlite";
    QTest::newRow("none refused" + e) << engine << QList<int>{} << QString();
    QTest::newRow("refused in the last chunk" + e) << engine << QList<int>{150} << QStringLiteral("记录150");
    QTest::newRow("first in the selection wins" + e) << engine << QList<int>{610, 990} << QStringLiteral("记录990");
  }
}

void TestRecordDelete::selectionCheckNamesTheFirstRefusedRecord() {
  RECORDS_OPEN(b);
  QFETCH(QList<int>, submitted);
  QFETCH(QString, named);
  QVERIFY2(MakeDeleteBooks(b), qPrintable(b.error()));
  QVERIFY(b.db().BeginTrans());
  for (int id = 5; id <= 1000; ++id)
    QVERIFY(b.insert("TRec", {{"ID", id}, {"Code", QStringLiteral("R%1").arg(id)}, {"Name", QStringLiteral("记录%1").arg(id)}}));
  QVERIFY(b.db().CommitTrans());
  for (int id : submitted) QVERIFY(b.exec("Update TRec Set AuthResult = '提交' Where ID = ?", {id}));
  QVERIFY(b.addUser(7, QStringLiteral("张三")));
  QVERIFY(b.login(7, QStringLiteral("张三"), "AAAA"));
  // The selection runs from the last record down: 990 comes before 610,
  // though both are read in one statement that returns 610 first.
  QList<records::RecordRow> rows;
  for (int id = 1000; id >= 1; --id) rows << records::RecordRow{1001 - id, id, QStringLiteral("R%1").arg(id), {}};
  const auto refusal = records::SelectionRefusal(b.session(), recordstest::kCommand, rows, "TRec");
  QCOMPARE(refusal.has_value(), !named.isEmpty());
  if (refusal) QVERIFY2(refusal->startsWith(named + QStringLiteral("已提交审核")), qPrintable(*refusal));
  testsupport::ScriptedPrompter prompter;
  QCOMPARE(records::CanEditSelRows(b.session(), recordstest::kCommand, rows, "TRec"), named.isEmpty());
  QCOMPARE(prompter.messageTexts().size(), named.isEmpty() ? 0 : 1);
}

// A member deleted on the member list took his top-ups along (the shipped
// relation Member → Mem_Pay): the money he had paid in was gone. He is now
// refused with what keeps him; a member nothing names goes with his own
// parts, and the shipped relations still take a deleted flow's steps.
void TestRecordDelete::deletedMemberTookHisTopUps() {
  RECORDS_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Yes);
  for (int id : {1, 2}) QVERIFY(b.insert("Member", {{"ID", id}, {"Code", QStringLiteral("M%1").arg(id)}, {"Name", "会员"}}));
  for (int pay = 1; pay <= 3; ++pay)
    QVERIFY(b.insert("Mem_Pay", {{"ID", pay}, {"ObjID", pay == 3 ? 2 : 1}, {"BillCode", QStringLiteral("CZ%1").arg(pay)}}));
  grid::FlexGridModel grid;
  recordstest::FillGrid(grid, {{1, "M1", "会员"}});
  records::DeleteRequest rq;
  rq.gridType = 3001;
  rq.table = QStringLiteral("Member");
  const records::DeleteResult kept = records::ObjectDel(b.session(), rq, grid);
  QVERIFY(!kept.ok);
  QCOMPARE(kept.reason, QStringLiteral("会员资料[M1 会员]已被充值记录(Mem_Pay)使用，不能删除！"));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("删除失败，没有删除任何记录！\n") + kept.reason);
  QCOMPARE(b.count("Select Count(*) From Member"), 2);
  QCOMPARE(b.count("Select Count(*) From Mem_Pay"), 3);

  QVERIFY(b.insert("Member", {{"ID", 3}, {"Code", "M3"}, {"Name", "会员"}}));
  QVERIFY(b.insert("Mem_Rel", {{"ID", 1}, {"ObjID", 3}, {"Name", "联系人"}}));
  grid::FlexGridModel unused;
  recordstest::FillGrid(unused, {{3, "M3", "会员"}});
  prompter.answerMessage(platform::Yes);
  QVERIFY(records::ObjectDel(b.session(), rq, unused).ok);
  QCOMPARE(b.count("Select Count(*) From Member Where ID = 3"), 0);
  QCOMPARE(b.count("Select Count(*) From Mem_Rel"), 0);

  QVERIFY(b.insert("OA_FlowList", {{"ID", 4}, {"Name", "采购审批"}}));
  QVERIFY(b.insert("OA_FlowStep", {{"ID", 41}, {"ObjID", 4}, {"StepNo", 1}, {"Name", "部门"}}));
  grid::FlexGridModel flows;
  recordstest::FillGrid(flows, {{4, "", "采购审批"}});
  rq.gridType = 8166;
  rq.table = QStringLiteral("OA_FlowList");
  prompter.answerMessage(platform::Yes);
  const records::DeleteResult gone = records::ObjectDel(b.session(), rq, flows);
  QVERIFY2(gone.ok, qPrintable(gone.reason + prompter.messageTexts().join(QLatin1Char('|'))));
  QCOMPARE(b.count("Select Count(*) From OA_FlowStep Where ObjID = 4"), 0);
}

TV_TEST_GUILESS_MAIN(TestRecordDelete)
#include "tst_recorddelete.moc"
