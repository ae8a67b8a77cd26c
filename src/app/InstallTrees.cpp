// The dictionary editor and the type settings: their commands on the main
// window and in the module pages, and the goods order of the tree loader.

#include "app/InstallServices.h"
#include "core/DbGlobals.h"
#include "dictionaries/mdlIndexTree.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "dictionaries/ui/dlgTypeSetEx.h"
#include "grid/mdlGridExCache.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/frmMain.h"
#include "shell/mdlNav.h"

namespace app {

void InstallTrees() {
  using shell::CommandContext;
  using shell::CommandRegistry::Register;
  dictionaries::mdlIndex::SetGoodsItemOrder([] { return grid::mdlGridEx::GetGridOrderBy(4, true); });
  // 系统设置: the dictionary editor with its lists, modeless.
  Register(1182, [](const CommandContext&) {
    dictionaries::ui::dlgTypeSet::Show(QString(), QStringLiteral("Pub_TypeDetail"), true, false,
                                       shell::frmMain::Instance());
    return true;
  });
  // 手牌设置: the hand cards and their groups, modal.
  Register(1199, [](const CommandContext&) {
    dictionaries::ui::dlgTypeSetEx::Show(261, core::gDbAdo.get(), 0, true, shell::frmMain::Instance());
    return true;
  });
  auto& nav = shell::mdlNav::Services();
  nav.showDictionary = [](const QString& key, const QString& table, bool showNav, bool modal) {
    dictionaries::ui::dlgTypeSet::Show(key, table, showNav, modal, shell::frmMain::Instance());
  };
  nav.showTypeEditor = [](int typeID, bool systemDb, int displayMode) {
    dictionaries::ui::dlgTypeSetEx::Show(typeID, systemDb ? core::gDbSys.get() : core::gDbAdo.get(), displayMode, false,
                                         shell::frmMain::Instance());
  };
}

}  // namespace app
