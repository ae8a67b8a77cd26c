/*
 * Keeps the MarkF column of a table in step with the pictures in column 0 of a grid. Toggling
 * reads each selected record, writes the opposite mark and only then changes the picture, so a
 * refused update leaves the picture as it was. Searching for marks reads the pictures alone and
 * needs no database.
 */
#include "grid/mdlGridExMarks.h"

#include <cmath>

#include <QVector>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "grid/FlexGridModel.h"
#include "grid/GridUtil.h"
#include "grid/mdlGridExRunCols.h"

namespace grid::mdlGridEx {

namespace {

// The name becomes part of the SQL text, so an invalid one is turned into an empty string, which
// the callers treat as no table.
QString TableOf(const FlexGridModel& g, const QString& table) {
  const QString t = table.isEmpty() ? g.Tag() : table;
  return core::DbTool::IsValidIdentifier(t) ? t : QString();
}

bool HasMark(const FlexGridModel& g, int r) { return g.Cell(CellPicture, r, 0, r, 0).isValid(); }

}  // namespace

void GridToggleMark(FlexGridModel& g, core::DbTool& db, const QString& table) {
  const QString t = TableOf(g, table);
  if (t.isEmpty() || !HasDataRows(g)) return;
  const int idCol = g.ColIndex(QStringLiteral("ID"));
  QVector<int> rows;
  for (int n = 0; n < g.SelectedRows(); ++n) rows << g.SelectedRow(n);
  for (int r : rows) {
    // A fixed row in the selection ends the whole call, while a record that is missing or cannot
    // be read is merely skipped.
    if (r < g.FixedRows()) return;
    if (idCol <= 0) continue;
    const qint64 id = qint64(std::llround(g.DecimalMatrix(r, idCol).toDouble()));
    const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + t + QStringLiteral(" Where ID=?"), {id});
    if (!rs) continue;
    if (!rs->HasField(QStringLiteral("MarkF"))) return;
    if (rs->RecordCount() <= 0) continue;
    rs->MoveFirst();
    // Any value other than 1 counts as unmarked and becomes 1.
    const int mark = rs->Int(QStringLiteral("MarkF")) == 1 ? 0 : 1;
    if (!db.Execute(QStringLiteral("Update ") + t + QStringLiteral(" Set MarkF=? Where ID=?"), {mark, id})) continue;
    GridSetMarkPicture(g, r, mark);
  }
}

void GridClearMarks(FlexGridModel& g, core::DbTool& db, const QString& table) {
  const QString t = TableOf(g, table);
  if (!HasDataRows(g)) return;
  // Pictures are removed even when the table name is invalid; only the update is left out then.
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    if (HasMark(g, r)) GridSetMarkPicture(g, r, 0);
  if (!t.isEmpty()) db.Execute(QStringLiteral("Update ") + t + QStringLiteral(" set MarkF =0"));
}

int FindMarkRow(const FlexGridModel& g, int cur, int direction) {
  if (!HasDataRows(g)) return -1;
  // The current row itself is not tested. With marks in rows 3 and 7 and row 7 current, direction
  // 1 gives 3 and direction 2 gives -1.
  if (direction == 1) {
    for (int r = cur - 1; r >= g.FixedRows(); --r)
      if (HasMark(g, r)) return r;
  } else if (direction == 2 && cur >= g.FixedRows()) {
    for (int r = cur + 1; r < g.Rows(); ++r)
      if (HasMark(g, r)) return r;
  }
  return -1;
}

}  // namespace grid::mdlGridEx
