/*
 * Checks a typed name and password against Sys_Users and lists the names a user box can offer.
 * CheckLogin finds the row by name, turns away groups and wrong passwords, and passes the row's ID
 * on to CheckAdmission, which asks the session services about that user and can also be called
 * alone. Both return a CheckResult whose outcome starts as DbError, so an exit that sets nothing
 * reports a database failure. IsGroupRow is the one test for groups, used by the login and by the
 * name list alike.
 */
#include "core/mdlLogin.h"

#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/SessionServices.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"

namespace core::mdlLogin {

namespace {
const QString kSource = QStringLiteral("frmLogin.");
const QString kFindUser = QStringLiteral("Select * From Sys_Users Where Name =? ");

// A user row still without a hash (a set used as its own template) takes
// the empty password once and is given its hash at that login, so that no
// row keeps a password that reads as "none".
bool passwordMatches(DbTool& db, const Recordset& rs, const QString& typed) {
  // Trimmed first, so a column holding only blanks counts as having no hash.
  const QString stored = rs.Text(QStringLiteral("Pwd")).trimmed();
  if (!stored.isEmpty()) return PasswordHash::Verify(typed, stored);
  if (!typed.isEmpty()) return false;
  // Reached only when both the stored and the typed password are empty. A failed update is logged
  // and the login goes on; the row then comes through here again next time.
  if (!db.Execute(QStringLiteral("Update Sys_Users Set Pwd=? Where ID=?"),
                  {PasswordHash::Make(QString()), rs.Field(QStringLiteral("ID"))}))
    mdlFile::WriteErrorLog(kSource, QStringLiteral("cmdOK_Click"), QStringLiteral("Sys_Users"), db.LastError());
  return true;
}
}  // namespace

bool IsGroupRow(const Recordset& rs) {
  // IsGroup can be missing from the table (UserNames may add it), so each column is looked for
  // before it is read. A nonzero IsGroup settles it; with 0 or no such column, ParentID decides.
  if (rs.HasField(QStringLiteral("IsGroup")) && rs.Int(QStringLiteral("IsGroup")) != 0) return true;
  return rs.HasField(QStringLiteral("ParentID")) && rs.Int(QStringLiteral("ParentID")) == 0;
}

QString UserMissingMessage(const QString& userName) {
  return QStringLiteral("用户") + userName + QStringLiteral("不存在！请重新输入");
}

QString WrongPasswordMessage(const QString& userName) {
  return QStringLiteral("用户") + userName + QStringLiteral("不存在或者密码错误，输入错误，请重新输入");
}

CheckResult CheckLogin(DbTool& db, const QString& typedName, const QString& typedPassword) {
  CheckResult r;
  r.userName = typedName.trimmed();
  const QString password = typedPassword.trimmed();
  const RecordsetPtr rs = db.OpenRecordset(kFindUser, {r.userName});
  // No recordset means the query itself failed; an unknown name gives a recordset with no rows and
  // is answered below.
  if (!rs) {
    mdlFile::WriteErrorLog(kSource, QStringLiteral("cmdOK_Click"), kFindUser, db.LastError());
    return r;
  }
  if (rs->RecordCount() == 0) {
    r.outcome = CheckResult::UserMissing;
    r.message = UserMissingMessage(r.userName);
    return r;
  }
  // Only the first row is examined, even if several rows carry the same name.
  rs->MoveFirst();
  // A group is answered like a wrong password: the window does not tell
  // which names are groups.
  if (IsGroupRow(*rs) || !passwordMatches(db, *rs, password)) {
    r.outcome = CheckResult::WrongPassword;
    r.message = WrongPasswordMessage(r.userName);
    return r;
  }
  return CheckAdmission(db, int(rs->Int(QStringLiteral("ID"))), r.userName);
}

CheckResult CheckAdmission(DbTool& db, int loginID, const QString& userName) {
  CheckResult r;
  r.userName = userName;
  r.loginID = loginID;
  // The lock is asked first, so a locked login is reported as Locked without the second test being
  // run.
  if (Session().IsLoginLocked(db, r.loginID)) {
    r.outcome = CheckResult::Locked;
    r.message = Session().LoginLockedMessage();
    return r;
  }
  if (!Session().IsLoginAllowed(r.userName, gLocalIP)) {
    r.outcome = CheckResult::NotAllowed;
    return r;
  }
  r.outcome = CheckResult::Ok;
  return r;
}

QStringList UserNames(DbTool& db, bool usersOnly) {
  QStringList names;
  // The filter only narrows the query. Rows flagged by IsGroup can have a nonzero ParentID, so the
  // loop still tests each row.
  const RecordsetPtr rs = db.OpenRecordset(usersOnly ? QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By Name")
                                                     : QStringLiteral("Select * From Sys_Users  Order By Name"));
  if (rs)
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
      if (!IsGroupRow(*rs)) names << rs->Text(QStringLiteral("Name"));
  if (!usersOnly && names.isEmpty()) {
    const QStringList columns = db.TableColumns(QStringLiteral("Sys_Users"));
    // An empty column list means the table's layout could not be read, and then nothing is
    // altered. The comparison ignores case, so a column spelled "isgroup" is not added a second
    // time.
    if (!columns.isEmpty() && !columns.contains(QStringLiteral("IsGroup"), Qt::CaseInsensitive))
      db.Execute(QStringLiteral("alter table Sys_Users add IsGroup int Default(0)"));
  }
  return names;
}

// The prefix keeps the settings of different Windows users apart: for gWinUser "desk1" the name is
// "desk1UserName".
QString UserNameSetting() { return gWinUser + QStringLiteral("UserName"); }
QString IsSaveSetting() { return gWinUser + QStringLiteral("IsSave"); }
QString LoadDbSetting() { return gWinUser + QStringLiteral("chkLoadDB"); }

}  // namespace core::mdlLogin
