#pragma once
// The program's entry road: single-instance test, product identity, splash
// window, system initialisation, main window, command line and the hand-over
// to the account-set selection.

#include <QString>

namespace app::mdlMain {

struct RoadOptions {
  QString commandLine;    // the arguments after the program name, joined by blanks
  QString shippedFolder;  // where the build put Data/*.sys and SysInfo.ini; empty: the executable's folder
};

struct RoadResult {
  bool ended = false;           // the program ended on the way (exitCode tells how)
  int exitCode = 0;
  bool selectionShown = false;  // the account-set selection was called
  QString cmdLineFile;
};

// Steps 2 to 9 of the road (everything after the single-instance test), up to
// the point where the main window's message loop takes over. Never exits the
// process: an ending step comes back as `ended`.
RoadResult RunStartup(const RoadOptions& options = {});

// The program's entry: the single-instance test, the road, then the message
// loop. Returns the exit code. TVBATH_TEST_HOLD_MS keeps the program running
// that many milliseconds and says on stderr that it runs.
int Main();

}  // namespace app::mdlMain
