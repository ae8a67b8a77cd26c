/*
 * Fills tree grids from database queries, either one level at a time or two levels in one pass. In
 * the level-by-level trees a node's first child tells its state: a placeholder row means the level
 * below has not been read, a real record means it has, and then the loaders return without a
 * query. LoadGridIndex writes a placeholder under the nodes it adds and later swaps either kind
 * for sub-groups, while LoadGridChild accepts just the kind without sub-groups and hangs item rows
 * there. Both read the parent's ID back from its row data, which WriteNode must therefore have
 * set.
 */
#include "grid/mdlGridExTree.h"

#include <cmath>

#include <QCoreApplication>

#include "core/Progress.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "grid/CellText.h"
#include "grid/FlexGridModel.h"
#include "grid/GridUtil.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExRows.h"

namespace grid::mdlGridEx {

namespace {

// These markers share the row data with record IDs, so they must stay outside the range of real
// IDs: a record with ID -1 or -2 would pass for a placeholder.
constexpr int kHasSubRows = -2;
constexpr int kNoSubRows = -1;

// The progress caption for the length of a load.
constexpr char16_t kTreeLoadCaption[] = u"开始加载数据";

bool IsPlaceholder(const QVariant& data) {
  const int v = data.toInt();
  return data.isValid() && (v == kHasSubRows || v == kNoSubRows);
}

// Column 0, the mapped cells, the record's ID as row data and the node flags.
void WriteNode(FlexGridModel& g, int row, int level, const core::Recordset& rs, const std::vector<int>& map) {
  // The map has one entry per grid column holding a field index; a negative entry leaves that cell
  // as it is. A record without an ID gets no row data, so its children could not be looked up
  // later.
  g.setRowOutlineLevel(row, level);
  g.setTextMatrix(row, 0, QString::number(row));
  for (size_t c = 0; c < map.size(); ++c)
    if (map[c] >= 0) g.setTextMatrix(row, int(c), CellTextOf(rs.Field(map[c])));
  const QVariant id = rs.Field(QStringLiteral("ID"));
  if (id.isValid()) g.setRowData(row, TextNumber(CellTextOf(id)));
  g.setIsSubtotal(row, true);
}

// A data row of the grid that can carry children.
bool IsNode(const FlexGridModel& g, int row) { return row >= g.FixedRows() && row < g.Rows(); }

}  // namespace

// A failed or empty query leaves the node with no children, because its placeholder is removed
// before the query runs. Such a node passes the first test on a later call and is queried again.
void LoadGridIndex(FlexGridModel& g, core::DbTool& db, const QString& table, int nodeRow) {
  const QString proc = QStringLiteral("LoadGridIndex");
  const core::Progress::Scope progress(QString::fromUtf16(kTreeLoadCaption));
  g.setOutlineCol(1);
  g.setOutlineBar(OutlineBarCompleteLeaf);
  const bool node = IsNode(g, nodeRow);
  if (node && g.NodeChildren(nodeRow) > 0) {
    const int first = g.GetNodeRow(nodeRow, NodeFirstChild);
    if (!IsPlaceholder(g.RowData(first))) return;
    g.RemoveItem(first);
  }
  // A table name cannot be bound to a "?", so it goes into the SQL text and has to be a plain
  // identifier.
  if (!core::DbTool::IsValidIdentifier(table)) {
    GridLog().Error(proc, QStringLiteral("无效的表名 ") + table);
    return;
  }
  // Row data holds the ID as a floating-point number; rounding gives back the whole number to
  // bind. Without a node the parent is 0 and the new rows get level 0.
  const qint64 parentId = node ? qint64(std::llround(g.RowData(nodeRow).toDouble())) : 0;
  const int level = node ? g.RowOutlineLevel(nodeRow) + 1 : 0;
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ParentID=?"), {parentId});
  if (!rs) {
    GridLog().Error(proc, db.LastError());
    return;
  }
  if (rs->RecordCount() < 1) return;
  const std::vector<int> map = FieldMap(g, *rs);
  // One row is enough, as the query is used just to learn whether sub-rows exist. It runs once per
  // record added, so a level of 50 groups costs 51 queries.
  const QString subSql = QStringLiteral("Select Top 1 ID From ") + table +
                         QStringLiteral(" Where ParentID =? Order By OrderNo ");
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    int row;
    if (node) {
      row = GridAddNode(g, nodeRow, NodeLastChild, nodeRow);
    } else {
      row = g.InsertSubtotalRow(g.Rows(), 0);
    }
    if (row < 0) continue;
    WriteNode(g, row, level, *rs, map);
    g.setIsCollapsed(row, OutlineCollapsed);
    const core::RecordsetPtr sub = db.OpenRecordset(subSql, {rs->Field(QStringLiteral("ID"))});
    if (!sub) continue;  // no expand mark for this node
    const int holder = g.AddNode(row, NodeFirstChild);
    if (holder < 0) continue;
    // The height is in twips, and FlexGrid draws a shown row at least 1 pixel high, so an opened
    // node shows its placeholder as a thin line at most.
    g.setRowHeight(holder, 2);
    g.setRowData(holder, sub->RecordCount() > 0 ? kHasSubRows : kNoSubRows);
  }
}

