#pragma once
// The services of later subsystems that the main window calls while it opens
// an account set and while its timers run. Each subsystem fills its own
// member once at start-up; an empty member is skipped.

#include <functional>

class QWidget;

namespace shell {

struct ModuleHooks {
  // A new front-desk board (object name "frmHotel", a WinCmdTarget); the
  // main window shows it as a child window.
  std::function<QWidget*()> newFrontDesk;
  // A new document list window of a software number, initialised for it
  // (object name "frmDocument", a DocumentWindow).
  std::function<QWidget*(int softID)> newDocument;
  // Whether the document list window serves a command id: the main window
  // passes such a command on to the active list window, and with none open
  // the command does nothing, rather than being called not available.
  std::function<bool(int id)> documentServes;
  // Whether the front-desk board serves a command id of its own: the
  // toolbar's customisation offers only the board's commands it serves.
  std::function<bool(int id)> frontDeskServes;
  // Brings an account set made by an older version up to date (indexes and
  // the rows they need), before its rights are read.
  std::function<void()> upgradeAccountSet;
  // The rate lists of time charging, after a new board has opened.
  std::function<void()> initRateList;
  // The colour and then the size dictionaries of goods lines.
  std::function<void()> initColorSizeDic;
  // The report reminder of the reminder timer.
  std::function<void()> showRemind;
};

ModuleHooks& Hooks();

}  // namespace shell
