/*
 * Links the grid routines that work on a FlexGridModel with the control showing that model. A
 * typical wrapper passes the model and the control's current row, then uses the row number it gets
 * back to set the current row, with a negative number meaning that there is none to go to.
 * Deleting rows adds a question and tidies the selection and focus afterwards. Separate helpers
 * copy a column layout into list widgets and write the page label.
 */
#include "grid/ui/FlexGridOps.h"

#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

#include "core/db/Recordset.h"
#include "core/ui/mdlRegPlaces.h"
#include "grid/GridTypes.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridExCopy.h"
#include "grid/mdlGridExDelete.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExRows.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExStyle.h"
#include "grid/mdlNavGrid.h"
#include "grid/ui/FlexGrid.h"
#include "platform/PromptService.h"

namespace grid {

void LoadToListBox(const clsGridDisp& disp, QListWidget& list) { list.addItems(disp.KeyCaptions()); }

void LoadToListView(const clsGridDisp& disp, QTreeWidget& view) {
  view.clear();
  // The column count is set before the widths so that each column exists when its width is
  // applied. Layout widths are in twips and the view takes pixels.
  view.setColumnCount(disp.Count());
  QStringList captions;
  for (const clsGridColPtr& c : disp) captions << c->Caption;
  view.setHeaderLabels(captions);
  int i = 0;
  for (const clsGridColPtr& c : disp) view.setColumnWidth(i++, TwipsToPixels(c->Width));
}

}  // namespace grid

