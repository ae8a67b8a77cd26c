/*
 * Builds a dictionary of permission records for a rights holder and answers permission questions
 * from it. Loading runs in a fixed order: records from the function tree, then the holder's own
 * strings written over them, then the report-rights record. The first half works on a PermSource
 * and a caller's dictionary, so it serves any account set. The second half binds the same steps to
 * the program globals and one shared dictionary, whose look-ups depend on gPermUserID being
 * resolved first. Scope lists and IsUserOperValid bypass the dictionary and query the database on
 * each call.
 */
#include "params/Permissions.h"

#include <QSet>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/Recordset.h"
#include "core/ModuleLog.h"
#include "core/mdlFile.h"
#include "core/mdlSystemSysDb.h"
#include "params/NumberText.h"
#include "params/ParamGlobals.h"
#include "params/ParmSet.h"
#include "params/ScopeFilters.h"
#include "platform/PromptService.h"

namespace params {

namespace {

// The log entries keep the module and routine names given here, which differ from the C++ function
// names, so search the log by these strings.
const core::ModuleLog kPermissionsLog(QStringLiteral("mdlSystem"));

// The roots filter as bound values: " Where R.ParentID In (?,?)"; empty
// when the edition names no roots (then the whole table is read).
QString RootsFilter(const QString& roleStrIndex, QVariantList& params) {
  const QString marks = BindNumberList(roleStrIndex, params);
  if (marks.isEmpty()) return QString();
  return QStringLiteral(" Where R.ParentID In ( ") + marks + QStringLiteral(")");
}

// Text that does not parse as a number yields 0, just as a stored 0 does, and both loaders take 0
// to mean a folder. A code such as "1073.0" is rounded to 1073.
int CodeNumber(const core::Recordset& rs) {
  const auto n = core::Decimal::Parse(rs.Text(QStringLiteral("Code")).trimmed());
  return n ? int(n->round(0).toInt64()) : 0;
}

// Function records of a level of the tree; folders are walked depth first.
// `seen` stops at a folder met before (a cycle, or a folder reached twice).
bool LoadRoles(const PermSource& src, PermDict& dict, core::RecordsetPtr rs, QSet<int>& seen) {
  // A query that could not be opened arrives here as null, so the recursion needs no check before
  // calling itself. The false travels up through every level and ends the walk, while records
  // added before the failure stay in the dictionary.
  if (!rs) return false;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    const int code = CodeNumber(*rs);
    const int id = int(WholeNumber(rs->Field(QStringLiteral("ID"))));
    if (code == 0) {
      if (id == 0 || seen.contains(id)) continue;
      seen.insert(id);
      core::RecordsetPtr sub =
          src.db->OpenRecordset(QStringLiteral(" SELECT R.* FROM Sys_Roles As R  Where R.ParentID =?"), {id});
      if (!LoadRoles(src, dict, sub, seen)) return false;
      continue;
    }
    clsPerm p;
    p.UserID = src.holder;
    p.PermString = rs->Text(QStringLiteral("PermString"));
    p.RoleID = QString::number(id);
    p.MsgID = code;
    // When a code occurs more than once in the tree, the record met first in the walk wins. For
    // the same reason a repeated load over a filled dictionary does not wipe strings that
    // LoadOwnRights has already laid over it.
    dict.AddIfMissing(p);
  }
  return true;
}

// Lays the holder's strings over records that already exist and adds none, so LoadRoleDefaults
// must have run on the same dictionary. Parent 0 starts at the configured roots; another value
// reads the children of that folder and recurses from there.
bool LoadOwnRights(const PermSource& src, PermDict& dict, int parent, QSet<int>& seen) {
  QVariantList params;
  QString sql = QStringLiteral(
      " SELECT R.ParentID,R.ID, R.Code, R.Name, P.PermString,P.RoleID,P.UserID "
      " FROM Sys_Roles AS R LEFT JOIN Sys_Permission AS P ON R.ID = P.RoleID ");
  if (parent == 0) {
    sql += RootsFilter(src.roleStrIndex, params);
  } else {
    sql += QStringLiteral(" Where  R.ParentID = ? And P.UserID = ?");
    params << parent << src.holder;
  }
  core::RecordsetPtr rs = src.db->OpenRecordset(sql, params);
  if (!rs) return false;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    const int code = CodeNumber(*rs);
    const int id = int(WholeNumber(rs->Field(QStringLiteral("ID"))));
    if (code == 0 && id != 0) {
      // The join returns a folder once for each permission row attached to it. Without this test
      // the same subtree would be read again for every such row, and a cycle of folders would
      // never end.
      if (seen.contains(id)) continue;
      seen.insert(id);
      if (!LoadOwnRights(src, dict, id, seen)) return false;
      continue;
    }
    const QVariant userID = rs->Field(QStringLiteral("UserID"));
    // The query for the roots does not restrict the user, so it returns the rows of other holders
    // as well, and null where a function has no permission row. Only the wanted holder's rows may
    // pass.
    if (userID.isNull() || WholeNumber(userID) != src.holder) continue;
    // A function missing from the tree has no record here, and its stored string is skipped.
    if (clsPerm* p = dict.Find(clsPerm::KeyOf(src.holder, code)))
      p->PermString = rs->Text(QStringLiteral("PermString"));
  }
  return true;
}

