/*
 * Fills a group tree from the table named by tree.Tag() and answers lookups on the tree and its
 * table. LoadIndex and LoadIndexEx load one level per call through loadLevel: a node that can be
 * opened carries a placeholder child, which is traded for the real rows on opening. LoadIndexAll
 * instead reads the table once and builds the levels from memory, and LoadIndexChild hangs item
 * rows under a group. FindNodeByDB joins lookup and loading by opening a row's ancestors from the
 * top down. Lookups depend on the key format, the ID followed by K for a group.
 */
#include "dictionaries/mdlIndexTree.h"

#include <QHash>
#include <QSet>

#include "core/ModuleLog.h"
#include "core/SeamRegistry.h"
#include "core/db/DbTool.h"
#include "params/AccountSession.h"

namespace dictionaries::mdlIndex {

namespace {

const core::ModuleLog kIndexTreeLog(QStringLiteral("mdlIndex"));
// SetGoodsItemOrder installs the source, and LoadIndexChild asks it for the sort order of the
// table pub_cjb.
core::Seam<ItemOrderSource> gGoodsOrder("dictionaries", "SetGoodsItemOrder");

// A level's rows: the condition after Where and its bound values.
struct Level {
  // Each ? in `cond` takes the next entry of `values`, so both must be extended in the same order.
  QString cond;
  QVariantList values;
};

// The whole numbers of a comma list; other pieces are left out.
QList<qint64> idList(const QString& text) {
  // The text "3, x,7" gives 3 and 7.
  QList<qint64> ids;
  for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 v = piece.trimmed().toLongLong(&ok);
    if (ok) ids << v;
  }
  return ids;
}

void addIdFilter(Level& level, const QString& strIDs) {
  // Blank text means no filter. Text without a single number must match nothing, hence 1=0;
  // dropping the filter there would show every row. "3,7" adds And ID In (?,?) with 3 and 7 bound.
  if (strIDs.trimmed().isEmpty()) return;
  const QList<qint64> ids = idList(strIDs);
  if (ids.isEmpty()) {
    level.cond += QStringLiteral(" And 1=0");
    return;
  }
  QStringList marks;
  for (qint64 id : ids) {
    marks << QStringLiteral("?");
    level.values << id;
  }
  level.cond += QStringLiteral(" And ID In (%1)").arg(marks.join(QLatin1Char(',')));
}

// The table of the tree, quoted; empty (and logged) when the tag is no table name.
QString tableOf(const IndexTree& tree, const QString& procedure) {
  if (!core::DbTool::IsValidIdentifier(tree.Tag())) {
    kIndexTreeLog.Error(procedure, QStringLiteral("ndParent strTableName=") + tree.Tag(), QStringLiteral("not a table name"));
    return {};
  }
  return core::DbTool::QuoteIdentifier(tree.Tag());
}

// Removes the placeholder of `parent`; false when the branch is loaded already.
bool takePlaceholder(IndexTree& tree, Node* parent) {
  Node* dummy = tree.Find(GetDummyNodeKey(IndexTree::Key(parent)));
  // The placeholder is the mark of an unopened branch. A node that never got one, such as a
  // childless group in LoadIndex, counts as loaded and is not queried.
  if (!dummy || IndexTree::Parent(dummy) != parent) return false;
  tree.Remove(dummy);
  return true;
}

// The key is derived from the parent's key, so takePlaceholder and addGroup can look the
// placeholder up directly.
void addPlaceholder(IndexTree& tree, Node* node) {
  tree.Add(node, GetDummyNodeKey(IndexTree::Key(node)), QString(), 0, 0);
}

// Parents among the rows of a level that have children: one query per level.
std::optional<QSet<qint64>> parentsWithChildren(core::DbTool& db, const QString& table, const Level& level) {
  // The inner query picks the rows of the level by its own condition. That condition appears once,
  // so its values are bound once. No value returned means the query failed; an empty set means no
  // row has children.
  const QString sql = QStringLiteral("Select Distinct ParentID From %1 Where ParentID In (Select ID From %1 Where %2)")
                          .arg(table, level.cond);
  const auto rs = db.OpenRecordset(sql, level.values);
  if (!rs) return std::nullopt;
  QSet<qint64> out;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) out.insert(rs->Int(QStringLiteral("ParentID")));
  return out;
}

qint64 levelOfInIndexTree(const Node* node) { return IndexTree::NodeID(IndexTree::NodeTag(node).toString()); }

