/*
 * Judges whether a stored record may be changed, carries out batch edits under that judgement, and
 * does the resets and follow-up of a copied record. A writer holds the settings, rights and field
 * lists of one record type, either handed in or gathered by Read. A batch edit checks each column
 * first, then holds and re-reads the row, judges its lock, updates it and runs the after-save
 * rules. A copy is reset by PrepareCopy and, once stored, finished by AfterCopy. The write and
 * copy steps return an empty text on success, otherwise the reason.
 */
#include "recordeditor/RecordWriter.h"

#include <QDate>

#include "bills/CodeCarry.h"
#include "bills/Namings.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/RowAsRead.h"
#include "fieldrules/AfterSave.h"
#include "params/AccountSession.h"
#include "params/OrderCode.h"
#include "params/mdlSoftParm.h"
#include "params/ParmSet.h"
#include "platform/Clock.h"
#include "records/FlowAction.h"

namespace recordeditor {

namespace {

const core::ModuleLog kRecordWriterLog(QStringLiteral("RecordWriter"));

// "Code|Name|": every name before the last "|", lower case.
QStringList WriterFieldList(const QString& list) {
  // The text after the last bar is dropped, so each name must be closed by its own bar:
  // "Code|Name|" gives code and name, while "Code|Name" gives code alone.
  QStringList names = list.split(QLatin1Char('|'));
  names.removeLast();
  for (QString& n : names) n = n.trimmed().toLower();
  return names;
}

// Tables differ in their columns, so a column the row lacks reads as empty instead of being asked
// for.
QString WriterText(const core::Recordset& rs, const char* column) {
  const QString c = QString::fromLatin1(column);
  return rs.HasField(c) ? rs.Text(c) : QString();
}

// The approval flow's and the audit's own columns: only the flow, the
// audit and the execution commands write them.
const QStringList& FlowColumns() {
  // Kept in lower case because lookups compare exactly; callers lower the column name first.
  static const QStringList flow{"checkflag",  "flage",   "execman",     "fkdate",     "authstatus", "authresult",
                                "authman",    "authdate", "nextauthman", "authstepno", "flowid",     "flowcurno",
                                "flowcurstep"};
  return flow;
}

// Columns of a stored record that only their own routine writes: the key
// and the code other rows name, the maker (whose records they are decides
// who may change them), passwords (stored as a salted hash of what was
// typed), and the flow's columns.
bool OwnedColumn(const QString& column) {
  static const QStringList owned{"id", "code", "pwd", "pwdex", "billman"};
  return owned.contains(column) || FlowColumns().contains(column);
}

// Columns with a command of their own, by table: a member card's state
// changes through 挂失 and 取消挂失 (which asks the card's password); a
// technician's through the services the desk starts and ends.
bool CommandColumn(const QString& table, const QString& column) {
  // Compares without regard to case, so the table name may be spelled as the record type's row has
  // it.
  const auto is = [&](const char* t, const char* c) {
    return table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0 &&
           column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0;
  };
  return is("Member", "UseFlag") || is("YL_JS", "JSState");
}

// Names the record in front of the reason, which matters when several rows are changed at once:
// code A12 gives "[A12]" and then the refusal.
QString WithCode(const core::Recordset& rs, const QString& refusal) {
  const QString code = WriterText(rs, "Code");
  return code.isEmpty() ? refusal : QLatin1Char('[') + code + QStringLiteral("]") + refusal;
}

}  // namespace

bool IsFlowColumn(const QString& column) { return FlowColumns().contains(column.trimmed().toLower()); }

bool IsAuditedType(int recordType) {
  // Whole numbers: 73 is not in "6073,".
  for (const QString& part : params::gCheckList.split(QLatin1Char(',')))
    if (part.trimmed() == QString::number(recordType)) return true;
  return false;
}

// Past the last row the result has id 0 and no values, and ChangedSince then finds no columns to
// compare for a real record.
RecordRead RecordRead::Of(const core::Recordset& rs) {
  RecordRead r;
  if (rs.Eof()) return r;
  r.id = rs.HasField(QStringLiteral("ID")) ? rs.Int(QStringLiteral("ID")) : 0;
  for (int i = 0; i < rs.FieldCount(); ++i) r.Saw(rs.FieldName(i), rs.Field(i));
  return r;
}

RecordRead& RecordRead::Saw(const QString& column, const QVariant& value) {
  core::SetColumnValue(values, column, value);
  return *this;
}

// Takes the facts from the stored row, not from a form, so what a user has typed cannot influence
// the lock. Columns the table lacks count as 0 or empty, which means not audited and without a
// maker.
RecordState RecordState::Of(const core::Recordset& rs) {
  RecordState s;
  if (rs.Eof()) return s;
  s.id = rs.HasField(QStringLiteral("ID")) ? rs.Int(QStringLiteral("ID")) : 0;
  s.checkFlag = rs.HasField(QStringLiteral("CheckFlag")) ? int(rs.Int(QStringLiteral("CheckFlag"))) : 0;
  s.billMan = WriterText(rs, "BillMan");
  for (const char* f : {"PrjManager", "FZMan", "JSMan"}) s.people << WriterText(rs, f);
  return s;
}

QString OvertakenMessage() {
  return QStringLiteral("该记录在您读取之后已被其他操作员修改，本次没有保存。\n已重新读取该记录，请核对后再修改保存！");
}

QString GoneMessage() { return QStringLiteral("该记录已经不存在！"); }

RecordWriter::RecordWriter(params::AccountSession& session, RecordType type, EditorServices services, Lists lists,
                           QStringList formLocked)
    : session_(&session),
      type_(std::move(type)),
      services_(std::move(services)),
      strict_(WriterFieldList(lists.strict)),
      crypt_(WriterFieldList(lists.crypt)) {
  for (const QString& f : formLocked) formLocked_ << f.trimmed().toLower();
}

// Builds a writer for callers that know only a type number or a table. The type's row comes from
// the system database, the strict and secret lists from the session's database, and the locked
// form fields again from the system database.
RecordWriter RecordWriter::Read(params::AccountSession& session, core::DbTool* sys, int recordType,
                                const QString& table, int msgId, EditorServices services) {
  RecordType type;
  if (sys && recordType > 0)
    if (std::optional<RecordType> t = LoadRecordType(*sys, recordType)) type = *t;
  // A record type of another table says nothing about these records.
  if (!table.isEmpty() && type.tableName.compare(table, Qt::CaseInsensitive) != 0) {
    // The whole type is discarded, its id included, so no field lists are read below and no
    // approval or code settings of the other table apply; just the table name and the caller's
    // msgId remain.
    type = RecordType();
    type.tableName = table;
  }
  // The type's own permission number wins; the caller's is used when the type has none or was not
  // found.
  if (type.msgId <= 0) type.msgId = msgId;
  Lists lists;
  QStringList locked;
  if (type.id > 0) {
    core::DbTool& db = session.db();
    lists.strict = params::mdlSystem::GetParmFromDB(db, QStringLiteral("fieldstrict") + QString::number(type.id), {});
    lists.crypt = params::mdlSystem::GetParmFromDB(db, QStringLiteral("fieldcrypt") + QString::number(type.id), {});
    if (sys) {
      const core::RecordsetPtr rs =
          sys->OpenRecordset(QStringLiteral("Select Code From DBTblField Where ObjID=? And IsLocked=1"), {type.id});
      for (; rs && !rs->Eof(); rs->MoveNext()) locked << rs->Text(QStringLiteral("Code"));
    }
  }
  return RecordWriter(session, std::move(type), std::move(services), lists, locked);
}

bool RecordWriter::Denied(int oper) const { return services_.operDenied && services_.operDenied(type_.msgId, oper); }

// Both conditions are needed: a record with CheckFlag 1 stays editable here when its type is not
// in the check list.
std::optional<QString> RecordWriter::AuditRefusal(int checkFlag) const {
  if (checkFlag == 1 && IsAuditedType(type_.id)) return QStringLiteral("单据记录已审核，不能再修改！");
  return std::nullopt;
}

// Three outcomes: nullopt lets the change through, a text is the reason to show, and an empty text
// is a refusal whose reason the rule has already shown. Callers must therefore test the optional,
// not the text.
std::optional<QString> RecordWriter::ApprovalRefusal(qint64 id) const {
  if (services_.editRefusal) return services_.editRefusal(type_.msgId, id, type_.tableName);
  // A rule that shows its own refusal.
  if (services_.canEditRecord && !services_.canEditRecord(type_.msgId, id, type_.tableName)) return QString();
  return std::nullopt;
}

// The approval rule comes first and applies to modify mode with needAuth exactly 1. After that the
// question is whose record it is: operation 5 lifts the ownership limit, and types 4 and 5122 have
// none.
std::optional<QString> RecordWriter::ChangeRefusal(const RecordState& state, int mode) const {
  if (mode == kModeModify && type_.needAuth == 1)
    if (std::optional<QString> refusal = ApprovalRefusal(state.id)) return refusal;
  const QString user = session_->user().name;
  if (type_.id == 4048) {
    // A project is changed by its manager, deputy or settler as stored,
    // or by an auditor: typing one's name into the form makes it no one's own.
    if (mode == kModeModify && Denied(5) && !state.people.contains(user))
      return QStringLiteral("只有具有项目管理审核权限能够修改项目信息，或者自己建立的项目能够修改自己的项目！ ");
  } else if (type_.id != 4 && type_.id != 5122) {
    // Unlike the approval and project rules, this one holds in whatever mode is passed. A record
    // without a maker is open to everyone: with maker X, user Y is refused unless he has operation
    // 5, while an empty maker refuses nobody.
    if (!state.billMan.isEmpty() && state.billMan != user && Denied(5))
      return QStringLiteral("只有具审核权限能够修改其他人的信息，无审核权限只能修改自己的信息！ ");
  }
  return std::nullopt;
}

// The audit is judged before approval and ownership, so an audited record reports that reason and
// the approval rule is not asked.
std::optional<QString> RecordWriter::LockRefusal(const RecordState& state) const {
  if (std::optional<QString> audited = AuditRefusal(state.checkFlag)) return audited;
  return ChangeRefusal(state, kModeModify);
}

std::optional<QString> RecordWriter::LockRefusalOf(core::DbTool& db, qint64 id) const {
  // The table name becomes part of the SQL text and cannot be bound as a value, so it is checked
  // before the query is built.
  if (!core::DbTool::IsValidIdentifier(type_.tableName)) return QStringLiteral("无效的表名：") + type_.tableName;
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select * From %1 Where ID=?").arg(core::DbTool::QuoteIdentifier(type_.tableName)),
                       {id});
  if (!rs) {
    kRecordWriterLog.Error(QStringLiteral("LockRefusalOf"), type_.tableName, db.LastError());
    return QStringLiteral("记录读取失败，不能修改：") + db.LastError();
  }
  // A row that no longer exists has no lock to report; finding it gone is left to ChangedSince and
  // WriteColumns.
  if (rs->Eof()) return std::nullopt;
  if (std::optional<QString> refusal = LockRefusal(RecordState::Of(*rs))) return WithCode(*rs, *refusal);
  return std::nullopt;
}

