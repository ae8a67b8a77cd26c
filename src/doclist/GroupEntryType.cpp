/*
 * Writes and reads the GridType column of a group table. The write turns the selected tree node
 * into a list of IDs, or into no condition at all for the root, and runs a single update; the read
 * looks up one row.
 */
#include "doclist/GroupEntryType.h"

#include "core/db/DbTool.h"
#include "core/Decimal.h"
#include "core/ModuleLog.h"
#include "doclist/ListQuery.h"

namespace doclist {

namespace {

const core::ModuleLog kGroupEntryTypeLog("frmDocument");

}  // namespace

GroupEntryWrite WriteGroupEntryType(core::DbTool& db, const GroupEntryTarget& target, bool withSubGroups, int type) {
  GroupEntryWrite out;
  if (!core::DbTool::IsValidIdentifier(target.table)) {
    out.error = QStringLiteral("列表没有分组表");
    return out;
  }
  // Stays empty for the root with its sub-groups, and the update then reaches every row.
  QString where;
  // A success with rows 0: there is no group to write.
  if (!target.selected || (target.root && !withSubGroups)) {
    out.ok = true;
    return out;
  }
  if (!target.root) {
    // The subtree as whole numbers; the current group at least.
    QList<qint64> ids = withSubGroups ? target.subtree : QList<qint64>{};
    // Current group 5 with subtree 8, 9 gives 5, 8, 9; without sub-groups the list is just 5.
    if (!ids.contains(target.group)) ids.prepend(target.group);
    where = IdInPiece(QStringLiteral("ID"), ids);
    where.replace(0, 5, QStringLiteral(" Where "));
  }
  const QString sql = QStringLiteral("Update %1 Set GridType=?").arg(core::DbTool::QuoteIdentifier(target.table)) + where;
  // One statement: every group of the subtree or none.
  if (!db.Execute(sql, {type})) {
    out.error = db.LastError();
    kGroupEntryTypeLog.Error(QStringLiteral("SetGroupGridType"), target.table, out.error);
    return out;
  }
  out.ok = true;
  out.rows = int(db.RowsAffected());
  return out;
}

int GroupEntryType(core::DbTool& db, const QString& table, qint64 group) {
  if (!core::DbTool::IsValidIdentifier(table)) return 0;
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select GridType From %1 Where ID=?").arg(core::DbTool::QuoteIdentifier(table)), {group});
  if (!rs || rs->Eof()) return 0;
  return int(core::Decimal::LeadingNumber(rs->Text(QStringLiteral("GridType"))).toInt64());
}

}  // namespace doclist
