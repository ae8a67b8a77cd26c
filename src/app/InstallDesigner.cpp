// The entry-form designer: one opener serves the bill window, the list
// windows and the record editor. It runs on the system database and is owned
// by the main window.

#include "app/InstallServices.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "designer/ui/dlgDBStyle.h"
#include "shell/DesignerOpener.h"
#include "shell/ui/frmMain.h"

namespace app {

void InstallDesigner() {
  shell::SetDesignerOpener([](QWidget* owner, const shell::DesignerRequest& r) -> shell::DesignerResult {
    if (!core::gDbSys) return {};
    designer::DesignerSpec spec = r.billKinds ? designer::Init(r.objID, r.softID, r.dftRptTable)
                                              : designer::InitEx(r.objID, r.softID, r.dftRptTable);
    spec.programSoftID = core::gSoftID;
    if (r.groupMode) designer::SetGroupType(spec, r.groupGridType, r.groupGridTypeSel, r.groupName);
    QWidget* parent = shell::frmMain::Instance() ? static_cast<QWidget*>(shell::frmMain::Instance()) : owner;
    const designer::ui::dlgDBStyle::Result result = designer::ui::dlgDBStyle::Run(*core::gDbSys, spec, parent);
    return {result.mRet, result.selObj};
  });
}

}  // namespace app
