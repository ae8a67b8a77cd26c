/*
 * Moves rows within a grid and rewrites order numbers, in the cells, in the table or in both.
 * ProcGridMove moves a node with its sub-rows and has RefreshOrderNo renumber just the rows
 * affected; GridGotoPos moves one row and stores the order of the whole grid; GridMoveRow changes
 * the grid alone. UpdateOrderByField lets the database do the sorting and leaves the grid
 * untouched. Table updates are collected in a StatementBatch and end with its Commit.
 */
#include "grid/mdlGridExOrder.h"

#include <cmath>

#include "core/Progress.h"
#include "core/WaitCursor.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "grid/CellText.h"
#include "grid/FlexGridModel.h"
#include "grid/GridRowObject.h"
#include "grid/GridUtil.h"

namespace grid::mdlGridEx {

namespace {

// Ids arrive here as doubles, which hold whole numbers exactly up to 2^53.
qint64 Whole(double v) { return qint64(std::llround(v)); }

// Moves the current row to its target; -1 when the grid has no current
// data row.
int MoveCurrent(FlexGridModel& g, int cur, const QString& word) {
  if (cur < g.FixedRows() || cur >= g.Rows()) return -1;
  const int target = MoveTargetRow(g, cur, word);
  // A row already at its target is not moved, but its index is still returned, so callers go on to
  // renumber as after a real move.
  if (target != cur) g.setRowPosition(cur, target);
  return target;
}

// The record id behind a row: its row data, else its ID cell.
qint64 RowId(const FlexGridModel& g, int r) {
  // Row data of 0 counts as no id and falls back to the cell. The result is 0 when neither gives
  // one.
  qint64 id = Whole(g.RowData(r).toDouble());
  const int idCol = g.ColIndex(QStringLiteral("ID"));
  if (id == 0 && idCol > 0) id = Whole(g.DecimalMatrix(r, idCol).toDouble());
  return id;
}

}  // namespace

// The result stays within the data rows: with rows 1 to 5, "up" in row 1 gives 1 and "down" in row
// 5 gives 5. An unknown word gives the current row, which means no move.
int MoveTargetRow(const FlexGridModel& g, int cur, const QString& word) {
  const QString w = word.toLower();
  const int first = g.FixedRows(), last = g.Rows() - 1;
  if (w == QLatin1String("first") || w == QLatin1String("top")) return first;
  if (w == QLatin1String("pre") || w == QLatin1String("up")) return std::max(cur - 1, first);
  if (w == QLatin1String("next") || w == QLatin1String("down")) return std::min(cur + 1, last);
  if (w == QLatin1String("last") || w == QLatin1String("bottom")) return last;
  return cur;
}

int ProcGridMove(FlexGridModel& g, int r, int moveCode, bool updateTable, core::DbTool* db, const QString& table) {
  static const QHash<int, int> moves{{2, NodeMoveUp}, {3, NodeMoveDown}, {4, NodeMoveFirst}, {5, NodeMoveLast}};
  core::WaitCursor wait;
  if (!moves.contains(moveCode) || r < g.FixedRows() || r >= g.Rows()) return -1;
  // The first data row has nothing above it to change places with, so moving it up is turned down
  // before the grid is touched.
  if (moveCode == 2 && r == g.FixedRows()) return -1;
  BulkChange quiet(g);
  // The size has to be taken before the move, while r is still the node's row. A node in row 5
  // whose last sub-row is 7 has size 3.
  const int size = g.NodeLastRow(r) - r + 1;
  const int moved = g.MoveNode(r, moves.value(moveCode));
  if (moved >= 0) {
    // The span covers the old and the new place of the whole node: size 3 moved from row 5 to row
    // 2 renumbers rows 2 to 7. RefreshOrderNo takes both limits by reference, so they have to be
    // variables.
    int first = std::min(r, moved);
    int last = std::max(r, moved) + size - 1;
    RefreshOrderNo(g, first, last, updateTable, db, table);
  }
  return moved;
}

void RefreshOrderNo(FlexGridModel& g, int& firstRow, int& lastRow, bool updateTable, core::DbTool* db, QString table) {
  core::Progress::On(QStringLiteral("正在更新 序号"));
  // Without a table name, the data stored with cell (1, 1) supplies it.
  if (table.isEmpty()) table = g.Cell(CellData, 1, 1, 1, 1).toString();
  // A limit of 0 stands for the first or last data row. The caller's variables receive the row
  // numbers put in their place.
  if (firstRow == 0) firstRow = g.FixedRows();
  if (lastRow == 0) lastRow = g.Rows() - 1;
  const bool write = updateTable && db;
  // The name is checked only when something will be written; renumbering the cells alone works
  // without a valid table.
  if (write && !core::DbTool::IsValidIdentifier(table)) {
    GridLog().Error(QStringLiteral("RefreshOrderNo"), table, QStringLiteral("无效的表名"));
    core::Progress::Off();
    return;
  }
  std::unique_ptr<StatementBatch> batch;
  if (write) batch = std::make_unique<StatementBatch>(*db);
  const QString sql = QStringLiteral("Update ") + table + QStringLiteral(" Set OrderNo=? where id=?");
  const int span = lastRow == firstRow ? 1 : lastRow - firstRow;
  int done = 0;
  for (int r = firstRow; r <= lastRow && r < g.Rows(); ++r) {
    // This is the grid row index, not a count of data rows; the two agree only with one fixed row.
    // GridRefreshRowNo counts data rows instead.
    g.setTextMatrix(r, 0, QString::number(r));
    if (write) {
      // A row object gets the new number as well, so that it agrees with the table, and supplies
      // the ID. Other rows take theirs from RowId.
      if (const GridRowObjectPtr obj = RowObjectOf(g.RowData(r))) {
        obj->SetOrderNo(r);
        batch->Run(sql, {r, obj->ID()});
      } else {
        batch->Run(sql, {r, RowId(g, r)});
      }
    }
    core::Progress::Value(int(std::lround(++done * 100.0 / span)));
  }
  if (batch) batch->Commit();
  core::Progress::Off();
}

int GridGotoPos(FlexGridModel& g, int currentRow, const QString& moveWord, core::DbTool& db, const QString& table) {
  const QString proc = QStringLiteral("GridGotoPos");
  const int idCol = g.ColIndex(QStringLiteral("ID"));
  // Checked before the move, so a grid without a usable ID column or a bad table name leaves the
  // rows in place.
  if (idCol <= 0 || !core::DbTool::IsValidIdentifier(table)) {
    GridLog().Error(proc, table, QStringLiteral("没有 ID 列或表名无效"));
    return -1;
  }
  const int moved = MoveCurrent(g, currentRow, moveWord);
  if (moved < 0) return -1;
  const int orderCol = g.ColIndex(QStringLiteral("OrderNo"));
  if (orderCol <= 0) {
    GridLog().Error(proc, table, QStringLiteral("没有 OrderNo 列"));
    return -1;
  }
  core::Progress::On(QStringLiteral("正在进行新的排序，请稍后！"));
  StatementBatch batch(db);
  const QString sql = QStringLiteral("Update ") + table + QStringLiteral(" Set OrderNo=? Where ID=? ");
  // Each data row is written, not just those between the old and new place, so the table's numbers
  // match the grid's rows from top to bottom.
  for (int i = g.FixedRows(); i < g.Rows(); ++i) {
    const qint64 id = Whole(g.DecimalMatrix(i, idCol).toDouble());
    g.setTextMatrix(i, orderCol, QString::number(i));
    batch.Run(sql, {i, id});
  }
  const bool ok = batch.Commit();
  core::Progress::Off();
  return ok ? moved : -1;
}

int GridMoveRow(FlexGridModel& g, int currentRow, const QString& moveWord) {
  const int moved = MoveCurrent(g, currentRow, moveWord);
  if (moved >= 0) GridRefreshRowNo(g);
  return moved;
}

void GridRefreshRowNo(FlexGridModel& g) {
  for (int r = g.FixedRows(); r < g.Rows(); ++r) g.setTextMatrix(r, 0, QString::number(r - g.FixedRows() + 1));
}

bool UpdateOrderByField(const FlexGridModel* grid, core::DbTool& db, const QString& table, const QString& field) {
  const QString proc = QStringLiteral("UpdateOrderByField");
  if (!grid || !HasDataRows(*grid)) return false;
  // An Order By field cannot be bound as a parameter, so it goes through SqlName, and an empty
  // result is rejected.
  const QString by = SqlName(field);
  if (by.isEmpty() || !core::DbTool::IsValidIdentifier(table)) {
    GridLog().Error(proc, table + QLatin1Char('.') + field, QStringLiteral("无效的名称"));
    return false;
  }
  const int idCol = grid->ColIndex(QStringLiteral("ID"));
  QVariantList ids;
  QStringList marks;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    const std::optional<double> id = idCol > 0 ? ParseNumber(grid->TextMatrix(r, idCol)) : std::nullopt;
    // One row without a readable ID stops the call before the database is touched.
    if (!id) {
      GridLog().Error(proc, QString(), QStringLiteral("Type mismatch: ID of row ") + QString::number(r));
      return false;
    }
    ids << Whole(*id);
    marks << QStringLiteral("?");
  }
  // Sorts only the records shown in the grid, with one "?" per row: three rows give "In (?,?,?)".
  const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ID From ") + table +
                                                     QStringLiteral(" Where ID In (") + marks.join(',') +
                                                     QStringLiteral(")  Order By ") + by,
                                                 ids);
  if (!rs) {
    GridLog().Error(proc, QString(), db.LastError());
    return false;
  }
  StatementBatch batch(db);
  // Numbers follow the sorted order from 1: if the query returns the IDs 9, 7, 3, they get OrderNo
  // 1, 2 and 3.
  int n = 0;
  for (; !rs->Eof(); rs->MoveNext())
    batch.Run(QStringLiteral("Update ") + table + QStringLiteral(" Set OrderNo= ? Where ID=?"),
              {++n, rs->Field(QStringLiteral("ID"))});
  return batch.Commit();
}

void RefreshGridRowByRs(FlexGridModel* grid, core::Recordset& rs, int row) {
  if (!grid) return;
  const std::vector<int> map = FieldMap(*grid, rs);
  // Without a current record the row keeps its texts.
  if (rs.Eof() || rs.Bof()) return;
  for (size_t c = 0; c < map.size(); ++c) {
    // Columns without a matching field keep what they show.
    if (map[c] < 0) continue;
    const QString text = CellTextOf(rs.Field(map[c]));
    // Boolean columns store the value as number text; other columns take the field's text
    // unchanged.
    grid->setTextMatrix(row, int(c),
                        grid->ColDataType(int(c)) == TypeBoolean ? GeneralNumberText(TextNumber(text)) : text);
  }
}

}  // namespace grid::mdlGridEx
