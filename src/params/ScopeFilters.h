#pragma once
// Data-scope filters (the groups of a grouped table a user may see), the
// own-bills filter, the user's warehouses, the supervisor check and the
// rights id of each bill type.

#include <QString>
#include <QVariantList>

namespace core {
class DbTool;
}

namespace params::mdlSystem {

// The condition (without "Where"/"And") that limits `field` of a query on a
// table of a scope family to the user's groups, e.g. "GroupID In (3,7,0)";
// group 0 (records outside every group) is always allowed. Empty when the
// user is not limited. `field` is a column name of the caller's own SQL; the
// ids are whole numbers only. soft 0 = the running edition.
QString GetGroupPermWhere(const QString& table, const QString& field, int soft, int withAncestors);

// "billman = ?" with the user name appended to `params` when the user lacks
// operation 5 (audit) of the function; empty text otherwise.
QString GetBillmanFilter(int funcID, QVariantList& params);

// Sets gUserCKList / gUserCKNames from the warehouse scope of the user, the
// names read from the account set `db` (none: every warehouse).
void InitUserCKList(core::DbTool* db);
// "<column> In (?,?)" over gUserCKNames, values appended to `params`; empty
// when the user may use every warehouse.
QString UserCKInFilter(const QString& column, QVariantList& params);

// True when the user exists and the password matches its stored hash. With
// funcID not 0, *right receives whether that user holds the operation.
// Otherwise the warning "用户…不存在或者密码错误！请重新输入" and false.
bool CheckAuthUser(core::DbTool& db, const QString& userName, const QString& password, int funcID, int oper,
                   bool* right);

// The function id under which the rights of a bill type are kept; 0 for none.
int GetOrderTypeMsgID(int orderType);

}  // namespace params::mdlSystem
