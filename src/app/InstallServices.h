#pragma once
// The composition root: every service and hook the modules call but do not
// provide themselves is installed here, once, at the start of the program's
// road (app::mdlMain::RunStartup). Each area installs its own from its own
// file src/app/Install<Area>.cpp and adds one line to InstallServices.
//
// A seam the modules declare (core/SeamRegistry.h) and no install function
// fills is found by the start-up test, and says so loudly when used.

class QString;

namespace app {

// Installs everything below; safe to call again.
void InstallServices();

// ---- One function per area ---------------------------------------------------------
// The prompt service and the printers (InstallPlatform.cpp).
void InstallPlatform();
// Account sets, login, parameters and the card reader (InstallAccounts.cpp).
void InstallAccounts();

// goods, bills and rooms:
// The goods parameters, the bill window opener and the grid's goods services (InstallGoods.cpp).
void InstallGoods();
// The rate lists, the technicians' setting and the front desk's next step (InstallRooms.cpp).
void InstallRooms();

// grid, fields and shell:
// The main window's services to the grid and the dispatcher, and the openers
// of windows still to be built (InstallUi.cpp).
void InstallUi();

// reports:
// The report browser's commands, the dispatcher's report services and the
// reminder hook (InstallReports.cpp).
void InstallReports();
// The shipped report templates missing from the report folder, written once
// the settings name that folder (InstallReports.cpp).
void InstallReportTemplates();
// The shipped skins missing from the program folder's "Skin" (InstallAdmin.cpp).
void InstallSkins();

// dictionaries and trees:
// The dictionary editor, the type settings and the tree loader's goods order (InstallTrees.cpp).
void InstallTrees();
// order finder and prompt boxes (InstallFinder.cpp); after the window
// services, whose stand-ins it replaces.
void InstallFinder();
// billwindow:
// The bill window for the module commands of bill kinds and the bills'
// window opener (InstallBillWindow.cpp).
void InstallBillWindow();
// front desk:
// The board as the front-desk editions' module window and the windows its
// operations open (InstallFrontDesk.cpp).
void InstallFrontDesk();
// document lists:
// The document list window as the module window of the list editions and
// for the module dispatcher's list commands (InstallDoclist.cpp).
void InstallDoclist();
// The floating list of a list command of the main window or the board
// (1043, 1161, 1189 by its caption, 1190, 1192, 1198, 1200).
void ShowListCommand(int id, const QString& caption);

// checkout:
// The bill window's consumption mode and the opener of its window on a tile
// (InstallCheckout.cpp).
void InstallCheckout();
// goods catalogue:
// The goods command opens the catalogue (InstallCatalogue.cpp).
void InstallCatalogue();
// administration:
// The system options and appearance windows (InstallAdmin.cpp).
void InstallAdmin();
// What an account set made by an older version is brought up to when it
// opens: one rights row per holder and right, no tile attached under a tile
// that is attached itself (InstallUpgrades.cpp).
void InstallAccountUpgrades();
// record editor:
// The field rules of the entry forms (InstallRecordEditor.cpp).
void InstallRecordEditor();
// record operations:
// The record editor the record launchers open (InstallRecords.cpp).
void InstallRecords();
// entry-form designer:
// The one designer opener of the bill window, the list windows and the
// record editor (InstallDesigner.cpp).
void InstallDesigner();
// import and export:
// The grid export service the windows' export commands call (InstallTransfer.cpp).
void InstallTransfer();
// The payroll window (module command 1308) and the module routines the
// lists, the record editor and the report browser call.
void InstallModules();
// demo bath house:
// The simulated card reader, empty, when the demo is asked for
// (InstallDemo.cpp).
void InstallDemo();

}  // namespace app
