/*
 * Ticks nodes of a group tree and keeps the ticked groups as one string per holder and role in
 * Sys_Permission. SelectTree and CheckNode change ticks in the tree only; LoadUserGroupPerm sets
 * them from the stored string, and SaveUserGroupPerm writes back what TickedIDList collects.
 * Reading and writing rely on the same string format, so a change to the bars must be made on both
 * sides.
 */
#include "dictionaries/mdlIndexScope.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"

namespace dictionaries::mdlIndex {

namespace {

const core::ModuleLog kIndexScopeLog("mdlIndex");

// Group nodes only: placeholders and item nodes carry no group ID.
bool isScopeNode(const Node* n) { return !IndexTree::IsDummy(n) && IndexTree::IsGroupKey(IndexTree::Key(n)); }

}  // namespace

void SelectTree(IndexTree& tree, const QString& command) {
  const QString c = command.toLower();
  if (c != QLatin1String("selall") && c != QLatin1String("unselall") && c != QLatin1String("unsel")) return;
  for (Node* n : tree.AllNodes()) {
    if (!n->isCheckable()) continue;
    const bool on = c == QLatin1String("selall") ? true : c == QLatin1String("unselall") ? false : !IndexTree::Checked(n);
    IndexTree::SetChecked(n, on);
  }
}

// The state goes one level down and no further. Ticking 7 below 3 ticks 3 as well, but unticking 7
// leaves 3 ticked, since other groups below it may still be chosen.
void CheckNode(IndexTree& tree, Node* node) {
  Q_UNUSED(tree);
  if (!node) return;
  const bool on = IndexTree::Checked(node);
  for (Node* child : IndexTree::Children(node))
    if (child->isCheckable()) IndexTree::SetChecked(child, on);
  if (!on) return;
  for (Node* up = IndexTree::Parent(node); up; up = IndexTree::Parent(up))
    if (up->isCheckable()) IndexTree::SetChecked(up, true);
}

QString TickedIDList(const IndexTree& tree) {
  // The leading bar gives the first ID a bar on both sides too, which the search in
  // LoadUserGroupPerm relies on.
  QString s = QStringLiteral("|");
  for (const Node* n : tree.AllNodes())
    if (isScopeNode(n) && IndexTree::Checked(n)) s += QString::number(IndexTree::NodeID(n)) + QLatin1Char('|');
  return s;
}

bool LoadUserGroupPerm(IndexTree& tree, core::DbTool& db, int holder, int roleID) {
  core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select PermString From Sys_Permission Where UserID=? And RoleID=?"), {holder, roleID});
  if (!rs) {
    kIndexScopeLog.Error(QStringLiteral("LoadUserGroupPerm"), db.LastError());
    return false;
  }
  const QString s = rs->Eof() ? QString() : rs->Text(QStringLiteral("PermString"));
  for (Node* n : tree.AllNodes()) {
    if (!n->isCheckable()) continue;
    // The ID between two bars: 1 is never ticked by 11 or 21.
    const bool on = isScopeNode(n) &&
                    s.contains(QLatin1Char('|') + QString::number(IndexTree::NodeID(n)) + QLatin1Char('|'));
    IndexTree::SetChecked(n, on);
  }
  return true;
}

bool SaveUserGroupPerm(const IndexTree& tree, core::DbTool& db, int holder, int roleID, QString* error) {
  const QString list = TickedIDList(tree);
  auto fail = [&] {
    const QString why = db.LastError();
    kIndexScopeLog.Error(QStringLiteral("SaveUserGroupPerm"), why);
    if (error) *error = why;
    return false;
  };
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return fail();
  if (!db.Execute(QStringLiteral("Update Sys_Permission Set PermString=?, PermID=UserID Where UserID=? And RoleID=?"),
                  {list, holder, roleID}))
    return fail();
  // No updated row means the holder has none for this role yet, so one is added within the same
  // transaction. PermID takes the holder's number in both statements.
  if (db.RowsAffected() == 0 &&
      !db.Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString, PermID) Values (?, ?, ?, ?)"),
                  {holder, roleID, list, holder}))
    return fail();
  if (!tx.Commit()) return fail();
  return true;
}

}  // namespace dictionaries::mdlIndex
