#include "app/InstallServices.h"

#include "app/mdlAccountServices.h"

namespace app {

void InstallServices() {
  InstallPlatform();
  InstallAccounts();

  // goods, bills and rooms:
  InstallGoods();
  InstallRooms();

  // grid, fields and shell:
  InstallUi();

  // reports:
  InstallReports();

  // front desk:
  InstallFrontDesk();
}

}  // namespace app
