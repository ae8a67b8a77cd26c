#include "fields/PaneSizeStore.h"

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "params/NumberText.h"

namespace fields {

namespace {

bool Fail(const QString& procedure, const QString& why) {
  core::mdlFile::WriteErrorLog(QStringLiteral("sRegName"), procedure, QString(), why);
  return false;
}

QString SizeColumn(int kind) { return kind == kElasticRowHeight ? QStringLiteral("Height") : QStringLiteral("Width"); }

const QString kRowSql = QStringLiteral("Select * From RegPostion Where Name =?");

}  // namespace

std::optional<PaneState> LoadPaneState(core::DbTool& sys, const QString& rowName, int sizeKind) {
  const core::RecordsetPtr rs = sys.OpenRecordset(kRowSql, {rowName});
  if (!rs) {
    Fail(QStringLiteral("RegLoadSaveElasticPos"), sys.LastError());
    return std::nullopt;
  }
  PaneState s;
  if (!rs->Eof()) {
    s.state = int(params::WholeNumber(rs->Field(QStringLiteral("State"))));
    s.size = int(params::WholeNumber(rs->Field(SizeColumn(sizeKind))));
  }
  return s;
}

bool SavePaneState(core::DbTool& sys, const QString& rowName, int sizeKind, int state, int sizeTwips) {
  const QString procedure = QStringLiteral("RegSaveElasticPos");
  const core::RecordsetPtr rs = sys.OpenRecordset(kRowSql, {rowName});
  if (!rs) return Fail(procedure, sys.LastError());
  if (rs->Eof() && !rs->AddNew()) return Fail(procedure, rs->LastError());
  rs->SetField(QStringLiteral("Name"), rowName);
  rs->SetField(QStringLiteral("State"), state);
  // A collapsed pane keeps its last open size.
  if (sizeTwips >= 21) rs->SetField(SizeColumn(sizeKind), sizeTwips);
  if (!rs->Update()) return Fail(procedure, rs->LastError());
  return true;
}

}  // namespace fields
