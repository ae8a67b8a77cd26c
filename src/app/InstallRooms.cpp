// The room module's services: the rate lists of the open set's session (read
// when the front-desk board opens, offered as the drop-down of "ratetype"),
// the technicians' setting read at start-up, and the next step after an
// open-bill or add-consumption bill, which opens the front desk's bill window
// (not available until that window is built).

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "bills/OrderTypes.h"
#include "params/ValueLists.h"
#include "rooms/mdlHotelJS.h"
#include "rooms/mdlHotelOps.h"
#include "rooms/mdlHotelRate.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/ModuleHooks.h"

namespace app {

namespace {

QString deskCaption(int command) {
  if (command == bills::DeskCommand::AddConsume) return QStringLiteral("增加消费");
  if (command == bills::DeskCommand::Checkout) return QStringLiteral("宾客结账");
  return {};
}

}  // namespace

void InstallRooms() {
  rooms::LoadTechnicianSettings();
  shell::Hooks().initRateList = [] {
    if (const params::AccountSessionPtr s = CurrentSession()) rooms::mdlHotel::InitRateList(*s);
  };
  params::SetRateListSource([] {
    const params::AccountSessionPtr s = CurrentSession();
    return s ? rooms::mdlHotel::RateItems(*s) : QList<params::ListCombo::Item>{};
  });
  rooms::mdlHotel::NextStepWindows& next = rooms::mdlHotel::NextStep();
  next.unloadDlg = [](const QString&) {};
  next.showConsumptionBill = [](const rooms::HotelPtr&, int, int command) {
    shell::CommandRegistry::ShowNotAvailable(command, deskCaption(command));
  };
}

}  // namespace app
