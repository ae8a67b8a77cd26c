#pragma once
// The shipped account-set template and system database on one engine, as the
// open account set of the program (core::gDbAdo / gDbSys) and a session of
// the user "张三", with row writers for the account set; and an entry form
// over a plain map of field texts, for the editor's logic without a screen.

#include <memory>

#include <QHash>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include "core/db/DbTool.h"
#include "params/AccountSession.h"
#include "recordeditor/EntryForm.h"
#include "recordeditor/RecordEditor.h"
#include "support/PgCluster.h"
#include "support/RowWriter.h"

namespace editortest {

class EditorDb : public testsupport::RowWriter {
 public:
  EditorDb();
  ~EditorDb();
  EditorDb(const EditorDb&) = delete;
  EditorDb& operator=(const EditorDb&) = delete;

  bool open(int engine);
  core::DbTool& db() { return *db_; }
  core::DbTool& sys() { return *sys_; }
  params::AccountSession& session() { return *session_; }

  // Another user logs in: the session becomes theirs.
  void loginAs(int loginId, const QString& name);
  // The session keeps its user and uploads files into `folder` (the shared
  // folder of the network edition).
  void useShare(const QString& folder);
  // A record kind that needs approval: the table OA_Apply (Code, Name,
  // BillMan and the approval columns) and record type kApplyType with the
  // fields Code and Name.
  bool addApplyKind();
  // A flow of the apply kind: steps 1..n as (name, approvers).
  bool addApplyFlow(qint64 id, const QString& name, const QString& userListPerm, int order,
                    const QList<QPair<QString, QString>>& steps);
  bool sysExec(const QString& sql, const QVariantList& params = {});

  // Grades (Name, threshold, rate) replace the shipped ones.
  bool setGrades(const QList<std::tuple<QString, QString, QString>>& grades);

 private:
  core::DbTool& rowDb() override { return *db_; }
  QTemporaryDir dir_;
  std::shared_ptr<core::DbTool> db_;
  std::shared_ptr<core::DbTool> sys_;
  std::unique_ptr<params::AccountSession> session_;
};

inline constexpr int kApplyType = 9101;

// Every right granted, every record editable.
inline recordeditor::EditorServices AllRights() {
  recordeditor::EditorServices s;
  s.operDenied = [](int, int) { return false; };
  s.canEditRecord = [](int, qint64, const QString&) { return true; };
  s.systemDb = core::gDbSys.get();
  return s;
}

// Field texts by field name (any case). Serial writes every field the row
// has, numbers and dates by their text; "Pwd" as the real form does: a new
// salted hash when typed, left alone when empty, shown empty on load.
class MapForm : public recordeditor::EntryForm {
 public:
  explicit MapForm(const QStringList& fields);
  bool Has(const QString& field) const override;
  QString Text(const QString& field) const override;
  void SetText(const QString& field, const QString& text) override;
  bool IsChosen(const QString& field) const override;
  void ChooseId(const QString& field, qint64 id) override;
  void Focus(const QString& field) override { focused = field; }
  void SetEnabled(const QString& field, bool enabled) override;
  void Protect(const QString& field) override { protectedFields.insert(field.toLower()); }
  bool IsValidData() override { return true; }
  bool Serial(bool load, core::Recordset& rs) override;
  void LoadFields(core::Recordset& rs, const QStringList& fields) override;
  QVariant TagOf(const QString& field) const override { return tags_.value(field.toLower()); }
  void SetTagOf(const QString& field, const QVariant& tag) override {
    if (Has(field)) tags_.insert(field.toLower(), tag);
  }

  QString focused;
  QSet<QString> disabled;
  QSet<QString> protectedFields;

 private:
  QHash<QString, QString> texts_;  // lower-case name -> text
  QHash<QString, QString> names_;  // lower-case name -> spelling
  QHash<QString, QVariant> tags_;  // lower-case name -> hidden value
};

}  // namespace editortest

#define EDITOR_OPEN(b)              \
  QFETCH(int, engine);              \
  if (engine == 1) TV_REQUIRE_PG(); \
  editortest::EditorDb b;           \
  QVERIFY2(b.open(engine), qPrintable(b.error()))
