/*
 * Adds records to a table and deletes the records behind selected grid rows, keeping grid and
 * database in step. In both directions the database is written first and the grid follows only on
 * success. Deleting goes through DeleteSelected: ShowDelMsg asks, PlanDelete settles the IDs,
 * DeleteRecords runs one transaction and removes the rows, then totals and order numbers are
 * refreshed. Adding draws an ID, inserts the record, makes a grid row and fills it from the stored
 * record. RemoveSelectedRows touches the grid alone.
 */
#include "grid/mdlGridExDelete.h"

#include <cmath>

#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "grid/CellText.h"
#include "grid/FlexGridModel.h"
#include "grid/GridHooks.h"
#include "grid/GridType.h"
#include "grid/GridUtil.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExTotals.h"
#include "platform/PromptService.h"

namespace grid::mdlGridEx {

namespace {

// The most rows a delete question spells out, which keeps the message box to a readable height.
constexpr int kListed = 8;

// Returns a copy of the selection, so callers can select or remove rows while walking through it.
QVector<int> SelectedInGridExDelete(const FlexGridModel& g) {
  QVector<int> rows;
  for (int n = 0; n < g.SelectedRows(); ++n) rows << g.SelectedRow(n);
  return rows;
}

bool Ask(const QString& text) {
  return platform::MsgBox(text, platform::Buttons::YesNo, platform::Icon::Question) == platform::Yes;
}

void LogDelete(const QString& proc, const QString& table, const QString& why) {
  GridLog().Error(proc, QStringLiteral("strTablName:=") + table, why);
}

// What one deletion needs per row, settled before anything is written.
struct DeleteRow {
  int row = 0;
  qint64 id = 0;
};

// SystemRow still leaves a usable list of the rows found before it; Invalid means nothing may be
// deleted.
enum class Plan { Go, SystemRow, Invalid };

// The rows to delete, from the last selected to the first, up to a system
// row (which ends the list). Invalid when an ID or IsSys cell is unreadable.
Plan PlanDelete(const FlexGridModel& g, const QVector<int>& rows, bool allowSys, bool strictId, QVector<DeleteRow>& out,
                QString& why) {
  const int idCol = g.ColIndex(QStringLiteral("ID"));
  const int sysCol = g.ColIndex(QStringLiteral("IsSys"));
  // With rows 2, 4, 6 selected and 4 a system row, only 6 is listed and row 2 is never looked at.
  // The descending order also lets DeleteRecords remove rows without shifting the later ones.
  for (int i = rows.size() - 1; i >= 0; --i) {
    const int r = rows[i];
    const QString idText = idCol >= 0 ? g.TextMatrix(r, idCol) : QString();
    qint64 id;
    // The strict mode rejects the whole plan on an ID that is no number; the other takes whatever
    // TextNumber makes of the text.
    if (strictId) {
      const std::optional<double> n = ParseNumber(idText);
      if (!n) {
        why = QStringLiteral("Type mismatch: ID ") + idText;
        return Plan::Invalid;
      }
      id = qint64(std::llround(*n));
    } else {
      id = qint64(std::llround(TextNumber(idText)));
    }
    if (!allowSys && sysCol > 0) {
      // Text that cannot be read as true or false stops the plan, rather than passing for an
      // ordinary row.
      const std::optional<bool> sys = TextBool(g.TextMatrix(r, sysCol));
      if (!sys) {
        why = QStringLiteral("Type mismatch: IsSys ") + g.TextMatrix(r, sysCol);
        return Plan::Invalid;
      }
      if (*sys) return Plan::SystemRow;
    }
    out << DeleteRow{r, id};
  }
  return Plan::Go;
}

// Runs the deletions as one unit and then removes the rows (listed from the
// last row up). False, with the grid untouched, when the database refuses.
bool DeleteRecords(FlexGridModel& g, core::DbTool& db, const QString& table, const QString& detailTable,
                   const QVector<DeleteRow>& rows, const QString& proc) {
  // Table names cannot be bound as parameters, so they pass through SqlName, and an empty result
  // refuses the deletion.
  const QString t = SqlName(table);
  const QString d = detailTable.isEmpty() ? QString() : SqlName(detailTable);
  if (t.isEmpty() || (!detailTable.isEmpty() && d.isEmpty())) {
    LogDelete(proc, table, QStringLiteral("无效的表名"));
    return false;
  }
  core::ScopedTransaction tx(db);
  bool ok = tx.ok();
  for (const DeleteRow& r : rows) {
    if (!ok) break;
    ok = db.Execute(QStringLiteral("Delete From ") + t + QStringLiteral(" Where ID =?"), {r.id});
    if (ok && !d.isEmpty()) ok = db.Execute(QStringLiteral("Delete From ") + d + QStringLiteral(" Where ObjID =?"), {r.id});
  }
  // The error text is taken before Commit, which may replace it; when it is empty, the commit
  // itself failed and LastError is read afresh.
  const QString why = db.LastError();
  // Commit is attempted only after every delete succeeded, and the grid rows go only after the
  // commit.
  if (!ok || !tx.Commit()) {
    LogDelete(proc, table, why.isEmpty() ? db.LastError() : why);
    platform::Warn(QStringLiteral("删除失败，数据库拒绝了删除：\n") + (why.isEmpty() ? db.LastError() : why));
    return false;
  }
  for (const DeleteRow& r : rows) g.RemoveItem(r.row);
  return true;
}

}  // namespace

int GridAddNewRecord(FlexGridModel& g, int currentRow, int relation, core::DbTool& db, const QString& table,
                     const QString& field, const QVariant& value, int anchor) {
  QList<QPair<QString, QVariant>> fields;
  if (!field.isEmpty()) fields << qMakePair(field, value);
  return GridAddNewRecordEx(g, currentRow, relation, db, table, fields, anchor);
}

int GridAddNewRecordEx(FlexGridModel& g, int currentRow, int relation, core::DbTool& db, const QString& table,
                       const QList<QPair<QString, QVariant>>& fields, int anchor) {
  if (SqlName(table).isEmpty()) return -1;
  // An anchor of 0 stands for the current row. The order number is one above the anchor, so anchor
  // 4 gives 5.
  if (anchor == 0) anchor = currentRow;
  // The insert comes before the grid row, so a refused record leaves the grid as it was.
  const std::optional<qint64> id = InsertNewRecord(db, table, anchor + 1, fields);
  if (!id) return -1;
  const int row = AddNewRecordRow(g, currentRow, relation, anchor);
  ShowNewRecord(g, row, db, table, *id);
  return row;
}

std::optional<qint64> InsertNewRecord(core::DbTool& db, const QString& table, int orderNo,
                                      const QList<QPair<QString, QVariant>>& fields) {
  const QString proc = QStringLiteral("GridAddNewRecord");
  const QString t = SqlName(table);
  if (t.isEmpty()) return std::nullopt;
  // The real columns decide what is written: OrderNo only where the table has it, and caller
  // fields the table lacks are dropped silently.
  const QStringList columns = db.TableColumns(table);
  auto has = [&columns](const QString& c) { return columns.contains(c, Qt::CaseInsensitive); };
  const std::optional<qint64> id = core::DrawIds(db, table, QStringLiteral("ID"));
  if (!id) {
    GridLog().Error(proc, table, db.LastError());
    return std::nullopt;
  }
  QStringList names{QStringLiteral("ID")};
  QVariantList values{*id};
  if (has(QStringLiteral("OrderNo"))) {
    names << QStringLiteral("OrderNo");
    values << orderNo;
  }
  for (const auto& [field, value] : fields) {
    // ID and OrderNo already in the list cannot be overridden by the caller, and of a field given
    // twice the first value wins.
    if (!has(field) || names.contains(field, Qt::CaseInsensitive) || SqlName(field).isEmpty()) continue;
    names << field;
    values << value;
  }
  QStringList quoted, marks;
  // Names, marks and values must keep the same order, since the values are bound by position.
  for (const QString& n : names) {
    quoted << SqlName(n);
    marks << QStringLiteral("?");
  }
  if (!db.Execute(QStringLiteral("Insert Into ") + t + QStringLiteral(" (") + quoted.join(',') +
                      QStringLiteral(") Values (") + marks.join(',') + QLatin1Char(')'),
                  values)) {
    GridLog().Error(proc, table, db.LastError());
    return std::nullopt;
  }
  return id;
}

int AddNewRecordRow(FlexGridModel& g, int currentRow, int relation, int anchor) {
  if (anchor == 0) anchor = currentRow;
  int row;
  // A new node needs an existing data row to hang on. In an empty grid, or with the current row in
  // the header, the row goes in at the top of the data area instead.
  if (HasDataRows(g) && currentRow >= g.FixedRows()) {
    row = g.AddNode(anchor, relation);
    // When no node could be added, the row is appended at the end, so the caller still gets a row
    // for the stored record.
    if (row < 1) row = g.AppendRow(QStringList());
  } else {
    row = g.InsertSubtotalRow(g.FixedRows(), 0);
  }
  // Gives check box columns a definite value in place of an empty cell.
  for (int c = g.FixedCols(); c < g.Cols(); ++c)
    if (g.ColDataType(c) == TypeBoolean) g.setTextMatrix(row, c, QStringLiteral("False"));
  g.setTextMatrix(row, 0, QString::number(row));
  return row;
}

void ShowNewRecord(FlexGridModel& g, int row, core::DbTool& db, const QString& table, qint64 id) {
  const QString t = SqlName(table);
  if (t.isEmpty()) return;
  // Reading the record back shows values the database filled in itself. If the read fails, the row
  // still gets its ID below, so it stays tied to its record.
  if (const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + t + QStringLiteral(" Where ID=?"), {id}))
    RefreshGridRowByRs(&g, *rs, row);
  g.setRowData(row, id);
  g.setTextMatrix(row, 0, QString::number(row));
  const int idCol = g.ColIndex(QStringLiteral("ID"));
  if (idCol > 0) g.setTextMatrix(row, idCol, QString::number(id));
}

