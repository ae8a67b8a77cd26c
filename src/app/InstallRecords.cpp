// Record operations: the record editor and the record picker the launchers
// open, and the asset recount the grid runs after attached assets were
// deleted. The record picker is the modal document list.

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "core/DbGlobals.h"
#include "core/mdlSystemSysDb.h"
#include "doclist/ListConfig.h"
#include "doclist/ListQuery.h"
#include "doclist/ui/dlgCustomer.h"
#include "fields/PickerTarget.h"
#include "grid/GridHooks.h"
#include "params/AccountSession.h"
#include "records/AssetAmounts.h"
#include "records/FlowBatch.h"
#include "finder/ui/dlgInput.h"
#include "records/ListPickers.h"
#include "records/RecordDelete.h"
#include "records/RecordEditor.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "records/ui/popParms.h"
#include "core/ui/ModalDialog.h"
#include "grid/ui/GridUiHooks.h"
#include "shell/CommandRegistry.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"

namespace app {

void InstallRecords() {
  // The launchers open the record editor: a new record goes into the group
  // it is added to, a child record under its parent row besides; the rights
  // id the launcher checked guards a record type without its own.
  records::SetRecordEditorOpener(
      [](QWidget* parent, params::AccountSession& session, int dbTblListId, int mode, qint64 recordId) {
        const records::EditorLaunch& launch = records::CurrentLaunch();
        recordeditor::ui::EditorSetup setup;
        setup.parentId = launch.groupID;
        setup.pid = launch.parentID;
        setup.relId = launch.relatedID;
        setup.msgId = launch.msgID;
        setup.showSelObj = launch.showSelObj;
        setup.detailText = launch.detailText;
        // The saved record goes back into the caller's list.
        setup.caller = {launch.grid, launch.currentRow};
        return recordeditor::ui::OpenRecordEditorWith(parent, session, dbTblListId, mode, recordId, setup);
      });
  // Who may change a record is the one check the delete and approval use.
  recordeditor::SetEditRefusal([](int msgId, qint64 recordId, const QString& table) -> std::optional<QString> {
    const params::AccountSessionPtr session = CurrentSession();
    if (!session) return QStringLiteral("没有打开的帐套！");
    return records::EditRefusal(*session, msgId, recordId, table);
  });
  // The modal document list picks records: configured from the module or
  // the record-type row, then the launcher's choices.
  records::SetListPickerOpener([](QWidget* owner, fields::PickerTarget& caller, const records::ListPick& pick) {
    const params::AccountSessionPtr session = CurrentSession();
    if (!session || !core::gDbSys) {
      shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("选择记录"));
      return;
    }
    doclist::ListConfig c;
    if (pick.source == records::ListPick::Source::Module) {
      doclist::Init(c, core::gDbSys.get(), core::gSysVer, pick.id, true);
    } else {
      QString table = QStringLiteral("DBTblList");
      doclist::InitEx(c, core::gDbSys.get(), core::gSysVer, pick.id, table, true);
    }
    c.showNav = pick.showNav;
    c.showProp = pick.showProp;
    c.hideToolBarTop = pick.hideToolBar ? 1 : 0;
    c.showTree = pick.showTree ? 1 : 0;
    c.isMulInsert = pick.mulInsert;
    if (!pick.caption.isEmpty()) c.caption = pick.caption;
    // The launcher's condition stands alone ("ID <>5 And …"): it joins the
    // list's condition as one piece.
    c.sqlCont = doclist::ExtraCondition(pick.sqlCond);
    c.sqlContParams = pick.sqlCondParams;
    // Over the main window, unless the launcher shows it over its caller.
    QWidget* over = owner;
    if (!pick.ownerIsCaller && shell::frmMain::Instance()) over = shell::frmMain::Instance();
    doclist::ShowPicker(session, std::move(c), caller.Ref(), over);
  });
  // The pop-up value editor under a grid cell.
  grid::SetPopParmsHook([](const grid::PopParmsRequest& request, const std::function<void(QWidget*)>& place) {
    records::ui::popParms pop(shell::frmMain::Instance());
    pop.Init(request.title, request.resultText, request.mode, request.db);
    if (place) place(&pop);
    core::Modal::Exec(pop);
    return pop.ModalResult == 1 ? std::optional<QString>(pop.ResultText) : std::optional<QString>();
  });
  // The flow a list's batch submission goes into: the flows the user may
  // start for the record kind.
  records::SetBatchFlowChooser([](QWidget* owner, int gridType) -> std::optional<qint64> {
    const params::AccountSessionPtr session = CurrentSession();
    if (!session) return std::nullopt;
    // Over the list's own dialog; an MDI list's over the main window.
    QWidget* top = owner ? owner->window() : nullptr;
    QWidget* over = top && top != shell::frmMain::Instance() ? top : shell::frmMain::Instance();
    finder::dlgInput box({&session->db(), core::gDbSys.get(), session->user().name}, over);
    box.SetGridType(gridType);
    box.Init(21, QString());
    core::Modal::Exec(box);
    if (box.mRet != 1) return std::nullopt;
    return box.ValueIndex() < 0 ? 0 : box.ValueData().toLongLong();
  });
  // The tools menu's 流程设置: the flows and their steps in the type
  // settings window, as the module pages open it.
  shell::CommandRegistry::Register(1218, [](const shell::CommandContext&) {
    shell::mdlNav::WinCmdMsg(1218);
    return true;
  });
  grid::SetEquipAmountHook([](qint64 asset, int gridType, qint64 leaveOut) {
    if (const params::AccountSessionPtr session = CurrentSession())
      records::CalcEquipSBAmount(session->db(), asset, gridType, leaveOut);
  });
}

}  // namespace app
