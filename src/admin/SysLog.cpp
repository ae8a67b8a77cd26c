/*
 * Reads the newest log rows with a bounded query and deletes chosen rows all or none. Neither step
 * asks MayChangeLog, so that check belongs to the caller, with LogDeniedMessage as the text for a
 * refusal.
 */
#include "admin/SysLog.h"

#include "admin/AdminRights.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "params/Permissions.h"

namespace admin {

// qMax keeps the row limit at 1 or more, so a count of 0 or -5 reads one row. The ID puts rows of
// the same time in a fixed order.
core::RecordsetPtr OpenSysLog(core::DbTool& db, const QDateTime& start, const QDateTime& end, int count) {
  // The count is a number of ours, never typed text in the statement.
  const QString sql =
      QStringLiteral("Select Top %1 * From Sys_Log Where OccurTime>? And OccurTime<=? Order By OccurTime Desc, ID Desc")
          .arg(qMax(count, 1));
  core::RecordsetPtr rs = db.OpenRecordset(sql, {start, end});
  if (!rs) core::mdlFile::WriteErrorLog(QStringLiteral("dlgSysLog"), QStringLiteral("LoadSysLog"), QString(), db.LastError());
  return rs;
}

bool MayChangeLog() {
  return !params::mdlSystem::IsOperDenied(kOperatorsRightCommand, 1) &&
         !params::mdlSystem::IsOperDenied(kUserRightsCommand, 4);
}

QString LogDeniedMessage(const QString& userName, bool deleting) {
  return QStringLiteral("用户") + userName +
         (deleting ? QStringLiteral("没有对该操作的权限，需要具备管理员权限才能删除日志，请联系管理员为您开通权限！")
                   : QStringLiteral("没有对该操作的权限，需要具备管理员权限，才能导出日志，请联系管理员为您开通权限！")) +
         QStringLiteral("\n\n") + QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

bool DeleteLogRows(core::DbTool& db, const QList<int>& ids, QString* error) {
  core::ScopedTransaction tx(db);
  bool ok = tx.ok();
  // After the first failure the remaining ids are skipped and Commit is not reached. An empty list
  // commits and returns true.
  for (int id : ids)
    if (ok) ok = db.Execute(QStringLiteral("Delete From Sys_Log Where ID=?"), {id});
  if (ok && tx.Commit()) return true;
  const QString why = db.LastError();
  core::mdlFile::WriteErrorLog(QStringLiteral("dlgSysLog"), QStringLiteral("tbrTop_ButtonClick"), QStringLiteral("Delete"), why);
  if (error) *error = why;
  return false;
}

}  // namespace admin
