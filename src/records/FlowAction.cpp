/*
 * Carries one approval action from the user's choice to the stored rows. SaveAuthInfoOne reads the
 * record and its newest action, checks the user's right, and lets PlanAction work out the next
 * state without writing. Then it opens the transaction, locks the record's row, compares the
 * newest action again and hands the plan to WriteAction. WriteAction adds the action row, updates
 * the record and calls AddEditOAAuth for the work list, so a failure in one of them undoes them
 * all. AddEditAuthList stands apart: it keeps the review row of a saved record in a transaction of
 * its own.
 */
#include "records/FlowAction.h"

#include <QSet>

#include "core/DbGlobals.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "params/AccountSession.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "records/FlowChecks.h"
#include "records/FlowEffects.h"
#include "records/FlowSteps.h"

namespace records {

namespace {

using namespace flowword;

const core::ModuleLog kFlowActionLog(QStringLiteral("mdlDoc"));

// A null that still carries the date-time type, used to clear a date column.
QVariant NullDate() { return QVariant(QMetaType(QMetaType::QDateTime)); }

// Column name -> value, written in the order set.
struct Columns {
  // The two lists run in parallel: values[i] belongs to names[i], and the statements below rely on
  // that order.
  QStringList names;
  QVariantList values;
  void Set(const QString& name, const QVariant& value) {
    // Setting a name twice keeps its place and takes the later value. AddEditOAAuth uses this to
    // let one column override another.
    const int i = names.indexOf(name);
    if (i >= 0) {
      values[i] = value;
    } else {
      names << name;
      values << value;
    }
  }
};

QSet<QString> LowerColumns(core::DbTool& db, const QString& table) {
  QSet<QString> out;
  for (const QString& c : db.TableColumns(table)) out.insert(c.toLower());
  return out;
}

bool UpdateRow(core::DbTool& db, const QString& table, const Columns& cols, qint64 id) {
  // Nothing to write is a success, so a table with none of the wanted columns does not stop the
  // action.
  if (cols.names.isEmpty()) return true;
  QStringList sets;
  for (const QString& n : cols.names) sets << core::DbTool::QuoteIdentifier(n) + QStringLiteral(" = ?");
  QVariantList params = cols.values;
  // The ID goes last, to match the placeholder in the Where clause.
  params << id;
  return db.Execute(QStringLiteral("Update %1 Set %2 Where ID = ?").arg(core::DbTool::QuoteIdentifier(table), sets.join(", ")),
                    params);
}

bool InsertRow(core::DbTool& db, const QString& table, const Columns& cols) {
  QStringList names, marks;
  for (const QString& n : cols.names) {
    names << core::DbTool::QuoteIdentifier(n);
    marks << QStringLiteral("?");
  }
  return db.Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                        .arg(core::DbTool::QuoteIdentifier(table), names.join(", "), marks.join(", ")),
                    cols.values);
}

// The working values of one action.
struct Plan {
  // The step number the action is stored with; 0 stands for the start, where a rejection also puts
  // the record.
  int newStep = 0;
  QString stepName;
  QString result;
  QString opinion;
  QString actor;
  // A list of names that ends in a comma once the plan is done.
  QString next;
  // Becomes AuthStatus of the action row, while state becomes AuthStatus of the record.
  QString stepWord;
  QString state = kWaiting;
  bool restart = false;      // a finished flow started again: its action rows go
  bool submitCheck = false;  // the asset checks before a submission
  bool finalCheck = false;   // and before the last step is passed
};

// Only reads the database, so a refused plan leaves nothing to undo. A choice other than pass,
// rejection or submission keeps the step, its name and the record's next approvers, leaves actor
// empty and the state waiting. On nullopt the text is in reason.
std::optional<Plan> PlanAction(core::DbTool& db, const ApprovalAction& a, const LastStep& last, int stepCount,
                               const QString& maker, const QString& recordNext, const QString& user, QString& reason) {
  Plan p;
  p.newStep = last.stepNo;
  p.stepName = last.stepName;
  p.result = a.choice;
  p.opinion = a.opinion;
  p.next = recordNext;
  const int L = last.stepNo;
  if (a.choice == kPass) {
    p.newStep = L + 1;
    p.stepName = GetFlowStepName(db, a.flow, p.newStep);
    p.stepWord = kStepDone;
    // With three steps, a pass after step 1 gives step 2, waiting for the approvers of step 3. A
    // pass after step 2 gives step 3: finished, with no next step to ask for.
    if (p.newStep >= stepCount) {
      p.state = kFinished;
      p.next.clear();
      p.finalCheck = true;
    } else {
      p.next = GetStepAuthMen(db, a.flow, p.newStep + 1, maker);
    }
    p.actor = user;
    p.opinion = kAgree;
  } else if (a.choice == kReject) {
    // The name is that of the step that refused (L + 1), although the number goes back to 0.
    p.stepName = GetFlowStepName(db, a.flow, L + 1);
    p.actor = user;
    p.newStep = 0;
    p.state = kBackAtMaker;
    p.stepWord = kReject;
    p.next = maker + QLatin1Char(',');
    if (p.opinion.isEmpty()) p.opinion = kDisagree;
  } else if (a.choice.isEmpty()) {
    p.submitCheck = true;
    // With three steps: last step 3 starts the flow again from 0, last step 2 is refused as still
    // running, and 0 or 1 stays at its number and is recorded as a pass by the maker's side.
    if (L > 1 && L == stepCount) {
      p.restart = true;
      p.result = kSubmit;
      p.newStep = 0;
    } else if (L > 1) {
      reason = QStringLiteral("该记录正在审批流程中，不能重新提交！");
      return std::nullopt;
    } else {
      p.result = kPass;
      p.actor = user;
      p.opinion = kAgree;
      p.stepWord = kSubmit;
    }
    p.stepName = p.newStep == 0 ? kStartStep : GetFlowStepName(db, a.flow, p.newStep);
    // The next approvers are those of the step after the stored one, so a restart at 0 asks for
    // step 1.
    p.next = GetStepAuthMen(db, a.flow, p.newStep + 1, maker);
  }
  // A rejection is left out because its list is already complete: the maker alone, with the comma.
  // Names in extraNext do not reach it.
  if (p.result != kReject) p.next = KeepItemsInText(p.next, a.extraNext) + QLatin1Char(',');
  return p;
}

// Must run inside the caller's transaction: it returns false at the first failure and leaves the
// undoing to the caller.
bool WriteAction(core::DbTool& db, const ApprovalAction& a, const Plan& p, const QDateTime& now, const QString& user) {
  const QString table = a.table;
  const QVariantList key{a.dbid, a.flow, a.record};
  const QString deleteFlowRows = QStringLiteral("Delete From OA_AuthStep Where DBID = ? And FlowID = ? And ObjID = ?");
  // The old rows go before the new one is inserted, as the same three keys would match it too.
  if (p.restart && !db.Execute(deleteFlowRows, key)) return false;
  if (p.newStep == 0 && p.result == kSubmit) {
    // A submission replaces an earlier submission that nobody acted on.
    const core::RecordsetPtr prev = db.OpenRecordset(
        QStringLiteral("Select StepNo, AuthResult From OA_AuthStep Where DBID = ? And FlowID = ? And ObjID = ? Order By ID Desc"),
        key);
    if (!prev) return false;
    // Only the newest row counts, hence the descending order. If it is anything but a step 0
    // submission, the earlier rows stay.
    if (!prev->Eof() && prev->Int(QStringLiteral("StepNo")) == 0 && prev->Text(QStringLiteral("AuthResult")) == kSubmit &&
        !db.Execute(deleteFlowRows, key))
      return false;
  }
  const auto id = core::DrawIds(db, QStringLiteral("OA_AuthStep"), QStringLiteral("ID"));
  if (!id) return false;
  Columns row;
  row.Set("ID", *id);
  row.Set("DBID", a.dbid);
  row.Set("FlowID", a.flow);
  row.Set("ObjID", a.record);
  row.Set("StepName", p.stepName);
  row.Set("StepNo", p.newStep);
  row.Set("AuthTime", now);
  // The planned actor, which can be empty; the record's own AuthMan further down gets the user in
  // every case.
  row.Set("AuthMan", p.actor);
  row.Set("AuthResult", p.result);
  row.Set("AuthNote", p.opinion);
  row.Set("NextAuthMan", p.next);
  row.Set("AuthStatus", p.stepWord);
  if (!InsertRow(db, QStringLiteral("OA_AuthStep"), row)) return false;

  // Asked for after the insert, so that the row of this action is already in the table.
  const QString progress = GetAuthEdManList(db, a.record, a.dbid) + QLatin1Char(',');
  const QSet<QString> have = LowerColumns(db, table);
  Columns rec;
  // Columns the record's table lacks are skipped here; their values still reach the work list
  // through the WorkState below.
  const auto set = [&](const char* name, const QVariant& v) {
    if (have.contains(QString::fromLatin1(name).toLower())) rec.Set(QString::fromLatin1(name), v);
  };
  set("AuthStepName", p.stepName);
  set("AuthStepNo", p.newStep);
  set("AuthTime", now);
  set("AuthMan", user);
  set("AuthResult", p.result);
  set("AuthNote", p.opinion);
  set("AuthStatus", p.state);
  set("NextAuthMan", p.next);
  set("AuthEdManList", progress);
  set("FlowID", a.flow);
  // The start date is set only when an action is stored with step 1. The end date is written each
  // time, so it is cleared again whenever the flow is not finished.
  if (p.newStep == 1) set("FlowSDate", now);
  set("FlowEDate", p.state == kFinished ? QVariant(now) : NullDate());
  if (!UpdateRow(db, table, rec, a.record)) return false;
  const WorkState state{p.stepName, p.newStep, user, p.result, p.state, p.next, now};
  // Has to follow the update of the record, because AddEditOAAuth reads that row back and prefers
  // its columns to the state passed in.
  if (!AddEditOAAuth(db, table, a.record, a.caption, a.dbid, a.flow, progress, &state)) return false;
  // The effects of a finished flow run last and in the same transaction: when they fail, the
  // approval itself is undone.
  return p.state != kFinished || SaveAuthInfoOneAfter(db, a.dbid, table, a.record, now, user);
}

}  // namespace

