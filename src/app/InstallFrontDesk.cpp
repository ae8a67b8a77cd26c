// The front-desk board: the main window's module window for the front-desk
// editions, and the windows its operations open. Windows other subsystems
// have not built yet say that they are not available.

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include <QFont>
#include <QLabel>

#include "catalogue/ui/frmGoods.h"
#include "core/db/DbTool.h"
#include "core/ui/ModalDialog.h"
#include "finder/ui/dlgInput.h"
#include "frontdesk/BoardOps.h"
#include "frontdesk/ui/dlgHotelJBGL.h"
#include "frontdesk/ui/frmHotel.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "shell/CommandId.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/frmMain.h"
#include "rooms/mdlHotelOps.h"
#include "shell/mdlNav.h"
#include "shell/ui/ModuleHooks.h"

namespace app {

void InstallFrontDesk() {
  shell::Hooks().frontDeskServes = &frontdesk::frmHotel::Serves;
  shell::Hooks().newFrontDesk = []() -> QWidget* {
    const params::AccountSessionPtr session = CurrentSession();
    if (!session) return nullptr;
    auto* board = new frontdesk::frmHotel(session);
    frontdesk::OpWindows& w = board->Windows();
    // The bill window in consumption mode is the room module's next-step
    // seam: one bill window at a time, the previous one closed first.
    w.openBill = frontdesk::DeskBillWindows().openBill;
    w.openOrder = [](int orderType, int opId) { shell::mdlNav::ShowOrderDlg(orderType, opId); };
    // The goods catalogue without a rights id: its checks use the goods
    // command's rights.
    w.openGoods = [] { catalogue::ui::ShowGoodsWindow(0); };
    // The tile font: the size list and the weight of the input box.
    w.askFont = [session, board](const QString& size, int bold) -> std::optional<std::pair<QString, int>> {
      finder::dlgInput box({&session->db(), nullptr, QString()}, board);
      QFont font = board->font();
      font.setPointSizeF(size.toDouble() > 0 ? size.toDouble() : 12);
      font.setBold(bold != 0);
      if (!box.Init(12, QVariant::fromValue(font))) return std::nullopt;
      core::Modal::Exec(box);
      if (box.mRet != 1) return std::nullopt;
      return std::make_pair(box.ValueText().trimmed(), box.FieldIndex() == 1 ? 1 : 0);
    };
    // The user and password that allow a deletion, asked fresh each time.
    w.askAuthoriser = [session, board](const QString& preset) -> std::optional<std::pair<QString, QString>> {
      finder::dlgInput box({&session->db(), nullptr, preset}, board);
      if (!box.Init(10, preset)) return std::nullopt;
      core::Modal::Exec(box);
      if (box.mRet != 1) return std::nullopt;
      return std::make_pair(box.FieldText().trimmed(), box.Text());
    };
    return board;
  };
  // The shift handover: after a handover the status bar names the new user.
  shell::CommandRegistry::Register(shell::Code(shell::CommandId::ShiftHandover), [](const shell::CommandContext&) {
    const params::AccountSessionPtr session = CurrentSession();
    if (!session) return true;
    shell::frmMain* main = shell::frmMain::Instance();
    frontdesk::dlgHotelJBGL dialog(session, params::gCurDept, main);
    core::Modal::Exec(dialog);
    if (dialog.mRet == 1 && main) {
      if (auto* panel = main->findChild<QLabel*>(QStringLiteral("StatusPanel5")))
        panel->setText(QStringLiteral("当前用户：") + params::gUserName);
    }
    return true;
  });
}

}  // namespace app