// Strict fields stay open while a record is being added and lock afterwards for users without
// right 10. The two fields of type 4108 are locked in both cases, whatever the rights.
bool RecordWriter::FieldLocked(const QString& field, bool adding) const {
  const QString f = field.trimmed().toLower();
  if (!adding && strict_.contains(f) && Denied(10)) return true;
  // An issue in progress: its kind and state are the record type's.
  return type_.id == 4108 && (f == QLatin1String("zciotype") || f == QLatin1String("jcstate"));
}

bool RecordWriter::FieldSecret(const QString& field) const {
  return crypt_.contains(field.trimmed().toLower()) && Denied(6);
}

// The sum of the column rules for a change outside the form. It speaks of stored rows, so strict
// fields are judged as not adding, and a secret field the user may not see cannot be overwritten
// either.
bool RecordWriter::ColumnLocked(const QString& column) const {
  const QString c = column.trimmed().toLower();
  if (OwnedColumn(c) || CommandColumn(type_.tableName, c)) return true;
  if (fieldrules::IsComputedColumn(type_.tableName, c)) return true;
  // Name is let through here because WriteColumns asks separately whether a partner's new name can
  // be carried by his bills.
  if (bills::IsNamedColumn(type_.tableName, c) && c != QLatin1String("name")) return true;
  if (formLocked_.contains(c)) return true;
  return FieldLocked(c, false) || FieldSecret(c);
}

