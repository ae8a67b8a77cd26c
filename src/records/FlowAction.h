#pragma once
// One action of the approval flow on one record or bill (mdlDoc's
// SaveAuthInfoOne): the maker's submission, an approver's pass or
// rejection, or any other result word. It checks the user's right itself,
// asks the asset checks' questions first, and then writes the action row,
// the record's approval columns, the work-list row and a finished flow's
// effects in one transaction. Under the record's row lock the newest action
// is read again: when another approver acted in between, nothing is written.

#include <optional>

#include <QDateTime>
#include <QString>

namespace core {
class DbTool;
class Recordset;
}
namespace params {
class AccountSession;
}

namespace records {

struct ApprovalAction {
  QString caption;  // of the record kind or bill type (work list)
  qint64 flow = 0;
  int dbid = 0;  // record kind
  QString table;
  qint64 record = 0;
  QString choice;  // "通过", "未通过", "" (submission) or another word
  QString opinion;
  QString extraNext;  // names added to the next approvers
  // The newest action row the caller decided on (0: none); unset: the one
  // found when the action starts.
  std::optional<qint64> seenActionID;
  core::DbTool* sysDb = nullptr;  // entry-form fields of the final check; nullptr: the system database
};

struct ApprovalResult {
  bool ok = false;
  QString reason;  // why nothing was written (empty after a cancelled question)
  bool finished = false;
  int stepNo = 0;
  QString status;
};

ApprovalResult SaveAuthInfoOne(params::AccountSession& session, const ApprovalAction& action);
// The same, a refusal shown.
bool SaveAuthInfoOneMsg(params::AccountSession& session, const ApprovalAction& action);

// The approval state an action has just given a record; it stands in for
// the approval columns the record's table lacks (bill headers carry few).
struct WorkState {
  QString stepName;
  int stepNo = 0;
  QString authMan;
  QString result;
  QString status;
  QString next;
  QDateTime time;
};
// The work-list row of the record in the flow, from the record's row as
// stored; inside the caller's transaction. False when it could not be written.
bool AddEditOAAuth(core::DbTool& db, const QString& table, qint64 record, const QString& caption, int dbid,
                   qint64 flow, const QString& progress, const WorkState* state = nullptr);
// The review row of a saved record of a kind that needs a review.
bool AddEditAuthList(core::DbTool& db, int dbid, const QString& caption, const QString& table,
                     const core::Recordset& record);

// The refusal when another approver acted first.
QString ActedMeanwhileMessage();

}  // namespace records
