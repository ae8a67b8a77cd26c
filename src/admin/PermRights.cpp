/*
 * Loads, edits and stores the rights of a holder, which is a user or the template a user takes
 * rights from. LoadPermRows flattens the role tree into rows and lays the holder's saved strings
 * over them; SavePermissions turns the ticks back into strings and writes them with the report
 * list in one transaction. Rights are letters at fixed positions, counted from 1, and PermColumns
 * names the positions that loading and saving both use. Report rights sit in the same table under
 * the role number softID + 100000, as a list of IDs instead of letters.
 */
#include "admin/PermRights.h"

#include <algorithm>

#include <QHash>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "params/NumberText.h"
#include "params/Permissions.h"

namespace admin {

namespace {

int codeOf(const core::Recordset& rs) {
  return int(params::WholeNumber(rs.Text(QStringLiteral("Code")).trimmed()));
}

// One row of Sys_Roles. A code of 0 marks a folder; any other code makes it a function that can
// become a PermRow. The field tmpl is the role's own permission string, used until a saved one
// replaces it.
struct RoleNode {
  int id = 0;
  int parent = 0;
  int order = 0;
  int code = 0;
  QString name;
  QString tmpl;
};

// Depth first below `parent`, in OrderNo order; a folder met twice is walked once.
void walk(const QHash<int, QList<RoleNode>>& children, int parent, int reportID, QSet<int>& seen,
          QList<int>& folders, QList<PermRow>& rows) {
  for (const RoleNode& n : children.value(parent)) {
    if (n.code == 0) {
      // The seen set ends the recursion when the parent links form a loop. ID 0 is skipped because
      // it is also the parent number of the top level.
      if (n.id == 0 || seen.contains(n.id)) continue;
      seen.insert(n.id);
      // The list is the path to the current branch: the ID is added before descending and taken
      // off afterwards, so the next sibling starts from the same path. Rows take a copy of it.
      folders << n.id;
      walk(children, n.id, reportID, seen, folders, rows);
      folders.removeLast();
      continue;
    }
    // The role that carries the report rights isn't offered as a function, since its string is a
    // list of reports and not letters.
    if (n.code == reportID) continue;
    PermRow r;
    r.roleID = n.id;
    r.msgID = n.code;
    r.name = n.name;
    r.permString = n.tmpl;
    r.folders = folders;
    rows << r;
  }
}

bool fail(core::DbTool& db, const QString& procedure, QString* error) {
  const QString why = db.LastError();
  core::mdlFile::WriteErrorLog(QStringLiteral("dlgPerm"), procedure, QString(), why);
  if (error) *error = why;
  return false;
}

// Updates every row of (holder, role); adds one when there is none. The
// report-rights row is marked as such.
bool writeRow(core::DbTool& db, int holder, int roleID, const QString& perm, bool report) {
  // The mark is added for the report row alone, so updating an ordinary row leaves its IsRpt as it
  // was.
  const QString mark = report ? QStringLiteral(", IsRpt=1") : QString();
  if (!db.Execute(QStringLiteral("Update Sys_Permission Set PermString=?, PermID=UserID%1 Where UserID=? And RoleID=?").arg(mark),
                  {perm, holder, roleID}))
    return false;
  // Both engines count a matched row even if its values don't change, so 0 means there is no such
  // row and one has to be inserted.
  if (db.RowsAffected() > 0) return true;
  return db.Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString, PermID%1) Values (?, ?, ?, ?%2)")
                        .arg(report ? QStringLiteral(", IsRpt") : QString(), report ? QStringLiteral(", 1") : QString()),
                    {holder, roleID, perm, holder});
}

}  // namespace

const QList<int>& PermColumns() {
  // Position 8 is absent, so no tick is read from it and PermStringOf leaves it X.
  static const QList<int> columns{1, 2, 3, 4, 5, 6, 7, 9, 10};
  return columns;
}