QString joinedWhere(QString& strWhere) {
  // Trims the caller's own string. "IsHide=0" becomes " And IsHide=0", while text that already
  // begins with "and" only gets a space in front.
  strWhere = strWhere.trimmed();
  if (strWhere.isEmpty()) return {};
  if (strWhere.left(3).compare(QLatin1String("and"), Qt::CaseInsensitive) == 0) return QLatin1Char(' ') + strWhere;
  return QStringLiteral(" And ") + strWhere;
}

// For code 01 and name Nord, Bar gives "01|Nord" and Joined gives "01Nord". IndexReNameEx can
// split off either prefix by the stored name.
enum class TextStyle { Bar, Joined };

QString nodeText(const core::Recordset& rs, bool& showCode, TextStyle style) {
  const QString name = rs.Text(QStringLiteral("Name"));
  if (!showCode) return name;
  if (!rs.HasField(QStringLiteral("Code"))) {
    // Switched off through the reference, so the remaining rows of the level skip the column test.
    showCode = false;
    return name;
  }
  const QString code = rs.Text(QStringLiteral("Code"));
  return style == TextStyle::Bar ? code + QLatin1Char('|') + name : code + name;
}

// The rows of one level, loaded level by level (LoadIndex and LoadIndexEx).
void loadLevel(IndexTree& tree, core::DbTool& db, Node* ndParent, qint32 lngParentID, bool& bShowCode,
               const QString& strIDs, QString* strWhere, bool ex) {
  const QString procedure = ex ? QStringLiteral("LoadIndexEx") : QStringLiteral("LoadIndex");
  const QString table = tableOf(tree, procedure);
  if (table.isEmpty()) return;
  Level level;
  // Without a parent node, an ID loads that single row, and 0 loads the top rows narrowed by
  // `strIDs`. With a parent node its children are loaded and `lngParentID` is ignored.
  if (!ndParent && lngParentID != 0) {
    level = {QStringLiteral("ID = ?"), {lngParentID}};
  } else if (!ndParent) {
    level = {QStringLiteral("ParentID = ?"), {lngParentID}};
    addIdFilter(level, strIDs);
  } else {
    if (!takePlaceholder(tree, ndParent)) return;  // loaded already
    level = {QStringLiteral("ParentID = ?"), {IndexTree::NodeID(ndParent)}};
    // LoadIndexEx applies the ID filter to the top rows only.
    if (!ex) addIdFilter(level, strIDs);
  }
  if (strWhere) level.cond += joinedWhere(*strWhere);
  const QString sql = QStringLiteral("Select * From %1 Where %2 Order By OrderNo").arg(table, level.cond);
  const auto rs = db.OpenRecordset(sql, level.values);
  if (!rs) {
    kIndexTreeLog.Error(procedure, QStringLiteral("ndParent strTableName=%1strSql: %2").arg(tree.Tag(), sql), db.LastError());
    if (ndParent) tree.SetExpanded(ndParent, true);
    return;
  }
  // LoadIndexEx shows every node as openable; LoadIndex only those with children.
  std::optional<QSet<qint64>> parents;
  // One extra query serves the whole level and is skipped when the level is empty. If it fails,
  // the rows still appear, but without placeholders.
  if (!ex && rs->RecordCount() > 0) {
    parents = parentsWithChildren(db, table, level);
    if (!parents) kIndexTreeLog.Error(procedure, QStringLiteral("ndParent strTableName=") + tree.Tag(), db.LastError());
  }
  const qint64 childLevel = ndParent ? levelOfInIndexTree(ndParent) + 1 : 1;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    const qint64 id = rs->Int(QStringLiteral("ID"));
    const QString text = nodeText(*rs, bShowCode, ex ? TextStyle::Joined : TextStyle::Bar);
    const QString key = QString::number(id) + QLatin1Char('K');
    QVariant tag;
    // LoadIndex stores the depth, which levelOf in the editing code reads. LoadIndexEx stores the
    // row's ID, or 0 for a node without a parent.
    if (ex) tag = ndParent ? QVariant(id) : QVariant(0);
    else tag = childLevel;
    if (Node* shown = tree.Find(key); shown && ndParent && IndexTree::Parent(shown) == ndParent) {
      // Added by an edit before the branch was opened: it takes its place in order.
      tree.Relocate(shown, ndParent, -1);
      continue;
    }
    Node* node = tree.Add(ndParent, key, text, 1, ndParent ? 2 : 0, tag);
    if (!node) {
      if (!ex) bShowCode = false;  // a key already in the tree adds no node
      continue;
    }
    if (ex || (parents && parents->contains(id))) addPlaceholder(tree, node);
  }
  if (ndParent) tree.SetExpanded(ndParent, true);
}

}  // namespace

