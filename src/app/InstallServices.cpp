#include "app/InstallServices.h"

#include "app/mdlAccountServices.h"

namespace app {

void InstallServices() {
  InstallAccounts();

  // goods, bills and rooms:
  InstallGoods();
  InstallRooms();

  // grid, fields and shell:
}

}  // namespace app