// Walks down the whole branch by calling itself for each child; the starting row's own selection
// is not changed.
void GridSelNodeChildren(FlexGridModel& g, int row, bool selected) {
  if (!g.IsSubtotal(row) || g.NodeChildren(row) <= 0) return;
  for (int child = g.GetNodeRow(row, NodeFirstChild); child > 0; child = g.GetNodeRow(child, NodeNextSibling)) {
    g.setIsSelected(child, selected);
    GridSelNodeChildren(g, child, selected);
  }
}

void GridSelChildRows(FlexGridModel& g, bool selected) {
  // The loop runs over the selection as it was at the start, not over rows selected on the way.
  for (int r : SelectedInGridExDelete(g)) GridSelNodeChildren(g, r, selected);
}

QString DelRowsQuestion(const FlexGridModel& g, const QString& caption, int column) {
  QString list;
  const QVector<int> listed = SelectedInGridExDelete(g);
  // The loop goes one step past the limit to print the dots: 12 selected rows give 8 lines and
  // "...", exactly 8 give no dots.
  for (int i = 0; i < listed.size() && i <= kListed; ++i) {
    const int r = listed[i];
    if (i == kListed) list += QStringLiteral("...\n");
    else if (column != 0) list += g.TextMatrix(r, column) + QLatin1Char('\n');
    else list += g.Cell(CellText, r, 1, r, g.Cols() - 1).toString() + QLatin1Char('\n');
  }
  return (caption.isEmpty() ? QStringLiteral("删除下列行：") + QString(25, QLatin1Char(' '))
                            : caption + QString(9, QLatin1Char(' '))) +
         QStringLiteral("\n\n") + list;
}