// Compares the stored row with what a window read, limited to the columns `written` accepts, or
// all of them when it is empty. The result carries the message to show, so callers need only test
// ok().
core::AsRead RecordWriter::ChangedSince(core::DbTool& db, qint64 id, const RecordRead& read,
                                       const std::function<bool(const QString&)>& written) const {
  core::RowRead row = core::RowRead::Of(type_.tableName, QStringLiteral("ID"), id);
  // A read of another record, or a default one with id 0, contributes no values; the check then
  // only establishes that the row is there and holds it.
  if (read.id == id)
    for (const auto& [column, value] : read.values)
      if (!written || written(column)) row.Saw(column, value);
  core::AsRead now = core::CheckAsRead(db, {row});
  switch (now.state) {
    case core::RowState::Changed: {
      QString was;
      // The value the window had seen is looked up for the log, since the check itself names just
      // the column.
      for (const auto& [c, v] : row.seen)
        if (c == now.column) was = v.toString();
      kRecordWriterLog.Error(QStringLiteral("ChangedSince"), type_.tableName + QLatin1Char('.') + now.column,
                             QStringLiteral("%1: %2 changed since read").arg(id).arg(was));
      now.message = OvertakenMessage();
      break;
    }
    case core::RowState::Gone: now.message = GoneMessage(); break;
    case core::RowState::Failed: now.message = db.LastError(); break;
    case core::RowState::AsRead: break;
  }
  return now;
}

