// Approval of the ticked rows of a list: one action per row, the summary,
// locks on the rows that went through.

#include <QtTest>

#include "grid/FlexGridModel.h"
#include "records/FlowAction.h"
#include "records/FlowBatch.h"
#include "records/helpers/RecordsDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Ties the flow to the bills: the flow's DBID and the dbid of each submission must both be this
// number.
constexpr int kBatchKind = 7401;

// Flow 1 may be started by 张三, and 李四 approves both of its steps, so a single pass moves a bill to
// step 1 without finishing the flow. The bills 5, 6 and 7 are all made by 张三 and are not yet
// submitted.
bool MakeBatchBooks(recordstest::RecordsDb& b) {
  if (!(b.addUser(11, QStringLiteral("张三")) && b.addUser(12, QStringLiteral("李四")) &&
        b.insert("OA_FlowList", {{"ID", 1}, {"Name", "F"}, {"DBID", kBatchKind}, {"UserListPerm", "张三"}, {"StepS", 1}}) &&
        b.insert("OA_FlowStep", {{"ID", 1}, {"ObjID", 1}, {"StepNo", 1}, {"Name", "审核"}, {"AuthManList", "李四"}}) &&
        b.insert("OA_FlowStep", {{"ID", 2}, {"ObjID", 1}, {"StepNo", 2}, {"Name", "复核"}, {"AuthManList", "李四"}})))
    return false;
  for (int id = 5; id <= 7; ++id)
    if (!b.insert("JXC_IOCK", {{"ID", id}, {"Code", QStringLiteral("RK%1").arg(id)}, {"OrderType", 31}, {"BillMan", "张三"}}))
      return false;
  return true;
}

// The approval list: a blank first row, then one row per (record, pass, reject).
void FillApprovalGrid(grid::FlexGridModel& grid, const QList<std::tuple<int, bool, bool>>& rows) {
  // The position in this list is the column number used below and in the test: 4 is the pass mark,
  // 5 the reject mark and 7 the lock.
  const QStringList keys{"", "ID", "BillMan", "FLowID", "@AuthPass", "@AuthNoPass", "@AuthNote", "@IsLock"};
  grid.setCols(int(keys.size()));
  grid.setRows(1);
  grid.setFixedRows(1);
  for (int c = 0; c < keys.size(); ++c) grid.setColKey(c, keys[c]);
  for (const auto& [id, pass, reject] : rows)
    grid.AppendRow({"", QString::number(id), "张三", "1", pass ? "True" : "False", reject ? "True" : "", "", ""});
  // After this call row 1 is blank and the records start at row 2, which is why the loop takes
  // rows[r - 2]. The marks are set by the new row numbers, after the shift.
  records::ResetGridAuthCols(1, grid, {});
  for (int r = 2; r < grid.Rows(); ++r) {
    const auto& [id, pass, reject] = rows[r - 2];
    grid.setTextMatrix(r, 4, pass ? "True" : "False");
    grid.setTextMatrix(r, 5, reject ? "True" : "");
  }
}

}  // namespace

// Qt Test runs each _data slot before the slot of the same name and repeats the test for every row
// it added. approvesTickedRows needs more columns than the engine, so it adds its rows for both
// engines itself. Every test opens new databases and fills them with MakeBatchBooks.
class TestApprovalBatch : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void approvesTickedRows_data();
  void approvesTickedRows();
  void workListBatchActsOnTheRecords_data() { testsupport::AddEngineRows(); }
  void workListBatchActsOnTheRecords();
  void ordinaryListAsksForTheFlow_data() { testsupport::AddEngineRows(); }
  void ordinaryListAsksForTheFlow();
};

void TestApprovalBatch::approvesTickedRows_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QList<int>>("ids");
  QTest::addColumn<QList<int>>("ticks");  // 1 pass, 2 reject, 3 both
  QTest::addColumn<QString>("summary");
  QTest::addColumn<QList<int>>("locked");  // grid rows locked
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? " pg" : " sqlite";
    // Bills 5 and 6 exist and 99 does not. The first number in the summary counts all three ticked
    // rows, including the failing one, while only grid rows 2 and 3 end up locked.
    QTest::newRow("three ticked, one failing" + e)
        << engine << QList<int>{5, 6, 99} << QList<int>{1, 2, 1}
        << QStringLiteral("已经提交[3]条记录\n[1]条记录信息不全不能通过审批!") << QList<int>{2, 3};
    // A row ticked both ways used to be rejected and counted twice.
    QTest::newRow("ticked both ways is not acted on" + e)
        << engine << QList<int>{5, 6} << QList<int>{3, 0}
        << QStringLiteral("没有明确审核意见，不能批量提交,请至少选定一条记录进行审核!\n[1]条记录信息不全不能通过审批!")
        << QList<int>{};
  }
}

