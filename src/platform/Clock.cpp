#include "platform/Clock.h"

namespace platform {

namespace {
class SystemClock final : public Clock {
 public:
  QDateTime now() const override { return QDateTime::currentDateTime(); }
};
SystemClock g_systemClock;
Clock* g_clock = nullptr;
}  // namespace

Clock& Clock::instance() { return g_clock ? *g_clock : g_systemClock; }
void Clock::setInstance(Clock* clock) { g_clock = clock; }

}  // namespace platform
