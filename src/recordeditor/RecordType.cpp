/*
 * Turns one DBTblList row into a RecordType, with text trimmed and flags read as whole numbers.
 */
#include "recordeditor/RecordType.h"

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"

namespace recordeditor {

std::optional<RecordType> LoadRecordType(core::DbTool& sys, int recordType) {
  const core::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select * From DBTblList Where ID=?"), {recordType});
  // A failed query and a missing row both end as nullopt, so the caller cannot tell them apart by
  // the result.
  if (!rs || rs->Eof()) return std::nullopt;
  // Trimming makes a column of blanks count as empty, which the RelField test below relies on.
  const auto text = [&](const char* c) { return rs->Text(QString::fromLatin1(c)).trimmed(); };
  const auto number = [&](const char* c) { return int(rs->Int(QString::fromLatin1(c))); };
  RecordType t;
  t.id = recordType;
  t.tableName = text("tblName");
  t.caption = text("Caption");
  t.tableGroup = text("TableGroup");
  // The equipment register's groups live beside it, whatever the row says.
  if (t.tableName.compare(QLatin1String("Equip_DBM"), Qt::CaseInsensitive) == 0) t.tableGroup = QStringLiteral("equip_group");
  t.tableView = text("TableView");
  t.tgField = text("TGField");
  t.parentPath = text("ParentPath");
  t.autoCode = number("AutoCode") != 0;
  t.preCode = text("PreCode");
  t.codeFormat = text("Format");
  t.dateField = text("DateField");
  t.rptFileName = text("RptFileName");
  t.gridTypeG = number("GridTypeG");
  t.gridTypeC = number("GridTypeC");
  t.tableSub = text("TableSub");
  t.tableSubView = text("TableSubView");
  // Assigned only when filled: an empty column would otherwise wipe the default "PID" that
  // RecordType starts with.
  if (!text("RelField").isEmpty()) t.relField = text("RelField");
  t.tableRel = text("TableRel");
  t.dateCode = text("DateCode");
  t.msgId = number("MsgID");
  t.needAuth = number("NeedAuth");
  t.propType = number("PropType");
  t.showSelObj = number("ShowSelObj");
  t.showExec = number("ShowExec");
  return t;
}

}  // namespace recordeditor
