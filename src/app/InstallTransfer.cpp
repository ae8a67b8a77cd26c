// Import and export: the export and import commands of the windows run on
// the program's session (the database copy and the imports use its account set).

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "grid/ui/GridExportHook.h"
#include "params/AccountSession.h"
#include "transfer/ui/ExportCommands.h"
#include "transfer/ui/ImportCommands.h"

namespace app {

void InstallTransfer() {
  grid::SetGridExportHook([](const grid::GridExportRequest& request) {
    const params::AccountSessionPtr session = CurrentSession();
    transfer::ui::RunGridExport(request, session ? &session->db() : nullptr);
  });
  grid::SetGridImportHook([](const grid::GridImportRequest& request) {
    const params::AccountSessionPtr session = CurrentSession();
    transfer::ui::RunGridImport(request, session ? &session->db() : nullptr);
  });
}

}  // namespace app
