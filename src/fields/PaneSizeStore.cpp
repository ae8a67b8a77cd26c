/*
 * Loads and saves the state and size of one pane in the RegPostion row that bears its name. Both
 * functions find the row with the same query, and the size kind chooses the column.
 */
#include "fields/PaneSizeStore.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "params/NumberText.h"

namespace fields {

namespace {

const core::ModuleLog kSRegNameLog(QStringLiteral("sRegName"));

// Any kind other than kElasticRowHeight uses Width.
QString SizeColumn(int kind) { return kind == kElasticRowHeight ? QStringLiteral("Height") : QStringLiteral("Width"); }

const QString kRowSql = QStringLiteral("Select * From RegPostion Where Name =?");

}  // namespace

std::optional<PaneState> LoadPaneState(core::DbTool& sys, const QString& rowName, int sizeKind) {
  const core::RecordsetPtr rs = sys.OpenRecordset(kRowSql, {rowName});
  if (!rs) {
    kSRegNameLog.Fail(QStringLiteral("RegLoadSaveElasticPos"), sys.LastError());
    return std::nullopt;
  }
  PaneState s;
  if (!rs->Eof()) {
    s.state = int(params::WholeNumber(rs->Field(QStringLiteral("State"))));
    // Once a row exists the size is set, even if none was ever saved for this kind, so a present
    // size doesn't prove a stored one.
    s.size = int(params::WholeNumber(rs->Field(SizeColumn(sizeKind))));
  }
  return s;
}

bool SavePaneState(core::DbTool& sys, const QString& rowName, int sizeKind, int state, int sizeTwips) {
  const QString procedure = QStringLiteral("RegSaveElasticPos");
  const core::RecordsetPtr rs = sys.OpenRecordset(kRowSql, {rowName});
  if (!rs) return kSRegNameLog.Fail(procedure, sys.LastError());
  // Only a missing row is added; the field writes below then serve new and existing rows alike.
  if (rs->Eof() && !rs->AddNew()) return kSRegNameLog.Fail(procedure, rs->LastError());
  rs->SetField(QStringLiteral("Name"), rowName);
  rs->SetField(QStringLiteral("State"), state);
  // A collapsed pane keeps its last open size.
  if (sizeTwips >= 21) rs->SetField(SizeColumn(sizeKind), sizeTwips);
  if (!rs->Update()) return kSRegNameLog.Fail(procedure, rs->LastError());
  return true;
}

}  // namespace fields
