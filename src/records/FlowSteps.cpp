/*
 * Answers where a record stands in its flow and whose turn it is, from the flow's step definitions
 * and the action rows written so far. GetLastAuthStep finds the newest action, StepApprovers turns
 * it into a list of names, and FlowAuthRefusal tests a user against such a list. Apart from the
 * prompts of CanRestartFlow and HasFlowAuthRight, the functions only read and return, and their
 * twins RestartRefusal and FlowAuthRefusal give the same answer without a message.
 */
#include "records/FlowSteps.h"

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "platform/PromptService.h"
#include "records/NameList.h"

namespace records {

namespace {

// The names of the leaders (AuthGrade > 0) of a user group, "," between.
QString LeadersOf(core::DbTool& db, qint64 group) {
  QStringList names;
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select Name From Sys_Users Where GroupID = ? And AuthGrade > 0 Order By ID"), {group});
  for (; rs && !rs->Eof(); rs->MoveNext()) names << rs->Text(QStringLiteral("Name"));
  return names.join(QLatin1Char(','));
}

}  // namespace

// StepS and then ID decide which flow wins when several admit the user. A query that fails also
// gives 0, so the caller cannot tell it from having no flow.
qint64 GetUserFlowID(core::DbTool& db, const QString& userName, int dbid) {
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select ID, UserListPerm From v_OA_FlowList Where DBID = ? Order By StepS, ID"), {dbid});
  for (; rs && !rs->Eof(); rs->MoveNext())
    if (NameListAdmits(rs->Text(QStringLiteral("UserListPerm")), userName)) return rs->Int(QStringLiteral("ID"));
  return 0;
}

// Takes the highest number and not the number of rows: steps 1, 2 and 5 give 5.
int GetFlowStepCount(core::DbTool& db, qint64 flow) {
  const QVariant v = db.Scalar(QStringLiteral("Select Max(StepNo) From OA_FlowStep Where ObjID = ?"), {flow});
  return v.isNull() ? 0 : v.toInt();
}

QString GetFlowStepName(core::DbTool& db, qint64 flow, int stepNo) {
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select Name From OA_FlowStep Where StepNo = ? And ObjID = ?"), {stepNo, flow});
  return rs && !rs->Eof() ? rs->Text(QStringLiteral("Name")) : QString();
}

// The step's list is read first and its leader tokens are then filled in from the maker's group.
// With leaders B and C, "A,[本级领导]" becomes "A,B,C". A token whose group has no leaders is replaced
// by nothing, and a step that does not exist gives an empty list.
QString GetStepAuthMen(core::DbTool& db, qint64 flow, int stepNo, const QString& maker, QString* stepName) {
  QString list;
  const core::RecordsetPtr step = db.OpenRecordset(
      QStringLiteral("Select Name, AuthManList From OA_FlowStep Where StepNo = ? And ObjID = ?"), {stepNo, flow});
  if (step && !step->Eof()) {
    list = step->Text(QStringLiteral("AuthManList"));
    if (stepName) *stepName = step->Text(QStringLiteral("Name"));
  }
  const core::RecordsetPtr user =
      db.OpenRecordset(QStringLiteral("Select GroupID From Sys_Users Where Name = ?"), {maker});
  // Without a known maker there is no group to look up, so the tokens stay in the returned list as
  // they are.
  if (!user || user->Eof()) return list;
  const qint64 group = user->Int(QStringLiteral("GroupID"));
  if (list.contains(flowword::kOwnLeaders)) list.replace(flowword::kOwnLeaders, LeadersOf(db, group));
  if (list.contains(flowword::kParentLeaders)) {
    const QVariant parent = db.Scalar(QStringLiteral("Select ParentID From Sys_UGroup Where ID = ?"), {group});
    // A group without a readable parent is looked up as group 0.
    list.replace(flowword::kParentLeaders, LeadersOf(db, parent.isValid() ? parent.toLongLong() : 0));
  }
  return list;
}

std::optional<LastStep> GetLastAuthStep(core::DbTool& db, qint64 record, int dbid, qint64 flow) {
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select ID, StepNo, StepName, NextAuthMan, AuthResult From OA_AuthStep "
                     "Where ObjID = ? And DBID = ? And FlowID = ? Order By ID Desc"),
      {record, dbid, flow});
  // A failed read must stay apart from "no action yet", or a record well into its flow would look
  // like one at step 0.
  if (!rs) return std::nullopt;
  LastStep out;
  if (!rs->Eof()) {
    out.stepNo = int(rs->Int(QStringLiteral("StepNo")));
    out.stepName = rs->Text(QStringLiteral("StepName"));
    out.nextAuthMan = rs->Text(QStringLiteral("NextAuthMan"));
    out.result = rs->Text(QStringLiteral("AuthResult"));
    out.actionID = rs->Int(QStringLiteral("ID"));
    return out;
  }
  // The leader tokens are not resolved here, as no maker is known; StepApprovers reads step 1
  // again through GetStepAuthMen to resolve them.
  const core::RecordsetPtr first =
      db.OpenRecordset(QStringLiteral("Select Name, AuthManList From OA_FlowStep Where ObjID = ? And StepNo = 1"), {flow});
  if (first && !first->Eof()) {
    out.stepName = first->Text(QStringLiteral("Name"));
    out.nextAuthMan = first->Text(QStringLiteral("AuthManList"));
  }
  return out;
}