// The holder's row of one permission id replaces any record of its key.
bool LoadListRecord(const PermSource& src, PermDict& dict, int permID) {
  // Here RoleID holds a composed permission id, such as a report or scope id, whereas
  // LoadOwnRights joins RoleID to Sys_Roles.ID. The value therefore serves directly as MsgID, with
  // no tree look-up.
  core::RecordsetPtr rs = src.db->OpenRecordset(
      QStringLiteral("Select * From Sys_Permission Where UserID=? And RoleID=?"), {src.holder, permID});
  if (!rs) return false;
  // Having no row counts as success and leaves the dictionary as it was, so false stands for a
  // failed read alone.
  if (rs->Eof()) return true;
  clsPerm p;
  p.UserID = src.holder;
  p.MsgID = permID;
  p.PermString = rs->Text(QStringLiteral("PermString"));
  dict.Replace(p);
  return true;
}

void LoadRoleDefaults(const PermSource& src, PermDict& dict) {
  QVariantList params;
  const QString sql = QStringLiteral(" SELECT R.* FROM Sys_Roles As R ") + RootsFilter(src.roleStrIndex, params);
  QSet<int> seen;
  if (!LoadRoles(src, dict, src.db->OpenRecordset(sql, params), seen))
    kPermissionsLog.Error(QStringLiteral("InitUserRoles"), src.db->LastError());
}

void LoadHolderOwn(const PermSource& src, PermDict& dict, int parent) {
  QSet<int> seen;
  if (!LoadOwnRights(src, dict, parent, seen)) kPermissionsLog.Error(QStringLiteral("InitUserPermission"), src.db->LastError());
}

void LoadReportRights(const PermSource& src, PermDict& dict) {
  // For software number 82 the record is read and stored under 100082, the same id that
  // IsRptAllowedMsg looks up.
  if (!LoadListRecord(src, dict, src.softID + 100000)) kPermissionsLog.Error(QStringLiteral("InitUserRptPerm"), src.db->LastError());
}

QString PermMessageTail() {
  return QStringLiteral("\n\n") + QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

}  // namespace

// The order matters: LoadHolderOwn can only change records that LoadRoleDefaults has created. The
// dictionary is not cleared first, so pass an empty one for a fresh result.
void LoadHolderRights(const PermSource& src, PermDict& dict) {
  if (!src.db) return;
  LoadRoleDefaults(src, dict);
  LoadHolderOwn(src, dict, 0);
  LoadReportRights(src, dict);
}

bool IsDenied(const PermDict& dict, int holder, int permID, int oper) {
  const clsPerm* p = dict.Find(clsPerm::KeyOf(holder, permID));
  return p && !p->IsValidOper(oper);
}

bool IsUserAdministrator(core::DbTool& db, int userID, int softID, const QString& roleStrIndex) {
  if (userID <= 0) return false;
  // The group mode and the database version are read from the given set instead of from
  // gUsePermGroup and gDBVer, because those globals describe the open account set, which may be
  // another one.
  const int usePermGroup = int(WholeNumber(mdlSystem::GetParmFromDB(db, QStringLiteral("UsePermGroup"), QStringLiteral("0"))));
  PermSource src;
  src.db = &db;
  src.holder = ResolveHolder(db, userID, core::mdlSystem::ReadDBVer(db), usePermGroup);
  src.softID = softID;
  src.roleStrIndex = roleStrIndex;
  // A local dictionary keeps the logged-in user's shared one untouched.
  PermDict dict;
  LoadHolderRights(src, dict);
  return !IsDenied(dict, src.holder, kUserSettingsCommand, 1) && !IsDenied(dict, src.holder, kOperatorsRightCommand, 1);
}

