#include "app/InstallServices.h"

#include "app/mdlAccountServices.h"
#include "app/mdlRoomHooks.h"

namespace app {

void InstallServices() {
  InstallPlatform();
  InstallAccounts();
  mdlRoomHooks::InstallRoomHooks();

  // goods, bills and rooms:

  // grid, fields and shell:

  // order finder and prompt boxes:
  InstallFinder();
}

}  // namespace app
