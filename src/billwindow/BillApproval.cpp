#include "billwindow/BillApproval.h"

#include "bills/OrderTypes.h"
#include "bills/clsOrder.h"
#include "params/AccountSession.h"
#include "platform/PromptService.h"
#include "records/FlowAction.h"
#include "records/FlowSteps.h"

namespace billwindow {

QString DecisionOf(const QString& answer) {
  // The opinion box offers the opinion list's 同意 / 不同意; the flow
  // decides on 通过 / 未通过, and took either of the offered words for no
  // decision at all.
  const QString word = answer.trimmed();
  if (word == records::flowword::kAgree) return records::flowword::kPass;
  if (word == records::flowword::kDisagree) return records::flowword::kReject;
  return answer;
}

int NeedAuthOf(int orderType) { return orderType == bills::OrderType::ApprovalBill ? 1 : 0; }

bool SaveAuthInfo(params::AccountSession& session, bills::clsOrder& order, const BillApprovalRequest& r) {
  QString result;
  qint64 flow = order.FlowID;
  if (r.approvalMode == 0) {
    if (r.needAuth == 1 && !records::CanRestartFlow(session.db(), order.ID, r.dataType)) return false;
    const std::optional<qint64> chosen = r.askFlow ? r.askFlow() : std::nullopt;
    if (!chosen) return false;
    if (*chosen < 1) {
      platform::Warn(QStringLiteral("还未选定审核流程!"));
      return false;
    }
    flow = *chosen;
  } else if (r.approvalMode == 1) {
    const std::optional<QString> decision = r.askDecision ? r.askDecision() : std::nullopt;
    if (!decision) return false;
    result = DecisionOf(*decision);
  }
  // The flow goes into the header with the bill; a failed write keeps the
  // bill's earlier flow.
  const int before = order.FlowID;
  order.FlowID = int(flow);
  if (r.saveBill && !r.saveBill()) {
    order.FlowID = before;
    return false;
  }
  records::ApprovalAction action;
  action.caption = r.caption;
  action.flow = flow;
  action.dbid = r.dataType;
  action.table = r.table;
  action.record = order.ID;
  action.choice = result;
  return records::SaveAuthInfoOneMsg(session, action);
}

}  // namespace billwindow
