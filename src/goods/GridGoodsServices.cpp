/*
 * Builds the callbacks through which grid code creates, looks up and copies goods lines while
 * seeing only row objects. Lines go out wrapped in a MtlRowObject, and goodsLineOf unwraps them on
 * the way back. The two copying callbacks put a ModelLineGrid around the grid model for the length
 * of the call and leave the copying to mdlMtl.
 */
#include "goods/GridGoodsServices.h"

#include "goods/GoodsLogs.h"
#include "goods/ModelLineGrid.h"
#include "goods/MtlRowObject.h"
#include "goods/mdlMtlGrid.h"
#include "goods/mdlMtlLookup.h"
#include "grid/FlexGridModel.h"

namespace goods {

namespace {

// A row object the grid holds that is no goods line (a plain record row):
// nothing of the goods procedures applies to it.
MtlPtr goodsLineOf(const grid::GridRowObject* row, const char* procedure) {
  // For a foreign row object the log names the calling procedure and the result is null, which
  // makes the callers skip the copy.
  MtlPtr line = LineOfRowObject(row);
  if (!line)
    kMtlLog.Error(QString::fromLatin1(procedure),
                                 QStringLiteral("网格行没有商品行对象"));
  return line;
}

}  // namespace

grid::GoodsLineServices GridGoodsLineServices() {
  grid::GoodsLineServices s;
  s.NewLine = [] {
    auto line = std::make_shared<clsMtl>();
    line->ID = -1;  // not stored in any bill yet
    return grid::GridRowObjectPtr(std::make_shared<MtlRowObject>(line));
  };
  s.IsExistMtlCode = [](const QString& code) { return mdlMtl::IsExistMtlCode(code); };
  s.GetMtlFromDBByCode = [](const QString& value, int side, const QString& customer,
                            const QString& field) -> grid::GridRowObjectPtr {
    const MtlPtr line = mdlMtl::GetMtlFromDBByCode(value, side, customer, field);
    // A line with an empty code counts as not found, so the grid never receives a blank goods line
    // as a match.
    if (!line || line->Code.isEmpty()) return nullptr;
    return std::make_shared<MtlRowObject>(line);
  };
  s.UpdateMtlToGrid = [](grid::FlexGridModel& g, const grid::GridRowObjectPtr& row, int r, int flag) {
    if (const MtlPtr line = goodsLineOf(row.get(), "UpdateMtlToGrid")) {
      ModelLineGrid lines(g);
      mdlMtl::UpdateMtlToGrid(lines, line, r, flag != 0);
    }
  };
  s.UpdateGridRowToMtl = [](grid::FlexGridModel& g, int r, grid::GridRowObject& row) {
    if (const MtlPtr line = goodsLineOf(&row, "UpdateGridRowToMtl")) {
      ModelLineGrid lines(g);
      mdlMtl::UpdateGridRowToMtl(lines, r, *line);
    }
  };
  return s;
}

}  // namespace goods
