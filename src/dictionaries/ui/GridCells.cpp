/*
 * Connects the editors' grids to the database helpers and shows editor windows. An edit is packed
 * into a CellEdit by column key. Moving or adding a row first checks that the table name is a
 * valid identifier, then sets the grid's current row only when the helper returns a row.
 */
#include "dictionaries/ui/GridCells.h"

#include <QDialog>

#include "core/ui/ModalDialog.h"
#include "core/db/DbTool.h"
#include "grid/mdlGridExDelete.h"
#include "grid/mdlGridExOrder.h"
#include "grid/ui/FlexGrid.h"

namespace dictionaries::ui {

CellEdit GridCellEdit(const grid::FlexGrid& g, int row, int col) {
  CellEdit e;
  e.id = g.TextMatrix(row, g.ColIndex(QStringLiteral("ID"))).toLongLong();
  e.column = g.ColKey(col);
  e.kind = KindOfDataType(g.ColDataType(col));
  e.text = g.EditText();
  // A '#' in the column's list marks numbered items, so with "|#1;入库类|#-1;出库类" an edit text of
  // "-1" gives item -1; text that is no number leaves item unset.
  if (g.ColComboList(col).contains(QLatin1Char('#'))) {
    bool ok = false;
    const qint64 v = e.text.trimmed().toLongLong(&ok);
    if (ok) e.item = v;
  }
  return e;
}

void MoveGridRow(grid::FlexGrid& g, int moveCode, core::DbTool& db, const QString& table) {
  if (!core::DbTool::IsValidIdentifier(table)) return;
  const int row = grid::mdlGridEx::ProcGridMove(g, g.Row(), moveCode, true, &db, table);
  if (row >= 0) g.setRow(row);
}

int AddGridRecord(grid::FlexGrid& g, core::DbTool& db, const QString& table,
                  const QList<QPair<QString, QVariant>>& fields) {
  if (!core::DbTool::IsValidIdentifier(table)) return -1;
  const int row = grid::mdlGridEx::GridAddNewRecordEx(g, g.Row(), 6, db, table, fields);
  if (row < 0) return row;
  // The row numbers follow the new row.
  grid::mdlGridEx::GridRefreshRowNo(*g.model());
  g.setRow(row);
  return row;
}

void OpenLoaded(QDialog* window, bool loaded, bool modal) {
  if (!loaded) {
    window->deleteLater();
    return;
  }
  if (modal) {
    core::Modal::Exec(*window);
  } else {
    window->show();
    window->raise();
  }
}

}  // namespace dictionaries::ui
