/*
 * Writes rows into the operation log table Sys_Log. The single-row functions all end in
 * AddLogRows, which holds the one write loop; the variants without a database argument take the
 * open account set first. Nothing is returned to the caller: a failure ends in the error log
 * through logError.
 */
#include "bills/mdlJxcLog.h"

#include "bills/BillsContext.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/UnitOfWork.h"
#include "core/mdlFile.h"
#include "goods/GoodsLogs.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "platform/Clock.h"

namespace bills::mdlJxc {

namespace {
bool writeRow(core::Recordset& rs, const QString& billCode, const QString& operation, const QString& action) {
  // SetField refuses a column the table lacks; such a column is simply left out.
  rs.SetField(QStringLiteral("BillCode"), billCode);
  rs.SetField(QStringLiteral("Action"), action);
  rs.SetField(QStringLiteral("Operation"), operation);
  rs.SetField(QStringLiteral("LoginUserName"), UserName());
  rs.SetField(QStringLiteral("ComputerName"), core::gComputerName);
  rs.SetField(QStringLiteral("ComputerIP"), core::gLocalIP);
  rs.SetField(QStringLiteral("ComputerUser"), core::gWinUser);
  // The program's clock, not the column's default: SQLite's is UTC, and the
  // log viewer compares with local times.
  rs.SetField(QStringLiteral("OccurTime"), platform::Now());
  // These columns are written only from version 13 on. At most one flag is set: the action "Login"
  // sets FlagL, a logout sets neither, and any other action, such as "增加操作", sets FlagO. Both the
  // English and the Chinese action words are recognised.
  if (core::gDBVer >= 13) {
    const QDate today = platform::Today();
    rs.SetField(QStringLiteral("TJYear"), today.year());
    rs.SetField(QStringLiteral("TJMonth"), today.month());
    if (action == QLatin1String("Login") || action == QStringLiteral("登陆"))
      rs.SetField(QStringLiteral("FlagL"), 1);
    else if (action != QLatin1String("LoginOut") && action != QStringLiteral("退出"))
      rs.SetField(QStringLiteral("FlagO"), 1);
  }
  // Only the result of Update counts; what SetField returned above is ignored on purpose, so a
  // missing column does not fail the row.
  return rs.Update();
}
void logError(const QString& text) {
  goods::kJxcLog.Error(QStringLiteral("AddLogInfoEx"), text);
}
}  // namespace

void AddLogInfoEx(const QString& billCode, const QString& operation, const QString& action, int force) {
  // Tested before the database is looked up, so with logging off a missing account set is not
  // reported as an error. AddLogRows tests it again for those who call it directly.
  if (force == 0 && params::gAutoLog == 0) return;
  core::DbTool* db = AccountDb();
  if (!db) {
    logError(QStringLiteral("没有打开的帐套"));
    return;
  }
  AddLogInfoEx(*db, billCode, operation, action, force);
}

void AddLogInfoEx(core::DbTool& db, const QString& billCode, const QString& operation, const QString& action,
                  int force) {
  AddLogRows(db, {{billCode, operation, action}}, force);
}

void AddLogRows(core::DbTool& db, const QList<LogEntry>& rows, int force) {
  // An empty list returns before a unit is opened.
  if ((force == 0 && params::gAutoLog == 0) || rows.isEmpty()) return;
  QString error;
  // A log row that cannot be written is logged and left out; the operation
  // it describes stands.
  const bool ok = RunUnit(db, [&] {
    for (const LogEntry& row : rows) {
      core::RecordsetPtr rs = core::OpenNewRows(db, QStringLiteral("Sys_Log"));
      if (!rs || !rs->AddNew()) {
        error = rs ? rs->LastError() : db.LastError();
        // Leaving the loop with false fails the unit, so rows already written in this call are
        // undone as well.
        return false;
      }
      if (!writeRow(*rs, row.billCode, row.operation, row.action)) {
        error = rs->LastError();
        return false;
      }
    }
    return true;
  });
  // Errors of the recordset come first; the database's own text is used when none was noted.
  if (!ok) logError(error.isEmpty() ? db.LastError() : error);
}

void AddLogInfo(const QString& code, const QString& orderCaption, const QString& action) {
  AddLogInfoEx(code, orderCaption, action, 0);
}

// Not forced: with AutoLog off a login leaves no row.
void AddLoginLog() { AddLogInfoEx(core::gLoginTime, QStringLiteral("登陆"), QStringLiteral("Login"), 0); }

}  // namespace bills::mdlJxc
