#pragma once
// What the list windows hand to the equipment, contract and payroll modules:
// the list's load (the daily recalculation of aging values) and the menu
// commands those modules serve (1467, 1468, 1515, 1829, 1901). Installed at
// start-up by src/app; while nothing is installed the list loads as before
// and the commands say they are not available.

#include <functional>

#include <QString>

namespace params {
class AccountSession;
}

namespace doclist {

struct ListModuleCall {
  params::AccountSession* session = nullptr;
  QString table;          // the list's table
  int gridType = 0;
  qint64 currentId = 0;   // the current row's ID; 0 on a header row
  int listRight = 0;      // the list's right, asked before a batch writes; 0: the administrator's
};

struct ListModuleHooks {
  std::function<void(const ListModuleCall&)> load;
  // True when the command was served.
  std::function<bool(int id, const ListModuleCall&)> command;
};

void SetListModuleHooks(ListModuleHooks hooks);
// Nothing happens (false) while no hook is installed.
void RunListLoadHook(const ListModuleCall& call);
bool RunListCommandHook(int id, const ListModuleCall& call);

}  // namespace doclist