namespace grid::mdlGridEx {

namespace {

// A null control becomes a null model, so wrappers that take a pointer pass the null case on to
// the model routine.
FlexGridModel* ModelOf(FlexGrid* grid) { return grid ? grid->model() : nullptr; }

// Makes a row current and scrolls it into view.
void ShowRow(FlexGrid& g, int row) {
  // A negative row is the searches' way of saying nothing was found, and the current row then
  // stays.
  if (row < 0) return;
  g.setRow(row);
  // Without a current column, column 0 is scrolled into view.
  g.ShowCell(row, std::max(g.Col(), 0));
}

}  // namespace

void InitGrid(FlexGrid& grid, int gridType, bool withCaptions, int rightId) {
  // Grid type 0 leaves the control untouched. Otherwise the type number becomes part of the name
  // given to InitLan, so a control named "grd" with type 12 is passed as "grd12" and each type
  // keeps its own name.
  if (gridType == 0) return;
  InitGrid(*grid.model(), gridType, withCaptions, rightId);
  core::mdlReg::InitLan(&grid, grid.Name() + QString::number(gridType),
                        QStringLiteral("网格设置") + QString::number(gridType));
}

void SaveGridColWidth(FlexGrid* grid, int gridType) { SaveGridColWidth(ModelOf(grid), gridType); }

void ReloadGridDisp(FlexGrid* grid, int gridType, int rightId) { ReloadGridDisp(ModelOf(grid), gridType, rightId); }

void GridDispImpExp(int mode, FlexGrid* grid, int gridType, int billTypeId, int recordTypeId) {
  GridDispImpExp(mode, ModelOf(grid), gridType, billTypeId, recordTypeId);
}

void LoadGridByRs(FlexGrid& grid, core::Recordset& rs, bool clear, int outlineLevel, bool subtotal, int insertMode,
                  int pageNo, int pageSize) {
  const int last =
      LoadGridByRs(*grid.model(), rs, clear, outlineLevel, subtotal, insertMode, pageNo, pageSize, grid.Row());
  // With insert mode 0, or when no last row is reported, the current row is not set here.
  if (insertMode >= 1 && last >= 0) grid.setRow(last);
}

int GridAddRow(FlexGrid* grid, bool after) {
  if (!grid) return 0;
  // If no row is current but rows exist, row 0 is taken, even when it is a fixed row; GridAddNode
  // starts from the first data row instead. In an empty grid the negative row goes to the model
  // routine as it is.
  if (grid->Row() < 0 && grid->Rows() > 0) grid->setRow(0);
  const int row = GridAddRow(*grid->model(), grid->Row(), after);
  grid->setRow(row);
  return row;
}

int GridAddNode(FlexGrid& grid, int relation, int anchor) {
  // The comparison needs at least one data row: with 1 row that is also fixed, nothing is made
  // current. The result is returned to the caller and is not made current here.
  if (grid.Row() < 0 && grid.Rows() > grid.FixedRows()) grid.setRow(grid.FixedRows());
  return GridAddNode(*grid.model(), grid.Row(), relation, anchor);
}

int GridAddNewRecord(FlexGrid& grid, int relation, core::DbTool& db, const QString& table, const QString& field,
                     const QVariant& value, int anchor) {
  // The current row is passed as it stands, without first choosing a data row as GridAddNode does.
  return GridAddNewRecord(*grid.model(), grid.Row(), relation, db, table, field, value, anchor);
}

int GridAddNewRecordEx(FlexGrid& grid, int relation, core::DbTool& db, const QString& table,
                       const QList<QPair<QString, QVariant>>& fields, int anchor) {
  return GridAddNewRecordEx(*grid.model(), grid.Row(), relation, db, table, fields, anchor);
}

bool GridDelRows(FlexGrid& grid, const QString& caption, int column) {
  // A grid that is not writable or has no selected rows gives false without a message; a current
  // row among the fixed rows gives a warning as well.
  if (!grid.IsWritable() || grid.SelectedRows() <= 0) return false;
  if (grid.Row() < grid.FixedRows()) {
    platform::Warn(QStringLiteral("请选定要删除的行！"));
    return false;
  }
  // The question is put together before GridSelChildRows widens the selection, so it can reflect
  // just the rows the user picked. The sub-rows are then selected while the question is open, and
  // RemoveSelectedRows works on that wider selection.
  const QString question = DelRowsQuestion(grid, caption, column);
  GridSelChildRows(grid, true);
  const bool yes =
      platform::MsgBox(question, platform::Buttons::YesNo, platform::Icon::Question) == platform::Yes;
  if (yes) RemoveSelectedRows(grid);
  // Runs after either answer: the selection end returns to the current row, so a "no" does not
  // leave the sub-rows selected. Focus goes back to the grid after the message box.
  if (grid.Row() >= 0) grid.setRowSel(grid.Row());
  grid.setFocus();
  return yes;
}

void ProcGridMove(FlexGrid& grid, int moveCode, bool updateTable, core::DbTool* db, const QString& table) {
  const int moved = ProcGridMove(*grid.model(), grid.Row(), moveCode, updateTable, db, table);
  // A negative result means no new position, so the current row is left alone.
  if (moved >= 0) grid.setRow(moved);
}

namespace {

// Keeps a moved row in view, scrolled to the top when it went below.
void ShowMovedRow(FlexGrid& grid, int row) {
  ShowRow(grid, row);
  // Tested after ShowRow has scrolled. A row brought in from below can by then be the bottom row
  // itself, which is why the comparison includes equality.
  if (row >= grid.BottomRow()) grid.setTopRow(row);
}

}  // namespace

bool GridGotoPos(FlexGrid& grid, const QString& moveWord, core::DbTool& db, const QString& table) {
  const int moved = GridGotoPos(*grid.model(), grid.Row(), moveWord, db, table);
  // Negative means the row did not move; nothing is scrolled and the caller gets false.
  if (moved < 0) return false;
  ShowMovedRow(grid, moved);
  return true;
}

bool GridMoveRow(FlexGrid& grid, const QString& moveWord) {
  const int moved = GridMoveRow(*grid.model(), grid.Row(), moveWord);
  if (moved < 0) return false;
  ShowMovedRow(grid, moved);
  return true;
}

bool UpdateOrderByField(FlexGrid* grid, core::DbTool& db, const QString& table, const QString& field) {
  return UpdateOrderByField(static_cast<const FlexGridModel*>(ModelOf(grid)), db, table, field);
}

void RefreshGridRowByRs(FlexGrid* grid, core::Recordset& rs, int row) { RefreshGridRowByRs(ModelOf(grid), rs, row); }

// The search starts from the current row. If it finds no mark, ShowRow ignores the negative result
// and the current row stays.
void GridGotoMark(FlexGrid& grid, int direction) { ShowRow(grid, FindMarkRow(grid, grid.Row(), direction)); }

void GridCopySrcToDst(FlexGrid& src, FlexGrid& dst, int goodsMode, const QString& detailTable, qint64 ownerId,
                      int insertMode, int duplicateCheck) {
  const int current = GridCopySrcToDst(*src.model(), *dst.model(), goodsMode, detailTable, ownerId, insertMode,
                                       duplicateCheck, dst.Row());
  // The target's current row is passed in and may be replaced by the one returned; the source
  // control's current row is not changed here.
  if (current >= 0) dst.setRow(current);
}

}  // namespace grid::mdlGridEx

namespace grid::mdlNav {

// The label may be null, so this also serves callers that want just the page count. The current
// page goes into the text as given, without being limited to the number of pages.
int SetPageCaption(qint64 recordCount, int pageSize, int currentPage, QLabel* label) {
  const int pages = PageCount(recordCount, pageSize);
  if (label) label->setText(PageCaptionText(recordCount, pages, currentPage));
  return pages;
}

int SetPageCaption(const core::Recordset& rs, int pageSize, int currentPage, QLabel* label) {
  return SetPageCaption(rs.RecordCount(), pageSize, currentPage, label);
}

}  // namespace grid::mdlNav
