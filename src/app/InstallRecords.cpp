// Record operations: the record editor the launchers open, and the asset
// recount the grid runs after attached assets were deleted. The editor is a
// window of its own module; until it is wired here the launchers say it is
// not available.

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "grid/GridHooks.h"
#include "params/AccountSession.h"
#include "records/AssetAmounts.h"
#include "records/RecordEditor.h"
#include "shell/CommandRegistry.h"

namespace app {

void InstallRecords() {
  records::SetRecordEditorOpener([](QWidget*, params::AccountSession&, int, int, qint64) {
    shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("记录编辑"));
    return false;
  });
  grid::SetEquipAmountHook([](qint64 asset, int gridType, qint64 leaveOut) {
    if (const params::AccountSessionPtr session = CurrentSession())
      records::CalcEquipSBAmount(session->db(), asset, gridType, leaveOut);
  });
}

}  // namespace app
