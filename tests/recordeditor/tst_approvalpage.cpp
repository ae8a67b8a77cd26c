// The approval page of the record editor on both engines: what it shows
// before the first submit, to the approver of the last step and after the
// flow finished; the submit and the decision through the editor, with the
// checks that refuse them before anything is written.

#include <QtTest>

#include "core/db/Recordset.h"
#include "recordeditor/ApprovalPage.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/helpers/EditorDb.h"
#include "records/NameList.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using editortest::EditorDb;
using editortest::kApplyType;
using editortest::MapForm;
using recordeditor::AuthPage;
using recordeditor::RecordEditor;

namespace {

// The page of a record (0: a new one) as the given mode opens it.
std::optional<AuthPage> PageOf(EditorDb& b, int mode, qint64 record, bool* approving = nullptr) {
  // Gives nothing when the type is not found, when the editor refuses to load or when it shows no
  // approval page. The editor takes the current session, so a test must log the right user in
  // before calling.
  const auto type = recordeditor::LoadRecordType(b.sys(), kApplyType);
  if (!type) return std::nullopt;
  RecordEditor editor(b.session(), *type, mode, 0, record, editortest::AllRights());
  MapForm form({"Code", "Name"});
  if (!editor.Load(form) || !editor.ShowsApprovalPage()) return std::nullopt;
  if (approving) *approving = editor.Approving();
  recordeditor::AuthPageInput in;
  in.recordType = kApplyType;
  in.approving = editor.Approving();
  // The facts come from the loaded record, which is why the editor has to load before the page can
  // be worked out.
  in.facts = editor.AuthFactsOfRecord();
  return recordeditor::LoadAuthInfo(b.db(), in);
}

// 张三 adds a record and submits it in `flow`; its ID, 0 when refused.
qint64 Submit(EditorDb& b, qint64 flow) {
  // Needs the record type, so addApplyKind must have succeeded. The decision carries nothing but
  // the flow, as a first submit has no result or approvers yet.
  const auto type = recordeditor::LoadRecordType(b.sys(), kApplyType);
  RecordEditor editor(b.session(), *type, recordeditor::kModeAdd, 0, 0, editortest::AllRights());
  MapForm form({"Code", "Name"});
  if (!editor.Load(form)) return 0;
  form.SetText("Code", "SQ001");
  // The apostrophe would end a quoted SQL literal early if the text were pasted into a statement.
  form.SetText("Name", "O'Brien 差旅");
  recordeditor::AuthDecision d;
  d.flow = flow;
  return editor.SaveAuthInfo(form, d) ? editor.mlngID : 0;
}

// The approver decides on the record; true when written.
bool Decide(EditorDb& b, qint64 record, const QString& result, const QString& note = {}) {
  // Loads the page first and copies its flow and both approver lists into the decision, so the
  // save gets what the approver would have seen. False covers a refused load, a missing page and a
  // refused save alike; tests tell them apart by the message shown.
  const auto type = recordeditor::LoadRecordType(b.sys(), kApplyType);
  RecordEditor editor(b.session(), *type, recordeditor::kModeApprove, 0, record, editortest::AllRights());
  MapForm form({"Code", "Name"});
  if (!editor.Load(form)) return false;
  recordeditor::AuthPageInput in;
  in.recordType = kApplyType;
  in.approving = editor.Approving();
  in.facts = editor.AuthFactsOfRecord();
  const auto page = recordeditor::LoadAuthInfo(b.db(), in);
  if (!page) return false;
  recordeditor::AuthDecision d;
  d.flow = page->flow;
  d.result = result;
  d.note = note;
  d.currentApprovers = page->currentApprovers;
  d.nextApprovers = page->nextApprovers;
  return editor.SaveAuthInfo(form, d);
}

}  // namespace

// Each test is paired with a data slot that supplies the engine rows, so its body runs once per
// engine on a newly opened fixture. EDITOR_OPEN reads that engine value, and engine 1 requires
// PostgreSQL.
class TestApprovalPage : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void oneStepFlowFromCompleteDataToFinished_data() { testsupport::AddEngineRows(); }
  void oneStepFlowFromCompleteDataToFinished();
  void refusedDecisionsWriteNothing_data() { testsupport::AddEngineRows(); }
  void refusedDecisionsWriteNothing();
  void submitWithoutFlowWritesNothing_data() { testsupport::AddEngineRows(); }
  void submitWithoutFlowWritesNothing();
  void flowsOpenToWholeNamesOnly_data() { testsupport::AddEngineRows(); }
  void flowsOpenToWholeNamesOnly();
  void twoStepFlowShowsNextApprovers_data() { testsupport::AddEngineRows(); }
  void twoStepFlowShowsNextApprovers();
};

