/*
 * Builds the database state that record editor tests run against, and a form that keeps its fields
 * in memory. Opening creates both databases from the shipped ones, publishes them through the
 * global pointers and starts a session; the other helpers need that done first. Changing the user
 * or the share folder replaces the session, while the kind, flow and grade helpers add rows. The
 * form is independent of the fixture: it exchanges its texts with whatever row a recordset stands
 * on.
 */
#include "recordeditor/helpers/EditorDb.h"

#include <QDir>

#include "core/DbGlobals.h"
#include "core/PasswordHash.h"
#include "core/db/Recordset.h"
#include "params/ValueDicts.h"
#include "support/ShippedDb.h"
#include "support/BooksCheck.h"

namespace editortest {

namespace {

// A typed text as the value its column takes.
QVariant Typed(const core::Recordset& rs, const QString& field, const QString& text) {
  // Empty text becomes a null value for every kind of column, text columns included, so a cleared
  // number is not stored as 0.
  if (text.isEmpty()) return QVariant();
  switch (rs.FieldKind(rs.FieldIndex(field))) {
    // Text that is not a whole number gives 0 here, not an error.
    case core::dbvalue::Kind::Integer: return text.toLongLong();
    case core::dbvalue::Kind::Decimal:
    case core::dbvalue::Kind::Double: return QVariant::fromValue(core::Decimal::LeadingNumber(text));
    // Only the full form with a time parses: "2024-01-31 00:00:00" does, while "2024-01-31" alone
    // gives an invalid date.
    case core::dbvalue::Kind::DateTime: return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return text;
  }
}

}  // namespace

EditorDb::EditorDb() : db_(std::make_shared<core::DbTool>()), sys_(std::make_shared<core::DbTool>()) {}

// The books are checked while the database is still held, then the session built on it is
// released. The globals are cleared only if they still point to this fixture's databases, so those
// published since by another fixture stay in place.
EditorDb::~EditorDb() {
  if (db_) testsupport::CheckBooksAtEnd(*db_);
  session_.reset();
  if (core::gDbAdo == db_) core::gDbAdo.reset();
  if (core::gDbSys == sys_) core::gDbSys.reset();
}

bool EditorDb::open(int engine) {
  // Shared by all fixtures of the process, so each call gets a folder name of its own: e1, e2 and
  // so on.
  static int n = 0;
  const QString folder = dir_.path() + QStringLiteral("/e%1").arg(++n);
  QDir().mkpath(folder);
  if (!testsupport::OpenShippedDb(*db_, engine, folder, QStringLiteral("tmptv"), &error_)) return false;
  if (!testsupport::OpenShippedDb(*sys_, engine, folder, QStringLiteral("sys"), &error_)) return false;
  core::gDbAdo = db_;
  core::gDbSys = sys_;
  params::AccountSession::Parts parts;
  parts.user.name = QStringLiteral("张三");
  parts.user.loginID = 2;
  session_ = std::make_unique<params::AccountSession>(db_, parts);
  // These dictionaries are global and outlive a fixture, so they are emptied before anything is
  // read from the new database. The grades stay empty until setGrades loads them.
  params::mdlSystem::gYHTypeDict = {};
  params::mdlSystem::gMemGradeDict = {};
  params::mdlSystem::InitYHType(*db_);
  return true;
}

// The old session is destroyed, so a reference taken from session() or an editor built on it must
// not be used afterwards. The parameters start from their defaults again, which also drops a share
// folder set by useShare.
void EditorDb::loginAs(int loginId, const QString& name) {
  params::AccountSession::Parts parts;
  parts.user.name = name;
  parts.user.loginID = loginId;
  session_ = std::make_unique<params::AccountSession>(db_, parts);
}

void EditorDb::useShare(const QString& folder) {
  params::AccountSession::Parts parts;
  // The user is copied out of the current session before that session is replaced, so open() must
  // have run.
  parts.user = session_->user();
  parts.params.ServerSharePath = folder;
  parts.params.UseServerShare = QStringLiteral("1");
  session_ = std::make_unique<params::AccountSession>(db_, parts);
}

bool EditorDb::sysExec(const QString& sql, const QVariantList& params) {
  if (sys_->Execute(sql, params)) return true;
  // The error is copied to where the row writers leave theirs, so a test reads error() whichever
  // database failed.
  error_ = sys_->LastError();
  return false;
}

// The table goes into the account set, its description into the system database. The steps stop at
// the first failure and what was already created stays, so a second call on the same databases
// fails at CREATE TABLE.
bool EditorDb::addApplyKind() {
  if (!exec(QStringLiteral("CREATE TABLE OA_Apply (ID INTEGER NOT NULL PRIMARY KEY, Code VARCHAR(50), Name VARCHAR(100), "
                           "BillMan VARCHAR(50), FlowID INTEGER DEFAULT 0, AuthStepNo INTEGER DEFAULT 0, "
                           "AuthStepName VARCHAR(100), AuthMan VARCHAR(50), AuthResult VARCHAR(50), "
                           "AuthStatus VARCHAR(50), NextAuthMan VARCHAR(500), AuthEdManList VARCHAR(500))")))
    return false;
  if (!sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, AutoCode, "
                              "lblWidth, ColWidth, RowHeight, NeedAuth, MsgID) Values (?, 0, 27, ?, 'OA_Apply', "
                              "'用款申请', 0, 1100, 2700, 300, 1, 0)"),
               {kApplyType, kApplyType}))
    return false;
  // The placeholders are ID, ObjID, GridType, Row, Title, Field and Code. Both fields share column
  // 2 and differ in row, 1 for Code and 2 for Name.
  const QString field = QStringLiteral(
      "Insert Into DBTblField (ID, ObjID, GridType, Row, Col, RowCount, ColCount, Title, Field, Code, Style, "
      "DataFormat, HasButton, DataType, IsMultiLine, CmbStyle, IsLocked, NotNull, btncaption) "
      "Values (?, ?, ?, ?, 2, 1, 1, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, '')");
  return sysExec(field, {910101, kApplyType, kApplyType, 1, QStringLiteral("编号"), QStringLiteral("Code"),
                         QStringLiteral("Code")}) &&
         sysExec(field, {910102, kApplyType, kApplyType, 2, QStringLiteral("事由"), QStringLiteral("Name"),
                         QStringLiteral("Name")});
}