QString GetDummyNodeKey(const QString& key) { return IndexTree::DummyKey(key); }

void SetGoodsItemOrder(ItemOrderSource source) { gGoodsOrder.Install(std::move(source)); }

// Works on the caller's variables: `bShowCode` can come back false, for instance when the table
// has no Code column, and `strWhere` comes back trimmed.
void LoadIndex(IndexTree& tree, core::DbTool& db, Node* ndParent, qint32 lngParentID, bool& bShowCode,
               const QString& strIDs, QString& strWhere) {
  loadLevel(tree, db, ndParent, lngParentID, bShowCode, strIDs, &strWhere, false);
}

// Works on copies, so the caller's flag and condition stay as they were.
void LoadIndex(IndexTree& tree, core::DbTool& db, Node* ndParent, qint32 lngParentID, bool bShowCode,
               const QString& strIDs, const QString& strWhere) {
  QString where = strWhere;
  loadLevel(tree, db, ndParent, lngParentID, bShowCode, strIDs, &where, false);
}

void LoadIndexEx(IndexTree& tree, core::DbTool& db, Node* ndParent, qint32 lngParentID, bool bShowCode,
                 const QString& strIDs) {
  loadLevel(tree, db, ndParent, lngParentID, bShowCode, strIDs, nullptr, true);
}

void LoadIndexAll(IndexTree& tree, core::DbTool& db, Node* ndParent, qint32 lngParentID, bool bShowCode,
                  const QString& strIDs) {
  const QString table = tableOf(tree, QStringLiteral("LoadIndexAll"));
  if (table.isEmpty()) return;
  const auto rs = db.OpenRecordset(QStringLiteral("Select * From %1 Order By OrderNo").arg(table));
  if (!rs) {
    kIndexTreeLog.Error(QStringLiteral("LoadIndexAll"), QStringLiteral("ndParent"), db.LastError());
    return;
  }
  struct Row {
    qint64 id;
    QString text;  // names only
    QString codeText;
  };
  // Rows are appended in the OrderNo order of the query, so each parent's list is already sorted
  // and needs no further query.
  QHash<qint64, QList<Row>> byParent;
  QHash<qint64, Row> byId;
  bool hasCode = rs->HasField(QStringLiteral("Code"));
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    Row r{rs->Int(QStringLiteral("ID")), rs->Text(QStringLiteral("Name")), {}};
    r.codeText = hasCode ? rs->Text(QStringLiteral("Code")) + r.text : r.text;
    byParent[rs->Int(QStringLiteral("ParentID"))] << r;
    byId.insert(r.id, r);
  }
  // The starting rows are the children of `ndParent`, the single row `lngParentID`, or the top
  // rows that `strIDs` lets through. The filter does not reach deeper levels, so a chosen row
  // brings its whole branch.
  QList<Row> first;
  if (ndParent) {
    first = byParent.value(IndexTree::NodeID(ndParent));
  } else if (lngParentID != 0) {
    if (byId.contains(lngParentID)) first << byId.value(lngParentID);
  } else {
    const QList<qint64> allowed = idList(strIDs);
    for (const Row& r : byParent.value(0))
      if (strIDs.trimmed().isEmpty() || allowed.contains(r.id)) first << r;
  }
  QSet<qint64> placed;  // a looping chain ends where it comes back
  std::function<void(Node*, qint64)> below = [&](Node* parent, qint64 parentId) {
    for (const Row& r : byParent.value(parentId)) {
      if (placed.contains(r.id)) continue;
      Node* node = tree.Add(parent, QString::number(r.id) + QLatin1Char('K'), r.text, 1, 2, r.id);
      if (!node) continue;
      // Marked before the recursion: if 5 lies under 3 and 3 under 5, starting at 3 adds 5, then
      // finds 3 already placed and stops.
      placed.insert(r.id);
      below(node, r.id);
      tree.SetExpanded(node, true);
    }
  };
  for (const Row& r : first) {
    if (placed.contains(r.id)) continue;
    // Codes are shown on the starting level only; `below` uses plain names.
    const QString text = bShowCode && hasCode ? r.codeText : r.text;
    Node* node = tree.Add(ndParent, QString::number(r.id) + QLatin1Char('K'), text, 1, ndParent ? 2 : 0,
                          ndParent ? QVariant(r.id) : QVariant(0));
    if (!node) continue;
    placed.insert(r.id);
    below(node, r.id);
    tree.SetExpanded(node, true);
  }
  if (ndParent) tree.SetExpanded(ndParent, true);
}