// Follows one record through its whole life: new, submitted, with the approver, finished and
// copied. Each stage reads the page again, as a page is a snapshot of its moment.
void TestApprovalPage::oneStepFlowFromCompleteDataToFinished() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(b.addApplyKind(), qPrintable(b.error()));
  // The flow is open to everyone, the applicant included, and has a single step, number 1, which
  // is therefore also the last.
  QVERIFY2(b.addApplyFlow(1, "用款审批", "[所有人]", 1, {{"经理审批", "李四"}}), qPrintable(b.error()));

  // A new record: the applicant completes it first.
  auto page = PageOf(b, recordeditor::kModeAdd, 0);
  QVERIFY(page);
  QCOMPARE(page->stepLabel, QStringLiteral("完善数据"));
  // The one flow open to the applicant is already selected, without a choice being made.
  QCOMPARE(page->flow, qint64(1));
  QCOMPARE(page->stepCount, 1);
  QCOMPARE(page->flows.size(), 1);
  QCOMPARE(page->okCaption, QStringLiteral("保存"));
  QVERIFY(page->submitVisible && page->submitEnabled && page->flowChoiceEnabled && page->okEnabled);
  QVERIFY(!page->nextVisible && !page->decisionVisible && !page->finished);

  const qint64 id = Submit(b, 1);
  QVERIFY(id > 0);
  QCOMPARE(b.scalar("Select AuthStatus From OA_Apply Where ID=?", {id}).toString(), QStringLiteral("等待办理"));
  QCOMPARE(b.scalar("Select BillMan From OA_Apply Where ID=?", {id}).toString(), QStringLiteral("张三"));
  // The submit itself is logged as step 0, exactly once; step 1 is left for the approver.
  QCOMPARE(b.count("Select Count(*) From OA_AuthStep Where ObjID=? And DBID=? And StepNo=0", {id, kApplyType}), 1);

  // The applicant's view while the record is in the flow: no new submit.
  page = PageOf(b, recordeditor::kModeModify, id);
  QVERIFY(page);
  QVERIFY(!page->finished);
  QVERIFY(!page->submitEnabled);

  // The approver of the only step decides the last step.
  b.loginAs(12, QStringLiteral("李四"));
  bool approving = false;
  page = PageOf(b, recordeditor::kModeApprove, id, &approving);
  QVERIFY(page);
  QVERIFY(approving);
  QCOMPARE(page->step, 1);
  QCOMPARE(page->stepLabel, QStringLiteral("经理审批"));
  // With step 1 of 1 there is no further step to name, so the label announces the final decision
  // instead.
  QCOMPARE(page->nextLabel, QStringLiteral("终审"));
  QCOMPARE(page->submitCaption, QStringLiteral("审核"));
  // Compared as a split list, so the check does not depend on how the stored text separates its
  // names.
  QCOMPARE(records::SplitNameList(page->currentApprovers), QStringList{QStringLiteral("李四")});
  QVERIFY(!page->nextVisible && !page->selAuthVisible && !page->okEnabled && page->decisionVisible);

  // Approving the last step closes the flow, which the status read next confirms.
  QVERIFY(Decide(b, id, QStringLiteral("通过"), QStringLiteral("同意")));
  QCOMPARE(b.scalar("Select AuthStatus From OA_Apply Where ID=?", {id}).toString(), QStringLiteral("办理审结"));

  // Finished: read only, printable, no submit.
  b.loginAs(2, QStringLiteral("张三"));
  // The applicant opens the record in the same mode as after the submit, so the differences come
  // from the finished flow.
  page = PageOf(b, recordeditor::kModeModify, id);
  QVERIFY(page);
  QVERIFY(page->finished && page->printVisible && page->lockStrictFields);
  QVERIFY(!page->submitVisible);
  QCOMPARE(page->stepLabel, QStringLiteral("审批状态提示："));
  // No question or warning may have appeared on the whole way, from the first page to the finished
  // one.
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));

  // A copy of the finished record starts over.
  page = PageOf(b, recordeditor::kModeAddLike, id);
  QVERIFY(page);
  QCOMPARE(page->stepLabel, QStringLiteral("完善数据"));
}

