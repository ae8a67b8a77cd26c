/*
 * Points the shell's initRateList hook at the rooms code's rate list set-up.
 */
#include "app/mdlRoomHooks.h"

#include "rooms/mdlHotelRate.h"
#include "shell/ui/ModuleHooks.h"

namespace app::mdlRoomHooks {

void InstallRoomHooks() { shell::Hooks().initRateList = [] { rooms::mdlHotel::InitRateList(); }; }

}  // namespace app::mdlRoomHooks
