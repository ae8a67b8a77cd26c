/*
 * Fills up one month of the login log: it selects the users without a row for that year and month,
 * then inserts one row for each inside a single transaction. Each failure goes through one local
 * handler that logs it, takes the progress display down and returns the error.
 */
#include "reports/LoginStats.h"

#include <QDateTime>
#include <QStringList>

#include "core/Progress.h"
#include "core/WaitCursor.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "reports/ReportLog.h"

namespace reports::mdlRpt {

namespace {
const ModuleLog kLoginStatsLog(QStringLiteral("mdlRpt"));
}  // namespace

UserOperResult InitUserOper(core::DbTool& db, int year, int month) {
  UserOperResult r;
  // An impossible month or year, such as month 13, is no error: the result stays ok with 0 added.
  if (month < 1 || month > 12 || year < 1) return r;
  core::WaitCursor wait;
  core::Progress::On(QStringLiteral("正在初始化未上线用户"));
  const auto fail = [&]() {
    r.ok = false;
    r.error = db.LastError();
    kLoginStatsLog.Error(QStringLiteral("InitUserOper"), QStringLiteral("%1-%2").arg(year).arg(month), r.error);
    core::Progress::Off();
    return r;
  };
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return fail();
  const core::RecordsetPtr users = db.OpenRecordset(
      QStringLiteral("Select U.Name From Sys_Users U Where Not Exists (Select 1 From Sys_Log L Where "
                     "L.LoginUserName = U.Name And L.TJYear = ? And L.TJMonth = ?) Order By U.Name"),
      {year, month});
  if (!users) return fail();
  QStringList names;
  // The names are collected before the first insert, so Sys_Log is not written while the query
  // over it is still being walked.
  for (users->MoveFirst(); !users->Eof(); users->MoveNext()) names << users->Text(QStringLiteral("Name"));
  const QDateTime first(QDate(year, month, 1), QTime(0, 0));
  for (const QString& name : names) {
    if (!db.Execute(QStringLiteral("Insert Into Sys_Log (LoginUserName, TJYear, TJMonth, OccurTime) Values (?, ?, ?, ?)"),
                    {name, year, month, first}))
      return fail();
  }
  if (!tx.Commit()) return fail();
  // Counted after the commit, so a failed run reports 0 added.
  r.added = int(names.size());
  core::Progress::Off();
  return r;
}

}  // namespace reports::mdlRpt
