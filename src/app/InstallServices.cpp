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

  // dictionaries and trees:
  InstallTrees();
}

}  // namespace app
