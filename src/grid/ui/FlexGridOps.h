#pragma once
// The grid routines on a window's grid control, where they need more than
// the data: the current cell (a new row or a moved row becomes current and
// is scrolled into view), the editor, the control's language captions, a
// question before rows go, a page label. Each calls the routine of the same
// name over the model (grid/mdlGridEx*.h) with the control's current row.
// Routines that need the data only take the control as it is (it converts
// to its model).

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QLabel;
class QListWidget;
class QTreeWidget;

namespace core {
class DbTool;
class Recordset;
}  // namespace core

namespace grid {

class FlexGrid;
class clsGridDisp;

// One "Key|Caption" item per column of the layout, after the items there.
void LoadToListBox(const clsGridDisp& disp, QListWidget& list);
// The tree's header columns become the layout's: caption and width.
void LoadToListView(const clsGridDisp& disp, QTreeWidget& view);

}  // namespace grid

namespace grid::mdlGridEx {

// Layout, tag, language captions ("网格设置" + grid type), hidden columns.
void InitGrid(FlexGrid& grid, int gridType, bool withCaptions = true, int rightId = 0);
void SaveGridColWidth(FlexGrid* grid, int gridType);
void ReloadGridDisp(FlexGrid* grid, int gridType, int rightId = 0);
void GridDispImpExp(int mode, FlexGrid* grid, int gridType, int billTypeId = 0, int recordTypeId = 0);

// Insert mode 1 leaves the last row loaded current.
void LoadGridByRs(FlexGrid& grid, core::Recordset& rs, bool clear = true, int outlineLevel = 0, bool subtotal = false,
                  int insertMode = 0, int pageNo = 0, int pageSize = 0);

// The new row becomes current; 0 without a grid.
int GridAddRow(FlexGrid* grid, bool after = true);
// Without a current row the first data row becomes current first.
int GridAddNode(FlexGrid& grid, int relation, int anchor = 0);
int GridAddNewRecord(FlexGrid& grid, int relation, core::DbTool& db, const QString& table, const QString& field,
                     const QVariant& value, int anchor = 0);
int GridAddNewRecordEx(FlexGrid& grid, int relation, core::DbTool& db, const QString& table,
                       const QList<QPair<QString, QVariant>>& fields, int anchor = 0);
// Removes the selected rows (and the sub-rows of selected nodes) of an
// editable grid after the question; true when rows were removed.
bool GridDelRows(FlexGrid& grid, const QString& caption = {}, int column = 0);

// The moved node or row stays current and in view.
void ProcGridMove(FlexGrid& grid, int moveCode, bool updateTable, core::DbTool* db, const QString& table);
bool GridGotoPos(FlexGrid& grid, const QString& moveWord, core::DbTool& db, const QString& table);
bool GridMoveRow(FlexGrid& grid, const QString& moveWord);
bool UpdateOrderByField(FlexGrid* grid, core::DbTool& db, const QString& table, const QString& field);
void RefreshGridRowByRs(FlexGrid* grid, core::Recordset& rs, int row);

// Makes the previous (1) or next (2) marked row current.
void GridGotoMark(FlexGrid& grid, int direction);

void GridCopySrcToDst(FlexGrid& src, FlexGrid& dst, int goodsMode, const QString& detailTable, qint64 ownerId,
                      int insertMode, int duplicateCheck);

}  // namespace grid::mdlGridEx

namespace grid::mdlNav {

// The page count, with the label showing "当前页[2]共[3]页：共[45]条记录".
int SetPageCaption(qint64 recordCount, int pageSize, int currentPage, QLabel* label);
int SetPageCaption(const core::Recordset& rs, int pageSize, int currentPage, QLabel* label);

}  // namespace grid::mdlNav