// The output arguments are written only on some paths: templateFlag is left alone in group mode,
// and both stay unchanged when the function falls back to the user. Callers must initialise them.
// A missing user row or a failed query falls back to userID.
int ResolveHolder(core::DbTool& db, int userID, int dbVer, int usePermGroup, int* templateFlag, QString* holderName) {
  if (dbVer <= 13) return userID;
  if (usePermGroup != 0) {
    core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("SELECT S.PermID,  U.Name AS UserAuthName   FROM Sys_Users AS S LEFT JOIN Sys_PermGroup AS U "
                       "ON S.PermID = U.ID Where S.ID=?"),
        {userID});
    if (!rs || rs->Eof()) return userID;
    const int group = int(WholeNumber(rs->Field(QStringLiteral("PermID"))));
    if (group == 0) return userID;
    if (holderName) *holderName = rs->Text(QStringLiteral("UserAuthName"));
    // A user whose PermID is 7 gets holder -7, and the rows in Sys_Permission must carry that same
    // negative number as UserID.
    return PermGroupHolder(group);
  }
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("SELECT S.IsTemp, S.ID, S.UserAuthID, U.Name AS UserAuthName   FROM Sys_Users AS S LEFT JOIN "
                     "Sys_Users AS U ON S.UserAuthID = U.ID Where S.ID=?"),
      {userID});
  if (!rs || rs->Eof()) return userID;
  int result = userID;
  const int authID = int(WholeNumber(rs->Field(QStringLiteral("UserAuthID"))));
  if (authID != 0) {
    // The reference is followed one step only. If user 5 refers to 12 and 12 refers to 20, the
    // holder of user 5 is 12.
    result = authID;
    if (holderName) *holderName = rs->Text(QStringLiteral("UserAuthName"));
  }
  if (templateFlag) *templateFlag = int(WholeNumber(rs->Field(QStringLiteral("IsTemp"))));
  return result;
}

}  // namespace params

