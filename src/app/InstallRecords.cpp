// Record operations: the record editor and the record picker the launchers
// open, and the asset recount the grid runs after attached assets were
// deleted. The record picker is the modal document list, which is not wired
// yet: its launchers say they are not available.

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "grid/GridHooks.h"
#include "params/AccountSession.h"
#include "records/AssetAmounts.h"
#include "records/ListPickers.h"
#include "records/RecordDelete.h"
#include "records/RecordEditor.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "shell/CommandRegistry.h"

namespace app {

void InstallRecords() {
  // The launchers open the record editor; a new record goes under the
  // master row of a child record, else under the group it is added to.
  records::SetRecordEditorOpener(
      [](QWidget* parent, params::AccountSession& session, int dbTblListId, int mode, qint64 recordId) {
        const records::EditorLaunch& launch = records::CurrentLaunch();
        const qint64 under = launch.parentID != 0 ? launch.parentID : launch.groupID;
        if (under != 0)
          return recordeditor::ui::OpenRecordEditorUnder(parent, session, dbTblListId, mode, under, recordId);
        return recordeditor::ui::OpenRecordEditor(parent, session, dbTblListId, mode, recordId);
      });
  // Who may change a record is the one check the delete and approval use.
  recordeditor::SetCanEditRecord([](int msgId, qint64 recordId, const QString& table) {
    const params::AccountSessionPtr session = CurrentSession();
    return session && records::IsCanEditDelRs(*session, msgId, recordId, table);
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
