/*
 * Maintains the Sys_Log row of the current login and decides whether this run may go on.
 * OnlineCheckTick passes the session from CurrentLogin to CheckOnline, and a false result marks
 * the row as ended. The login time identifies the row throughout, so core::gLoginTime must match
 * its BillCode. InitUserDept stands apart and fills the department globals.
 */
#include "params/LoginLog.h"

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/Recordset.h"
#include "params/ParamGlobals.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"

namespace params {

LoginSession CurrentLogin() { return {gUserName, core::gLocalIP, core::gLoginTime}; }

}  // namespace params

namespace params::mdlSystem {

bool UpdateLoginLog(const QString& /*userName*/, int status) {
  return core::gDbAdo && UpdateLoginLog(*core::gDbAdo, core::gLoginTime, status);
}

bool UpdateLoginLog(core::DbTool& db, const QString& loginTime, int status) {
  return db.Execute(QStringLiteral("Update Sys_Log Set  Resultion=? Where BillCode=?"), {QString::number(status), loginTime});
}

// BillCode holds the login time as year-first text, so comparing and sorting it follows time
// order.
bool CheckOnline(core::DbTool& db, const LoginSession& session) {
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select * From Sys_Log Where  LoginUserName=? And Resultion='1'  And Action='Login'   And "
                     "BillCode>?  Order By BillCode"),
      {session.userName, session.loginTime});
  if (!rs) {
    // The server dropped an idle connection: one reconnection per tick.
    db.Close();
    if (!db.Open())
      platform::Warn(QStringLiteral("因为长时间不动，SQLServer连接自动断开了,请关闭软件之后再重新打开！"));
    // A failed query never ends the run, whether or not the reconnection works; OccurTime just
    // stays unrefreshed for this tick.
    return true;
  }
  bool keep = true;
  if (!rs->Eof()) {
    // Only the oldest of the newer logins counts; an unknown address is ours.
    const QVariant ip = rs->Field(QStringLiteral("ComputerIP"));
    if (!ip.isNull() && ip.toString() != session.ip) {
      platform::Warn(QStringLiteral("系统检测到用户名【") + session.userName + QStringLiteral("】,在IP=[") + ip.toString() +
                     QStringLiteral("]上登录！您将被迫下线！"));
      keep = false;
    }
  }
  // Runs even when the session is about to be forced off.
  db.Execute(QStringLiteral("Update Sys_Log Set OccurTime=? Where BillCode=?"), {platform::Now(), session.loginTime});
  return keep;
}

bool OnlineCheckTick() {
  // Without a network database there is nothing to check, so the run continues.
  if (core::gDBType == 0 || !core::gDbAdo) return true;
  return OnlineCheckTick(*core::gDbAdo);
}

bool OnlineCheckTick(core::DbTool& db) {
  if (CheckOnline(db, CurrentLogin())) return true;
  UpdateLoginLog(db, core::gLoginTime, 0);
  return false;
}

bool IsLoginAllowed(const QString& /*userName*/, const QString& /*ip*/) { return true; }

void InitUserDept(core::DbTool& db, const QString& userName) {
  gUseSysUGruopDept = 0;
  if (core::RecordsetPtr emp =
          db.OpenRecordset(QStringLiteral("Select NewDepartMent From RS_Employee  Where Name=?"), {userName});
      emp && !emp->Eof()) {
    const QString dept = emp->Text(QStringLiteral("NewDepartMent"));
    if (core::RecordsetPtr row =
            db.OpenRecordset(QStringLiteral("Select * From Pub_TypeDetail  Where Name=? And ObjID=51"), {dept});
        row && !row->Eof()) {
      // Set only when both lookups find a row; otherwise the earlier values stay, and gUserBranch
      // below copies whatever gUserDept then holds.
      gUserDept = dept;
      gUserDeptCode = row->Text(QStringLiteral("Code"));
    }
  }
  gUserBranch = gUserDept;
}

}  // namespace params::mdlSystem
