#pragma once
// What the grid routines use of modules built on top of them (goods lines,
// the batch-change prompt of the finder, asset recomputation, size groups,
// the shared image list). The program installs them at start-up (the
// composition root in src/app); each is a seam of the registry
// (core/SeamRegistry.h: "grid.SetGoodsLineServices" …), so the start-up test
// finds one left out, and a routine that needs a missing one says so (an
// error-log line and a message naming it) instead of quietly doing less.
// Plain detail rows still work without the goods module: its services have
// defaults for them. The window-side hooks (the parameter pop-up, toolbar
// pictures) are in grid/ui/GridUiHooks.h.

#include <functional>
#include <optional>

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/Decimal.h"
#include "grid/GridRowObject.h"

namespace grid {

class FlexGridModel;

// ---- goods lines (the goods module's mdlMtl)
struct GoodsLineServices {
  // A new, empty line. Default: a GridLineRecord.
  std::function<GridRowObjectPtr()> NewLine;
  // True when goods with that code exist. Default: Pub_CJB of the open
  // account set by Code.
  std::function<bool(const QString& code)> IsExistMtlCode;
  // A new line of the goods whose `field` equals `value` (side 1 purchase,
  // 2 sale), nullptr when none. Default: none (goods lines need the module).
  std::function<GridRowObjectPtr(const QString& value, int side, const QString& customer, const QString& field)>
      GetMtlFromDBByCode;
  // Writes a line into a grid row by column key. Default: ID, ObjID and
  // OrderNo (and Amount, Price, Remark, XQDate of a GridLineRecord).
  std::function<void(FlexGridModel& grid, const GridRowObjectPtr& line, int row, int flag)> UpdateMtlToGrid;
  // Reads a grid row back into its line. Default: the same fields.
  std::function<void(FlexGridModel& grid, int row, GridRowObject& line)> UpdateGridRowToMtl;
};
void SetGoodsLineServices(const GoodsLineServices& services);
// The installed services with every missing one replaced by its default.
const GoodsLineServices& GoodsLines();
// True once the goods module has installed its services.
bool GoodsLinesInstalled();
// For a routine that works on goods lines: true when the services are
// installed; otherwise the missing seam is reported and false.
bool RequireGoodsLines();

// ---- the batch-change prompt (the finder's dlgInput in mode 3)
struct BatchEditRequest {
  int gridType = 0;        // the last field chosen is remembered per grid type
  QString groupTable;      // the group table behind the field GroupID
  QStringList fields;      // "Key|Caption" per grid column
};
struct BatchEditAnswer {
  QString fieldEntry;      // the chosen "Key|Caption" entry (or a bare key)
  QString text;            // the value's text
  int listIndex = -1;      // position in the value list; -1 when typed
  QVariant itemData;       // the stored number of the chosen entry
};
using BatchEditPrompt = std::function<std::optional<BatchEditAnswer>(const BatchEditRequest& request)>;
// Default: none (batch edits report the missing prompt and change nothing).
void SetBatchEditPrompt(BatchEditPrompt prompt);
BatchEditPrompt BatchEditPromptHook();

// ---- assets: recompute the quantities of an asset (rows of grid type 5106)
using EquipAmountHook = std::function<void(qint64 assetId, int gridType, qint64 leaveOutRowId)>;
void SetEquipAmountHook(EquipAmountHook hook);
EquipAmountHook EquipAmount();

// ---- size groups (the goods module's gSizeGroupDict)
struct SizeItem {
  QString Key;   // size id + "K"
  QString Code;
  QString name;
};
// The sizes of a group in order, nullopt when the group is unknown. Without
// an installed source no group is known and the missing source is reported.
using SizeGroupSource = std::function<std::optional<QList<SizeItem>>(int groupId)>;
void SetSizeGroupSource(SizeGroupSource source);
bool SizeGroupSourceInstalled();
std::optional<QList<SizeItem>> SizeGroup(int groupId);

// ---- pictures of the shared grid image list ("BA" = the row mark)
void SetGridImage(const QString& key, const QImage& picture);
// The picture of a key; a drawn flag for "BA" until one is installed.
QImage GridImage(const QString& key);

}  // namespace grid
