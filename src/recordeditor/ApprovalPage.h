#pragma once
// The approval page of the record editor without its widgets: where the
// record stands in its flow, what the page shows and which of the editor's
// buttons work, worked out from the record's own approval columns and the
// flow tables. The window shows the result; the submit and the decision go
// through RecordEditor::SaveAuthInfo.

#include <optional>

#include <QList>
#include <QString>

namespace core {
class DbTool;
}

namespace recordeditor {

// What the record tells the page (none of it for a new record or a copy).
struct AuthFacts {
  qint64 recordId = 0;
  qint64 flow = 0;
  QString status;            // AuthStatus
  QString currentApprovers;  // NextAuthMan
  QString applicant;         // BillMan, or the logged-in user for a new record
};

struct FlowChoice {
  qint64 id = 0;
  QString name;
};

struct AuthPage {
  bool approving = false;
  qint64 flow = 0;     // the chosen flow
  int stepCount = 0;   // n: the flow's highest step
  int step = 0;        // s: the step of the last action (+1 when approving)
  bool finished = false;

  QString stepLabel;        // lblStepNo
  QString statusText;       // lblAuthStatus
  QString currentApprovers; // txtAuthManList
  QString currentApproversLabel;
  QString nextApprovers;    // txtNextAuthManList
  bool nextVisible = true;  // txtNextAuthManList, lblAuthManListNext
  QString nextLabel = QStringLiteral("下阶段审核人");
  bool selAuthVisible = true;  // cmdSelAuth
  QString authingHint = QStringLiteral("当前正在审核 如果不通过会自动返回上一个审核步骤");
  // The approver's controls: decision, remark, current approvers, done steps.
  bool decisionVisible = false;

  QString submitCaption = QStringLiteral("提交");
  bool submitVisible = true;
  bool submitEnabled = true;
  bool okEnabled = true;
  QString okCaption;  // empty: as designed
  bool printVisible = false;
  bool detailToolbarEnabled = true;
  bool flowChoiceEnabled = false;
  bool lockStrictFields = false;
  // A finished record whose detail grid is of type 6094 still prints its
  // detail rows, but selects and deletes none.
  bool detailPrintOnly = false;

  QList<FlowChoice> flows;  // cmbFlow, in StepS order
};

struct AuthPageInput {
  int recordType = 0;       // DBTblList ID: the DBID of the flows and actions
  int detailGridType = 0;   // of the detail grid
  bool approving = false;
  AuthFacts facts;
};

// The page for the record; nullopt when the flow tables cannot be read.
std::optional<AuthPage> LoadAuthInfo(core::DbTool& db, const AuthPageInput& in);
// The flows open to the applicant (named whole, or everybody's) in StepS
// order; nullopt when they cannot be read.
std::optional<QList<FlowChoice>> UserFlows(core::DbTool& db, int recordType, const QString& applicant);

// The statements of the page's two grids (values bound).
inline constexpr char kAuthActionsSql[] =
    "Select * From OA_AuthStep Where DBID=? And FlowID=? And ObjID=? Order By ID";
inline constexpr char kFlowStepsSql[] = "Select * From OA_FlowStep Where ObjID=? Order By StepNo";
inline constexpr int kAuthActionsGridType = 95;
inline constexpr int kFlowStepsGridType = 8165;

// The remark a decision suggests ("同意" / "不同意"); empty for others.
QString SuggestedRemark(const QString& decision);

}  // namespace recordeditor