void TestApprovalBatch::approvesTickedRows() {
  RECORDS_OPEN(b);
  QFETCH(QList<int>, ids);
  QFETCH(QList<int>, ticks);
  QFETCH(QString, summary);
  QFETCH(QList<int>, locked);
  QVERIFY2(MakeBatchBooks(b), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.login(11, QStringLiteral("张三"), QString()));
  // Each bill has to be submitted by its maker before an approver can act on it. No choice is set,
  // which makes this a submission and not a pass or rejection.
  for (int id : {5, 6, 7}) {
    records::ApprovalAction a;
    a.flow = 1;
    a.dbid = kBatchKind;
    a.table = QStringLiteral("JXC_IOCK");
    a.record = id;
    const records::ApprovalResult r = records::SaveAuthInfoOne(b.session(), a);
    QVERIFY2(r.ok, qPrintable(r.reason));
  }
  // The three submissions have already written action rows, so the test compares the growth from
  // here and not the total.
  const int actionsBefore = b.count("Select Count(*) From OA_AuthStep");
  // Replaces the session of 张三, so the batch below runs as the approver of the waiting step.
  QVERIFY(b.login(12, QStringLiteral("李四"), QString()));
  grid::FlexGridModel grid;
  QList<std::tuple<int, bool, bool>> rows;
  // Splits the tick bits into two marks: 1 gives pass, 2 gives reject, 3 gives both and 0 gives
  // neither. With the ticks 3 and 0 no row has one clear decision, so nothing is locked or
  // written.
  for (int i = 0; i < ids.size(); ++i) rows << std::make_tuple(ids[i], (ticks[i] & 1) != 0, (ticks[i] & 2) != 0);
  FillApprovalGrid(grid, rows);
  QCOMPARE(grid.TextMatrix(1, 1), QString());  // the blank first row
  const records::BatchResult r = records::SaveAuthInfoAll(b.session(), 1, "入库单", grid, kBatchKind, "JXC_IOCK");
  QCOMPARE(r.message, summary);
  // The user must be shown the same text that the result carries.
  QCOMPARE(prompter.lastMessage(), summary);
  QList<int> gotLocked;
  for (int row = 2; row < grid.Rows(); ++row)
    if (grid.TextMatrix(row, 7) == QLatin1String("True")) gotLocked << row;
  QCOMPARE(gotLocked, locked);
  // One action row is expected per locked row: two for the ticks 1, 2, 1 and none for 3, 0.
  QCOMPARE(b.count("Select Count(*) From OA_AuthStep") - actionsBefore, int(locked.size()));
}

// The work list's batch kept the list's own table (OA_FlowAuthList) as the
// records' table: it updated the work-list rows whose ID equalled the
// records' IDs and left the records alone.
void TestApprovalBatch::workListBatchActsOnTheRecords() {
  RECORDS_OPEN(b);
  QVERIFY2(MakeBatchBooks(b), qPrintable(b.error()));
  // Registers JXC_IOCK in the system database as the table of kind 7401. The batch below is given
  // only the work list's own table, so this entry is what links the kind to the bills. SoftID 27
  // matches the session made by login().
  QVERIFY(b.sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption) "
                                   "Values (?, 0, 27, ?, 'JXC_IOCK', '入库单')"),
                    {kBatchKind, kBatchKind}));
  // Work-list rows of another kind under the IDs 1 to 8.
  for (int id = 1; id <= 8; ++id)
    QVERIFY(b.insert("OA_FlowAuthList", {{"ID", id}, {"ObjID", 100 + id}, {"DBID", 9999}, {"FlowID", 1},
                                         {"AuthStepNo", 0}, {"AuthStatus", "等待办理"}}));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.login(11, QStringLiteral("张三"), QString()));
  // Bill 7 is left unsubmitted, so the end of the test can show that the batch did not reach it.
  for (int id : {5, 6}) {
    records::ApprovalAction a;
    a.caption = QStringLiteral("入库单");
    a.flow = 1;
    a.dbid = kBatchKind;
    a.table = QStringLiteral("JXC_IOCK");
    a.record = id;
    QVERIFY(records::SaveAuthInfoOne(b.session(), a).ok);
  }
  // The work list as the list window shows it: one row per record in a flow.
  grid::FlexGridModel grid;
  // ID is the work-list row's own number and ObjID the record's; the batch has to act on ObjID.
  // The pass mark is in column 7 here, not 4 as in the approval list.
  const QStringList keys{"", "ID", "DBID", "ObjID", "OrderCaption", "BillMan", "FLowID", "@AuthPass", "@AuthNoPass",
                         "@AuthNote", "@IsLock"};
  grid.setCols(int(keys.size()));
  grid.setRows(1);
  grid.setFixedRows(1);
  for (int c = 0; c < keys.size(); ++c) grid.setColKey(c, keys[c]);
  // The filter keeps the eight rows of kind 9999 out of the grid, and the order puts bill 5 before
  // bill 6.
  const auto work = b.db().OpenRecordset(QStringLiteral("Select * From OA_FlowAuthList Where DBID=? Order By ObjID"),
                                         {kBatchKind});
  QVERIFY(work);
  for (; !work->Eof(); work->MoveNext())
    grid.AppendRow({"", work->Text("ID"), work->Text("DBID"), work->Text("ObjID"), work->Text("OrderCaption"),
                    work->Text("BillMan"), work->Text("FlowID"), "", "", "", ""});
  // The header and two records; the blank row is added by the next call, which moves the records
  // to rows 2 and 3.
  QCOMPARE(grid.Rows(), 3);
  records::ResetGridAuthCols(1, grid, {});
  for (int r = 2; r < grid.Rows(); ++r) grid.setTextMatrix(r, 7, "True");
  QVERIFY(b.login(12, QStringLiteral("李四"), QString()));
  // Kind 0 and the list's own table are passed on purpose: the kind of each record is to be found
  // in its row's DBID column.
  const records::BatchResult r =
      records::SaveAuthInfoAll(b.session(), 1, QStringLiteral("审批"), grid, 0, QStringLiteral("OA_FlowAuthList"));
  QCOMPARE(r.failed, 0);
  QCOMPARE(r.message, QStringLiteral("已经提交[2]条记录"));
  // Checks the three places a pass shows up: the bill itself, its action row and its work-list
  // row. StepNo=1 leaves the submission's action, which has step 0, out of the count.
  for (int id : {5, 6}) {
    QCOMPARE(b.scalar("Select AuthMan From JXC_IOCK Where ID=?", {id}).toString(), QStringLiteral("李四"));
    QCOMPARE(b.count(QStringLiteral("Select Count(*) From OA_AuthStep Where ObjID=%1 And StepNo=1").arg(id)), 1);
    QCOMPARE(b.scalar("Select AuthStepNo From OA_FlowAuthList Where ObjID=? And DBID=?", {id, kBatchKind}).toInt(), 1);
  }
  // The other kind's rows are as they were; record 7 was not in the batch.
  QCOMPARE(b.count("Select Count(*) From OA_FlowAuthList Where DBID=9999 And AuthStepNo=0 And AuthStatus='等待办理'"), 8);
  QVERIFY(b.scalar("Select AuthMan From JXC_IOCK Where ID=7").toString().isEmpty());
}

