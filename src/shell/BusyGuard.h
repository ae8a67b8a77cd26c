#pragma once
// Marks an operation that must not be cut off half way (a save, a posting):
// the forced log-off of the main window waits while one is held, as it waits
// while a modal window is open.
//
//   shell::BusyGuard busy;   // for the length of the save
//   ... write the bill ...

namespace shell {

class BusyGuard {
 public:
  BusyGuard();
  ~BusyGuard();
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

  static bool Active();
};


}  // namespace shell