QString ActedMeanwhileMessage() {
  return QStringLiteral("该记录刚刚已经被其他审核人处理，本次审核没有保存，请刷新后重新审核！");
}

// The order matters: right, plan, questions, transaction, row lock, second look, write. Each early
// return leaves ok false.
ApprovalResult SaveAuthInfoOne(params::AccountSession& session, const ApprovalAction& a) {
  ApprovalResult out;
  if (a.flow < 1) {
    out.reason = QStringLiteral("还未选定审核流程!");
    return out;
  }
  if (!core::DbTool::IsValidIdentifier(a.table)) {
    out.reason = QStringLiteral("表名无效: ") + a.table;
    return out;
  }
  core::DbTool& db = session.db();
  const QString user = session.user().name;
  const QString selectRecord = QStringLiteral("Select * From %1 Where ID = ?").arg(core::DbTool::QuoteIdentifier(a.table));
  const core::RecordsetPtr rs = db.OpenRecordset(selectRecord, {a.record});
  if (!rs || rs->Eof()) {
    out.reason = rs ? QStringLiteral("记录不存在，不能审核！") : db.LastError();
    kFlowActionLog.Error(QStringLiteral("SaveAuthInfoOne"), a.table, out.reason);
    return out;
  }
  const QString maker = rs->Text(QStringLiteral("BillMan"));
  const int stepCount = GetFlowStepCount(db, a.flow);
  const auto last = GetLastAuthStep(db, a.record, a.dbid, a.flow);
  if (!last) {
    out.reason = db.LastError();
    return out;
  }
  // The user's right: an approver of the step for a pass or rejection, a
  // record not past step 1 for a submission.
  if (a.choice == flowword::kPass || a.choice == flowword::kReject) {
    const QString approvers = StepApprovers(db, a.flow, *last, maker);
    if (const auto refusal = FlowAuthRefusal(approvers, user)) {
      out.reason = *refusal;
      return out;
    }
  } else if (a.choice.isEmpty()) {
    if (const auto refusal = RestartRefusal(db, a.record, a.dbid)) {
      out.reason = *refusal;
      return out;
    }
  }
  const auto plan = PlanAction(db, a, *last, stepCount, maker, rs->Text(QStringLiteral("NextAuthMan")), user, out.reason);
  if (!plan) return out;
  // The questions and checks come before anything is written.
  if (plan->submitCheck && !CheckSubmitAuth(db, a.dbid, *rs)) return out;
  // Both checks return with reason still empty, which SaveAuthInfoOneMsg takes as a sign to show
  // no message.
  if (plan->finalCheck && !CheckFinalAuthFields(a.sysDb ? a.sysDb : core::gDbSys.get(), a.dbid, *rs)) return out;

  const QDateTime now = platform::Now();
  // Opened only after the checks, so that no transaction or row lock is held while a question
  // waits for an answer.
  core::ScopedTransaction tx(db);
  if (!tx.ok()) {
    out.reason = db.LastError();
    return out;
  }
  // The record's row lock: a second approver waits here, then finds the
  // action row of the first and writes nothing.
  if (!db.Execute(QStringLiteral("Update %1 Set ID = ID Where ID = ?").arg(core::DbTool::QuoteIdentifier(a.table)),
                  {a.record})) {
    out.reason = db.LastError();
    tx.Rollback();
    return out;
  }
  const auto now_last = GetLastAuthStep(db, a.record, a.dbid, a.flow);
  // If the caller decided on action 41 and another approver has since added 42, the numbers differ
  // and nothing is written. Without seenActionID only actions added since this call began are
  // noticed.
  if (!now_last || now_last->actionID != a.seenActionID.value_or(last->actionID)) {
    out.reason = ActedMeanwhileMessage();
    tx.Rollback();
    return out;
  }
  // Commit is reached only when every write succeeded; the results below are filled in after it.
  if (!WriteAction(db, a, *plan, now, user) || !tx.Commit()) {
    out.reason = QStringLiteral("审核保存失败：") + db.LastError();
    tx.Rollback();
    kFlowActionLog.Error(QStringLiteral("SaveAuthInfoOne"), a.table, out.reason);
    return out;
  }
  out.ok = true;
  out.finished = plan->state == flowword::kFinished;
  out.stepNo = plan->newStep;
  out.status = plan->state;
  return out;
}