bool LoadPermRows(core::DbTool& db, const QString& roleStrIndex, int softID, int holder, QList<PermRow>& rows,
                  QString* error) {
  rows.clear();
  // The whole tree in one read; the walk picks the branches below the roots.
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ID, ParentID, OrderNo, Code, Name, PermString From Sys_Roles"));
  if (!rs) return fail(db, QStringLiteral("LoadPerm"), error);
  QHash<int, QList<RoleNode>> children;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    RoleNode n{int(params::WholeNumber(rs->Field(QStringLiteral("ID")))),
               int(params::WholeNumber(rs->Field(QStringLiteral("ParentID")))),
               int(params::WholeNumber(rs->Field(QStringLiteral("OrderNo")))), codeOf(*rs),
               rs->Text(QStringLiteral("Name")), rs->Text(QStringLiteral("PermString"))};
    // Grouping by parent lets the walk fetch a folder's children by key instead of querying once
    // per folder.
    children[n.parent] << n;
  }
  // Equal OrderNo values fall back to the ID, so the rows come out in the same order at each load.
  for (QList<RoleNode>& level : children)
    std::stable_sort(level.begin(), level.end(),
                     [](const RoleNode& a, const RoleNode& b) { return a.order != b.order ? a.order < b.order : a.id < b.id; });
  QSet<int> seen;
  QList<int> roots;
  // Parts that aren't numbers are dropped: "5, x,3" gives the roots 3 and 5 after sorting. If
  // nothing usable remains, root 0 stands for the whole tree.
  for (const QString& part : roleStrIndex.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int id = part.trimmed().toInt(&ok);
    if (ok) roots << id;
  }
  if (roots.isEmpty()) roots << 0;
  std::sort(roots.begin(), roots.end());
  for (int root : roots) {
    // A root is a folder itself: its functions count as below it.
    QList<int> folders;
    if (root != 0) folders << root;
    walk(children, root, softID + 100000, seen, folders, rows);
  }

  // The holder's saved strings, in one query.
  core::RecordsetPtr own =
      db.OpenRecordset(QStringLiteral("Select RoleID, PermString From Sys_Permission Where UserID=? Order By ID"), {holder});
  if (!own) return fail(db, QStringLiteral("LoadPerm"), error);
  QHash<int, QString> saved;
  for (own->MoveFirst(); !own->Eof(); own->MoveNext()) {
    const int role = int(params::WholeNumber(own->Field(QStringLiteral("RoleID"))));
    // The rows arrive in ID order and the first one counts, so among duplicates of a role the
    // lowest ID wins. EnsureUniquePermissions keeps that same row.
    if (!saved.contains(role)) saved.insert(role, own->Text(QStringLiteral("PermString")));
  }
  for (PermRow& r : rows) {
    const auto it = saved.constFind(r.roleID);
    // A role without a saved row keeps the template string from the walk, and its ticks aren't set
    // from it.
    if (it == saved.constEnd()) continue;
    r.saved = true;
    r.permString = *it;
    // Only the letter A sets a tick. For a string starting "AXA", columns 1 and 3 are ticked and
    // column 2 is not.
    for (int k : PermColumns()) r.ticks[k] = r.permString.mid(k - 1, 1) == QLatin1String("A");
  }
  return true;
}

// An empty optional means the read failed, while an empty set means the holder has no report
// rights. Callers must keep the two apart, or a failed read followed by a save would wipe the
// list.
std::optional<QSet<int>> LoadReportRights(core::DbTool& db, int softID, int holder, QString* error) {
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select PermString From Sys_Permission Where UserID=? And RoleID=?"), {holder, softID + 100000});
  if (!rs) {
    fail(db, QStringLiteral("LoadPerm"), error);
    return std::nullopt;
  }
  QSet<int> ids;
  const QString list = rs->Eof() ? QString() : rs->Text(QStringLiteral("PermString"));
  // Skipping empty parts takes care of the bars at both ends: "|7|12|" gives 7 and 12.
  for (const QString& part : list.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int id = part.toInt(&ok);
    if (ok) ids.insert(id);
  }
  return ids;
}

QString PermStringOf(const PermRow& row) {
  // Starts with X everywhere, so positions outside PermColumns lose whatever letter they had. The
  // length has to cover position 10, the highest one written.
  QString s(kPermLength, QLatin1Char('X'));
  for (int k : PermColumns()) {
    // An S is carried over whatever the tick says. With "AS" stored and columns 1 and 3 ticked,
    // the result begins "ASA".
    if (row.permString.mid(k - 1, 1) == QLatin1String("S")) s[k - 1] = QLatin1Char('S');
    else if (row.ticks[k]) s[k - 1] = QLatin1Char('A');
  }
  return s;
}

