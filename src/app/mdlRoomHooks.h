#pragma once
// The room services the main window calls: the rate lists of time charging,
// loaded when the front-desk board opens.

namespace app::mdlRoomHooks {

// Installs the hooks (once per run; safe again).
void InstallRoomHooks();

}  // namespace app::mdlRoomHooks