bool SaveAuthInfoOneMsg(params::AccountSession& session, const ApprovalAction& action) {
  const ApprovalResult r = SaveAuthInfoOne(session, action);
  if (!r.ok && !r.reason.isEmpty()) platform::Warn(r.reason);
  return r.ok;
}

// Finds the work-list row by record, kind and flow, then updates it or inserts a new one. It opens
// no transaction itself. Without a state, all values come from the record's row.
bool AddEditOAAuth(core::DbTool& db, const QString& table, qint64 record, const QString& caption, int dbid, qint64 flow,
                   const QString& progress, const WorkState* state) {
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select * From %1 Where ID = ?").arg(core::DbTool::QuoteIdentifier(table)), {record});
  if (!rs || rs->Eof()) return kFlowActionLog.Fail(QStringLiteral("AddEditOAAuth"), table, rs ? QStringLiteral("记录不存在") : db.LastError());
  const QDateTime now = platform::Now();
  Columns c;
  if (rs->HasField(QStringLiteral("Code"))) c.Set("Code", rs->Text(QStringLiteral("Code")));
  // Replaces the Code set just before, so BillCode wins when the table has both; Title wins over
  // Name in the same way.
  if (rs->HasField(QStringLiteral("BillCode"))) c.Set("Code", rs->Text(QStringLiteral("BillCode")));
  if (rs->HasField(QStringLiteral("Name"))) c.Set("Name", rs->Text(QStringLiteral("Name")));
  if (rs->HasField(QStringLiteral("Title"))) c.Set("Name", rs->Text(QStringLiteral("Title")));
  c.Set("OrderCaption", caption);
  // A column of the record, or the state just given when the table lacks it.
  const auto text = [&](const char* name, const QString& given) {
    const QString n = QString::fromLatin1(name);
    return rs->HasField(n) || !state ? rs->Text(n) : given;
  };
  // The null test is needed although text() looks at state too: the argument is evaluated before
  // the call.
  c.Set("AuthStepName", text("AuthStepName", state ? state->stepName : QString()));
  c.Set("AuthStepNo", rs->HasField(QStringLiteral("AuthStepNo")) || !state ? rs->Int(QStringLiteral("AuthStepNo"))
                                                                           : qint64(state->stepNo));
  c.Set("BillMan", rs->Text(QStringLiteral("BillMan")));
  const QDateTime billDate = rs->Date(QStringLiteral("BillDate"));
  c.Set("BillDate", billDate.isValid() ? QVariant(billDate) : NullDate());
  const QDateTime authTime =
      rs->HasField(QStringLiteral("AuthTime")) || !state ? rs->Date(QStringLiteral("AuthTime")) : state->time;
  c.Set("AuthTime", authTime.isValid() ? QVariant(authTime) : NullDate());
  c.Set("AuthMan", text("AuthMan", state ? state->authMan : QString()));
  c.Set("AuthResult", text("AuthResult", state ? state->result : QString()));
  const QString status = text("AuthStatus", state ? state->status : QString());
  c.Set("AuthStatus", status);
  c.Set("NextAuthMan", text("NextAuthMan", state ? state->next : QString()));
  c.Set("AuthEdManList", progress);
  // Follows the status just worked out, so a flow that is started again loses its end date in the
  // work list as well.
  c.Set("FlowEDate", status == flowword::kFinished ? QVariant(now) : NullDate());
  // The order puts the oldest row first, should there be more than one.
  const QVariant existing = db.Scalar(
      QStringLiteral("Select ID From OA_FlowAuthList Where ObjID = ? And DBID = ? And FlowID = ? Order By ID"),
      {record, dbid, flow});
  bool ok = false;
  if (existing.isValid() && !existing.isNull()) {
    ok = UpdateRow(db, QStringLiteral("OA_FlowAuthList"), c, existing.toLongLong());
  } else if (db.LastError().isEmpty()) {
    // Reached only when the lookup found no row and reported no error; a failed lookup must not
    // lead to a second row.
    const auto id = core::DrawIds(db, QStringLiteral("OA_FlowAuthList"), QStringLiteral("ID"));
    if (id) {
      c.Set("ID", *id);
      c.Set("ObjID", record);
      c.Set("DBID", dbid);
      c.Set("FlowID", flow);
      // Keys and start date are set for a new row only, so an update keeps the date the flow first
      // entered the list.
      c.Set("FlowSDate", now);
      ok = InsertRow(db, QStringLiteral("OA_FlowAuthList"), c);
    }
  }
  return ok || kFlowActionLog.Fail(QStringLiteral("AddEditOAAuth"), table, db.LastError());
}

