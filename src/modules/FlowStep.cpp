/*
 * Works out which approval step a record stands at from its latest log row, then looks up that
 * step's name by record type and number.
 */
#include "modules/FlowStep.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"

namespace modules {

namespace {
const core::ModuleLog kFlowStepLog(QStringLiteral("mdlSystem"));
}

QString GetNextFlowStep(core::DbTool& db, int recordType, qint64 parentId, const QString& table, int& step) {
  // The table name becomes part of the SQL text and cannot be bound, hence the check. When it
  // fails, or the log cannot be read, `step` keeps the caller's value.
  if (!core::DbTool::IsValidIdentifier(table)) {
    kFlowStepLog.Error(QStringLiteral("GetNextFlowStep"), table, QStringLiteral("invalid table name"));
    return {};
  }
  const core::RecordsetPtr last = db.OpenRecordset(
      QStringLiteral("Select Top 1 FlowCurNo, AuthResult From %1 Where ObjID = ? Order By FlowCurNo Desc")
          .arg(core::DbTool::QuoteIdentifier(table)),
      {parentId});
  if (!last) {
    kFlowStepLog.Error(QStringLiteral("GetNextFlowStep"), table, db.LastError());
    return {};
  }
  step = 1;
  if (!last->Eof()) {
    step = int(last->Int(QStringLiteral("FlowCurNo")));
    // A latest row with FlowCurNo 2 leads to step 3 if it reads 通过, and to step 2 again otherwise.
    if (last->Text(QStringLiteral("AuthResult")) == QStringLiteral("通过")) ++step;
  }
  const core::RecordsetPtr flow = db.OpenRecordset(
      QStringLiteral("Select Name From OA_FlowDetail Where ObjID = ? And OrderNo = ?"), {recordType, step});
  if (!flow) {
    kFlowStepLog.Error(QStringLiteral("GetNextFlowStep"), table, db.LastError());
    return {};
  }
  return flow->Eof() ? QString() : flow->Text(QStringLiteral("Name"));
}

}  // namespace modules
