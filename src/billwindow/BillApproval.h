#pragma once
// Handing a saved bill to its approval flow from the bill window: the
// maker submits it under a flow he may start, or an approver opened for the
// decision records it. The bill is written first when the window changed
// it; the action itself is the approval service's (records::SaveAuthInfoOne),
// which checks the user's place in the flow and writes in one unit.

#include <functional>
#include <optional>

#include <QString>

namespace bills {
class clsOrder;
}
namespace params {
class AccountSession;
}

namespace billwindow {

struct BillApprovalRequest {
  // 0 submit under a chosen flow, 1 record the decision of an approver, any
  // other value: the flow the bill already names, as a submission.
  int approvalMode = 0;
  // 1: the bill kind passes through an approval flow; a bill past the first
  // step of its flow is then refused before anything is asked.
  int needAuth = 0;
  int dataType = 0;  // the bill kind's grid type: the record kind of the flows
  QString caption;   // the bill kind's caption (work list)
  QString table;     // the header table
  // The flow chosen by the user: nullopt when not confirmed, 0 when none
  // was chosen.
  std::function<std::optional<qint64>()> askFlow;
  // The approver's decision ("通过", "未通过" or another word); nullopt when
  // cancelled.
  std::function<std::optional<QString>()> askDecision;
  // Writes the bill with its flow (header and lines); false stops, the
  // callee has said why.
  std::function<bool()> saveBill;
};

// 1 when bills of the kind pass through an approval flow: the purchase
// application, whose window offers the flow in place of the audit. Every
// opener of a bill window tells the window so.
int NeedAuthOf(int orderType);

// The approver's answer as the flow's decision: the opinion list's 同意 is
// 通过, its 不同意 未通过; any other text goes to the flow as typed.
QString DecisionOf(const QString& answer);

// True when the approval action was written. The order's FlowID is set to
// the chosen flow before the bill is written; a refusal is shown.
bool SaveAuthInfo(params::AccountSession& session, bills::clsOrder& order, const BillApprovalRequest& request);

}  // namespace billwindow