bool AddEditAuthList(core::DbTool& db, int dbid, const QString& caption, const QString& table, const core::Recordset& r) {
  const qint64 record = r.Int(QStringLiteral("ID"));
  const auto id = core::DrawIds(db, QStringLiteral("HT_Auth"), QStringLiteral("ID"));
  if (!id) return kFlowActionLog.Fail(QStringLiteral("AddEditAuthList"), table, db.LastError());
  Columns c;
  c.Set("ID", *id);
  c.Set("OrderType", dbid);
  c.Set("OrderCaption", caption);
  c.Set("TableName", table);
  // Copied under the same name, each only if the record has that column.
  static const QStringList texts{"Cont", "BillMan", "HTCode", "ProjName", "BillCode", "FileName", "RelPath", "FilePath", "FileExt"};
  for (const QString& name : texts)
    if (r.HasField(name)) c.Set(name, r.Text(name));
  const QDateTime billDate = r.Date(QStringLiteral("BillDate"));
  // Falls back to the current time, unlike the work list, which stores null for a missing date.
  c.Set("BillDate", billDate.isValid() ? billDate : platform::Now());
  c.Set("OrderID", record);
  for (const QString& name : {QStringLiteral("ObjID"), QStringLiteral("FileLength")})
    if (r.HasField(name)) c.Set(name, r.Int(name));
  // Lookup and write share this transaction, which covers the review row alone.
  core::ScopedTransaction tx(db);
  const QVariant existing =
      db.Scalar(QStringLiteral("Select ID From HT_Auth Where OrderID = ? And OrderType = ? Order By ID"), {record, dbid});
  bool ok = tx.ok();
  if (ok && existing.isValid() && !existing.isNull()) {
    ok = UpdateRow(db, QStringLiteral("HT_Auth"), c, existing.toLongLong());
  } else if (ok) {
    // An empty result can also mean that the lookup failed, so the error text is checked before
    // inserting.
    ok = db.LastError().isEmpty() && InsertRow(db, QStringLiteral("HT_Auth"), c);
  }
  ok = ok && tx.Commit();
  return ok || kFlowActionLog.Fail(QStringLiteral("AddEditAuthList"), table, db.LastError());
}

}  // namespace records