// Changes some columns of one stored record and returns the reason when it cannot. It opens and
// commits no transaction itself, so undoing the Update after a later step fails rests with the
// caller.
QString RecordWriter::WriteColumns(core::DbTool& db, qint64 id, const QList<std::pair<QString, QVariant>>& columns) const {
  const QString& table = type_.tableName;
  if (!core::DbTool::IsValidIdentifier(table)) return QStringLiteral("无效的表名：") + table;
  const QString quoted = core::DbTool::QuoteIdentifier(table);
  QStringList sets;
  QVariantList values;
  QString newName;
  bool naming = false;
  for (const auto& [column, value] : columns) {
    if (!core::DbTool::IsValidIdentifier(column)) return QStringLiteral("无效的字段名：") + column;
    // A single locked column refuses the whole change, before the database is touched.
    if (ColumnLocked(column)) return QLatin1Char('[') + column + QStringLiteral("]不能在这里修改！");
    sets << core::DbTool::QuoteIdentifier(column) + QStringLiteral("=?");
    values << value;
    // A separate flag is kept because the new name may be empty, and clearing a name has to be
    // asked about as well.
    if (column.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
      naming = true;
      newName = value.toString();
    }
  }
  // Nothing to change counts as success and must stop here, since an Update with an empty Set list
  // is no valid statement.
  if (sets.isEmpty()) return {};
  // The row is held for this write: a change another desk makes waits for it.
  if (const core::AsRead held = ChangedSince(db, id, {}); !held.ok()) return held.message;
  // Read after the row is held, so lock, code and name are those at the moment of writing and not
  // those the grid showed earlier.
  const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From %1 Where ID=?").arg(quoted), {id});
  if (!rs) return db.LastError();
  if (rs->Eof()) return GoneMessage();
  if (std::optional<QString> refusal = LockRefusal(RecordState::Of(*rs)))
    return WithCode(*rs, refusal->isEmpty() ? QStringLiteral("该记录不能修改！") : *refusal);
  const QString code = WriterText(*rs, "Code");
  const QString name = WriterText(*rs, "Name");
  // A partner's name his bills carry: asked before anything is written.
  const std::optional<bills::CodeOwner> owner = bills::CodeOwnerOfTable(table);
  // The code is passed as both old and new because Code is an owned column and cannot change here;
  // only the name differs.
  if (naming && owner && (*owner == bills::CodeOwner::Vendor || *owner == bills::CodeOwner::Customer))
    if (const QString why = bills::CodeChangeRefusal(db, *owner, {{id, code, code, name, newName}}); !why.isEmpty())
      return why;
  qint64 parent = 0;
  // ObjID takes precedence when the table has both columns; with neither the parent stays 0.
  if (rs->HasField(QStringLiteral("ObjID"))) parent = rs->Int(QStringLiteral("ObjID"));
  else if (rs->HasField(QStringLiteral("GroupID"))) parent = rs->Int(QStringLiteral("GroupID"));
  // Carries the code and name from before the Update. ReadBeforeSave has to run ahead of it, as
  // the former values are gone from the row afterwards.
  fieldrules::AfterSave saved{table, type_.tableGroup, parent, id, code, name};
  if (!fieldrules::ReadBeforeSave(*session_, saved)) return QStringLiteral("读取相关数据失败：") + db.LastError();
  // The id goes last because the Where placeholder follows those of the Set list.
  values << id;
  if (!db.Execute(QStringLiteral("Update %1 Set %2 Where ID=?").arg(quoted, sets.join(QLatin1Char(','))), values))
    return db.LastError();
  if (!fieldrules::UpdateTableAfterSave(*session_, saved))
    return QStringLiteral("更新相关数据失败") + (db.LastError().isEmpty() ? QString() : QStringLiteral("：") + db.LastError());
  // The row is read again because `rs` still holds the values from before the Update, and the
  // approval entry has to be made from the new ones.
  if (type_.needAuth > 0)
    if (const core::RecordsetPtr after = db.OpenRecordset(QStringLiteral("Select * From %1 Where ID=?").arg(quoted), {id});
        after && !after->Eof())
      records::AddEditAuthList(db, type_.id, type_.caption, table, *after);
  return {};
}

