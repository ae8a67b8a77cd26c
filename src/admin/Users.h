#pragma once
// The users of an account set (Sys_Users): adding one with a unique name and
// a password typed twice, changing a password, deleting a user together with
// its rights. Passwords are stored as salted hashes (core::PasswordHash),
// the empty one too, and checked, never decoded. Every look-up binds the
// name.

#include <optional>

#include <QList>
#include <QString>

namespace core {
class DbTool;
}

namespace admin {

// The answer of a user operation: a message for the user (empty when
// there is nothing to say) and the box the window puts the focus in.
struct UserAnswer {
  bool ok = false;
  QString message;
  QString focus;
  int id = 0;       // the new user's ID (adding)
  QString name;     // the name as stored (adding)
};

// Adds the user `typedName` (trimmed) below `parentID`. Refused for an empty
// name ("用户名不能为空，请重新输入！"), a name the table holds
// ("用户名…已经存在，请重新输入！") and for passwords that
// differ ("校验密码必须和新密码一致！"). The ID comes from the next-id
// service; ok only once the row is committed.
UserAnswer AddUser(core::DbTool& db, const QString& typedName, const QString& password, const QString& check,
                   int parentID);

// The place after the last row below `parentID` (a user or group added
// there comes last among its siblings on either engine: rows without a
// place sort first on one and last on the other); nullopt when unreadable.
std::optional<qint64> NextUserOrderNo(core::DbTool& db, qint64 parentID);

// A user added through a record form at the top of the tree is filed last
// under the first user group: a row of no group is a group, which cannot
// log in. A user with a parent, or a tree without another top row, stays
// where it is. False when the rows cannot be read or written.
bool FileUnderFirstGroup(core::DbTool& db, qint64 userID);

// The record kinds whose rows are users (table Sys_Users).
inline constexpr int kUserRecordTypes[] = {523, 533, 534, 5121};

// Changes the password of `userName`. With `askOld` the typed old password
// must match the stored one ("原密码不正确！"). A user without a row gets
// the missing-user text and nothing is written. ok with "修改密码成功！".
UserAnswer ChangePassword(core::DbTool& db, const QString& userName, const QString& oldPassword,
                          const QString& newPassword, const QString& check, bool askOld);

// Deletes user `id` and its rights rows in one transaction. Refused for the
// logged-in user `currentUserID` himself, for the shipped administrator (by
// its number, whatever it is called now) and any user holding the
// administrator right ("系统管理员不能删除!"), and for a template other users
// take. The number of the deleted user is never handed out again.
inline constexpr int kShippedAdministratorID = 2;
UserAnswer DeleteUser(core::DbTool& db, int id, int currentUserID);
// The refusals of DeleteUser alone (ok: the user may be deleted), for the
// windows to give before their question.
UserAnswer MayDeleteUser(core::DbTool& db, int id, int currentUserID);

// Makes user `id` a permission template others may choose, or withdraws it.
UserAnswer SetPermTemplate(core::DbTool& db, int id, bool isTemplate);
// User `id` takes the rights of template `templateID` (0: its own rights
// again). Refused for a user that is no template, and for the user itself.
UserAnswer ChooseTemplate(core::DbTool& db, int id, int templateID);

// The question before a user is deleted.
QString DeleteUserQuestion(const QString& name);

// One user of the plain user list.
struct UserEntry {
  int id = 0;
  QString name;
  int parentID = 0;
};
// The users (rows below a group), in their order; nothing when unreadable.
QList<UserEntry> ListUsers(core::DbTool& db);

}  // namespace admin
