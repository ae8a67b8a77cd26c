/*
 * Maintains the user rows of Sys_Users: adding, deleting, changing passwords, and marking or
 * choosing permission templates. Rows with ParentID 0 serve as groups, and ListUsers returns only
 * the rows below them. The window's actions answer with a UserAnswer, built by refuse when a rule
 * is not met and by failed when the database reports an error. Adding and deleting each run in a
 * transaction and both draw from the ID counter, which keeps a deleted number from coming back.
 */
#include "admin/Users.h"

#include <limits>

#include "core/PasswordHash.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "core/Globals.h"
#include "core/mdlLogin.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"

namespace admin {

namespace {

const QString kUsers = QStringLiteral("Sys_Users");

// ok is set only on the success paths, so an answer made here counts as refused. focus names the
// control to return to and may be empty.
UserAnswer refuse(const QString& message, const QString& focus = {}) {
  UserAnswer a;
  a.message = message;
  a.focus = focus;
  return a;
}

// Call this straight after the failing step, since the reason is whatever LastError holds at that
// moment.
UserAnswer failed(core::DbTool& db, const QString& procedure) {
  const QString why = db.LastError();
  core::mdlFile::WriteErrorLog(QStringLiteral("dlgPerm"), procedure, kUsers, why);
  return refuse(QStringLiteral("保存失败：") + why);
}

QString mismatchMessage() { return QStringLiteral("校验密码必须和新密码一致！"); }

}  // namespace

// A parent without children gives 0 and so place 1; a highest OrderNo of 7 gives 8. nullopt means
// the read failed.
std::optional<qint64> NextUserOrderNo(core::DbTool& db, qint64 parentID) {
  const QVariant last =
      db.Scalar(QStringLiteral("Select Coalesce(Max(OrderNo), 0) From Sys_Users Where ParentID=?"), {parentID});
  if (!last.isValid()) return std::nullopt;
  return last.toLongLong() + 1;
}

// True means there is nothing left to do: the user already has a parent, there is no group, or the
// move was stored. False means the user was not found or a database step failed.
bool FileUnderFirstGroup(core::DbTool& db, qint64 userID) {
  const QVariant parent = db.Scalar(QStringLiteral("Select ParentID From Sys_Users Where ID=?"), {userID});
  if (!parent.isValid()) return false;
  if (parent.toLongLong() != 0) return true;
  // The user still has ParentID 0 at this point and would be found as a group itself; the ID
  // condition prevents it from becoming its own parent.
  const core::RecordsetPtr groups = db.OpenRecordset(
      QStringLiteral("Select ID From Sys_Users Where ParentID=0 And ID<>? Order By OrderNo, ID"), {userID});
  if (!groups) return false;
  if (groups->Eof()) return true;  // no group to file it under
  const qint64 group = groups->Int(QStringLiteral("ID"));
  const std::optional<qint64> place = NextUserOrderNo(db, group);
  return place && db.Execute(QStringLiteral("Update Sys_Users Set ParentID=?, OrderNo=? Where ID=?"),
                             {group, *place, userID});
}

UserAnswer AddUser(core::DbTool& db, const QString& typedName, const QString& password, const QString& check,
                   int parentID) {
  const QString name = typedName.trimmed();
  // A user nobody can name cannot log in, and its row cannot be told apart.
  if (name.isEmpty()) return refuse(QStringLiteral("用户名不能为空，请重新输入！"), QStringLiteral("txtUserName"));
  const QVariant found = db.Scalar(QStringLiteral("Select Count(*) From Sys_Users Where Name=?"), {name});
  if (!found.isValid() || found.toInt() > 0)
    return refuse(QStringLiteral("用户名") + name + QStringLiteral("已经存在，请重新输入！"),
                  QStringLiteral("txtUserName"));
  // Both texts are compared trimmed, the trimmed password is hashed, and ChangePassword trims
  // before it verifies, so blanks at the ends do not count. Two empty texts match and are
  // accepted.
  if (password.trimmed() != check.trimmed()) return refuse(mismatchMessage(), QStringLiteral("txtPwdCheck"));

  core::ScopedTransaction tx(db);
  if (!tx.ok()) return failed(db, QStringLiteral("UserAdd"));
  const std::optional<qint64> id = core::DrawIds(db, kUsers, QStringLiteral("ID"));
  // The counter gives 64-bit numbers, but the answer carries the ID as an int. A number above
  // 2147483647 is therefore turned down before the row is inserted.
  if (!id || *id > std::numeric_limits<qint32>::max()) return failed(db, QStringLiteral("UserAdd"));
  // The new row comes last under its parent, where the tree shows it.
  const std::optional<qint64> place = NextUserOrderNo(db, parentID);
  if (!place) return failed(db, QStringLiteral("UserAdd"));
  if (!db.Execute(QStringLiteral("Insert Into Sys_Users (ID, Name, ParentID, OrderNo, Pwd) Values (?, ?, ?, ?, ?)"),
                  {*id, name, parentID, *place,
                   core::PasswordHash::Make(password.trimmed())}))
    return failed(db, QStringLiteral("UserAdd"));
  if (!tx.Commit()) return failed(db, QStringLiteral("UserAdd"));
  UserAnswer a;
  a.ok = true;
  a.id = int(*id);
  a.name = name;
  return a;
}

// The user is looked up by name and then updated by ID. With askOld false only the test of the old
// password is left out; the new one must still match its check.
UserAnswer ChangePassword(core::DbTool& db, const QString& userName, const QString& oldPassword,
                          const QString& newPassword, const QString& check, bool askOld) {
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ID, Pwd From Sys_Users Where Name=?"), {userName});
  if (!rs) return failed(db, QStringLiteral("cmdOK_Click"));
  if (rs->Eof()) return refuse(core::mdlLogin::UserMissingMessage(userName));
  const int id = rs->Int(QStringLiteral("ID"));
  if (askOld) {
    const QString stored = rs->Text(QStringLiteral("Pwd")).trimmed();
    const QString typed = oldPassword.trimmed();
    // A row still without a hash has the empty password.
    const bool matches = stored.isEmpty() ? typed.isEmpty() : core::PasswordHash::Verify(typed, stored);
    if (!matches) return refuse(QStringLiteral("原密码不正确！"), QStringLiteral("txtPwdOld"));
  }
  if (newPassword.trimmed() != check.trimmed()) return refuse(mismatchMessage(), QStringLiteral("txtPwdCheck"));
  // The count must be exactly 1, so a user deleted since the lookup is reported as a failure and
  // not as a changed password.
  if (!db.Execute(QStringLiteral("Update Sys_Users Set Pwd=? Where ID=?"),
                  {core::PasswordHash::Make(newPassword.trimmed()), id}) ||
      db.RowsAffected() != 1)
    return failed(db, QStringLiteral("cmdOK_Click"));
  UserAnswer a;
  a.ok = true;
  a.message = QStringLiteral("修改密码成功！");
  return a;
}

// Changes nothing, so it can be asked before the user confirms. The checks run in order and the
// first that fails gives the message: the row exists, it is no administrator, it is not the
// current user, and nobody uses it as a template.
UserAnswer MayDeleteUser(core::DbTool& db, int id, int currentUserID) {
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Name From Sys_Users Where ID=?"), {id});
  if (!rs) return failed(db, QStringLiteral("UserDel"));
  if (rs->Eof()) return refuse(QStringLiteral("该用户已经不存在！"));
  // A renamed administrator is still the administrator.
  if (id == kShippedAdministratorID || params::IsUserAdministrator(db, id, core::gSoftID, params::gRoleStrIndex))
    return refuse(QStringLiteral("系统管理员不能删除!\n\n"));
  if (id == currentUserID) return refuse(QStringLiteral("不能删除当前登录的用户！"));
  // The user's own row is left out of the count, so a row naming itself as template does not block
  // its own deletion.
  const QVariant takers = db.Scalar(QStringLiteral("Select Count(*) From Sys_Users Where UserAuthID=? And ID<>?"), {id, id});
  if (!takers.isValid()) return failed(db, QStringLiteral("UserDel"));
  if (takers.toInt() > 0)
    return refuse(QStringLiteral("该用户是其他用户的权限模板，请先取消其他用户对该模板的选择再删除！"));
  UserAnswer a;
  a.ok = true;
  a.id = id;
  return a;
}

UserAnswer DeleteUser(core::DbTool& db, int id, int currentUserID) {
  // The check is repeated here, so a caller that did not ask MayDeleteUser, or asked it some time
  // ago, still gets the refusal.
  if (const UserAnswer may = MayDeleteUser(db, id, currentUserID); !may.ok) return may;
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return failed(db, QStringLiteral("UserDel"));
  // Brings the counter past the deleted number first, so a user added later
  // never takes the number (and so nothing that still refers to it).
  if (!core::DrawIds(db, kUsers, QStringLiteral("ID"))) return failed(db, QStringLiteral("UserDel"));
  // The rights rows go before the user row, and the chain stops at the first failure, so Commit
  // runs only when both deletes worked.
  if (!db.Execute(QStringLiteral("Delete From Sys_Permission Where UserID=?"), {id}) ||
      !db.Execute(QStringLiteral("Delete From Sys_Users Where ID=?"), {id}) || !tx.Commit())
    return failed(db, QStringLiteral("UserDel"));
  UserAnswer a;
  a.ok = true;
  a.id = id;
  return a;
}

// Only the mark changes. Users whose UserAuthID already names this user keep it when the mark is
// taken away.
UserAnswer SetPermTemplate(core::DbTool& db, int id, bool isTemplate) {
  if (!db.Execute(QStringLiteral("Update Sys_Users Set IsTemp=? Where ID=?"), {isTemplate ? 1 : 0, id}))
    return failed(db, QStringLiteral("CmdBars_Execute"));
  if (db.RowsAffected() != 1) return refuse(QStringLiteral("该用户已经不存在！"));
  UserAnswer a;
  a.ok = true;
  a.id = id;
  a.message = isTemplate ? QStringLiteral("已经成功设置权限模板,其他用户可以选择该用户作为权限模板！")
                         : QStringLiteral("已经取消设置权限模板,其他用户将不能再选择该用户作为权限模板！");
  return a;
}

// A templateID of 0 clears the choice and skips the checks. Any other must belong to a different
// user whose IsTemp is 1 at this moment.
UserAnswer ChooseTemplate(core::DbTool& db, int id, int templateID) {
  if (templateID != 0) {
    if (templateID == id) return refuse(QStringLiteral("不能选择用户自己作为权限模板！"));
    const QVariant isTemp = db.Scalar(QStringLiteral("Select IsTemp From Sys_Users Where ID=?"), {templateID});
    if (!isTemp.isValid() || isTemp.toInt() != 1) return refuse(QStringLiteral("所选用户不是权限模板！"));
  }
  if (!db.Execute(QStringLiteral("Update Sys_Users Set UserAuthID=? Where ID=?"), {templateID, id}))
    return failed(db, QStringLiteral("CmdBars_Execute"));
  if (db.RowsAffected() != 1) return refuse(QStringLiteral("该用户已经不存在！"));
  UserAnswer a;
  a.ok = true;
  a.id = id;
  return a;
}

QString DeleteUserQuestion(const QString& name) { return QStringLiteral("确实要删除用户：\n\n") + name; }

// A failed read gives the same empty list as a table without users, so the caller cannot tell the
// two apart.
QList<UserEntry> ListUsers(core::DbTool& db) {
  QList<UserEntry> users;
  core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select ID, Name, ParentID From Sys_Users Where ParentID<>0 Order By OrderNo, ID"));
  if (!rs) return users;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
    users << UserEntry{int(rs->Int(QStringLiteral("ID"))), rs->Text(QStringLiteral("Name")),
                       int(rs->Int(QStringLiteral("ParentID")))};
  return users;
}

}  // namespace admin

