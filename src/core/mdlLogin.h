#pragma once
// The login check and the login window's remembered settings. User
// passwords are salted hashes (PasswordHash): the check verifies the typed
// password against the stored hash; nothing is ever decoded.

#include <QString>
#include <QStringList>

namespace core {
class DbTool;
class Recordset;
}  // namespace core

namespace core::mdlLogin {

// A group (permission group or the administrators' group) is a row of
// Sys_Users too (IsGroup, or ParentID 0), but nobody logs in, authorises or
// takes over a shift as a group.
bool IsGroupRow(const Recordset& rs);

QString UserMissingMessage(const QString& userName);    // "用户" + name + "不存在！请重新输入"
QString WrongPasswordMessage(const QString& userName);  // "用户" + name + "不存在或者密码错误，输入错误，请重新输入"

struct CheckResult {
  enum Outcome { Ok, UserMissing, WrongPassword, Locked, NotAllowed, DbError } outcome = DbError;
  QString message;   // what the window shows (empty: nothing is shown)
  QString userName;  // trimmed
  int loginID = 0;
};

// The check of the login button on `db`: the user row by the trimmed name
// (bound, so any text is only a name), never a group row (IsGroup, or
// ParentID 0), the trimmed password against its stored hash (a user row
// without one takes the empty password and is given its hash), then the
// system lock and the duplicate-login test of the session services. A
// database error is logged and shows nothing.
CheckResult CheckLogin(DbTool& db, const QString& typedName, const QString& typedPassword);

// The part of that check that follows the password: the system lock and the
// duplicate-login test for the user of that id and name. The handover asks
// it too, so a shift goes to nobody the login would turn away.
CheckResult CheckAdmission(DbTool& db, int loginID, const QString& userName);

// The user names for the list of the user box, groups never among them:
// every user row ("Select * From Sys_Users  Order By Name"), or only those
// with ParentID not 0. When the whole list reads no name, the IsGroup column
// is added to Sys_Users.
QStringList UserNames(DbTool& db, bool usersOnly);

// Names of the remembered settings, each beginning with the Windows user.
QString UserNameSetting();   // gWinUser + "UserName"
QString IsSaveSetting();     // gWinUser + "IsSave"
QString LoadDbSetting();     // gWinUser + "chkLoadDB"

}  // namespace core::mdlLogin