grid::mdlGridEx::BatchEditRules RecordWriter::BatchRules() const {
  // The rules hold their own copy of the writer, so they may outlive this one. The session is
  // copied as a pointer only and must last as long as the rules are used.
  auto self = std::make_shared<RecordWriter>(*this);
  grid::mdlGridEx::BatchEditRules rules;
  rules.locked = [self](const QString& column) { return self->ColumnLocked(column); };
  rules.writeRecord = [self](core::DbTool& db, qint64 id, const QList<std::pair<QString, QVariant>>& columns) {
    return self->WriteColumns(db, id, columns);
  };
  return rules;
}

// Draws the next code for a field of this table, based on today's date. A negative parent id is
// passed on as 0.
QString RecordWriter::NextCode(core::DbTool& db, const QString& field, const QString& prefix, const QString& format,
                               qint64 parentId) const {
  QString date = platform::Today().toString(QStringLiteral("yyyy-MM-dd"));
  return params::mdlSystem::GetOrderCodeEx(db, int(qMax<qint64>(0, parentId)), type_.tableName, field, prefix, format,
                                           date, type_.dateField);
}

QString RecordWriter::PrepareCopy(core::DbTool& db, core::Recordset& copy, qint64 parentId) const {
  const auto has = [&](const char* f) { return copy.HasField(QString::fromLatin1(f)); };
  // A column the table lacks counts as set, so one list of resets serves tables of different
  // shape.
  const auto set = [&](const char* f, const QVariant& v) { return !has(f) || copy.SetField(QString::fromLatin1(f), v); };
  bool ok = true;
  // A copy starts its own approval and audit, as a record added like
  // another one does in the editor.
  ok = ok && set("AuthStatus", QStringLiteral("未提交/未通过"));
  // Each step runs only while `ok` holds, so the first failure stops the later ones and its error
  // is still there to be returned.
  for (const char* f : {"AuthResult", "AuthMan", "NextAuthMan", "ExecMan"}) ok = ok && set(f, QString());
  for (const char* f : {"AuthStepNo", "CheckFlag", "FlagE"}) ok = ok && set(f, 0);
  for (const char* f : {"AuthDate", "FKDate", "FlowID"}) ok = ok && set(f, QVariant());
  ok = ok && set("BillMan", session_->user().name);
  if (has("BookInDate")) ok = ok && set("BookInDate", platform::Now());
  if (ok && type_.autoCode) {
    // Type 6020 keeps the copied Code even with automatic codes, though its BillCode is renewed.
    // Without automatic codes both stay as copied.
    if (type_.id != 6020 && has("Code"))
      ok = set("Code", NextCode(db, QStringLiteral("Code"), type_.preCode, type_.codeFormat, parentId));
    if (ok && has("BillCode"))
      ok = set("BillCode", NextCode(db, QStringLiteral("BillCode"), type_.preCode, type_.codeFormat, parentId));
  }
  // A bar code is renewed regardless of AutoCode, but only when the copied record had one; an
  // empty one stays empty.
  if (ok && has("BarCode") && !WriterText(copy, "BarCode").isEmpty()) {
    bool numeric = false;
    // Only a format that reads as a number serves for bar codes: "0000" is used as it is, while
    // one with letters or none at all gives way to eight zeros.
    type_.codeFormat.toLongLong(&numeric);
    ok = set("BarCode", NextCode(db, QStringLiteral("BarCode"), QString(),
                                 numeric ? type_.codeFormat : QStringLiteral("00000000"), parentId));
  }
  if (!ok) return copy.LastError().isEmpty() ? db.LastError() : copy.LastError();
  return {};
}

