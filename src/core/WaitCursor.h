#pragma once
// The hourglass pointer for the length of a scope; the normal pointer comes
// back on every way out. Does nothing without a graphical application.

namespace core {

class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool active_ = false;
};

}  // namespace core
