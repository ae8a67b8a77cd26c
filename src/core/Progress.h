#pragma once
// The progress display of long copies and imports. The main window shows it
// in its status bar; the core services only report, through this sink, so
// they never reach up to the window.

#include <QString>

namespace core::Progress {

class Sink {
 public:
  virtual ~Sink() = default;
  virtual void SetProgressOn(const QString& caption, const QString& text) = 0;
  virtual void SetProgressValue(int value) = 0;
  virtual void SetProgressOff() = 0;
};

// Installs the display (not owned); nullptr removes it. Without one the
// calls below do nothing.
void SetSink(Sink* sink);
Sink* CurrentSink();

void On(const QString& caption, const QString& text = {});
// Values of 100 and more show 100.
void Value(int value);
void Off();

}  // namespace core::Progress
