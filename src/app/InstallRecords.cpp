// Record operations: the record editor and the record picker the launchers
// open, and the asset recount the grid runs after attached assets were
// deleted. The editor and the picker are windows of other modules; until
// they are wired here the launchers say they are not available.

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "grid/GridHooks.h"
#include "params/AccountSession.h"
#include "records/AssetAmounts.h"
#include "records/ListPickers.h"
#include "records/RecordEditor.h"
#include "shell/CommandRegistry.h"

namespace app {

void InstallRecords() {
  records::SetRecordEditorOpener([](QWidget*, params::AccountSession&, int, int, qint64) {
    shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("记录编辑"));
    return false;
  });
  // The modal document list picks records; it comes with the list windows.
  records::SetListPickerOpener([](QWidget*, fields::PickerTarget&, const records::ListPick&) {
    shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("选择记录"));
  });
  grid::SetEquipAmountHook([](qint64 asset, int gridType, qint64 leaveOut) {
    if (const params::AccountSessionPtr session = CurrentSession())
      records::CalcEquipSBAmount(session->db(), asset, gridType, leaveOut);
  });
}

}  // namespace app
