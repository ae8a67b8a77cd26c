#pragma once
// The record writer: the one place that says whether the logged-in user may
// change a stored record of a record type and which of its columns, and
// that writes what the roads beside the record editor change. The editor's
// save (and with it the list's record form), 批量修改 of a list, the merge
// of a record import, the remark of a record and the rows a property tab
// copies to other records all ask it:
// - the lock: an audited record of a type on the check list, a record in
//   its approval flow this user may not change, another user's record
//   without the audit right;
// - the field rights: keys, codes other rows name, totals other rows make,
//   the approval flow's and the audit's own columns, the maker, passwords,
//   columns with a command of their own (a member card's state), the entry
//   form's locked fields, strict fields without right 10 and secret fields
//   without right 6;
// - what another desk changed since a window read the record: a save that
//   would write back what it read over that is refused, nothing written.

#include <functional>
#include <optional>
#include <utility>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "doclist/PropRecords.h"
#include "grid/mdlGridExBatch.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/RecordRead.h"
#include "recordeditor/RecordType.h"

namespace core {
class DbTool;
class Recordset;
}  // namespace core
namespace params {
class AccountSession;
}

namespace recordeditor {

// A column of the approval flow or the audit (审批状态, 审核标志 …): a new
// record starts without them whatever road brings it in.
bool IsFlowColumn(const QString& column);

// Record types on the check list: their records are audited, and an
// audited one is not changed.
bool IsAuditedType(int recordType);

// The refusal shown when another desk changed the record since the window
// read it; the window reads it again.
QString OvertakenMessage();
// The refusal of a save of a record deleted meanwhile.
QString GoneMessage();

class RecordWriter {
 public:
  // The field lists of the record type ("Code|Name|"): strict and secret.
  struct Lists {
    QString strict;
    QString crypt;
  };
  RecordWriter(params::AccountSession& session, RecordType type, EditorServices services, Lists lists,
               QStringList formLocked);
  // The writer of the records of a list or a property tab: record type
  // `recordType` when the system database `sys` holds it for `table`, else
  // the table alone; `msgId` guards a type without a rights id of its own.
  // Its field lists and the locked fields of its entry form are read here.
  static RecordWriter Read(params::AccountSession& session, core::DbTool* sys, int recordType, const QString& table,
                           int msgId, EditorServices services = EditorServices::Program());

  const RecordType& Type() const { return type_; }

  // The lock, in the order the editor's save asks it. An audited record of
  // a type on the check list stays as it is.
  std::optional<QString> AuditRefusal(int checkFlag) const;
  // A save in `mode` of a record in that state: in its approval flow and
  // not this user's to change (modify only); a project not his without the
  // audit right; another user's record without the audit right. An empty
  // text: refused, the user was told already.
  std::optional<QString> ChangeRefusal(const RecordState& state, int mode) const;
  // Both, for a change of the stored record.
  std::optional<QString> LockRefusal(const RecordState& state) const;
  // Record `id` as stored now, judged; nullopt also when it is gone.
  std::optional<QString> LockRefusalOf(core::DbTool& db, qint64 id) const;

  // The rights of a field of the entry form: shown but not typed (a strict
  // field without right 10 once the record exists, a field the record type
  // keeps); shown protected (a secret field without right 6). `adding`:
  // the record is new.
  bool FieldLocked(const QString& field, bool adding) const;
  bool FieldSecret(const QString& field) const;
  // A column of a stored record no road but its own command changes.
  bool ColumnLocked(const QString& column) const;

  // Stored record `id` against what a window read of it, inside the
  // caller's transaction (core::CheckAsRead): the row is held for the save
  // to its end, and a column `written` names (all, when none is given)
  // that another desk changed since `read` refuses the save with
  // OvertakenMessage(); a record gone meanwhile with GoneMessage(). An
  // empty `read`: the row is only held. Failed: DbTool::LastError tells.
  core::AsRead ChangedSince(core::DbTool& db, qint64 id, const RecordRead& read,
                            const std::function<bool(const QString& column)>& written = {}) const;

  // Writes `columns` into stored record `id`, inside the caller's
  // transaction: the row locked and read, its lock and the columns' rights
  // asked, a partner's new name checked against the rows that carry it,
  // then the update and the record type's after-save rules. Returns why it
  // did not (empty when written).
  QString WriteColumns(core::DbTool& db, qint64 id, const QList<std::pair<QString, QVariant>>& columns) const;
  // 批量修改 and the merge of an import through WriteColumns; the locked
  // columns are not offered.
  grid::mdlGridEx::BatchEditRules BatchRules() const;

  // A row copied from another record, about to be stored under `parentId`
  // as a new record: out of any approval and audit, made by this user, with
  // fresh codes where the type draws them. Why not (empty when prepared).
  QString PrepareCopy(core::DbTool& db, core::Recordset& copy, qint64 parentId) const;
  // After the copy `id` was stored: its review row and the after-save rules
  // of its type, its master row (`parentId` of `parentTable`) included.
  QString AfterCopy(core::DbTool& db, qint64 id, qint64 parentId, const QString& parentTable) const;
  // Both, for a tab's rows copied to other records of `masterTable`
  // (doclist::CopyPropRows); the rules keep a copy of this writer.
  doclist::PropCopyRules CopyRules(const QString& masterTable) const;

 private:
  bool Denied(int oper) const;
  std::optional<QString> ApprovalRefusal(qint64 id) const;
  QString NextCode(core::DbTool& db, const QString& field, const QString& prefix, const QString& format,
                   qint64 parentId) const;

  params::AccountSession* session_;
  RecordType type_;
  EditorServices services_;
  QStringList strict_;
  QStringList crypt_;
  QStringList formLocked_;  // lower case
};

}  // namespace recordeditor
