/*
 * Passes export and import requests to whichever services were installed in the two seams; without
 * one, the call returns with nothing done. ExportItemModel first copies a plain item model into a
 * temporary grid, so both kinds of source take the same path through ExportGrid.
 */
#include "grid/ui/GridExportHook.h"

#include <QAbstractItemModel>

#include "core/SeamRegistry.h"
#include "grid/FlexGridModel.h"

namespace grid {

namespace {
core::Seam<GridExportHook> gGridExport("grid", "SetGridExportHook");
core::Seam<GridImportHook> gGridImport("grid", "SetGridImportHook");
}  // namespace

void SetGridExportHook(GridExportHook hook) { gGridExport.Install(std::move(hook)); }
bool GridExportInstalled() { return gGridExport.Installed(); }
void ExportGrid(const GridExportRequest& request) {
  if (const GridExportHook* hook = gGridExport.Use()) (*hook)(request);
}

void SetGridImportHook(GridImportHook hook) { gGridImport.Install(std::move(hook)); }
void ImportRows(const GridImportRequest& request) {
  if (const GridImportHook* hook = gGridImport.Use()) (*hook)(request);
}

// Data row r goes to grid row r + 1 below the heading row, so 3 model rows make 4 grid rows. Only
// top-level rows are copied.
void ExportItemModel(const QAbstractItemModel& model, GridExportRequest request, const QList<int>& hiddenColumns) {
  FlexGridModel g;
  const int rows = model.rowCount(), cols = model.columnCount();
  g.setCols(cols);
  g.setRows(rows + 1);
  g.setFixedRows(1);
  g.setFixedCols(0);
  for (int c = 0; c < cols; ++c) {
    g.setTextMatrix(0, c, model.headerData(c, Qt::Horizontal).toString());
    g.setColHidden(c, hiddenColumns.contains(c));
    for (int r = 0; r < rows; ++r) g.setTextMatrix(r + 1, c, model.index(r, c).data().toString());
  }
  // The pointer refers to a local grid, so an export service must be done with it when ExportGrid
  // returns. The request is a copy; the caller's own stays unchanged.
  request.grid = &g;
  ExportGrid(request);
}

}  // namespace grid
