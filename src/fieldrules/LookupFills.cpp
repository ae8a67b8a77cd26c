/*
 * Copies columns of a looked-up row into the fields a form has, through the FormFields interface.
 * Each lookup reads its row by id, name or code and answers false when there is none. The project
 * and contract fills share RowByIdOrName and hand the found ID back through their id argument.
 * Fields are written only after the row was read and accepted, so a false answer leaves the form
 * as it was.
 */
#include "fieldrules/LookupFills.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "platform/PromptService.h"

namespace fieldrules {

namespace {

const core::ModuleLog kLookupFillsLog(QStringLiteral("mdlControl"));

// The row by id, or by name when the id is below 1.
core::RecordsetPtr RowByIdOrName(core::DbTool& db, const QString& table, const QString& name, qint64 id) {
  // The table name is joined into the SQL as text, so callers must pass a constant, as both do
  // here; the name and the id are bound.
  return id < 1 ? db.OpenRecordset(QStringLiteral("Select Top 1 * From %1 Where Name=? Order By ID").arg(table), {name})
                : db.OpenRecordset(QStringLiteral("Select * From %1 Where ID=?").arg(table), {id});
}

}  // namespace

void FillIfPresent(FormFields& items, const QString& field, const QString& text) {
  if (items.Has(field)) items.SetText(field, text);
}

bool FillProjectCtrls(core::DbTool& db, FormFields& items, const QString& name, qint64& id) {
  const core::RecordsetPtr rs = RowByIdOrName(db, QStringLiteral("HT_XMB"), name, id);
  if (!rs || rs->Eof()) return false;
  // The row may have been found by name with an id of 0, so the caller gets the real ID from here.
  id = rs->Int(QStringLiteral("ID"));
  // The text and the tag are set together from the same row, so the shown name and the hidden ID
  // can't name different projects.
  if (items.Has(QStringLiteral("xmname"))) {
    items.SetText(QStringLiteral("xmname"), rs->Text(QStringLiteral("Name")));
    items.SetTag(QStringLiteral("xmname"), QString::number(id));
  }
  for (int i = 1; i <= 5; ++i) FillIfPresent(items, QStringLiteral("HTCust%1").arg(i), rs->Text(QStringLiteral("HTCust%1").arg(i)));
  for (int i = 1; i <= 5; ++i) FillIfPresent(items, QStringLiteral("XMVal%1").arg(i), rs->Text(QStringLiteral("XMVal%1").arg(i)));
  return true;
}

bool FillContractCtrls(core::DbTool& db, const QString& table, FormFields& items, const QString& name,
                       qint64& id) {
  // Only the two contract tables; never the caller's text as a name.
  const bool equipment = table.compare(QLatin1String("HT_SB"), Qt::CaseInsensitive) == 0;
  if (!equipment && table.compare(QLatin1String("HTB"), Qt::CaseInsensitive) != 0) return false;
  const core::RecordsetPtr rs = RowByIdOrName(db, equipment ? QStringLiteral("HT_SB") : QStringLiteral("HTB"), name, id);
  if (!rs || rs->Eof()) return false;
  id = rs->Int(QStringLiteral("ID"));
  FillIfPresent(items, QStringLiteral("htcode"), rs->Text(QStringLiteral("Code")));
  FillIfPresent(items, QStringLiteral("projname"), rs->Text(QStringLiteral("Name")));
  for (const char* c : {"Custom1", "Custom2", "Custom3"}) FillIfPresent(items, QLatin1String(c), rs->Text(QLatin1String(c)));
  // These prices are read only from an HT_SB row; an HTB contract leaves the fields untouched.
  if (equipment)
    for (const char* c : {"BQPrice", "CQPrice1", "CQPrice2"}) FillIfPresent(items, QLatin1String(c), rs->Text(QLatin1String(c)));
  return true;
}

bool UpdateCtrlCodeByName(core::DbTool& db, FormFields& items, const QString& field, qint64 id) {
  const QString name = field.toLower();
  if (name == QLatin1String("yzname")) {
    const core::RecordsetPtr seal = db.OpenRecordset(QStringLiteral("Select * From HT_YZB Where ID=?"), {id});
    // A failed read is logged with the database's error, while a missing row is a quiet no.
    if (!seal) return kLookupFillsLog.Fail(QStringLiteral("UpdateCtrlCodeByName"), field, db.LastError());
    if (seal->Eof()) return false;
    const QString code = seal->Text(QStringLiteral("Code"));
    // The state is checked before the project, so a seal that fails both gives only this warning.
    if (seal->Text(QStringLiteral("YZState")) != QStringLiteral("正常")) {
      platform::Warn(QStringLiteral("印章【") + code + QStringLiteral("】不是正常状态,请选择正常状态印章！"));
      return false;
    }
    if (const QString project = seal->Text(QStringLiteral("ProjName")); !project.isEmpty()) {
      platform::Warn(QStringLiteral("印章【") + code + QStringLiteral("】已经借出工程【") + project +
                     QStringLiteral("】了,请选择还未使用的工程！"));
      return false;
    }
    FillIfPresent(items, QStringLiteral("yzcode"), code);
    return true;
  }
  if (name == QLatin1String("department")) {
    const core::RecordsetPtr value = db.OpenRecordset(QStringLiteral("Select Code From Pub_TypeDetail Where ID=?"), {id});
    if (!value) return kLookupFillsLog.Fail(QStringLiteral("UpdateCtrlCodeByName"), field, db.LastError());
    if (value->Eof()) return false;
    FillIfPresent(items, QStringLiteral("deptcode"), value->Text(QStringLiteral("Code")));
    return true;
  }
  return true;
}

bool FillEmpByCode(core::DbTool& db, FormFields& items, const QString& code) {
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select Top 1 Name, NewDepartMent From RS_Employee Where Code=? Order By ID"), {code});
  // A failed query and an unknown code give the same answer, and neither is logged here.
  if (!rs || rs->Eof()) return false;
  FillIfPresent(items, QStringLiteral("EmpMan"), rs->Text(QStringLiteral("Name")));
  FillIfPresent(items, QStringLiteral("DepartMent"), rs->Text(QStringLiteral("NewDepartMent")));
  return true;
}

}  // namespace fieldrules