namespace params::mdlSystem {

namespace {

PermDict& Dict() {
  static PermDict dict;
  return dict;
}

// Takes a snapshot of the globals. Call it again after gPermUserID changes, since an earlier copy
// keeps the old holder.
PermSource UserSource() {
  PermSource s;
  s.db = core::gDbAdo.get();
  s.holder = gPermUserID;
  s.softID = core::gSoftID;
  s.roleStrIndex = gRoleStrIndex;
  return s;
}

}  // namespace

const PermDict& UserPermDict() { return Dict(); }

void ClearUserPermissions() { Dict().Clear(); }

// The holder must be settled before the loaders run, because each takes it from gPermUserID
// through UserSource, and the warehouse list comes last because its scope look-up uses the same
// holder. Without a connection the holder is the login itself, the dictionary stays empty and the
// warehouse lists are merely cleared.
void InitUserPermAll(int /*parentID*/) {
  Dict().Clear();
  core::DbTool* db = UserSource().db;
  gPermUserID = db ? GetUserAuthID(*db, gLoginID) : gLoginID;
  InitUserRoles();
  InitUserPermission(0);
  InitUserRptPerm();
  InitUserCKList(db);
}

void InitUserRoles() {
  const PermSource s = UserSource();
  if (s.db) LoadRoleDefaults(s, Dict());
}

void InitUserRolesByParent(int parentID) {
  const PermSource s = UserSource();
  if (!s.db) return;
  // Seeding the set with the starting folder stops a cycle that leads back to it from reading its
  // children a second time.
  QSet<int> seen{parentID};
  if (!LoadRoles(s, Dict(), s.db->OpenRecordset(QStringLiteral(" SELECT R.* FROM Sys_Roles As R  Where R.ParentID =?"),
                                                {parentID}),
                 seen))
    kPermissionsLog.Error(QStringLiteral("InitUserRoles"), s.db->LastError());
}

void InitUserPermission(int parentID) {
  const PermSource s = UserSource();
  if (s.db) LoadHolderOwn(s, Dict(), parentID);
}

void InitUserRptPerm() {
  const PermSource s = UserSource();
  if (s.db) LoadReportRights(s, Dict());
}

void InitUserScopePerm(int base, int userID) {
  PermSource s = UserSource();
  if (!s.db) return;
  // The record is stored under the holder of the given user. Checks through IsOperDenied see it
  // only when that holder equals gPermUserID.
  s.holder = GetUserAuthID(*s.db, userID);
  if (!LoadListRecord(s, Dict(), base + s.softID)) kPermissionsLog.Error(QStringLiteral("InitUserRptPerm"), s.db->LastError());
}

bool IsOperDenied(int permID, int oper) { return IsDenied(Dict(), gPermUserID, permID, oper); }

QString OperDeniedMessage() {
  return QStringLiteral("用户") + gUserName + QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！") +
         PermMessageTail();
}

QString ExecDeniedMessage(const QString& caption, const QString& what) {
  return QStringLiteral("用户") + gUserName + QStringLiteral("需要有") + caption + QStringLiteral("操作【执行】权限,才能") +
         what + QStringLiteral("！\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

void ShowOperDenied() { platform::MsgBox(OperDeniedMessage(), platform::Buttons::Ok, platform::Icon::Warning); }

bool IsOperDeniedMsg(int permID, int oper) {
  if (!IsOperDenied(permID, oper)) return false;
  ShowOperDenied();
  return true;
}

bool HasRight(int permID) { return Dict().Find(clsPerm::KeyOf(gPermUserID, permID)) != nullptr; }

// A plain denial is answered first and is not logged. The log entry is reserved for ids without a
// record in a loaded dictionary, which usually points to a gap in the function tree.
bool IsWriteDenied(int permID, int oper) {
  if (IsOperDenied(permID, oper)) return true;
  // An empty dictionary is the state before any login: everything passes.
  if (Dict().Count() == 0 || HasRight(permID)) return false;
  kPermissionsLog.Error(QStringLiteral("IsWriteDenied"), QString::number(permID),
                        QStringLiteral("a write under a right the function tree lacks, refused (operation %1)").arg(oper));
  return true;
}

bool IsWriteDeniedMsg(int permID, int oper) {
  if (!IsWriteDenied(permID, oper)) return false;
  ShowOperDenied();
  return true;
}

bool IsCostPriceDenied() { return IsOperDenied(kGoodsCatalogueCommand, 5) || IsOperDenied(kGoodsCatalogueCommand, 6); }

// HasRight is required beside the operation checks because IsOperDenied answers false for an id
// without a record. Without it an empty dictionary would make everyone an administrator.
bool IsAdministratorRight() {
  return HasRight(kUserSettingsCommand) && HasRight(kOperatorsRightCommand) && !IsOperDenied(kUserSettingsCommand, 1) &&
         !IsOperDenied(kOperatorsRightCommand, 1);
}

bool IsRptAllowedMsg(int rptID) {
  const clsPerm* p = Dict().Find(clsPerm::KeyOf(gPermUserID, core::gSoftID + 100000));
  // A missing record refuses the report, the reverse of IsDenied, where it lets the operation
  // pass.
  if (p && p->IsValidRpt(rptID)) return true;
  platform::MsgBox(QStringLiteral("用户") + gUserName +
                       QStringLiteral("没有对该报表查询的权限，请联系管理员为您开通权限！") + PermMessageTail(),
                   platform::Buttons::Ok, platform::Icon::Warning);
  return false;
}

bool IsUserOperValid(core::DbTool& db, int userID, int code, int oper) {
  const int holder = ResolveHolder(db, userID, core::gDBVer, gUsePermGroup);
  // The inner join yields a row only when the holder has a permission string for the function, so
  // the template strings of the tree play no part. The code is bound as text, and only the first
  // matching row is judged.
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("SELECT R.Code, R.Name, P.UserID, P.RoleID, P.PermString  FROM Sys_Roles AS R INNER JOIN "
                     "Sys_Permission AS P ON R.ID = P.RoleID  Where  UserID=? and Code=?"),
      {holder, QString::number(code)});
  if (!rs || rs->Eof()) return false;
  clsPerm p;
  p.PermString = rs->Text(QStringLiteral("PermString"));
  return p.IsValidOper(oper);
}

int GetUserAuthID(core::DbTool& db, int userID, int* templateFlag, QString* holderName) {
  return ResolveHolder(db, userID, core::gDBVer, gUsePermGroup, templateFlag, holderName);
}

QString GetScopeIDList(int base, int soft) {
  if (base == 0) return QString();
  if (!core::gDbAdo) return QStringLiteral("all");
  return GetScopeIDList(*core::gDbAdo, gPermUserID, base, soft);
}

// The stored string separates ids with "|" and the result uses commas: "3| 7" becomes "3,7", "3|x"
// becomes "3", and "x" alone becomes "0".
QString GetScopeIDList(core::DbTool& db, int holder, int base, int soft) {
  if (base == 0) return QString();
  const QString s = GetUserPermString(db, holder, base + (soft != 0 ? soft : core::gSoftID));
  if (s == QLatin1String("all")) return s;
  // The list goes into SQL text: only whole numbers pass. A list that holds
  // something but no number allows no group rather than every group.
  QStringList ids;
  bool other = false;
  for (const QString& part : s.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 id = part.trimmed().toLongLong(&ok);
    if (ok) ids << QString::number(id);
    else if (!part.trimmed().isEmpty()) other = true;
  }
  if (ids.isEmpty() && other) return QStringLiteral("0");
  return ids.join(QLatin1Char(','));
}

QString GetUserPermString(core::DbTool& db, int userID, int permID) {
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Sys_Permission Where UserID=? And RoleID=?"),
                                           {userID, permID});
  // A failed read limits nothing more than no row would, but it is logged.
  if (!rs) kPermissionsLog.Error(QStringLiteral("GetUserPermString"), db.LastError());
  if (!rs || rs->Eof()) return QStringLiteral("all");
  const QString s = rs->Text(QStringLiteral("PermString"));
  return s.isEmpty() ? QStringLiteral("all") : s;
}

// The factor is scaled as (factor / 10 + 1) * 100000: 0.2 gives 102000, 1 gives 110000 and 264
// gives 2740000. Rounding absorbs the binary error of fractions such as 0.2. Keys are stored in
// lower case, so new entries must be too. An unknown table gives 0, which GetScopeIDList turns
// into an empty list.
int GetGroupPermBase(const QString& table) {
  static const QHash<QString, double> x = {
      {QStringLiteral("jxc_ck"), 0.2},       {QStringLiteral("pub_cjgroup"), 0.5},  {QStringLiteral("pub_cjb"), 0.5},
      {QStringLiteral("pub_vengroup"), 1},   {QStringLiteral("pub_vender"), 1},     {QStringLiteral("pub_cusgroup"), 2},
      {QStringLiteral("pub_customer"), 2},   {QStringLiteral("equip_group"), 5},    {QStringLiteral("equipment"), 5},
      {QStringLiteral("sys_ugroup"), 3},     {QStringLiteral("ht_group"), 4},       {QStringLiteral("htb"), 4},
      {QStringLiteral("ht_gcb"), 4},         {QStringLiteral("ht_gcgroup"), 4},     {QStringLiteral("rs_empgroup"), 7},
      {QStringLiteral("rs_employee"), 7},    {QStringLiteral("hotel_group"), 21},   {QStringLiteral("hotel"), 21},
      {QStringLiteral("cy_group"), 22},      {QStringLiteral("cy_table"), 22},      {QStringLiteral("yl_spgroup"), 264},
      {QStringLiteral("yl_sp"), 264},        {QStringLiteral("ht_filegroup"), 23},  {QStringLiteral("rs_dagroup"), 27},
      {QStringLiteral("rs_dab"), 27},        {QStringLiteral("oa_flowgroup"), 28},
  };
  const auto it = x.constFind(table.toLower());
  if (it == x.constEnd()) return 0;
  return int(qRound((*it / 10.0 + 1.0) * 100000.0));
}

int GetPropPermID(int pageID, int controlType, int gridType) {
  // With software number 82, page 12 gives 200000 + 1200 + 82 = 201282. In other editions control
  // types 5 and 6 share the id of their grid, as GetGridPermID computes it.
  if (core::gSoftID == 82 || core::gSoftID == 38) return 200000 + pageID * 100 + core::gSoftID;
  if (controlType == 5 || controlType == 6) return gridType + 10000;
  return 0;
}

int GetGridPermID(int gridType) { return gridType + 10000; }

}  // namespace params::mdlSystem
