// The goods catalogue: the goods command of the main window and the module
// pages opens the shared catalogue with the command's rights id; its record
// commands run the record editor in the program's session.

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "catalogue/GoodsRights.h"
#include "catalogue/ui/frmGoods.h"
#include "core/ui/ModalDialog.h"
#include "doclist/ui/dlgAdvSql.h"
#include "shell/CommandRegistry.h"

namespace app {

void InstallCatalogue() {
  using shell::CommandContext;
  using shell::CommandRegistry::Register;
  const auto open = [](const CommandContext& c) {
    catalogue::ui::ShowGoodsWindow(c.id);
    return true;
  };
  Register(catalogue::kGoodsCommand, open);
  Register(catalogue::kGoodsCommand, open, shell::CommandRegistry::Space::Module);
  catalogue::ui::SetGoodsSessionSource([] { return CurrentSession(); });
  // 高级查询 of the goods list: the search panel of the list windows over
  // the goods layout.
  catalogue::ui::SetGoodsAdvancedSearch([](QWidget* owner, int gridType, int msgID, core::RecordsetPtr record,
                                           const QString& groupTable) -> std::optional<catalogue::SqlPiece> {
    doclist::dlgAdvSql dlg(owner);
    dlg.Init(gridType, msgID, std::move(record), groupTable);
    core::Modal::Exec(dlg);
    if (dlg.mRet != 1) return std::nullopt;
    const fields::SqlCondition c = dlg.SqlCont();
    return catalogue::SqlPiece{c.text, c.params, false};
  });
}

}  // namespace app
