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

  // dictionaries and trees:
  InstallTrees();

  // order finder and prompt boxes (after the window services, whose
  // stand-ins it replaces):
  InstallFinder();

  // billwindow:
  InstallBillWindow();

  // front desk:
  InstallFrontDesk();

  // document lists:
  InstallDoclist();

  // checkout:
  InstallCheckout();

  // goods catalogue:
  InstallCatalogue();

  // administration:
  InstallAdmin();
  // account sets of older versions:
  InstallAccountUpgrades();

  // record editor:
  InstallRecordEditor();
  // record operations:
  InstallRecords();
  // import and export:
  InstallTransfer();
  // entry-form designer:
  InstallDesigner();
  // equipment, contract and payroll modules:
  InstallModules();
  // demo bath house:
  InstallDemo();
}

}  // namespace app
