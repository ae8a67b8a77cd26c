#pragma once
// Every modal window of the core services is shown through here. The program
// shows it and waits for the user; a test installs a handler that fills the
// window and presses its buttons; a run without a screen, where nobody can
// answer, says on stderr which window it met and closes it by its close box.

#include <functional>

class QDialog;

namespace core::Modal {

// Called with the shown dialog; it answers it (or leaves it, which counts as
// the close box).
using Handler = std::function<void(QDialog& dialog)>;

// Shows the dialog modally; returns its result code (QDialog::Accepted or
// QDialog::Rejected).
int Exec(QDialog& dialog);

// Installs a handler; an empty one restores the normal showing.
void SetHandler(Handler handler);

// Installs a handler for the length of a scope (tests).
class ScopedHandler {
 public:
  explicit ScopedHandler(Handler handler);
  ~ScopedHandler();
  ScopedHandler(const ScopedHandler&) = delete;
  ScopedHandler& operator=(const ScopedHandler&) = delete;

 private:
  Handler previous_;
};

}  // namespace core::Modal
