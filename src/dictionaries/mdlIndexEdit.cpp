/*
 * Applies the user's edits of a group tree to the database table named by tree.Tag() and then to
 * the nodes on screen. An edit settles rights, refusals and prompts first, writes to the table,
 * and touches the tree only once the write has succeeded. addGroup, movableNode and renamableNode
 * hold checks that the public functions share; writeOrder and renameMembers run inside a
 * transaction opened by their caller. Later edits read a node's row ID from its key and its depth
 * from its tag, so adding a node or changing its level must set the tag as well.
 */
#include "dictionaries/mdlIndexEdit.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "dictionaries/mdlIndex.h"
#include "dictionaries/mdlIndexTree.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"

namespace dictionaries::mdlIndex {

namespace {

const core::ModuleLog kLog(QStringLiteral("mdlIndex"));

// Both denial messages end with this hint; its leading blank line sets it apart from the sentence
// before.
const QString kPermTail = QStringLiteral("\n\n您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

void warn(const QString& text) { platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Warning); }

// True means the edit must stop and the user has already been warned, so callers return without a
// message of their own. With no operDenied callback set, nothing is asked and the edit goes on.
bool denied(const EditServices& svc, int oper, bool move = false) {
  if (!svc.operDenied || !svc.operDenied(kGroupCommand, oper)) return false;
  warn(move ? MoveDeniedMessage(svc.userName) : DeniedMessage(svc.userName));
  return true;
}

// SQL can bind values but not table names, so the name goes into the statement text and has to
// pass the identifier check first. An empty result means the tag is not usable, and the caller
// must stop before building any SQL.
QString quotedTable(const IndexTree& tree) {
  return core::DbTool::IsValidIdentifier(tree.Tag()) ? core::DbTool::QuoteIdentifier(tree.Tag()) : QString();
}

// The depth sits in the node's tag: AddRootGroup writes 0, LoadIndex writes 1 for its top nodes
// and one more per level below. Code that moves a node to another depth must write the tag again,
// as IndexMoveLevel does.
qint64 levelOf(const Node* node) { return IndexTree::NodeID(IndexTree::NodeTag(node).toString()); }

bool isGroup(const Node* node) { return IndexTree::IsGroupKey(IndexTree::Key(node)); }

// The group nodes under `parent` (top level when null), in tree order.
QList<Node*> groupsUnder(const IndexTree& tree, Node* parent) {
  QList<Node*> out;
  for (Node* n : parent ? IndexTree::Children(parent) : tree.TopNodes())
    if (isGroup(n)) out << n;
  return out;
}

// OrderNo of `ids` in that order: from 1 at the top level, from 0 below a parent.
bool writeOrder(core::DbTool& db, const QString& table, const QList<qint64>& ids, bool topLevel) {
  // IDs 7, 3, 9 get OrderNo 1, 2, 3 at the top level and 0, 1, 2 below a parent. The first failed
  // update ends the loop with earlier rows already written, so the caller must hold a transaction
  // and leave without Commit on false.
  int k = topLevel ? 1 : 0;
  for (qint64 id : ids)
    if (!db.Execute(QStringLiteral("Update %1 Set OrderNo =? Where ID =?").arg(table), {k++, id})) return false;
  return true;
}

QList<qint64> idsOf(const QList<Node*>& nodes) {
  QList<qint64> ids;
  for (const Node* n : nodes) ids << IndexTree::NodeID(n);
  return ids;
}

bool hasColumn(core::DbTool& db, const QString& table, const QString& column) {
  for (const QString& c : db.TableColumns(table))
    if (c.compare(column, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Members of group `id` in `memberTable` follow a rename (GroupName, by the
// group's ID: another group may carry the old name).
bool renameMembers(core::DbTool& db, const QString& memberTable, qint64 id, const QString& name) {
  // Without a member table nothing has to follow the rename, which counts as success.
  if (memberTable.isEmpty()) return true;
  if (!core::DbTool::IsValidIdentifier(memberTable)) return false;
  // A member table that lacks either column has no copy of the group name to update by ID. That is
  // success as well; false here would stop the whole rename.
  if (!hasColumn(db, memberTable, QStringLiteral("GroupName")) || !hasColumn(db, memberTable, QStringLiteral("GroupID")))
    return true;
  return db.Execute(QStringLiteral("Update %1 Set GroupName =? Where GroupID =?")
                        .arg(core::DbTool::QuoteIdentifier(memberTable)),
                    {name, id});
}

// The selected group a move may take (never the window's root "0K"); null
// otherwise.
Node* movableNode(IndexTree& tree, const EditServices& svc, const QString& procedure) {
  // Rights come before the selection, so a user without them is warned even when no node is
  // selected. An empty selection is only logged, and a node of the wrong kind gives null silently.
  if (denied(svc, 3, true)) return nullptr;
  Node* node = tree.SelectedItem();
  if (!node) {
    kLog.Error(procedure, QString(), QStringLiteral("no node selected"));
    return nullptr;
  }
  if (IndexTree::Key(node) == QLatin1String("0K") || !isGroup(node)) return nullptr;
  return node;
}

// The selected group a rename may take (never a level-0 root); null otherwise.
Node* renamableNode(IndexTree& tree, const EditServices& svc, const QString& procedure) {
  if (denied(svc, 3)) return nullptr;
  Node* node = tree.SelectedItem();
  if (!node) {
    kLog.Error(procedure, QString(), QStringLiteral("no node selected"));
    return nullptr;
  }
  // Refused by depth and not by key: the root row made by AddRootGroup has a real ID in its key,
  // and its tag 0 is what marks it.
  if (levelOf(node) == 0 || !isGroup(node)) return nullptr;
  return node;
}

// Shared body of IndexAdd and IndexAddEx; `procedure` only names the caller in the log. It finds
// the parent, asks for code and name, checks the name, then inserts the row and renumbers in one
// transaction before the node appears. Null stands for a denial, a cancelled prompt and a failure
// alike.
Node* addGroup(IndexTree& tree, core::DbTool& db, int mode, const EditServices& svc, const QString& procedure) {
  if (denied(svc, 2)) return nullptr;
  if (tree.Count() == 0) return AddRootGroup(tree, db);
  Node* selected = tree.SelectedItem();
  Node* parent = nullptr;
  if (mode == 1) {
    // With nothing selected the first top node serves as parent; the empty tree was handled above.
    parent = selected ? selected : tree.TopNodes().value(0);
  } else {
    if (!selected) {
      kLog.Error(procedure, QString(), QStringLiteral("no node selected"));
      return nullptr;
    }
    // A sibling is a child of the selected node's parent, so from here on both modes run the same
    // way. A top node has no parent and is refused.
    parent = IndexTree::Parent(selected);
    if (!parent) {
      warn(QStringLiteral("该节点为根节点，不能增加同级节点！"));
      return nullptr;
    }
  }
  const QString table = quotedTable(tree);
  if (table.isEmpty()) {
    kLog.Error(procedure, tree.Tag(), QStringLiteral("not a table name"));
    return nullptr;
  }
  const qint64 parentId = IndexTree::NodeID(parent);
  QString parentRelKey, parentCode;
  // A tree whose top node stands for the whole table ("0K", no row of its
  // own) takes groups of the top level under it.
  if (parentId != 0) {
    const auto prs = db.OpenRecordset(QStringLiteral("Select * From %1 Where ID=?").arg(table), {parentId});
    if (!prs) {
      kLog.Error(procedure, QString(), db.LastError());
      return nullptr;
    }
    // The parent's row may have gone since the tree was loaded; no group may be attached to it
    // then.
    if (prs->RecordCount() <= 0) return nullptr;
    prs->MoveFirst();
    parentRelKey = prs->Text(QStringLiteral("RelKey"));
    parentCode = prs->Text(QStringLiteral("Code"));
  }
  // The parent's code is offered as a start for the new one. A missing callback acts like a
  // cancelled prompt.
  const auto typed = svc.inputCodeName ? svc.inputCodeName(QStringLiteral("分组维护"), parentCode, QString())
                                       : std::optional<core::CodeName>();
  if (!typed) return nullptr;
  const QString code = typed->code.trimmed();
  const QString name = typed->name.trimmed();
  if (name.isEmpty()) {
    warn(QStringLiteral("分组名称不能为空！"));
    return nullptr;
  }
  // The search covers the whole table and not just the siblings, so a name used under another
  // parent is refused too.
  const auto same = db.OpenRecordset(QStringLiteral("Select ID From %1 Where Name=?").arg(table), {name});
  if (!same) {
    kLog.Error(procedure, QString(), db.LastError());
    return nullptr;
  }
  if (same->RecordCount() > 0) {
    warn(QStringLiteral("分组[") + name + QStringLiteral("]已经存在，请重新输入！"));
    return nullptr;
  }
  // A branch never opened shows its placeholder: its rows are not in the tree
  // yet, so the new group goes after them and joins them when it is opened.
  const bool loaded = !tree.Find(GetDummyNodeKey(IndexTree::Key(parent)));
  const QList<Node*> siblings = groupsUnder(tree, parent);
  const QStringList columns = db.TableColumns(tree.Tag());
  auto has = [&](const char* c) { return columns.contains(QString::fromLatin1(c), Qt::CaseInsensitive); };

  // Opened only after the prompt and the checks, so no transaction waits while the user types.
  // GetNextID runs inside it, together with the insert that uses the ID.
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return nullptr;
  const qint64 id = GetNextID(&db, tree.Tag());
  if (id == 0) return nullptr;
  // The new group goes last. With three loaded siblings it gets 3, since numbering below a parent
  // starts at 0; for an unopened branch the count of child rows in the table plays the same part.
  qint64 orderNo = siblings.size();
  if (!loaded) {
    const QVariant n = db.Scalar(QStringLiteral("Select Count(*) From %1 Where ParentID=?").arg(table), {parentId});
    orderNo = n.toLongLong();
  }
  QStringList cols{QStringLiteral("ID"), QStringLiteral("ParentID"), QStringLiteral("Code"), QStringLiteral("Name")};
  QVariantList values{id, parentId, code, name};
  // RelKey grows by a comma and the new ID: under a parent with ",1" the ID 7 gets ",1,7", and
  // under a top node without a row of its own just ",7".
  if (has("RelKey")) {
    cols << QStringLiteral("RelKey");
    values << parentRelKey + QLatin1Char(',') + QString::number(id);
  }
  if (has("OrderNo")) {
    cols << QStringLiteral("OrderNo");
    values << orderNo;
  }
  // One mark per column, so a column added to `cols` needs its value added to `values` at the same
  // place.
  QStringList marks;
  for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
  bool ok = id > 0 && db.Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                                     .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                                 values);
  // Renumbers the siblings from 0 in tree order with the new group last, which also closes gaps in
  // the numbers. An unopened branch is left out, because its siblings are not in the tree to be
  // listed.
  if (ok && loaded && has("OrderNo")) ok = writeOrder(db, table, idsOf(siblings) << id, false);
  if (!ok || !tx.Commit()) {
    kLog.Error(procedure, name, db.LastError());
    return nullptr;
  }
  // In an unopened branch the node stands beside the placeholder until loadLevel opens the branch,
  // finds this key and moves the node into order. That match needs the key to be the ID followed
  // by K.
  Node* node = tree.Add(parent, QString::number(id) + QLatin1Char('K'), name, 1, 2, levelOf(parent) + 1);
  if (node) tree.SetSelectedItem(node);
  return node;
}

}  // namespace

// The header uses this as a default argument, which C++ evaluates at each call, so the user name
// is the one current at that call. The rights are asked only when an edit needs them.
EditServices DefaultEditServices() {
  EditServices svc;
  svc.operDenied = [](int command, int oper) { return params::mdlSystem::IsOperDenied(command, oper); };
  svc.inputCodeName = [](const QString& caption, const QString& code, const QString& name) {
    return core::Session().InputCodeName(nullptr, caption, code, name);
  };
  svc.userName = params::gUserName;
  return svc;
}

QString DeniedMessage(const QString& userName) {
  return QStringLiteral("用户") + userName + QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！") + kPermTail;
}

QString MoveDeniedMessage(const QString& userName) {
  return QStringLiteral("用户") + userName +
         QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限,需要有分组管理修改权限！") + kPermTail;
}

// Differs from IndexAddEx only in the procedure name that reaches the log.
Node* IndexAdd(IndexTree& tree, core::DbTool& db, int mode, const EditServices& svc) {
  return addGroup(tree, db, mode, svc, QStringLiteral("IndexAdd"));
}

Node* IndexAddEx(IndexTree& tree, core::DbTool& db, int mode, const EditServices& svc) {
  return addGroup(tree, db, mode, svc, QStringLiteral("IndexAddEx"));
}

// The row gets ParentID 0 and an empty code. Checking the right to add is left to the caller, as
// addGroup does before it comes here.
Node* AddRootGroup(IndexTree& tree, core::DbTool& db, const QList<QPair<QString, QVariant>>& extra) {
  const QString table = quotedTable(tree);
  if (table.isEmpty()) return nullptr;
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return nullptr;
  const qint64 id = GetNextID(&db, tree.Tag());
  if (id == 0) return nullptr;
  QStringList cols{QStringLiteral("ID"), QStringLiteral("ParentID"), QStringLiteral("Code"), QStringLiteral("Name")};
  QVariantList values{id, 0, QString(), QStringLiteral("所有")};
  for (const auto& [column, value] : extra) {
    // A column with an unusable name is dropped together with its value, which keeps columns,
    // marks and values in step.
    if (!core::DbTool::IsValidIdentifier(column)) continue;
    cols << core::DbTool::QuoteIdentifier(column);
    values << value;
  }
  QStringList marks;
  for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
  // The tests run left to right: no insert without a positive ID, no commit without a successful
  // insert.
  if (id <= 0 ||
      !db.Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                      .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                  values) ||
      !tx.Commit()) {
    kLog.Error(QStringLiteral("AddRootGroup"), tree.Tag(), db.LastError());
    return nullptr;
  }
  // Tag 0 puts the node at depth 0, which IndexDel, IndexHide and renamableNode refuse.
  return tree.Add(nullptr, QString::number(id) + QLatin1Char('K'), QStringLiteral("所有"), 1, 2, 0);
}

// The refusals and the confirmation come before the transaction. A group at depth 1 has a message
// of its own unless `rootDeletable` allows it; it must then pass the same test for sub-groups as a
// deeper one.
bool IndexDel(IndexTree& tree, core::DbTool& db, const QString& memberTable, bool enabled, bool rootDeletable,
              const EditServices& svc, const QString& linkColumn) {
  if (denied(svc, 4)) return false;
  Node* node = tree.SelectedItem();
  if (!node || !isGroup(node)) return false;
  const qint64 level = levelOf(node);
  if (level == 1 && !rootDeletable) {
    warn(QStringLiteral("根目录不能删除！"));
    return false;
  }
  const QString table = quotedTable(tree);
  if (table.isEmpty()) return false;
  const qint64 id = IndexTree::NodeID(node);
  // A branch not opened yet may still hold sub-groups: ask the table too.
  const QVariant rowsBelow = db.Scalar(QStringLiteral("Select Count(*) From %1 Where ParentID=?").arg(table), {id});
  // A count that could not be read is treated as having children, so a failed query blocks the
  // delete and cannot leave sub-groups without a parent.
  const bool hasChildren = !groupsUnder(tree, node).isEmpty() || !rowsBelow.isValid() || rowsBelow.toLongLong() > 0;
  if (level == 0 || hasChildren || !enabled) {
    warn(QStringLiteral("不能删除此目录,请先删除该目录的子目录!\n\n"));
    return false;
  }
  if (platform::MsgBox(QStringLiteral("确实要删除分组：\n\n") + IndexTree::Text(node) +
                           QStringLiteral("吗？删除后该分组所属的信息将会转移到所有分组下！"),
                       platform::Buttons::OkCancel, platform::Icon::Question) != platform::Ok)
    return false;
  // Both names end up in the SQL text, so they are checked before the group's row is touched.
  if (!memberTable.isEmpty() &&
      (!core::DbTool::IsValidIdentifier(memberTable) || !core::DbTool::IsValidIdentifier(linkColumn))) {
    kLog.Error(QStringLiteral("IndexDel"), memberTable, QStringLiteral("not a table or column name"));
    return false;
  }
  core::ScopedTransaction tx(db);
  bool ok = tx.ok() && db.Execute(QStringLiteral("Delete From %1 Where ID =?").arg(table), {id});
  // For group 12 linked by GroupID this sets GroupID to 0 where it is 12. It shares the
  // transaction with the delete, so no member is left pointing to a group that is gone.
  if (ok && !memberTable.isEmpty())
    ok = db.Execute(QStringLiteral("Update %1 Set %2=0 where %2=?")
                        .arg(core::DbTool::QuoteIdentifier(memberTable), core::DbTool::QuoteIdentifier(linkColumn)),
                    {id});
  if (!ok || !tx.Commit()) {
    // Read once, so the log and the warning give the same reason.
    const QString error = db.LastError();
    kLog.Error(QStringLiteral("IndexDel"), IndexTree::Text(node), error);
    warn(QStringLiteral("分组[") + IndexTree::Text(node) + QStringLiteral("]删除失败！\n\n") + error);
    return false;
  }
  tree.Remove(node);
  return true;
}

// Depths 0 and 1 are refused, as is a group with sub-groups in the tree. A flag other than 1 is
// written as 0.
bool IndexHide(IndexTree& tree, core::DbTool& db, int flag) {
  Node* node = tree.SelectedItem();
  if (!node || !isGroup(node)) return false;
  const qint64 level = levelOf(node);
  if (level == 1) {
    warn(QStringLiteral("根目录不能隐藏！"));
    return false;
  }
  if (level == 0 || !groupsUnder(tree, node).isEmpty()) {
    warn(QStringLiteral("不能隐藏此目录,请先删隐藏该目录的子目录!\n\n"));
    return false;
  }
  if (platform::MsgBox(QStringLiteral("确实要隐藏分组：\n\n") + IndexTree::Text(node) +
                           QStringLiteral("吗？隐藏后该分组所属的信息将会转移到所有分组下！"),
                       platform::Buttons::OkCancel, platform::Icon::Question) != platform::Ok)
    return false;
  const QString table = quotedTable(tree);
  if (table.isEmpty()) return false;
  if (!db.Execute(QStringLiteral("Update  %1 Set IsHide=? Where ID =?").arg(table),
                  {flag == 1 ? 1 : 0, IndexTree::NodeID(node)})) {
    kLog.Error(QStringLiteral("IndexHide"), IndexTree::Text(node), db.LastError());
    return false;
  }
  // The row stays in the table with IsHide set; only the node goes.
  if (flag == 1) tree.Remove(node);
  return true;
}

bool IndexReName(IndexTree& tree, core::DbTool& db, const QString& memberTable, const EditServices& svc) {
  Node* node = renamableNode(tree, svc, QStringLiteral("IndexReName"));
  if (!node) return false;
  const QString table = quotedTable(tree);
  if (table.isEmpty()) return false;
  const qint64 id = IndexTree::NodeID(node);
  // The current row fills the prompt, and a group whose row has gone cannot be renamed.
  const auto rs = db.OpenRecordset(QStringLiteral("Select * From %1 Where ID=?").arg(table), {id});
  if (!rs || rs->RecordCount() <= 0) return false;
  rs->MoveFirst();
  // A table without a Code column gets the shorter update, and a code typed into the prompt is
  // dropped.
  const bool hasCode = rs->HasField(QStringLiteral("Code"));
  const auto typed = svc.inputCodeName
                         ? svc.inputCodeName(QStringLiteral("分组维护"), rs->Text(QStringLiteral("Code")),
                                             rs->Text(QStringLiteral("Name")))
                         : std::optional<core::CodeName>();
  if (!typed) return false;
  const QString name = typed->name.trimmed();
  if (name.isEmpty()) return false;
  core::ScopedTransaction tx(db);
  bool ok = tx.ok();
  if (ok && hasCode)
    ok = db.Execute(QStringLiteral("Update %1 Set Name =?, Code =? Where ID =?").arg(table),
                    {name, typed->code.trimmed(), id});
  else if (ok)
    ok = db.Execute(QStringLiteral("Update %1 Set Name =? Where ID =?").arg(table), {name, id});
  // Runs in the same transaction, so the group and its members' copies of the name change together
  // or not at all.
  if (ok) ok = renameMembers(db, memberTable, id, name);
  if (!ok || !tx.Commit()) {
    kLog.Error(QStringLiteral("IndexReName"), name, db.LastError());
    return false;
  }
  IndexTree::SetText(node, name);
  return true;
}

bool IndexReNameEx(IndexTree& tree, core::DbTool& db, const QString& memberTable, const EditServices& svc) {
  Node* node = renamableNode(tree, svc, QStringLiteral("IndexReNameEx"));
  if (!node) return false;
  const QString table = quotedTable(tree);
  if (table.isEmpty()) return false;
  const qint64 id = IndexTree::NodeID(node);
  const QString text = IndexTree::Text(node);
  // A tree that shows codes shows "code|name": only the stored name is
  // offered and written, the shown prefix stays on the node.
  const QString stored = db.Scalar(QStringLiteral("Select Name From %1 Where ID =?").arg(table), {id}).toString();
  QString prefix, current;
  // Text "01|Nord" with the stored name "Nord" splits into the prefix "01|" and the name "Nord".
  // The separator does not matter here, since the cut is made by the length of the stored name.
  if (!stored.isEmpty() && text.endsWith(stored) && text != stored) {
    prefix = text.left(text.size() - stored.size());
    current = stored;
  } else {
    // Otherwise the first dot decides: "01.Nord" gives the prefix "01." and the name "Nord", and a
    // text without a dot is offered whole.
    const int dot = text.indexOf(QLatin1Char('.'));
    prefix = dot >= 0 ? text.left(dot + 1) : QString();
    current = dot >= 0 ? text.mid(dot + 1) : text;
  }
  const auto typed = platform::InputBox(QStringLiteral("请输入目录 [") + current + QStringLiteral("] 的新名称："), QString(),
                                        current);
  if (!typed || typed->isEmpty()) return false;
  core::ScopedTransaction tx(db);
  bool ok = tx.ok() && db.Execute(QStringLiteral("Update %1 Set Name =? Where ID =?").arg(table), {*typed, id});
  if (ok) ok = renameMembers(db, memberTable, id, *typed);
  if (!ok || !tx.Commit()) {
    kLog.Error(QStringLiteral("IndexReNameEx"), *typed, db.LastError());
    return false;
  }
  // The prefix is put back for display only; the table received the bare name.
  IndexTree::SetText(node, prefix + *typed);
  return true;
}

// Takes the order the tree shows now, so a caller that moves nodes must do so first. A node
// without a parent means the top level.
bool RenumberSiblings(IndexTree& tree, Node* node, core::DbTool& db) {
  if (!node) return false;
  const QString table = quotedTable(tree);
  if (table.isEmpty()) return false;
  Node* parent = IndexTree::Parent(node);
  core::ScopedTransaction tx(db);
  if (!tx.ok() || !writeOrder(db, table, idsOf(groupsUnder(tree, parent)), parent == nullptr)) return false;
  return tx.Commit();
}

bool IndexMove(IndexTree& tree, core::DbTool& db, int direction, const EditServices& svc) {
  Node* node = movableNode(tree, svc, QStringLiteral("IndexMove"));
  if (!node) return false;
  Node* parent = IndexTree::Parent(node);
  QList<Node*> siblings = groupsUnder(tree, parent);
  // Positions count groups only, so `at` and `to` are not tree rows; the row to move to is taken
  // from the anchor node.
  const int at = int(siblings.indexOf(node));
  const int to = direction <= 0 ? at - 1 : at + 1;
  if (to < 0 || to >= siblings.size()) {
    kLog.Error(QStringLiteral("IndexMove"), IndexTree::Text(node), QStringLiteral("no sibling to pass"));
    return false;
  }
  // Fetched before the list is reordered, since afterwards index `to` holds the moved node itself.
  // When B moves down in A, B, C, `at` is 1, `to` is 2, the anchor is C and the list is written as
  // A, C, B.
  Node* anchor = siblings[to];
  siblings.move(at, to);
  const QString table = quotedTable(tree);
  if (table.isEmpty()) return false;
  core::ScopedTransaction tx(db);
  if (!tx.ok() || !writeOrder(db, table, idsOf(siblings), parent == nullptr) || !tx.Commit()) {
    kLog.Error(QStringLiteral("IndexMove"), IndexTree::Text(node), db.LastError());
    return false;
  }
  // Taking the node out first leaves the anchor's row where the node goes.
  tree.Relocate(node, parent, anchor->row());
  // Edits act on the selected node, so a repeated move takes the same group again.
  tree.SetSelectedItem(node);
  return true;
}

bool IndexMoveLevel(IndexTree& tree, core::DbTool& db, int direction, const EditServices& svc) {
  Node* node = movableNode(tree, svc, QStringLiteral("IndexMoveLevel"));
  if (!node) return false;
  Node* parent = IndexTree::Parent(node);
  Node* newParent = nullptr;
  int row = -1;
  qint64 newParentId = 0;
  qint64 shift = 0;
  if (direction <= 0) {
    const QList<Node*> siblings = groupsUnder(tree, parent);
    const int at = int(siblings.indexOf(node));
    // The group just before becomes the new parent, so the first group cannot move in.
    if (at <= 0) {
      kLog.Error(QStringLiteral("IndexMoveLevel"), IndexTree::Text(node), QStringLiteral("no previous sibling"));
      return false;
    }
    newParent = siblings[at - 1];
    newParentId = IndexTree::NodeID(newParent);
    shift = 1;
  } else {
    // A top node has nothing to move out of. A child of a top node can: its new parent is then
    // null and its ParentID becomes 0.
    if (!parent) return false;
    newParent = IndexTree::Parent(parent);
    newParentId = newParent ? IndexTree::NodeID(newParent) : 0;
    // The row right after the old parent, so the group appears next to it; a move in leaves `row`
    // at -1.
    row = parent->row() + 1;
    shift = -1;
  }
  const QString table = quotedTable(tree);
  if (table.isEmpty()) return false;
  // A single statement, so no transaction is opened around it. OrderNo is not part of it;
  // RenumberSiblings writes that from the tree order.
  if (!db.Execute(QStringLiteral("Update %1 Set ParentID=? Where ID =?").arg(table),
                  {newParentId, IndexTree::NodeID(node)})) {
    kLog.Error(QStringLiteral("IndexMoveLevel"), IndexTree::Text(node), db.LastError());
    return false;
  }
  if (!tree.Relocate(node, newParent, row)) return false;
  // Levels follow the new place: the node one deeper or shallower, its
  // groups one below their parent.
  std::function<void(Node*, qint64)> relevel = [&](Node* n, qint64 level) {
    IndexTree::SetNodeTag(n, level);
    for (Node* c : IndexTree::Children(n))
      if (isGroup(c)) relevel(c, level + 1);
  };
  // A group at depth 2 that moves in gets 3 and its sub-groups 4; moving out gives 1 and 2. The
  // old tag is read here, before relevel overwrites it.
  relevel(node, levelOf(node) + shift);
  tree.SetSelectedItem(node);
  return true;
}

int IndexDragOver(IndexTree& tree, Node* target, const std::optional<DragSource>& source, int effect) {
  if (!target) {
    tree.SetDropHighlight(nullptr);
    return 0;
  }
  bool allowed = IndexTree::Key(target) != IndexTree::Key(tree.SelectedItem());
  // Returns before the highlight is touched: without a source the effect passed in stands.
  if (!source) return effect;
  // A drop needs rows of a record grid with a data row current, and the node "0K" takes none.
  if (!source->recordGrid || source->headerRowCurrent || IndexTree::Key(target) == QLatin1String("0K")) allowed = false;
  tree.SetDropHighlight(allowed ? target : nullptr);
  return allowed ? 2 : 0;
}

}  // namespace dictionaries::mdlIndex