void LoadGridChild(FlexGridModel& g, core::DbTool& db, const QString& itemTable, int nodeRow, const QString& linkField,
                   const QString& extraCondition) {
  const QString proc = QStringLiteral("LoadGridChild");
  const core::Progress::Scope progress(QString::fromUtf16(kTreeLoadCaption));
  if (!IsNode(g, nodeRow)) return;
  int placeholder = -1;
  // A node without children goes on to the query. A -2 placeholder belongs to LoadGridIndex, and a
  // real child means the items are already there, so both end the call.
  if (g.NodeChildren(nodeRow) > 0) {
    placeholder = g.GetNodeRow(nodeRow, NodeFirstChild);
    if (g.RowData(placeholder).toInt() != kNoSubRows || !g.RowData(placeholder).isValid()) return;
  }
  const QString link = SqlName(linkField);
  if (!core::DbTool::IsValidIdentifier(itemTable) || link.isEmpty()) {
    GridLog().Error(proc, QStringLiteral("无效的名称 ") + itemTable + QLatin1Char('.') + linkField);
    return;
  }
  QString sql = QStringLiteral("Select * From ") + itemTable + QStringLiteral(" Where ") + link + QStringLiteral("=?");
  if (!extraCondition.trimmed().isEmpty()) sql += QStringLiteral(" And ") + extraCondition;
  sql += QStringLiteral(" Order By OrderNo");
  const qint64 id = qint64(std::llround(g.RowData(nodeRow).toDouble()));
  const core::RecordsetPtr rs = db.OpenRecordset(sql, {id});
  if (!rs) {
    // The node keeps its placeholder: opening it again tries again.
    GridLog().Error(proc, db.LastError());
    return;
  }
  // Removed after the query has succeeded, and before the new rows are added as last children. An
  // empty result also drops it, leaving the node childless.
  if (placeholder > 0) g.RemoveItem(placeholder);
  if (rs->RecordCount() < 1) return;
  const std::vector<int> map = FieldMap(g, *rs);
  const int level = g.RowOutlineLevel(nodeRow) + 1;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    const int row = GridAddNode(g, nodeRow, NodeLastChild, nodeRow);
    if (row >= 0) WriteNode(g, row, level, *rs, map);
  }
}

void LoadGridIndexEx(FlexGridModel& g, core::DbTool& db, const QString& masterSql, QString& childSql,
                     const QString& linkField, const QString& keyField, bool quoteKey,
                     const QVariantList& masterParams) {
  const QString proc = QStringLiteral("LoadGridIndexEx");
  const core::Progress::Scope progress(QString::fromUtf16(kTreeLoadCaption));
  // Lower case lets the search for "where" below match any spelling. The caller's own string is
  // changed, text literals inside it included.
  childSql = childSql.toLower();
  g.setOutlineCol(1);
  g.setOutlineBar(OutlineBarCompleteLeaf);
  const QString link = SqlName(linkField);
  if (link.isEmpty()) {
    GridLog().Error(proc, QStringLiteral("无效的字段名 ") + linkField);
    return;
  }
  const core::RecordsetPtr rs = db.OpenRecordset(masterSql, masterParams);
  if (!rs) {
    GridLog().Error(proc, db.LastError());
    return;
  }
  const int n = rs->RecordCount();
  if (n < 1) return;
  const std::vector<int> map = FieldMap(g, *rs);
  // The link condition goes at the very end: "select * from a" gains " Where link = ?", and one
  // that already has a "where" gains " And link = ?". The child query must therefore not end in an
  // Order By.
  const QString childWhere = childSql + (childSql.contains(QLatin1String("where")) ? QStringLiteral(" And ")
                                                                                  : QStringLiteral(" Where ")) +
                             link + QStringLiteral(" = ?");
  int k = 0;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    const int row = g.InsertSubtotalRow(g.Rows(), 0);
    WriteNode(g, row, 0, *rs, map);
    const QVariant key = rs->Field(keyField);
    // Bound as text when the key is a text column; as the value otherwise.
    const QVariant value = quoteKey ? QVariant(CellTextOf(key)) : key;
    LoadGridBySQL(g, db, childWhere, false, 1, true, {value});
    // Keeps the window responding during a long load; event handlers that run here see a
    // half-filled grid.
    QCoreApplication::processEvents();
    // The counter is raised first, so three masters report 33, 67 and 100 percent.
    core::Progress::Value(int(std::lround(++k * 100.0 / n)));
  }
}

void GridDelNoChild(FlexGridModel& g) {
  // Runs from the bottom up because a removal shifts the rows below it, which have been checked by
  // then.
  for (int r = g.Rows() - 1; r >= g.FixedRows(); --r)
    if (g.RowOutlineLevel(r) == 0 && g.NodeChildren(r) == 0) g.RemoveItem(r);
  for (int r = g.FixedRows(); r < g.Rows(); ++r) g.setTextMatrix(r, 0, QString::number(r));
}

}  // namespace grid::mdlGridEx