void LoadIndexChild(IndexTree& tree, core::DbTool& db, const QString& strTable, const QString& strField,
                    Node* ndParent, bool bShowCode, const QString& strNameField, const QString& vExtraField) {
  if (!ndParent) return;
  const QString lower = strTable.toLower();
  QString sql;
  QVariantList values;
  // Text that contains both words runs as it stands with no value bound, so the query itself has
  // to pick the rows that belong under `ndParent`.
  if (lower.contains(QLatin1String("from")) && lower.contains(QLatin1String("select"))) {
    sql = strTable;  // a complete query of the calling window
  } else {
    if (!core::DbTool::IsValidIdentifier(strTable) || !core::DbTool::IsValidIdentifier(strField)) {
      kIndexTreeLog.Error(QStringLiteral("LoadIndexChild"), QStringLiteral("ndParent"), QStringLiteral("not a table or column name"));
      return;
    }
    QString order = QStringLiteral("  Order By OrderNo");
    // This table is sorted by ID unless the installed source returns an order of its own. That
    // text replaces the whole clause, so it must bring its own Order By.
    if (lower == QLatin1String("pub_cjb")) {
      order = QStringLiteral(" Order By ID");
      if (const auto* source = gGoodsOrder.Use()) {
        const QString goodsOrder = (*source)();
        if (!goodsOrder.trimmed().isEmpty()) order = goodsOrder;
      }
    }
    sql = QStringLiteral("Select * From %1 Where %2 = ?  %3")
              .arg(core::DbTool::QuoteIdentifier(strTable), core::DbTool::QuoteIdentifier(strField), order);
    values << IndexTree::NodeID(ndParent);
  }
  const auto rs = db.OpenRecordset(sql, values);
  if (!rs) {
    kIndexTreeLog.Error(QStringLiteral("LoadIndexChild"), QStringLiteral("ndParent"), db.LastError());
    return;
  }
  const QString parentKey = IndexTree::Key(ndParent);
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    QString text = bShowCode ? rs->Text(QStringLiteral("Code")) + QLatin1Char('|') + rs->Text(QStringLiteral("Name"))
                             : rs->Text(strNameField);
    if (!vExtraField.isEmpty()) text += QLatin1Char('[') + rs->Text(vExtraField) + QLatin1Char(']');
    // Item 5 under "12K" gets the key "12K5C". With the parent's key in it, the same item can hang
    // under several groups, and loading a group again skips the items it already has.
    const QString key = parentKey + QString::number(rs->Int(QStringLiteral("ID"))) + QLatin1Char('C');
    if (tree.Contains(key)) continue;
    tree.Add(ndParent, key, text, 1, 2, rs->Text(QStringLiteral("Code")));
  }
}

bool NodeKeyExists(const QString& key, const IndexTree& tree) { return tree.Contains(key); }

void ExpandNode(IndexTree& tree) {
  for (Node* n : tree.AllNodes()) tree.SetExpanded(n, true);
}

void ExpandNodeAll(IndexTree& tree) { ExpandNode(tree); }

void ColapseNode(IndexTree& tree) {
  for (Node* n : tree.AllNodes()) tree.SetExpanded(n, false);
}

void ClearNodes(IndexTree& tree) { tree.Clear(); }