bool EditorDb::addApplyFlow(qint64 id, const QString& name, const QString& userListPerm, int order,
                            const QList<QPair<QString, QString>>& steps) {
  if (!insert(QStringLiteral("OA_FlowList"),
              {{"ID", id}, {"Name", name}, {"DBID", kApplyType}, {"UserListPerm", userListPerm}, {"StepS", order}}))
    return false;
  int no = 0;
  for (const auto& [stepName, approvers] : steps) {
    ++no;
    // Step IDs derive from the flow: step 2 of flow 1 gets 1 * 100 + 2 = 102. This stays unique up
    // to 100 steps, as step 101 of flow 1 would take 201, the first step of flow 2.
    if (!insert(QStringLiteral("OA_FlowStep"),
                {{"ID", id * 100 + no}, {"ObjID", id}, {"StepNo", no}, {"Name", stepName}, {"AuthManList", approvers}}))
      return false;
  }
  return true;
}

// List order decides both ID and OrderNo, counted from 1. A failed insert returns at once, leaving
// the table partly filled and the dictionary as it was.
bool EditorDb::setGrades(const QList<std::tuple<QString, QString, QString>>& grades) {
  if (!exec(QStringLiteral("Delete From Mem_Grade"))) return false;
  int id = 0;
  for (const auto& [name, data, agio] : grades) {
    ++id;
    QVariantMap row{{"ID", id}, {"Name", name}, {"OrderNo", id}};
    row.insert("Data", testsupport::V(data.toUtf8().constData()));
    if (!agio.isEmpty()) row.insert("Agio", testsupport::V(agio.toUtf8().constData()));
    else row.insert("Agio", QVariant());
    if (!insert(QStringLiteral("Mem_Grade"), row)) return false;
  }
  // Reloaded after the rows are written, since code reading the global dictionary would otherwise
  // still see the former grades.
  params::mdlSystem::gMemGradeDict = {};
  params::mdlSystem::InitMemGrade(*db_);
  return true;
}

MapForm::MapForm(const QStringList& fields) {
  for (const QString& f : fields) {
    // Lower-case keys make lookups independent of case; two names differing only in case become
    // one field with the later spelling.
    texts_.insert(f.toLower(), QString());
    names_.insert(f.toLower(), f);
  }
}

bool MapForm::Has(const QString& field) const { return texts_.contains(field.toLower()); }
QString MapForm::Text(const QString& field) const { return texts_.value(field.toLower()); }
void MapForm::SetText(const QString& field, const QString& text) {
  // A name the form was not built with is ignored, so setting a text cannot add a field.
  if (Has(field)) texts_[field.toLower()] = text;
}
bool MapForm::IsChosen(const QString& field) const { return !Text(field).isEmpty(); }
void MapForm::ChooseId(const QString& field, qint64 id) {
  // An ID of 0 or below leaves the earlier choice standing; it does not clear it.
  if (id > 0) SetText(field, QString::number(id));
}
void MapForm::SetEnabled(const QString& field, bool enabled) {
  if (enabled) disabled.remove(field.toLower());
  else disabled.insert(field.toLower());
}

void MapForm::LoadFields(core::Recordset& rs, const QStringList& fields) {
  if (rs.Eof() || rs.Bof()) return;
  for (const QString& field : fields)
    if (Has(field) && rs.HasField(field)) texts_[field.toLower()] = rs.Text(field);
}

// Copies between the form and the current row, and fails when there is no such row. Saving only
// sets the fields; writing the row to the database is left to the caller. Fields are visited in
// hash order, so nothing may depend on which is set first.
bool MapForm::Serial(bool load, core::Recordset& rs) {
  if (rs.Eof() || rs.Bof()) return false;
  for (auto it = texts_.begin(); it != texts_.end(); ++it) {
    const QString& lower = it.key();
    if (lower == QLatin1String("pwdex") || !rs.HasField(lower)) continue;
    if (load) {
      it.value() = lower == QLatin1String("pwd") ? QString() : rs.Text(lower);
    } else if (lower == QLatin1String("pwd")) {
      if (!it.value().isEmpty()) rs.SetField(lower, core::PasswordHash::Make(it.value(), 1000));
    } else if (!rs.SetField(lower, Typed(rs, lower, it.value()))) {
      // Fields set before the refused one keep their new values in the recordset.
      return false;
    }
  }
  return true;
}

}  // namespace editortest
