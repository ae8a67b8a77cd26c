/*
 * Holds the platform clock's instance for one object's lifetime, so two must not overlap.
 */
#include "support/FakeClock.h"

namespace testsupport {

FakeClock::FakeClock(const QDateTime& start) : now_(start) { platform::Clock::setInstance(this); }
FakeClock::~FakeClock() { platform::Clock::setInstance(nullptr); }

}  // namespace testsupport
