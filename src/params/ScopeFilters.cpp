/*
 * Turns the rights of the logged-in user into SQL conditions and warehouse lists, and checks the
 * credentials of a second user who authorises an operation. A scope filter starts from the id list
 * in Permissions.cpp and may fall back to the user's own department. The warehouse lists are built
 * once from such a filter and kept in globals, from which later queries take their condition.
 * Conditions either contain whole numbers or append bound values to the caller's list, so text and
 * values must be added to a query in the same order.
 */
#include "params/ScopeFilters.h"

#include <QHash>
#include <QSet>

#include "core/DbGlobals.h"
#include "core/PasswordHash.h"
#include "core/mdlLogin.h"
#include "core/db/Recordset.h"
#include "params/NumberText.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"

namespace params::mdlSystem {

namespace {

// The ids of a row's ancestors, the parent first, up to the root.
QStringList AncestorIDs(core::DbTool& db, const QString& table, qint64 id) {
  // Reads one row per level. For row 9 under 4 under root 2 the result is "4", "2". The set of
  // visited ids ends the loop when parents form a cycle, and a failed read returns what was
  // collected so far.
  QStringList out;
  QSet<qint64> seen{id};
  for (;;) {
    core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select ParentID,Name From %1 Where ID=?").arg(core::DbTool::QuoteIdentifier(table)), {id});
    if (!rs || rs->Eof()) break;
    const qint64 parent = WholeNumber(rs->Field(QStringLiteral("ParentID")));
    if (parent == 0 || seen.contains(parent)) break;
    seen.insert(parent);
    out << QString::number(parent);
    id = parent;
  }
  return out;
}

}  // namespace

QString GetGroupPermWhere(const QString& table, const QString& field, int soft, int withAncestors) {
  const QString ids = GetScopeIDList(GetGroupPermBase(table), soft);
  QString filter;
  if (!ids.isEmpty() && ids != QLatin1String("all")) filter = field + QStringLiteral(" In (") + ids + QStringLiteral(",0)");
  // Own department: users without the audit right of 1811 see their own
  // department (with its parents on request) unless a scope row says more.
  const QString lower = table.toLower();
  // The view v_equipmentex has no entry in GetGroupPermBase, so it always arrives here with an
  // empty filter, while sys_ugroup does so only when no scope list limits the user.
  if ((lower == QLatin1String("sys_ugroup") || lower == QLatin1String("v_equipmentex")) && filter.isEmpty() &&
      core::gDbAdo && IsOperDenied(1811, 5)) {
    core::RecordsetPtr rs = core::gDbAdo->OpenRecordset(
        QStringLiteral("select * from %1 Where Name =?").arg(core::DbTool::QuoteIdentifier(table)), {gUserDept});
    if (rs && !rs->Eof()) {
      const qint64 id = WholeNumber(rs->Field(QStringLiteral("ID")));
      QStringList list;
      if (withAncestors == 1) list = AncestorIDs(*core::gDbAdo, table, id);
      list << QString::number(id);
      // With ancestors requested, department 9 under 4 under 2 gives "In (4,2,9,0)"; without them
      // it gives "In (9,0)".
      filter = field + QStringLiteral(" In (") + list.join(QLatin1Char(',')) + QStringLiteral(",0)");
    }
  }
  return filter;
}

// A value is appended only together with the returned text, so the caller must add the text
// whenever it is not empty, at the matching placeholder position.
QString GetBillmanFilter(int funcID, QVariantList& params) {
  if (!IsOperDenied(funcID, 5)) return QString();
  params << gUserName;
  return QStringLiteral("billman = ?");
}

// Run this after gPermUserID is set, since the scope is looked up for that holder on the global
// connection; `db` supplies only the names. Clearing first keeps the previous user's warehouses
// from surviving an early return.
void InitUserCKList(core::DbTool* db) {
  gUserCKList.clear();
  gUserCKNames.clear();
  const QString filter = GetGroupPermWhere(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0, 0);
  if (filter.isEmpty() || !db) return;
  core::RecordsetPtr rs =
      db->OpenRecordset(QStringLiteral("Select * From JXC_CK where ") + filter + QStringLiteral("  Order By OrderNo"));
  if (!rs) return;
  QStringList quoted;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    const QString name = rs->Text(QStringLiteral("Name"));
    gUserCKNames << name;
    // A quote inside a name is doubled, so the list stays one SQL literal each.
    quoted << QLatin1Char('\'') + QString(name).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
  }
  gUserCKList = quoted.join(QLatin1Char(','));
}

// Binds the plain names, one placeholder each, whereas gUserCKList holds the quoted form for
// direct use in SQL text. The column goes into the text as it is and must come from the caller's
// own code.
QString UserCKInFilter(const QString& column, QVariantList& params) {
  if (gUserCKList.isEmpty()) return QString();
  QStringList marks;
  for (const QString& n : gUserCKNames) {
    params << n;
    marks << QStringLiteral("?");
  }
  // A limited user whose warehouses have no rows sees none.
  if (marks.isEmpty()) return QStringLiteral("1=0");
  return column + QStringLiteral(" In (") + marks.join(QLatin1Char(',')) + QStringLiteral(")");
}

bool CheckAuthUser(core::DbTool& db, const QString& userName, const QString& password, int funcID, int oper,
                   bool* right) {
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Sys_Users Where Name =? "), {userName});
  // Only a user authorises, with the user's own password; a group row never.
  if (rs && !rs->Eof() && !core::mdlLogin::IsGroupRow(*rs)) {
    const QString stored = rs->Text(QStringLiteral("Pwd"));
    // An empty stored password is "no password" (only the raw template has one).
    const bool match = stored.isEmpty() ? password.isEmpty() : core::PasswordHash::Verify(password, stored);
    if (match) {
      // The return value speaks only of the password. A caller that passes funcID must also test
      // *right, and should initialise it, because it is not written on a failed login.
      if (funcID != 0 && right)
        *right = IsUserOperValid(db, int(WholeNumber(rs->Field(QStringLiteral("ID")))), funcID, oper);
      return true;
    }
  }
  platform::Warn(QStringLiteral("用户") + userName + QStringLiteral("不存在或者密码错误！请重新输入"));
  return false;
}

// Several bill types can share one function: 3, 41 and 48 all map to 1084, so a change to the
// rights of that function affects all three.
int GetOrderTypeMsgID(int orderType) {
  static const QHash<int, int> ids = {
      {1, 1221},  {2, 1083},  {3, 1084},  {4, 1605},  {9, 1611},  {31, 1381},   {33, 1080},   {35, 1079},
      {36, 1081}, {41, 1084}, {42, 1086}, {43, 1087}, {44, 1089}, {45, 1088},   {48, 1084},   {51, 1090},
      {52, 1047}, {53, 1091}, {54, 1049}, {55, 1051}, {56, 1382}, {57, 1094},   {58, 1092},   {71, 1082},
      {81, 1085}, {101, 1612}, {2451, 1602}, {4701, 1420}, {4702, 1423}, {4703, 1425}, {4704, 1424},
  };
  return ids.value(orderType, 0);
}

}  // namespace params::mdlSystem
