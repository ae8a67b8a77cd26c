#include "app/mdlRoomHooks.h"

#include "rooms/mdlHotelRate.h"
#include "shell/ModuleHooks.h"

namespace app::mdlRoomHooks {

void InstallRoomHooks() { shell::Hooks().initRateList = [] { rooms::mdlHotel::InitRateList(); }; }

}  // namespace app::mdlRoomHooks