// An ordinary list's batch asks for the flow first: cancelled, nothing;
// none chosen, the warning; chosen, every ticked row goes into it.
void TestApprovalBatch::ordinaryListAsksForTheFlow() {
  RECORDS_OPEN(b);
  QVERIFY2(MakeBatchBooks(b), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.login(11, QStringLiteral("张三"), QString()));
  grid::FlexGridModel grid;
  const QStringList keys{"", "ID", "BillMan", "FLowID", "@AuthSubmit", "@IsLock"};
  grid.setCols(int(keys.size()));
  grid.setRows(1);
  grid.setFixedRows(1);
  for (int c = 0; c < keys.size(); ++c) grid.setColKey(c, keys[c]);
  for (int id : {5, 6}) grid.AppendRow({"", QString::number(id), "张三", "", "", ""});
  records::ResetGridAuthCols(1, grid, {});
  // Column 4 is the submit mark in this grid, which has no pass or reject columns.
  for (int r = 2; r < grid.Rows(); ++r) grid.setTextMatrix(r, 4, "True");
  // The chooser reads this variable by reference, so changing it between runs changes the reply:
  // no value means cancelled, 0 means no flow chosen and 1 is the flow's ID.
  std::optional<qint64> answer;
  int asked = 0;
  // Any kind other than 7401 gets the cancelled reply, so the last run succeeds only if the list's
  // kind is handed on to the chooser.
  records::SetBatchFlowChooser([&](QWidget*, int gridType) {
    ++asked;
    return gridType == kBatchKind ? answer : std::optional<qint64>();
  });
  QVERIFY(!records::RunBatchApproval(nullptr, b.session(), 0, "入库单", grid, kBatchKind, "JXC_IOCK"));
  // Cancelling is silent, unlike confirming without a flow, which brings up the warning checked
  // below.
  QVERIFY(prompter.messageTexts().isEmpty());
  answer = 0;
  QVERIFY(!records::RunBatchApproval(nullptr, b.session(), 0, "入库单", grid, kBatchKind, "JXC_IOCK"));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("还未选定审核流程!"));
  // Neither of the first two runs may have submitted anything, though both rows were ticked.
  QCOMPARE(b.count("Select Count(*) From OA_AuthStep"), 0);
  answer = 1;
  QVERIFY(records::RunBatchApproval(nullptr, b.session(), 0, "入库单", grid, kBatchKind, "JXC_IOCK"));
  // The chooser refers to local variables of this test, so it is taken out before they go out of
  // scope.
  records::SetBatchFlowChooser({});
  // One question per run, not per row: three runs over two ticked rows ask three times.
  QCOMPARE(asked, 3);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经提交[2]条记录"));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK Where AuthStatus='等待办理' And FlowID=1"), 2);
  // The chosen flow is also written into the grid, where the FLowID cell of bill 5 was empty
  // before.
  QCOMPARE(grid.TextMatrix(2, 3), QStringLiteral("1"));
}

TV_TEST_GUILESS_MAIN(TestApprovalBatch)
#include "tst_approvalbatch.moc"
