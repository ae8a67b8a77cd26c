/*
 * Empties chosen groups of tables in an account set and compacts the file of a set. The text from
 * ReadTableList becomes groups in ParseTableList, and ClearGroups splits each group's Func with
 * TableNames as it reaches it. All clearing runs in one transaction, and the operation log is
 * written only after the commit. DBCompactDatabase has to give up the connection first, so past
 * its opening check the caller's pointer is empty whether or not compaction succeeds.
 */
#include "core/mdlDBClear.h"

#include "core/DbGlobals.h"
#include "core/SessionServices.h"
#include "core/db/DbFileTool.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "platform/PromptService.h"

namespace core::mdlDBClear {

QList<Group> ParseTableList(const QString& text) {
  QList<Group> groups;
  QStringList pieces = text.split(QLatin1Char(';'));
  // "A:T1|T2;B:T3;" splits into "A:T1|T2", "B:T3" and "", and the last is dropped. Empty text
  // still splits into one empty piece, so there is an element to remove.
  pieces.removeLast();  // what follows the last ";" is no group
  for (const QString& piece : pieces) {
    const int colon = piece.indexOf(QLatin1Char(':'));
    if (colon < 0)
      groups.append({QString(), piece});
    else
      groups.append({piece.left(colon), piece.mid(colon + 1)});
  }
  return groups;
}

QStringList TableNames(const QString& func) { return func.split(QLatin1Char('|'), Qt::SkipEmptyParts); }

QString ReadTableList(DbTool& sys, int softID) {
  const RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select * From SoftParm Where SoftID=?"), {softID});
  if (!rs || rs->RecordCount() == 0) return {};
  rs->MoveFirst();
  return rs->Text(QStringLiteral("TableList"));
}

QString DeniedMessage() {
  return QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！");
}

ClearResult ClearGroups(DbTool& db, const QList<Group>& groups, const QList<int>& ticked) {
  // The outcome starts as Failed, so the early returns below need to fill in only the error and
  // table.
  ClearResult r;
  if (!Session().IsCurrentUserAdministrator()) {
    r.outcome = ClearResult::Denied;
    return r;
  }
  ScopedTransaction tx(db);
  if (!tx.ok()) {
    r.error = db.LastError();
    return r;
  }
  QStringList cleared;
  for (int i : ticked) {
    // Positions outside the list are skipped here and again in the log loop, so both loops cover
    // the same groups.
    if (i < 0 || i >= groups.size()) continue;
    for (const QString& table : TableNames(groups[i].Func)) {
      const QString name = table.trimmed();
      // The name comes from configuration, so it is checked before any database call uses it. One
      // bad name gives up the whole clearing, including tables already emptied in this
      // transaction.
      if (!DbTool::IsValidIdentifier(name)) {
        r.table = name;
        r.error = QStringLiteral("invalid table name: ") + name;
        return r;
      }
      if (!db.TableExists(name)) {
        r.missing << name;
        continue;
      }
      if (!db.ClearTable(name)) {
        r.table = name;
        r.error = db.LastError();
        return r;
      }
      cleared << name;
    }
  }
  // What derives from the emptied tables follows them in the same
  // transaction: nothing is left half cleared.
  if (!cleared.isEmpty() && !Session().FollowClearedTables(db, cleared, r.error)) {
    r.table = cleared.join(QLatin1Char('|'));
    return r;
  }
  if (!tx.Commit()) {
    r.error = db.LastError();
    return r;
  }
  // Logging waits for the commit, so a clearing that failed leaves no entry saying it was done.
  for (int i : ticked)
    if (i >= 0 && i < groups.size())
      Session().AddLogInfo(QStringLiteral("数据清理"), QStringLiteral("数据清理"), QStringLiteral("删除"));
  r.outcome = ClearResult::Cleared;
  return r;
}

}  // namespace core::mdlDBClear

namespace core::mdlSystem {

bool DBCompactDatabase(DbToolPtr& conn) {
  if (!conn || conn->DbType() != 0) return false;
  const QString file = conn->FileName();
  // The open set's windows and timers go before its connection is closed.
  if (conn == gDbAdo) Session().EndAccountSet();
  // Tested again because conn is a reference: if it is gDbAdo itself, ending the set may already
  // have emptied it.
  if (conn) conn->Close();
  conn.reset();
  DbFileTool tool;
  tool.DbType = 0;
  tool.FileName = file;
  if (!tool.CompactDatabase(file, true)) {
    mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("DBCompactDatabase"), file, tool.LastError());
    platform::Warn(QStringLiteral("压缩数据库失败！") + QLatin1Char('\n') + tool.LastError());
    return false;
  }
  platform::Info(QStringLiteral("已经成功压缩数据库了！"));
  return true;
}

}  // namespace core::mdlSystem