QString ReportList(const QSet<int>& reports) {
  QList<int> ids(reports.begin(), reports.end());
  // A set has no fixed order, so sorting makes equal sets give equal text: {12, 7} becomes
  // "|7|12|", and an empty set a single bar.
  std::sort(ids.begin(), ids.end());
  QString s = QStringLiteral("|");
  for (int id : ids) s += QString::number(id) + QLatin1Char('|');
  return s;
}

PermHolder SaveHolder(core::DbTool& db, int userID, const QString& userName, int dbVer, int usePermGroup) {
  PermHolder h;
  // With a nonzero usePermGroup the rights are stored under the user directly, and no template is
  // looked up.
  if (usePermGroup != 0) {
    h.holder = userID;
    return h;
  }
  QString templateName;
  h.holder = params::ResolveHolder(db, userID, dbVer, 0, nullptr, &templateName);
  // A different holder means the user's rights come from a template. The refusal then explains
  // where to edit them, and callers must check it before saving, because holder already carries
  // the template's ID.
  if (h.holder != userID)
    h.refusal = QStringLiteral("用户[") + userName + QStringLiteral("]是取了权限模板[") + templateName +
                QStringLiteral("]的权限设置，请对[") + templateName +
                QStringLiteral("]进行权限设置，会自动更改该用户的权限！") + QLatin1Char('\n') +
                QStringLiteral("您也可以去右键选择权限模板选择空模板，不启用权限模板,为该用户单独设置权限！");
  return h;
}

bool SavePermissions(core::DbTool& db, int holder, int softID, const QList<PermRow>& rows, const QSet<int>& reports,
                     QString* error) {
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return fail(db, QStringLiteral("SavePermission"), error);
  // Stops at the first failure and returns before the commit, so a half-written set isn't
  // committed.
  for (const PermRow& r : rows)
    if (!writeRow(db, holder, r.roleID, PermStringOf(r), false)) return fail(db, QStringLiteral("SavePermission"), error);
  if (!writeRow(db, holder, softID + 100000, ReportList(reports), true) || !tx.Commit())
    return fail(db, QStringLiteral("SavePermission"), error);
  return true;
}

bool HasUniquePermissions(core::DbTool& db) {
  // Postgres folds unquoted names to lower case when the index is created, so both sides are
  // compared in lower case.
  const QString name = QString::fromLatin1(kPermUniqueIndex).toLower();
  const QVariant n =
      db.engine() == core::Engine::Postgres
          ? db.Scalar(QStringLiteral("Select Count(*) From pg_indexes Where lower(indexname)=?"), {name})
          : db.Scalar(QStringLiteral("Select Count(*) From sqlite_master Where type='index' And lower(name)=?"), {name});
  return n.toInt() > 0;
}

bool EnsureUniquePermissions(core::DbTool& db, QString* error) {
  if (HasUniquePermissions(db)) return true;
  core::ScopedTransaction tx(db);
  // The duplicates have to go first, as a unique index can't be created while a user and role pair
  // occurs twice. The row with the lowest ID of each pair survives.
  if (!tx.ok() ||
      !db.Execute(QStringLiteral("Delete From Sys_Permission Where ID Not In "
                                 "(Select Min(ID) From Sys_Permission Group By UserID, RoleID)")) ||
      !db.Execute(QStringLiteral("Create Unique Index %1 On Sys_Permission (UserID, RoleID)")
                      .arg(QString::fromLatin1(kPermUniqueIndex))) ||
      !tx.Commit())
    return fail(db, QStringLiteral("EnsureUniquePermissions"), error);
  return true;
}

bool CopyRights(core::DbTool& db, int fromHolder, int toHolder, QString* error) {
  // Needed because the delete below would otherwise remove the very rows that are to be copied.
  if (fromHolder == toHolder) return true;
  core::ScopedTransaction tx(db);
  // Clearing the target first makes the result an exact copy, without leftover roles the source
  // doesn't have. Both UserID and PermID are set to the target, so its rows refer to itself and
  // not to the source.
  if (!tx.ok() || !db.Execute(QStringLiteral("Delete From Sys_Permission Where UserID=?"), {toHolder}) ||
      !db.Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString, IsRpt, PermID) "
                                 "Select ?, RoleID, PermString, IsRpt, ? From Sys_Permission Where UserID=?"),
                  {toHolder, toHolder, fromHolder}) ||
      !tx.Commit())
    return fail(db, QStringLiteral("ProcPermCopyPaste"), error);
  return true;
}

}  // namespace admin
