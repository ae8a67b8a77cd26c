#pragma once
// Where a record stands in its approval flow and who may act on it (mdlDoc's
// step resolution). Names in the lists are matched whole (see NameList.h):
// a user 李 is no approver of a step of 李四.

#include <optional>

#include <QString>

namespace core {
class DbTool;
}

namespace records {

// The state words of records, work-list rows and action rows.
namespace flowword {
inline const QString kPass = QStringLiteral("通过");
inline const QString kReject = QStringLiteral("未通过");
inline const QString kSubmit = QStringLiteral("提交");
inline const QString kStepDone = QStringLiteral("审结");
inline const QString kWaiting = QStringLiteral("等待办理");
inline const QString kFinished = QStringLiteral("办理审结");
inline const QString kBackAtMaker = QStringLiteral("未提交/未通过");
inline const QString kAgree = QStringLiteral("同意");
inline const QString kDisagree = QStringLiteral("不同意");
inline const QString kStartStep = QStringLiteral("发起申请");
inline const QString kOwnLeaders = QStringLiteral("[本级领导]");
inline const QString kParentLeaders = QStringLiteral("[上级领导]");
}  // namespace flowword

// The first flow (in StepS order) of the record kind that the user may
// start: named whole in UserListPerm or open to everybody; 0 when none.
qint64 GetUserFlowID(core::DbTool& db, const QString& userName, int dbid);
// The highest step number of the flow (0 without steps).
int GetFlowStepCount(core::DbTool& db, qint64 flow);
QString GetFlowStepName(core::DbTool& db, qint64 flow, int stepNo);
// The approvers of the step for the maker, the leader tokens replaced by
// the leaders of the maker's group and of its parent group; `stepName`
// receives the step's name when the step exists.
QString GetStepAuthMen(core::DbTool& db, qint64 flow, int stepNo, const QString& maker, QString* stepName = nullptr);

// The newest action of a record in a flow.
struct LastStep {
  int stepNo = 0;
  QString stepName;
  QString nextAuthMan;
  QString result;       // the newest action's AuthResult
  qint64 actionID = 0;  // 0: the record has no action row in the flow
};
// The newest action row, or step 0 with the name and raw approvers of step
// 1 when there is none. nullopt when the action rows cannot be read.
std::optional<LastStep> GetLastAuthStep(core::DbTool& db, qint64 record, int dbid, qint64 flow);
// Who may pass or reject the step the record waits at: the next actors the
// newest action named (the approvers of step L + 1 and the names added to
// them), or, with no action yet or after a rejection (which names the maker
// as next actor), the approvers of step L + 1 themselves.
QString StepApprovers(core::DbTool& db, qint64 flow, const LastStep& last, const QString& maker);
// Everybody who has acted on the record, each name once, "," between.
QString GetAuthEdManList(core::DbTool& db, qint64 record, int dbid);

// Why the record may not be submitted again (it is past step 1 of a flow);
// nullopt when it may.
std::optional<QString> RestartRefusal(core::DbTool& db, qint64 record, int dbid);
// The same, the refusal shown.
bool CanRestartFlow(core::DbTool& db, qint64 record, int dbid);
// Why the user may not approve a step of these approvers; nullopt when the
// list is empty or names the user whole.
std::optional<QString> FlowAuthRefusal(const QString& approvers, const QString& userName);
bool HasFlowAuthRight(const QString& approvers, const QString& userName);

// Tables whose list may show records as a parent / child tree.
bool IsTreeTable(const QString& table);

// The list with the names of `extra` that it does not hold yet appended.
QString KeepItemsInText(const QString& list, const QString& extra);

}  // namespace records