void RemoveSelectedRows(FlexGridModel& g) {
  // Children are selected first so that a group leaves together with its whole branch.
  GridSelChildRows(g, true);
  const QVector<int> rows = SelectedInGridExDelete(g);
  for (int i = rows.size() - 1; i >= 0; --i) g.RemoveItem(rows[i]);
}

// The caption works both ways: it comes in as the heading and leaves as the list of rows, even
// when the answer is no. The rows are handed out only on yes.
bool ShowDelMsg(const FlexGridModel& g, QString& caption, QVector<int>& rows) {
  if (g.SelectedRows() <= 0) return false;
  if (!HasDataRows(g)) {
    platform::Warn(QStringLiteral("没有选中行，无法删除!"));
    return false;
  }
  // Columns after index 10 are left out to keep each line short.
  const int lastCol = std::min(10, g.Cols() - 1);
  const QVector<int> selected = SelectedInGridExDelete(g);
  QString list;
  for (int i = 0; i < selected.size() && i < kListed; ++i) {
    for (int c = g.FixedCols(); c <= lastCol; ++c)
      if (!g.ColHidden(c)) list += QLatin1Char(' ') + g.TextMatrix(selected[i], c);
    list += QLatin1Char('\n');
  }
  const QString text = (caption.isEmpty()
                            ? QStringLiteral("是否删除下列行？删除后数据将不可恢复：") + QString(25, QLatin1Char(' '))
                            : caption + QString(9, QLatin1Char(' '))) +
                       QStringLiteral("\n\n") + list;
  // The question above must be built before this line, because it still uses the caller's heading.
  caption = list;
  if (!Ask(text)) return false;
  rows = selected;
  return true;
}

