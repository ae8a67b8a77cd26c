// The bill window's consumption mode: the front-desk operations open the
// bill window on a tile, which prepares, checks and writes the bill of the
// operation. The board reloads its tiles on the changes a save publishes.

#include <QApplication>

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "billwindow/ConsumptionDesk.h"
#include "billwindow/ui/dlgOrder.h"
#include "core/DbGlobals.h"
#include "rooms/mdlHotelOps.h"

namespace app {

void InstallCheckout() {
  billwindow::desk::InstallDeskMode();
  billwindow::desk::DeskMode::SetWindowHooks([](billwindow::BillEditor& editor) {
    billwindow::desk::CheckHooks hooks;
    editor.FillDeskHooks(hooks);
    return hooks;
  });
  rooms::mdlHotel::NextStepWindows& next = rooms::mdlHotel::NextStep();
  next.unloadDlg = [](const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<billwindow::ui::dlgOrder*>(w) && w->objectName() == name) w->close();
  };
  next.showConsumptionBill = [](const rooms::HotelPtr& hotel, int orderType, int msgID) {
    const params::AccountSessionPtr session = CurrentSession();
    if (!session || !core::gDbSys || !hotel) return;
    auto* w = new billwindow::ui::dlgOrder(*session, *core::gDbSys);
    w->setObjectName(QStringLiteral("dlgOrder"));
    w->keepSession = session;
    w->InitEx(*hotel, orderType, 0, 0, {});
    w->SetMsgID(msgID);
    w->LoadWindow();
    w->show();
  };
}

}  // namespace app
