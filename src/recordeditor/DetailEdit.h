#pragma once
// Editing the detail grid of the record editor without its window: which
// cells may be edited, where the date editor starts, how a typed value is
// tested and normalised when the user leaves the cell (movement and disposal
// limits of asset rows, recomputed neighbours, the goods line of the row),
// goods lines entering the grid, what the detail toolbar's pick opens, the
// automatic stock-take of a department and the caller's list row written
// after a save.

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

#include "core/Decimal.h"
#include "goods/clsMtl.h"

namespace core {
class DbTool;
class Recordset;
}
namespace grid {
class FlexGridModel;
}

namespace recordeditor {

class EntryForm;

// What the detail page's rules read of the editor.
struct DetailContext {
  int recordType = 0;      // the record type (DBTblList ID)
  int propType = 0;        // 1 goods lines, 6 asset lines, 7 staff lines
  int detailGridType = 0;  // layout of the detail grid
  QString mainTable;       // the record type's table
  QString movementKind;    // the record's ZCIOType text ("入库", "出库", "直接领用" or empty)
  bool inspecting = false; // the inspection flag (JYState other than 在检)
};

// The user may edit the cell of this column.
bool MayEditDetailCell(const DetailContext& ctx, const QString& key);

// The date the date editor opens on: the cell's date, else the day before
// today; 1901-01-01 opens on today.
QDate DateEditorStart(const QString& cellText, const QDate& today);

// The movement limit of an asset row by the record's movement kind: the
// refusal's message when the typed quantity is beyond it, nullopt when it
// may move. A quantity equal to the limit is accepted.
std::optional<QString> MovementRefusal(const QString& kind, core::Decimal typed, core::Decimal amount,
                                       core::Decimal amountIn, core::Decimal amountOut, core::Decimal amountKC);

struct EditVerdict {
  bool refused = false;
  QString message;   // the warning the user gets when refused
  QString editText;  // what the cell editor holds afterwards (stored when accepted)
};

// Tests the text typed into the cell (row, col) and writes the cells the
// edit recomputes. A disposal quantity (record type 5106) is checked against
// the asset's figures and stored at once (values bound). Errors are logged
// and refuse nothing.
EditVerdict ValidateDetailEdit(core::DbTool& db, grid::FlexGridModel& grid, int row, int col, const QString& typed,
                               const DetailContext& ctx);

// A goods line enters the grid (a copy, its cost price as list price,
// quantity 0 made 1) in a new row after the current one (`addRow`) or at
// it; nothing when its code is in the grid already or the grid has no
// CLCode column. Returns the new row, -1 when none was added.
int InsertDetailMtl(grid::FlexGridModel& grid, int currentRow, const goods::clsMtl& line, bool addRow);
// The goods line of a data row: the row's own, else one read from its
// cells (not stored in the row). Null for a row outside the data rows.
goods::MtlPtr DetailRowMtl(grid::FlexGridModel& grid, int row);

// An asset row from the current record of `rs` (the related table or the
// register) after the current row: its cells by column key, the quantity
// this document moves (by the record's movement kind; for record type 5106
// by the asset's own kind less what other rows issued and disposed of),
// state 完好, then the row's derived cells. Nothing when the grid has the
// asset's code already; a scrapped asset of a demand plan (4051) is refused
// with `refusal`. `amount`: the caller's quantity (5106 of another kind).
struct AssetRow {
  int row = -1;  // the new row; -1 when none was added
  QString refusal;
  core::Decimal quantity;
};
AssetRow InsertSBByRs(core::DbTool& db, grid::FlexGridModel& grid, int currentRow, core::Recordset& rs,
                      core::Decimal amount, const DetailContext& ctx, const QDateTime& now);
// The row `id` of the related table `tableRel` as an asset row, unless the
// grid holds `code` already.
AssetRow InsertSBByID(core::DbTool& db, grid::FlexGridModel& grid, int currentRow, const QString& tableRel,
                      const QString& code, qint64 id, const DetailContext& ctx, const QDateTime& now);

// The selected rows of the related-row picker's grid appended to the
// detail grid (last selected first), cells by shared keys, ID "0" and
// RelID the source's ID. -1 when nothing was selected; otherwise the rows
// appended (fewer when a source ID was no whole number: it stops there).
int InsertRelOrderInfo(const grid::FlexGridModel& source, grid::FlexGridModel& grid);
// "成功导入" n "条记录!".
QString RelRowsImportedMessage(int count);

// The lines of the bar-code box of asset rows: a bar code, or a bar code,
// a comma and the counted quantity. `complete` is false when a quantity was
// no number: the lines before it are given. An empty box is one line with
// an empty bar code.
struct BarCodeLines {
  QList<QPair<QString, core::Decimal>> lines;
  bool complete = true;
};
BarCodeLines ParseBarCodeLines(const QString& text);
// One scanned asset: a row with the bar code gets the count (and the
// difference to its book quantity); any other asset of the register with
// that bar code is added as an asset row. `amount` receives the difference
// or the new row's quantity. True when a row was counted or added.
bool InsertSBBarCodeEx(core::DbTool& db, grid::FlexGridModel& grid, int currentRow, const QString& barCode,
                       core::Decimal& amount, const DetailContext& ctx, const QDateTime& now);
// One scanned goods code: a row with that bar code counts one more, else the
// goods found by bar code (quantity 1) or by code enters the grid. False
// when no goods has it (the box keeps its text).
bool InsertMtlByCode(grid::FlexGridModel& grid, int currentRow, const QString& code);

// What the detail toolbar's pick ("引用") opens.
struct DetailPick {
  enum class Kind { Goods, Assets, Staff, RelatedRows };
  Kind kind = Kind::RelatedRows;
  QString sqlCond;       // the asset list's condition
  QVariantList sqlParams;  // the values bound to its "?" marks
};
DetailPick DetailPickOf(int recordType, int propType, qint64 recordId, const std::optional<QString>& oldDepartment);

// The right-button menus: 0 the detail grid, 1 the approval step grid.
struct PopupItem {
  QString caption;
  int command = 0;
  bool operator==(const PopupItem&) const = default;
};
QList<PopupItem> PopupMenuItems(int kind, int recordType);

// The automatic stock-take: the grid refilled with every asset of the
// department (the trimmed text, bound), book and counted quantity both the
// asset's Amount. False when the query failed (logged; the grid untouched).
bool AutoEquipPD(core::DbTool& db, grid::FlexGridModel& grid, const QString& department);

// The caller's list after a save: a new record (modes 2, 8) in a new row
// after the current one, else the current row rewritten; the group cell
// shows the group's name; a child record (parentId) is shown as a child.
// Returns the row written, 0 without a grid.
struct CallerRow {
  grid::FlexGridModel* grid = nullptr;
  int currentRow = -1;
};
int UpdateCallerGrid(const CallerRow& caller, int mode, core::Recordset& saved, const std::optional<QString>& groupText,
                     qint64 parentId);

}  // namespace recordeditor
