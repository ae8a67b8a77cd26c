#pragma once
// The rights of the logged-in user and the checks every command runs first.
//
// After each login the function tree (Sys_Roles, below the roots of
// gRoleStrIndex) is read into a dictionary of clsPerm records, one per
// function, with the holder's own Sys_Permission strings laid over the
// tree's template strings, plus the report-rights record. The checks are pure
// look-ups: a permission id without a record is open to everybody.
//
// Permission ids: a function's Sys_Roles.Code (its command id); report
// rights gSoftID + 100000; data scope of a table family GetGroupPermBase +
// software number; grid types + 10000; property pages (editions 82 and 38)
// 200000 + page ID * 100 + gSoftID.
//
// Rights holders: the user itself, its template user (Sys_Users.UserAuthID),
// or in permission-group mode (parameter UsePermGroup) its permission group
// (Sys_Users.PermID). Groups and users number themselves independently, so
// a group's rows are stored under PermGroupHolder(group) = -group: a user
// without a group can never pick up the rights of the group that happens to
// share its number.

#include <QHash>
#include <QString>

#include "params/clsPerm.h"

namespace core {
class DbTool;
}

namespace params {

constexpr int PermGroupHolder(int groupID) { return -groupID; }

// The operation of the system-lock command; users holding it may enter a
// locked account set.
inline constexpr int kSysLockCommand = 1906;

class PermDict {
 public:
  const clsPerm* Find(const QString& key) const {
    auto it = items_.constFind(key);
    return it == items_.constEnd() ? nullptr : &*it;
  }
  clsPerm* Find(const QString& key) {
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : &*it;
  }
  // The first record of a key stays.
  bool AddIfMissing(const clsPerm& p) {
    if (items_.contains(p.Key())) return false;
    items_.insert(p.Key(), p);
    return true;
  }
  void Replace(const clsPerm& p) { items_.insert(p.Key(), p); }
  void Clear() { items_.clear(); }
  int Count() const { return int(items_.size()); }

 private:
  QHash<QString, clsPerm> items_;
};

// What loading one holder's rights needs.
struct PermSource {
  core::DbTool* db = nullptr;
  int holder = 0;
  int softID = 0;
  QString roleStrIndex;  // comma list of Sys_Roles IDs; empty = the whole table
};

// Function records (tree defaults, then the holder's own strings) and the
// report-rights record. Each step logs its own failure and the next runs.
void LoadHolderRights(const PermSource& src, PermDict& dict);
// The answer of IsOperDenied for a dictionary and holder.
bool IsDenied(const PermDict& dict, int holder, int permID, int oper);
// The administrator right: operation 1 of both commands that open the
// permission window.
inline constexpr int kUserSettingsCommand = 1073;
inline constexpr int kOperatorsRightCommand = 1249;
// Whether user `userID` of the set holds the administrator right, read from
// the set itself (its own rights, whoever is logged in).
bool IsUserAdministrator(core::DbTool& db, int userID, int softID, const QString& roleStrIndex);
// Whose rights apply to a user; see the header comment. dbVer 13 or below:
// always the user.
int ResolveHolder(core::DbTool& db, int userID, int dbVer, int usePermGroup, int* templateFlag = nullptr,
                  QString* holderName = nullptr);

}  // namespace params

namespace params::mdlSystem {

// Rebuilds the logged-in user's dictionary (gLoginID) on the open account set and sets
// gPermUserID and the warehouse list. Every caller passes 0.
void InitUserPermAll(int parentID = 0);
void InitUserRoles();
void InitUserRolesByParent(int parentID);
void InitUserPermission(int parentID);
void InitUserRptPerm();
// Loads the data-scope record of the user's holder for one table family.
void InitUserScopePerm(int base, int userID);

// True when the logged-in user may NOT perform operation `oper` (1-based).
bool IsOperDenied(int permID, int oper);
// The same; a denial is shown first.
bool IsOperDeniedMsg(int permID, int oper);
// Whether the logged-in user's rights hold a record for the permission id.
bool HasRight(int permID);
// The check of a write: as IsOperDenied, and once the user's rights are
// loaded a permission id they hold no record for is refused (and logged),
// since nobody could ever deny it. Reading keeps IsOperDenied.
bool IsWriteDenied(int permID, int oper);
// The same; a refusal is shown first.
bool IsWriteDeniedMsg(int permID, int oper);
// Cost prices (CostPrice, SumCost) are hidden from the logged-in user in
// every list, export, print and picker when either right over them is
// denied: operation 5 (审核) or 6 (执行) of the goods catalogue, 1245.
inline constexpr int kGoodsCatalogueCommand = 1245;
bool IsCostPriceDenied();
// The logged-in user holds the administrator right (operation 1 of 1073 and
// of 1249, both known to his rights). No message.
bool IsAdministratorRight();
// The warning of a denied operation; ShowOperDenied shows it.
QString OperDeniedMessage();
void ShowOperDenied();
// The refusal of a batch change or import on a list without operation 6
// (执行) of its right: "用户…需要有<caption>操作【执行】权限,才能<what>！"
// and the hint, after two carriage returns.
QString ExecDeniedMessage(const QString& caption, const QString& what);
// True when the report may be opened; otherwise a warning and false.
bool IsRptAllowedMsg(int rptID);
// Whether another user's holder has the operation, read from the database; a
// function without a row of that holder is NOT allowed here.
bool IsUserOperValid(core::DbTool& db, int userID, int code, int oper);

// Whose rights user `userID` of the account set `db` holds (see ResolveHolder).
int GetUserAuthID(core::DbTool& db, int userID, int* templateFlag = nullptr, QString* holderName = nullptr);
// Allowed group ids of the logged-in user's holder as "3,7"; "all" when not
// limited; "" for base 0. Only whole numbers are returned.
QString GetScopeIDList(int base, int soft = 0);
QString GetScopeIDList(core::DbTool& db, int holder, int base, int soft);
// The holder's PermString of that permission id; "all" when none or empty.
QString GetUserPermString(core::DbTool& db, int userID, int permID);

int GetGroupPermBase(const QString& table);
// 0 when the page has no right of its own (shown to everybody).
int GetPropPermID(int pageID, int controlType, int gridType);
int GetGridPermID(int gridType);

// Drops the rights of the logged-in user (log-off): every function check
// passes and every report check fails until the next rebuild.
void ClearUserPermissions();

// The logged-in user's dictionary (read-only; for diagnostics and tests).
const PermDict& UserPermDict();

}  // namespace params::mdlSystem
