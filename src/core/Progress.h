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

// The display on for the length of a scope, with `caption`, and taken down on
// every way out.
class Scope {
 public:
  explicit Scope(const QString& caption, const QString& text = {}) { On(caption, text); }
  ~Scope() { Off(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

// Takes the display down on every way out of a scope that turns it on
// itself, later or on some of its roads only.
class OffAtExit {
 public:
  OffAtExit() = default;
  ~OffAtExit() { Off(); }
  OffAtExit(const OffAtExit&) = delete;
  OffAtExit& operator=(const OffAtExit&) = delete;
};

}  // namespace core::Progress
