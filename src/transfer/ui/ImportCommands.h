#pragma once
// The import commands of the windows: the record, property-row, tree and
// detail-grid imports through the import dialog (one dialog, set up again
// for each caller), and the table group appended from another account-set
// file.

#include <QStringList>

#include "grid/ui/GridExportHook.h"

namespace core {
class DbTool;
}

namespace transfer::ui {

class dlgImpData;

// Shows the import dialog for the request (modal when a modal window is
// open); the dialog it showed.
dlgImpData* ProcImport(const grid::GridImportRequest& request, core::DbTool* accountSet);
// Asks for an account-set file and appends the window's table group.
void ProcImportTable(const grid::GridImportRequest& request, core::DbTool* accountSet);
// The message after a table import that renamed codes already taken.
QString RenamedCodesText(const QStringList& renamed);
void RunGridImport(const grid::GridImportRequest& request, core::DbTool* accountSet);

}  // namespace transfer::ui