bool IsExistRsField(const core::Recordset* rs, const QString& strField) {
  if (!rs) return false;
  for (const QString& name : rs->FieldNames())
    if (name.compare(strField, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// ---- Lookups ----------------------------------------------------------------------------

QString GetNodeChildIndexS(const Node* node) {
  // Children come before their parent: group 1 with children 2 and 3, where 2 has the child 4,
  // gives "4,2,3,1". A null node gives an empty string.
  if (!node) return {};
  QString out;
  for (const Node* child : IndexTree::Children(node)) out += GetNodeChildIndexS(child) + QLatin1Char(',');
  return out + QString::number(IndexTree::NodeID(node));
}

QString GetSelectNodeIndex(const IndexTree& tree) {
  QStringList ids;
  for (const Node* n : tree.AllNodes())
    if (IndexTree::Checked(n)) ids << QString::number(IndexTree::NodeID(n));
  return ids.join(QLatin1Char(','));
}

void SetSelectNodeIndex(IndexTree& tree, const QString& strIDs) {
  QSet<qint64> wanted;
  for (qint64 id : idList(strIDs)) wanted.insert(id);
  // This function only adds ticks: nodes that are not listed keep their state, and a list without
  // numbers changes nothing.
  if (wanted.isEmpty()) return;
  for (Node* n : tree.AllNodes())
    if (wanted.contains(IndexTree::NodeID(n))) IndexTree::SetChecked(n, true);
}

// No value stands for an unusable table name, a failed query or a missing row, while 0 is a real
// answer for a row at the top level. `strName` is written only when the row was found.
std::optional<qint64> GetParentIDName(core::DbTool& db, qint64 lngID, const QString& strTable, QString* strName) {
  if (!core::DbTool::IsValidIdentifier(strTable)) return std::nullopt;
  const auto rs = db.OpenRecordset(
      QStringLiteral("Select ParentID,Name From %1 Where ID=?").arg(core::DbTool::QuoteIdentifier(strTable)), {lngID});
  if (!rs || rs->RecordCount() <= 0) return std::nullopt;
  rs->MoveFirst();
  if (strName) *strName = rs->Text(QStringLiteral("Name"));
  return IndexTree::NodeID(rs->Text(QStringLiteral("ParentID")));
}

QString GetParentIDList(core::DbTool& db, qint64 lngID, const QString& strTable) {
  QStringList chain;
  // The nearest parent comes first: for 9 under 7 under 3 the result is "7,3". `seen` starts with
  // the row itself, so a chain that loops back ends instead of running forever. A missing row ends
  // the chain as well.
  QSet<qint64> seen{lngID};
  qint64 p = GetParentIDName(db, lngID, strTable).value_or(0);
  while (p != 0 && !seen.contains(p)) {
    seen.insert(p);
    chain << QString::number(p);
    p = GetParentIDName(db, p, strTable).value_or(0);
  }
  return chain.join(QLatin1Char(','));
}

std::optional<qint64> GetDftDeptID(const params::AccountSession& session, const QString& strTable) {
  // Gives a value only while the parameter UseDftDept is 1. The row is found by the name of the
  // user's department, and if several rows share that name the first one counts.
  if (session.params().UseDftDept != 1) return std::nullopt;
  if (!core::DbTool::IsValidIdentifier(strTable)) return std::nullopt;
  const auto rs = session.db().OpenRecordset(
      QStringLiteral("Select * From %1  Where Name=?").arg(core::DbTool::QuoteIdentifier(strTable)),
      {session.user().dept});
  if (!rs || rs->RecordCount() <= 0) return std::nullopt;
  rs->MoveFirst();
  return IndexTree::NodeID(rs->Text(QStringLiteral("ID")));
}

Node* FindNode(IndexTree& tree, qint64 lngID) {
  // Finding a node also selects it, so a mere lookup through this function moves the selection.
  Node* node = tree.Find(QString::number(lngID) + QLatin1Char('K'));
  if (node) tree.SetSelectedItem(node);
  return node;
}

void LoadParentNodes(core::DbTool& db, IndexTree& tree, qint64 lngID, const QString& strWhere, int lngMode) {
  const QStringList chain = GetParentIDList(db, lngID, tree.Tag()).split(QLatin1Char(','), Qt::SkipEmptyParts);
  // Walked backwards, from the top ancestor down, because an ancestor's node appears once the
  // branch above it is loaded. For "7,3" it opens 3, then 7. A branch that is loaded already is
  // left alone by loadLevel.
  for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
    Node* node = FindNode(tree, it->toLongLong());
    if (!node) continue;
    // LoadIndexEx takes no condition, so `strWhere` counts only in the other modes.
    if (lngMode == 1) LoadIndexEx(tree, db, node, 0, false, {});
    else LoadIndex(tree, db, node, 0, false, {}, strWhere);
  }
}

// Goes to the database only when the node is not in the tree yet. If it is still missing after its
// ancestors were opened, the result is null and the selection stays on the last ancestor found.
Node* FindNodeByDB(core::DbTool& db, IndexTree& tree, qint64 lngID, const QString& strWhere, int lngMode) {
  if (Node* node = FindNode(tree, lngID)) return node;
  LoadParentNodes(db, tree, lngID, strWhere, lngMode);
  return FindNode(tree, lngID);
}

}  // namespace dictionaries::mdlIndex