// Runs once the copy is stored under its own id: first the approval entry for types under
// approval, then the after-save rules against the parent it was copied to.
QString RecordWriter::AfterCopy(core::DbTool& db, qint64 id, qint64 parentId, const QString& parentTable) const {
  const QString& table = type_.tableName;
  if (type_.needAuth > 0 && core::DbTool::IsValidIdentifier(table))
    if (const core::RecordsetPtr row = db.OpenRecordset(
            QStringLiteral("Select * From %1 Where ID=?").arg(core::DbTool::QuoteIdentifier(table)), {id});
        row && !row->Eof())
      records::AddEditAuthList(db, type_.id, type_.caption, table, *row);
  // Record id 0 with blank code and name, because a new copy has no earlier state to read; the
  // real id is filled in before the after-save rules run.
  fieldrules::AfterSave saved{table, parentTable, parentId, 0, {}, {}};
  if (!fieldrules::ReadBeforeSave(*session_, saved)) return QStringLiteral("读取相关数据失败：") + db.LastError();
  saved.recordId = id;
  if (!fieldrules::UpdateTableAfterSave(*session_, saved))
    return QStringLiteral("更新相关数据失败") + (db.LastError().isEmpty() ? QString() : QStringLiteral("：") + db.LastError());
  return {};
}

doclist::PropCopyRules RecordWriter::CopyRules(const QString& masterTable) const {
  // As in BatchRules, a shared copy of the writer and the captured table name keep both steps
  // usable after this call returns.
  auto self = std::make_shared<RecordWriter>(*this);
  doclist::PropCopyRules rules;
  rules.prepare = [self](core::DbTool& db, core::Recordset& copy, qint64 target) {
    return self->PrepareCopy(db, copy, target);
  };
  rules.after = [self, masterTable](core::DbTool& db, qint64 id, qint64 target) {
    return self->AfterCopy(db, id, target, masterTable);
  };
  return rules;
}

}  // namespace recordeditor
