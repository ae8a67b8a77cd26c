/*
 * Handles the edit and delete commands of an attachment grid and builds file references.
 * FtpEditFile and FtpDelFile check the current row and read its record, logging a failed read, but
 * change nothing. With two or more rows selected, FtpDelFile hands over to FtpDelFiles, which
 * deletes in the database first and touches the grid only once the commit has succeeded.
 */
#include "records/AttachmentGrid.h"

#include <algorithm>

#include "bills/mdlJxcLog.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExDelete.h"
#include "platform/PromptService.h"

namespace records {

namespace {

const core::ModuleLog kAttachmentGridLog(QStringLiteral("mdlDraw"));

// Gives 0 when the grid has no ID column or the cell does not hold a whole number.
qint64 AttachmentRowId(const grid::FlexGridModel& g, int row) {
  const int c = g.ColIndex(QStringLiteral("ID"));
  return c < 0 ? 0 : g.TextMatrix(row, c).trimmed().toLongLong();
}

// Reads the attachment row the command is on.
void ReadAttachmentRow(core::DbTool& db, const QString& table, qint64 id, const QString& proc) {
  if (!core::DbTool::IsValidIdentifier(table)) return;
  if (!db.OpenRecordset(QStringLiteral("Select * From %1 Where ID = ?").arg(core::DbTool::QuoteIdentifier(table)), {id}))
    kAttachmentGridLog.Error(proc, table, db.LastError());
}

}  // namespace

bool FtpEditFile(grid::FlexGridModel& grid, int currentRow, core::DbTool& db, const QString& table) {
  // Rows below FixedRows are headings, and a current row of -1 is turned away here too.
  if (currentRow < grid.FixedRows() || currentRow >= grid.Rows()) {
    platform::Warn(QStringLiteral("请选定要修改的行！"));
    return false;
  }
  ReadAttachmentRow(db, table, AttachmentRowId(grid, currentRow), QStringLiteral("FtpEditFile"));
  return false;
}

bool FtpDelFile(grid::FlexGridModel& grid, int currentRow, core::DbTool& db, const QString& table) {
  if (grid.SelectedRows() >= 2) return FtpDelFiles(grid, db, table);
  if (currentRow < grid.FixedRows() || currentRow >= grid.Rows()) {
    platform::Warn(QStringLiteral("请选定要删除的行！"));
    return false;
  }
  ReadAttachmentRow(db, table, AttachmentRowId(grid, currentRow), QStringLiteral("FtpDelFile"));
  return false;
}

bool FtpDelFiles(grid::FlexGridModel& grid, core::DbTool& db, const QString& table) {
  QString caption;
  QVector<int> rows;
  if (!grid::mdlGridEx::ShowDelMsg(grid, caption, rows)) return false;
  if (!core::DbTool::IsValidIdentifier(table)) {
    kAttachmentGridLog.Error(QStringLiteral("FtpDelFiles"), table, QStringLiteral("invalid table"));
    return false;
  }
  // From the last selected row to the first, as the rows are removed.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  const QString statement = QStringLiteral("Delete From %1 Where ID = ?").arg(core::DbTool::QuoteIdentifier(table));
  QString ids;
  qint64 lastId = 0;
  core::ScopedTransaction tx(db);
  bool ok = tx.ok();
  for (int row : rows) {
    if (!ok) break;
    // Set before the delete runs, so that after a refusal it still holds the ID the warning must
    // name.
    lastId = AttachmentRowId(grid, row);
    ok = db.Execute(statement, {lastId});
    ids += QLatin1Char(',') + QString::number(lastId);
  }
  if (!ok || !tx.Commit()) {
    // The error text is taken before the rollback, which is itself a database call and might
    // replace it.
    const QString error = db.LastError();
    tx.Rollback();
    kAttachmentGridLog.Error(QStringLiteral("FtpDelFiles"), table, error);
    platform::Warn(QStringLiteral("附件[%1]不能删除，没有删除任何行：").arg(lastId) + error);
    return false;
  }
  // Works from the highest index down, because removing a row shifts those below it. For rows 3, 5
  // and 8, taking out 8 first leaves 3 and 5 where they were.
  for (int row : rows) grid.RemoveItem(row);
  // The statement text carries the last ID handled, while the note carries the list, such as
  // ",12,9,4", cut to 100 characters.
  bills::mdlJxc::AddLogInfoEx(db, QStringLiteral("Delete From %1 Where ID =%2").arg(table).arg(lastId), QStringLiteral("删除"),
                      QStringLiteral("删除") + ids.left(100), 1);
  return false;
}

// With name "A", prefix "B" and base "c.jpg", mode 0 gives "c.jpg", mode 1 "A/c.jpg" and mode 2
// "A_B", which leaves the base out.
QString GetFileRef(const QString& name, const QString& prefix, const QString& base, int mode) {
  switch (mode) {
    case 0:
      return base;
    case 1:
      return name + QLatin1Char('/') + base;
    case 2:
      return name + QLatin1Char('_') + prefix;
    default:
      return {};
  }
}

}  // namespace records
