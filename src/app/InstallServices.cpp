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

  // billwindow:
  InstallBillWindow();
}

}  // namespace app