// With no action stepNo is 0, so step 1 is asked for. After a rejection stored with stepNo 2 it is
// step 3, since the next actor in that row cannot serve as approver list.
QString StepApprovers(core::DbTool& db, qint64 flow, const LastStep& last, const QString& maker) {
  if (last.actionID != 0 && last.result != flowword::kReject) return last.nextAuthMan;
  return GetStepAuthMen(db, flow, last.stepNo + 1, maker);
}

// Not limited to one flow: actions in any flow of the record count. Names are kept in the order of
// their first action.
QString GetAuthEdManList(core::DbTool& db, qint64 record, int dbid) {
  QStringList names;
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select AuthMan From OA_AuthStep Where ObjID = ? And DBID = ? Order By ID"), {record, dbid});
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const QString name = rs->Text(QStringLiteral("AuthMan")).trimmed();
    if (!name.isEmpty() && !names.contains(name)) names << name;
  }
  return names.join(QLatin1Char(','));
}

std::optional<QString> RestartRefusal(core::DbTool& db, qint64 record, int dbid) {
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select AuthStepNo From OA_FlowAuthList Where ObjID = ? And DBID = ? Order By ID"), {record, dbid});
  // A failed read refuses the restart and gives the database error as the reason, so the record is
  // not restarted on unknown state.
  if (!rs) return db.LastError();
  // Looks at the list row with the lowest ID only; no row at all, or a step number up to 1, allows
  // the restart.
  if (rs->Eof() || rs->Int(QStringLiteral("AuthStepNo")) <= 1) return std::nullopt;
  return QStringLiteral("当前单据已经通过流程审核，除非下一流程有不通过才能重新发起申请，所有审核流程重新开始！");
}

bool CanRestartFlow(core::DbTool& db, qint64 record, int dbid) {
  const auto refusal = RestartRefusal(db, record, dbid);
  if (refusal) platform::Warn(*refusal);
  return !refusal;
}

// An empty list restricts nobody, so a step without approvers is open to whoever asks.
std::optional<QString> FlowAuthRefusal(const QString& approvers, const QString& userName) {
  if (SplitNameList(approvers).isEmpty() || NameListHas(approvers, userName)) return std::nullopt;
  return userName + QStringLiteral("无审批该流程权限,请联系管理员开通此审批流程权限！");
}

bool HasFlowAuthRight(const QString& approvers, const QString& userName) {
  const auto refusal = FlowAuthRefusal(approvers, userName);
  if (refusal) platform::Warn(*refusal);
  return !refusal;
}

bool IsTreeTable(const QString& table) {
  const QString t = table.toLower();
  return t == QLatin1String("htb") || t == QLatin1String("equipment") || t == QLatin1String("equip_lbsubject");
}

// Order is kept and only names from extra are checked for repeats: A, B with extra B, C gives
// "A,B,C". A name that list itself holds twice stays twice.
QString KeepItemsInText(const QString& list, const QString& extra) {
  QStringList names = SplitNameList(list);
  for (const QString& name : SplitNameList(extra))
    if (!names.contains(name)) names << name;
  return names.join(QLatin1Char(','));
}

}  // namespace records
