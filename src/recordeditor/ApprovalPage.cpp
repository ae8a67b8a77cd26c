/*
 * Derives the whole state of the approval page from the record's facts and the flow tables and
 * returns it as plain data. LoadAuthInfo settles the flow, finds the last action's step and then
 * takes one of three ways: finished, under way, or not yet submitted. The order of the assignments
 * matters, since later ones override defaults and earlier results. UserFlows supplies the flows
 * the applicant may choose from.
 */
#include "recordeditor/ApprovalPage.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "records/FlowSteps.h"
#include "records/NameList.h"

namespace recordeditor {

namespace {

const core::ModuleLog kApprovalPageLog("dlgInputEx");

// The finished state: a read-only page that may be printed.
void Finish(AuthPage& page, int detailGridType) {
  page.finished = true;
  page.stepLabel = QStringLiteral("审批状态提示：");
  page.authingHint = QStringLiteral("已经审核通过,请点击取消或者关闭按钮退出审核界面");
  page.lockStrictFields = true;
  page.printVisible = true;
  page.submitVisible = false;
  page.detailToolbarEnabled = false;
  page.decisionVisible = false;
  page.nextVisible = false;
  page.selAuthVisible = false;
  // Must follow the general lock above: it switches the toolbar back on and limits it to printing.
  if (detailGridType == 6094) {
    page.detailToolbarEnabled = true;
    page.detailPrintOnly = true;
  }
}

}  // namespace

QString SuggestedRemark(const QString& decision) {
  if (decision == records::flowword::kPass) return records::flowword::kAgree;
  if (decision == records::flowword::kReject) return records::flowword::kDisagree;
  return {};
}

std::optional<QList<FlowChoice>> UserFlows(core::DbTool& db, int recordType, const QString& applicant) {
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select * From v_OA_FlowList Where DBID=? Order By StepS, ID"), {recordType});
  if (!rs) {
    kApprovalPageLog.Error(QStringLiteral("LoadAuthInfo"), QStringLiteral("v_OA_FlowList"), db.LastError());
    return std::nullopt;
  }
  QList<FlowChoice> flows;
  // Whole names only: 李 may not start a flow open to 李四.
  for (; !rs->Eof(); rs->MoveNext())
    if (records::NameListAdmits(rs->Text(QStringLiteral("UserListPerm")), applicant))
      flows.append({rs->Int(QStringLiteral("ID")), rs->Text(QStringLiteral("Name"))});
  return flows;
}

std::optional<AuthPage> LoadAuthInfo(core::DbTool& db, const AuthPageInput& in) {
  AuthPage page;
  page.approving = in.approving;
  const AuthFacts& f = in.facts;
  page.statusText = f.status;
  page.currentApprovers = f.currentApprovers;
  page.flow = f.flow;
  // A record without a flow of its own takes the one found for its applicant and record type.
  if (page.flow == 0) page.flow = records::GetUserFlowID(db, f.applicant, in.recordType);
  page.stepCount = records::GetFlowStepCount(db, page.flow);
  if (in.approving) page.okEnabled = false;
  page.decisionVisible = in.approving;

  const std::optional<records::LastStep> last = records::GetLastAuthStep(db, f.recordId, in.recordType, page.flow);
  if (!last) {
    kApprovalPageLog.Error(QStringLiteral("LoadAuthInfo"), QStringLiteral("OA_AuthStep"), db.LastError());
    return std::nullopt;
  }
  int s = last->stepNo;
  // A last step with no action, name or approvers means nothing has been done yet, so the record's
  // own approvers stay. Otherwise the step's next approvers replace them, even when that text is
  // empty.
  if (last->actionID != 0 || !last->stepName.isEmpty() || !last->nextAuthMan.isEmpty())
    page.currentApprovers = last->nextAuthMan;

  const std::optional<QList<FlowChoice>> flows = UserFlows(db, in.recordType, f.applicant);
  if (!flows) return std::nullopt;
  page.flows = *flows;
  page.flowChoiceEnabled = false;

  const int n = page.stepCount;
  // Tested before the step is raised for an approver. In a flow of three steps, s = 3 ends here,
  // while an approver at s = 2 goes on to decide step 3. A flow without steps also counts as
  // finished, as 0 >= 0.
  if (f.status == records::flowword::kFinished || s >= n) {
    page.step = s;
    Finish(page, in.detailGridType);
    return page;
  }
  // An approver sees the step being decided, one after the last step done.
  if (in.approving) ++s;
  page.step = s;
  page.stepLabel = records::GetFlowStepName(db, page.flow, s);
  page.currentApproversLabel = QStringLiteral("本阶段审核人:") + page.currentApprovers;
  // s was below n before the increment, so it is at most n here and step s + 1 exists whenever
  // they differ.
  if (s != n) {
    page.nextApprovers = records::GetStepAuthMen(db, page.flow, s + 1, f.applicant);
  } else {
    // Only an approver gets here: the last step has no next approvers.
    page.nextVisible = false;
    page.nextLabel = QStringLiteral("终审");
    page.selAuthVisible = false;
    page.submitCaption = QStringLiteral("审核");
  }
  // Without the approver's role, submitting works only before the first submit or after the record
  // came back to its maker.
  if (!in.approving)
    page.submitEnabled = f.status.isEmpty() || f.status == records::flowword::kBackAtMaker;
  // Matters only to a viewer who is not approving, since approving has already disabled the
  // button. Such a viewer keeps it at steps 0 and 1.
  if (s > 1) page.okEnabled = false;
  // With step numbers from 0 up, an approver is at 1 or more and leaves here; what follows is for
  // the applicant.
  if (s != 0) {
    page.detailToolbarEnabled = false;
    return page;
  }
  // Before the first submit the applicant completes the record.
  page.nextVisible = false;
  // Overrides the texts and visibility set above for a record under way.
  page.selAuthVisible = false;
  page.nextLabel.clear();
  page.stepLabel = QStringLiteral("完善数据");
  page.detailToolbarEnabled = true;
  page.okCaption = QStringLiteral("保存");
  page.flowChoiceEnabled = true;
  return page;
}

}  // namespace recordeditor
