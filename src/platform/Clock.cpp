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

// Without TZ, the C library re-reads /etc/localtime for every local time it
// builds, which made reading dates several times slower. Pinning TZ to the
// same zone file changes nothing but the cost.
#include <cstdlib>
#include <ctime>
#include <QtGlobal>
namespace {
void pinTimeZone() {
  if (!std::getenv("TZ")) {
    setenv("TZ", ":/etc/localtime", 0);
    tzset();
  }
}
}  // namespace
Q_CONSTRUCTOR_FUNCTION(pinTimeZone)