namespace {

struct DeleteJob {
  QString table, detailTable, proc;
  bool allowSysRows = false;
  bool strictId = false;         // an ID cell must hold a number
  bool refreshTotalRow = false;
  int gridType = 0;
};

// The question, the plan, the deletions as one unit, then the asset
// recomputation, the system-row message or the total row and the order.
void DeleteSelected(FlexGridModel& g, core::DbTool& db, const DeleteJob& job) {
  QString caption;
  QVector<int> rows;
  if (!ShowDelMsg(g, caption, rows)) return;
  QVector<DeleteRow> plan;
  QString why;
  const Plan p = PlanDelete(g, rows, job.allowSysRows, job.strictId, plan, why);
  if (p == Plan::Invalid) return LogDelete(job.proc, job.table, why);
  // Asset rows: the owning asset of each row, read before the rows go.
  QVector<qint64> assets;
  // DeleteRecords removes the grid rows, after which these cells could no longer be read. A grid
  // without the column gives 0 for each row.
  const int objCol = g.ColIndex(QStringLiteral("ObjID"));
  if (job.gridType == GridTypeCode(GridType::AttachedAssets))
    for (const DeleteRow& r : plan)
      assets << (objCol > 0 ? qint64(std::llround(TextNumber(g.TextMatrix(r.row, objCol)))) : 0);
  // A refused deletion ends here, so no amounts, totals or order numbers are recomputed.
  if (!DeleteRecords(g, db, job.table, job.detailTable, plan, job.proc)) return;
  // The hook may be unset, and then nothing is recounted. An asset owning several deleted rows is
  // recounted once per row.
  if (!assets.isEmpty())
    if (const EquipAmountHook recount = EquipAmount())
      for (qint64 asset : assets) recount(asset, job.gridType, 0);
  // Rows listed before the system row are already deleted at this point; the return skips the
  // total row and the renumbering.
  if (p == Plan::SystemRow) {
    platform::Warn(QStringLiteral("不能删除系统初始化数据！"));
    return;
  }
  if (job.refreshTotalRow) GridRefreshTotalRow(g);
  int first = 0, last = 0;
  RefreshOrderNo(g, first, last, true, &db, job.table);
}

}  // namespace

void GridDelFromDB(FlexGridModel& g, core::DbTool& db, const QString& table, bool allowSysRows, bool refreshTotalRow,
                   int gridType) {
  // This variant reads IDs leniently and has no detail table.
  DeleteSelected(g, db, {table, QString(), QStringLiteral("GridDelFromDB"), allowSysRows, false, refreshTotalRow, gridType});
}

void GridDelFromDBEx(FlexGridModel& g, core::DbTool& db, const QString& table, const QString& detailTable,
                     bool allowSysRows) {
  // This variant requires numeric IDs and also deletes the detail records whose ObjID is the
  // deleted ID; the total row is not refreshed.
  DeleteSelected(g, db, {table, detailTable, QStringLiteral("GridDelFromDBEx"), allowSysRows, true, false, 0});
}

}  // namespace grid::mdlGridEx