void TestApprovalPage::refusedDecisionsWriteNothing() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(b.addApplyKind(), qPrintable(b.error()));
  QVERIFY(b.addApplyFlow(1, "用款审批", "[所有人]", 1, {{"经理审批", "李四"}}));
  const qint64 id = Submit(b, 1);
  QVERIFY(id > 0);
  // Counted after the submit, so its own log row is part of the baseline and any further row would
  // show up as a difference.
  const int actions = b.count("Select Count(*) From OA_AuthStep");

  b.loginAs(12, QStringLiteral("李四"));
  // The answer is queued before the call because the message appears while Decide is still
  // running.
  prompter.answerMessage(platform::Ok);
  // The right approver without a result: this isolates the check for a missing choice from the
  // check of the user.
  QVERIFY(!Decide(b, id, QString()));
  QCOMPARE(prompter.messageTexts().last(), QStringLiteral("请选择审核意见！"));
  // 李 is not 李四.
  b.loginAs(14, QStringLiteral("李"));
  prompter.answerMessage(platform::Ok);
  // A valid result from the wrong user. The name is the beginning of the approver's, so a plain
  // text search in the list would let it through.
  QVERIFY(!Decide(b, id, QStringLiteral("通过")));
  QVERIFY(prompter.messageTexts().last().contains(QStringLiteral("无审批该流程权限")));
  QCOMPARE(b.count("Select Count(*) From OA_AuthStep"), actions);
  // The record still waits for its approver, so neither refusal moved the flow.
  QCOMPARE(b.scalar("Select AuthStatus From OA_Apply Where ID=?", {id}).toString(), QStringLiteral("等待办理"));
}

void TestApprovalPage::submitWithoutFlowWritesNothing() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(b.addApplyKind(), qPrintable(b.error()));
  // No flow is open to the applicant: a new record does not open at all.
  QVERIFY(!PageOf(b, recordeditor::kModeAdd, 0));
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("用户张三无发起流程权限，请联系管理员开通")});
  // A flow is open but none is chosen: the submit writes nothing.
  QVERIFY(b.addApplyFlow(1, "用款审批", "[所有人]", 1, {{"经理审批", "李四"}}));
  // Drops the message of the refused opening, so the next comparison sees only what the submit
  // shows.
  prompter.clear();
  prompter.answerMessage(platform::Ok);
  // Flow 0 stands for no choice. The flow just added lets the editor load, so the refusal comes
  // from the submit and not from the opening as before.
  QCOMPARE(Submit(b, 0), 0);
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("还未选定流程!")});
  QCOMPARE(b.count("Select Count(*) From OA_Apply"), 0);
}

void TestApprovalPage::flowsOpenToWholeNamesOnly() {
  EDITOR_OPEN(b);
  QVERIFY2(b.addApplyKind(), qPrintable(b.error()));
  // Open to one named user only, and ordered ahead of the public flow.
  QVERIFY(b.addApplyFlow(1, "李四的流程", "李四", 1, {{"审批", "王五"}}));
  QVERIFY(b.addApplyFlow(2, "公共流程", "[所有人]", 2, {{"审批", "王五"}}));
  b.loginAs(14, QStringLiteral("李"));
  // The user's name is passed in explicitly. For 李 only flow 2 remains, as the entry 李四 merely
  // begins with that name.
  auto flows = recordeditor::UserFlows(b.db(), kApplyType, QStringLiteral("李"));
  QVERIFY(flows);
  QCOMPARE(flows->size(), 1);
  QCOMPARE(flows->first().id, qint64(2));
  // The session still belongs to 李, but the result follows the name passed: 李四 gets the personal
  // flow and the public one.
  flows = recordeditor::UserFlows(b.db(), kApplyType, QStringLiteral("李四"));
  QVERIFY(flows);
  QCOMPARE(flows->size(), 2);
  QCOMPARE(flows->first().name, QStringLiteral("李四的流程"));  // in StepS order
}

void TestApprovalPage::twoStepFlowShowsNextApprovers() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(b.addApplyKind(), qPrintable(b.error()));
  // Two steps, the second with two approvers, so step 1 has a successor to show.
  QVERIFY(b.addApplyFlow(1, "用款审批", "[所有人]", 1, {{"部门审核", "李四"}, {"财务审核", "王五,赵六"}}));
  const qint64 id = Submit(b, 1);
  QVERIFY(id > 0);
  b.loginAs(12, QStringLiteral("李四"));
  const auto page = PageOf(b, recordeditor::kModeApprove, id);
  QVERIFY(page);
  QCOMPARE(page->stepLabel, QStringLiteral("部门审核"));
  // The approvers of step 2 arrive as the stored comma-separated text, not as a list.
  QCOMPARE(page->nextApprovers, QStringLiteral("王五,赵六"));
  QVERIFY(page->nextVisible);
  // The caption differs from the one-step flow because this decision passes the record on and does
  // not finish it.
  QCOMPARE(page->submitCaption, QStringLiteral("提交"));
  QVERIFY(Decide(b, id, QStringLiteral("通过")));
  // After the first approval the record holds 1, the step just passed, not 2, the step now due.
  // Its status still says waiting, as step 2 is open.
  QCOMPARE(b.scalar("Select AuthStepNo From OA_Apply Where ID=?", {id}).toInt(), 1);
  QCOMPARE(b.scalar("Select AuthStatus From OA_Apply Where ID=?", {id}).toString(), QStringLiteral("等待办理"));
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
}

TV_TEST_GUILESS_MAIN(TestApprovalPage)
#include "tst_approvalpage.moc"
