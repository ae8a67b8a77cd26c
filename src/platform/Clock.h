#pragma once
// The one source of "now". Time charging, timers, numbering and the logs read
// the time here so that tests can run on a fixed clock.

#include <QDate>
#include <QDateTime>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;

  // The installed clock (the system clock unless a test installed another).
  static Clock& instance();
  // Installs a clock; nullptr restores the system clock. Not owned.
  static void setInstance(Clock* clock);
};

inline QDateTime Now() { return Clock::instance().now(); }
inline QDate Today() { return Clock::instance().now().date(); }

}  // namespace platform
