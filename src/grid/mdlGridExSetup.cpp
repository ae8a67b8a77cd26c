/*
 * Keeps one layout per grid type in the shared gGridDispDict and applies it to grids. InitGrid
 * reads a layout on first use and takes it from the cache afterwards; SaveGridColWidth writes to
 * the table and then has ReloadGridDisp replace the cached entry. Cost and protected columns are
 * hidden after the layout has been applied, so the layout does not have the last word on them.
 */
#include "grid/mdlGridExSetup.h"

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "grid/FlexGridModel.h"
#include "grid/GridUtil.h"
#include "grid/mdlGridExCache.h"
#include "params/ParmSet.h"
#include "params/Permissions.h"

namespace grid::mdlGridEx {

namespace {

// The cache's entry of the grid type, made empty (one header row) when missing.
clsGridDispPtr CachedLayoutEntry(int gridType) {
  // The entry goes into the cache before its columns are read. Callers share the same object and
  // take a Count() of 0 as the sign that it still has to be filled, so a failed read is tried
  // again next time.
  const QString key = clsGridDisp::KeyOf(gridType);
  clsGridDispPtr disp = gGridDispDict.value(key);
  if (!disp) {
    disp = std::make_shared<clsGridDisp>();
    disp->SetFixRows(1);
    disp->SetRowHeightMin(300);
    gGridDispDict.insert(key, disp);
  }
  return disp;
}

}  // namespace

bool CacheLayout(core::DbTool& sysDb, int gridType) {
  if (gridType == 0) return false;
  const clsGridDispPtr disp = CachedLayoutEntry(gridType);
  if (disp->Count() == 0 && !disp->CreatePage(gridType)) disp->CreatePageEx(sysDb, gridType);
  return disp->Count() > 0;
}

QStringList ReadOnlyKeys(int gridType) {
  QStringList keys;
  if (!core::gDbSys || gridType <= 0) return keys;
  const core::RecordsetPtr rs = core::gDbSys->OpenRecordset(
      QStringLiteral("Select [Key] From GridDisp Where GridType=? And EditType='tpRead'"), {gridType});
  // A failed query gives a null recordset and thus an empty list, the same as a grid type without
  // read-only columns.
  for (; rs && !rs->Eof(); rs->MoveNext()) keys << rs->Text(QStringLiteral("Key"));
  return keys;
}

void InitGrid(FlexGridModel& grid, int gridType, bool withCaptions, int rightId) {
  if (gridType == 0) return;
  const clsGridDispPtr disp = CachedLayoutEntry(gridType);
  if (disp->Count() == 0) disp->CreatePage(gridType);
  disp->SetFixColWidth(0);
  disp->LoadToGrid(grid, withCaptions);
  grid.setTag(QString::number(gridType));
  GridHideCostCols(grid, QStringLiteral("CostPrice"));
  GridHideCryptCols(grid, gridType, rightId);
}

void SaveGridColWidth(FlexGridModel* grid, int gridType) {
  if (gridType == 0 || !grid) return;
  if (core::gDbSys) {
    StatementBatch batch(*core::gDbSys);
    for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
      batch.Run(QStringLiteral("Update GridDisp Set Width =? Where [Key] =? And GridType =?"),
                {grid->ColWidth(c), grid->ColKey(c), gridType});
    batch.Commit();
  }
  // The cached layout still has the old widths, so it is rebuilt from the table.
  ReloadGridDisp(grid, gridType, 0);
}

void ReloadGridDisp(FlexGridModel* grid, int gridType, int rightId) {
  if (gridType == 0) return;
  const QString key = clsGridDisp::KeyOf(gridType);
  gGridDispDict.remove(key);
  // A new object is built instead of refilling the old one, so code still holding the old pointer
  // keeps its layout unchanged.
  auto disp = std::make_shared<clsGridDisp>();
  disp->CreatePage(gridType);
  if (grid) {
    // Row height and word wrap are taken over from the grid before the layout is applied to it
    // again, so the reload keeps them.
    disp->SetRowHeightMin(grid->RowHeightMin());
    disp->SetWordWrap(grid->WordWrap() ? 1 : 0);
    disp->UpdateGridDispEx(grid);
  }
  gGridDispDict.insert(key, disp);
  disp->ClearSearchSqlStrings();
  if (grid) {
    GridHideCostCols(*grid, QStringLiteral("CostPrice"));
    GridHideCryptCols(*grid, gridType, rightId);
  }
}

void SetRowNoColWidth(FlexGridModel& grid) {
  // Rows() of 100 has 3 digits and gives 3 x 125 + 125 = 500. Header rows are counted too, so the
  // highest row index fits.
  const int digits = QString::number(grid.Rows()).size();
  if (digits > 0) grid.setColWidth(0, digits * 125 + 125);
}

void GridHideCostCols(FlexGridModel& grid, const QString& key) {
  if (!params::mdlSystem::IsCostPriceDenied()) return;
  for (const QString& k : {key, QStringLiteral("SumCost")}) {
    const int c = grid.ColIndex(k);
    if (c > 0) grid.setColHidden(c, true);
  }
}

void GridHideCryptCols(FlexGridModel& grid, int gridType, int rightId) {
  if (!params::mdlSystem::IsOperDenied(rightId, 6)) return;
  // "A|B|" splits into A, B and an empty part, and the loop hides A and B. "A|B" without the
  // closing bar hides A alone; a missing parameter gives a single part and hides nothing.
  const QStringList parts =
      params::mdlSystem::GetParm(QStringLiteral("fieldcrypt") + QString::number(gridType), QString()).split('|');
  // The part after the last bar is not a listed column.
  for (int i = 0; i + 1 < parts.size(); ++i) {
    const int c = grid.ColIndex(parts[i]);
    if (c > 0) grid.setColHidden(c, true);
  }
}

}  // namespace grid::mdlGridEx
