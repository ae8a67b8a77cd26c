#pragma once
// The system initialisation of the start-up: settings paths, SysInfo.ini, the
// connection settings, the user settings, the system database and its window
// places, the software parameters, the layout merge, the grid-layout cache,
// the machine data and the start time, in that order.

namespace app::mdlSystem {

// False when the program ends during it (the reason has been shown or
// logged); the start-up road then stops.
bool InitSysInfo();

}  // namespace app::mdlSystem
