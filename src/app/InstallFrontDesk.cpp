// The front-desk board: the main window's module window for the front-desk
// editions, and the windows its operations open. Windows other subsystems
// have not built yet say that they are not available.

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "frontdesk/ui/frmHotel.h"
#include "rooms/mdlHotelOps.h"
#include "shell/mdlNav.h"
#include "shell/ui/ModuleHooks.h"

namespace app {

void InstallFrontDesk() {
  shell::Hooks().newFrontDesk = []() -> QWidget* {
    const params::AccountSessionPtr session = CurrentSession();
    if (!session) return nullptr;
    auto* board = new frontdesk::frmHotel(session);
    frontdesk::OpWindows& w = board->Windows();
    // The bill window in consumption mode is the room module's next-step
    // seam: one bill window at a time, the previous one closed first.
    w.openBill = [](const rooms::HotelPtr& tile, int orderType, int opId) {
      rooms::mdlHotel::NextStepWindows& next = rooms::mdlHotel::NextStep();
      if (next.unloadDlg) next.unloadDlg(QStringLiteral("dlgOrder"));
      if (next.showConsumptionBill) next.showConsumptionBill(tile, orderType, opId);
    };
    w.openOrder = [](int orderType, int opId) { shell::mdlNav::ShowOrderDlg(orderType, opId); };
    return board;
  };
}

}  // namespace app
