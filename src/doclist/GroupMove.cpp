/*
 * Sets the group column of the given records to the target group. Cheap checks on the list, the
 * rights and the request come first, then a query that the target exists, then one update per
 * record inside a transaction. Each early return in the loop leaves before Commit, which is what
 * makes the move all or nothing.
 */
#include "doclist/GroupMove.h"

#include <QStringList>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "doclist/ListConfig.h"
#include "doclist/ListQuery.h"

namespace doclist {

namespace {

const core::ModuleLog kGroupMoveLog("frmDocument");

GroupMoveResult RefusedInGroupMove(const QString& why) {
  GroupMoveResult r;
  r.refusal = why;
  return r;
}

// With the scope "3,7" target 7 passes and 5 does not; a blank scope or "all" in any case passes
// every target.
bool InScope(const QString& scope, qint64 target) {
  const QString s = scope.trimmed();
  if (s.isEmpty() || s.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) return true;
  return ParseIdList(s).contains(target);
}

}  // namespace

GroupMoveResult MoveToGroup(core::DbTool& db, const ListConfig& c, const GroupMove& move) {
  if (IsReadOnlyList(c)) return RefusedInGroupMove(QStringLiteral("当前列表只能查看，不能移动记录！"));
  if (c.tableGroup.isEmpty()) return RefusedInGroupMove(QStringLiteral("当前列表没有分组！"));
  if (!move.mayChange) return RefusedInGroupMove(QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！"));
  if (move.ids.isEmpty()) return RefusedInGroupMove(QStringLiteral("请选定要移动的记录！"));
  if (move.target <= 0) return RefusedInGroupMove(QStringLiteral("请选定要移入的分组！"));
  if (!InScope(move.scope, move.target)) return RefusedInGroupMove(QStringLiteral("目标分组不在您的数据范围内，不能移入！"));
  const QString column = c.tgField.isEmpty() ? QStringLiteral("GroupID") : c.tgField;
  // All three names are joined into SQL text below, so they are checked before the first query.
  if (!core::DbTool::IsValidIdentifier(column) || !core::DbTool::IsValidIdentifier(c.tableGroup) ||
      !core::DbTool::IsValidIdentifier(c.tableName))
    return RefusedInGroupMove(QStringLiteral("列表的配置有误，不能移动记录！"));

  const QVariant groupCount =
      db.Scalar(QStringLiteral("Select Count(*) From ") + c.tableGroup + QStringLiteral(" Where ID=?"), {move.target});
  // An invalid value means the query itself failed and is logged; a count of 0 is a normal answer,
  // namely that the group does not exist.
  if (!groupCount.isValid()) {
    kGroupMoveLog.Error(QStringLiteral("treeGroup_OLEDragDrop"), c.tableGroup, db.LastError());
    return RefusedInGroupMove(QStringLiteral("记录移动失败，请查看错误日志！"));
  }
  if (groupCount.toLongLong() == 0) return RefusedInGroupMove(QStringLiteral("目标分组不存在！"));

  core::ScopedTransaction tx(db);
  if (!tx.ok()) return RefusedInGroupMove(QStringLiteral("记录移动失败，请查看错误日志！"));
  GroupMoveResult r;
  const QString sql = QStringLiteral("Update ") + c.tableName + QStringLiteral(" Set ") + column +
                      QStringLiteral("=? Where ID=?");
  for (qint64 id : move.ids) {
    // The lock is asked just before each record's update, inside the transaction. A refusal at the
    // third record therefore also gives up the first two. Without a lock function no record is
    // held back.
    if (move.lock)
      if (const std::optional<QString> refusal = move.lock(id))
        return RefusedInGroupMove(refusal->isEmpty() ? QStringLiteral("该记录不能修改！") : *refusal);
    if (!db.Execute(sql, {move.target, id})) {
      kGroupMoveLog.Error(QStringLiteral("treeGroup_OLEDragDrop"), QString::number(id), db.LastError());
      return RefusedInGroupMove(QStringLiteral("记录移动失败，请查看错误日志！"));
    }
    // The update must hit exactly one row; a record deleted in the meantime gives 0 and ends the
    // whole move.
    if (db.RowsAffected() != 1) return RefusedInGroupMove(QStringLiteral("记录[%1]已不存在，没有移动任何记录！").arg(id));
    ++r.rows;
  }
  if (!tx.Commit()) {
    kGroupMoveLog.Error(QStringLiteral("treeGroup_OLEDragDrop"), c.tableName, db.LastError());
    return RefusedInGroupMove(QStringLiteral("记录移动失败，请查看错误日志！"));
  }
  r.moved = true;
  return r;
}

}  // namespace doclist
