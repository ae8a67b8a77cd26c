#pragma once
// The export commands of the windows: the wizard export of a whole grid
// (workbook, CSV text or a database copy of the window's table group), the
// export of one chosen column, and the straight export to a workbook.
// Installed as the grid's export service; each window keeps its own right
// checks and hands over what it shows.

#include "grid/ui/GridExportHook.h"

namespace core {
class DbTool;
}

namespace transfer::ui {

// `accountSet`: the open account set, read for the database copy.
void ProcExport(const grid::GridExportRequest& request, core::DbTool* accountSet);
void ProcExportField(const grid::GridExportRequest& request, core::DbTool* accountSet);
void ProcExportExcel(const grid::GridExportRequest& request);
// The request's mode picks one of the three.
void RunGridExport(const grid::GridExportRequest& request, core::DbTool* accountSet);

}  // namespace transfer::ui
