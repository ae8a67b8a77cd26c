// The bill window's openers: the module commands of bill kinds and the bill
// window that derived bills and lists open.

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/mdlJxcNextOrder.h"
#include "core/DbGlobals.h"
#include "doclist/ui/dlgCustomer.h"
#include "frontdesk/ui/dlgHotel.h"
#include "shell/CommandRegistry.h"
#include "shell/mdlNav.h"

namespace app {

namespace {
bool Ready() { return CurrentSession() && core::gDbSys; }
}  // namespace

void InstallBillWindow() {
  shell::mdlNav::Services().newOrderDlg = [](int orderListID, int roleID) {
    if (!Ready()) {
      shell::CommandRegistry::ShowNotAvailable(roleID, QString());
      return;
    }
    billwindow::ui::ShowOrderDlg(CurrentSession(), *core::gDbSys, orderListID, roleID);
  };
  bills::SetBillWindowOpener([](const bills::clsOrder& order, int orderListID, bool modal, int msgID, bills::SeeMode see) {
    if (!Ready()) {
      shell::CommandRegistry::ShowNotAvailable(orderListID, order.OrderCaption);
      return;
    }
    billwindow::ui::ShowBillWindow(CurrentSession(), *core::gDbSys, order, orderListID, modal, msgID, int(see));
  });
  // A technician picked from the bill's tree is chosen from the idle ones;
  // a room item from the free rooms.
  billwindow::ui::SetPickListOpener([](billwindow::ui::dlgOrder& window, const QString& kind) {
    const params::AccountSessionPtr session = window.keepSession ? window.keepSession : CurrentSession();
    if (!session) return;
    if (kind == QLatin1String("js"))
      doclist::ShowTechnicianPicker(session, window.Ref(), &window);
    else
      frontdesk::dlgHotel::PickFreeRoom(session, window.Ref(), &window);
  });
}

}  // namespace app
