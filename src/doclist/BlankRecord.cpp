/*
 * Inserts one row with nothing but its ID, and its group where the table has the column, and
 * reports the outcome as a BlankRecord. The checks run from the quiet ones (no text for the user)
 * to those with a refusal, and nothing is written before all have passed. Next ID and insert then
 * share one transaction.
 */
#include "doclist/BlankRecord.h"

#include <algorithm>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "dictionaries/mdlIndex.h"
#include "doclist/ListConfig.h"

namespace doclist {

namespace {

const core::ModuleLog kBlankRecordLog("frmDocument");

BlankRecord Refused(const QString& why) {
  BlankRecord r;
  r.refusal = why;
  return r;
}

}  // namespace

BlankRecord AddBlankRecord(core::DbTool& db, const ListConfig& c, bool mayAdd, qint64 group) {
  // A picker or a list that only shows records adds nothing, silently.
  if (c.hasParent || IsReadOnlyList(c) || c.authBatch == 1) return {};
  if (!mayAdd) return Refused(QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！"));
  // The name goes into the SQL as plain text below, so only a valid identifier may pass.
  if (!core::DbTool::IsValidIdentifier(c.tableName)) return Refused(QStringLiteral("列表的配置有误，不能增加记录！"));
  const QStringList columns = db.TableColumns(c.tableName);
  const QString groupColumn = c.tgField.isEmpty() ? QStringLiteral("GroupID") : c.tgField;
  // A table without the group column still gets its record, by the insert with the ID alone.
  const bool hasGroup =
      columns.contains(groupColumn, Qt::CaseInsensitive) && core::DbTool::IsValidIdentifier(groupColumn);

  core::ScopedTransaction tx(db);
  if (!tx.ok()) return Refused(QStringLiteral("增加记录失败，请查看错误日志！"));
  const qint32 id = dictionaries::mdlIndex::GetNextID(&db, c.tableName);
  if (id <= 0) return Refused(QStringLiteral("增加记录失败，请查看错误日志！"));
  // A negative group is stored as 0, so -1 becomes 0 and 7 stays 7.
  const bool ok = hasGroup ? db.Execute(QStringLiteral("Insert Into ") + c.tableName + QStringLiteral(" (ID, ") + groupColumn +
                                            QStringLiteral(") Values (?, ?)"),
                                        {id, std::max<qint64>(group, 0)})
                           : db.Execute(QStringLiteral("Insert Into ") + c.tableName + QStringLiteral(" (ID) Values (?)"),
                                        {id});
  // Commit is not tried after a failed insert.
  if (!ok || !tx.Commit()) {
    kBlankRecordLog.Error(QStringLiteral("ObjectAddDel"), c.tableName, db.LastError());
    return Refused(QStringLiteral("增加记录失败，请查看错误日志！"));
  }
  BlankRecord r;
  r.added = true;
  r.id = id;
  return r;
}

}  // namespace doclist
