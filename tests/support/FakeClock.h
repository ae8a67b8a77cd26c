#pragma once
// A clock that stands still until the test moves it. Installs itself.

#include "platform/Clock.h"

namespace testsupport {

class FakeClock final : public platform::Clock {
 public:
  explicit FakeClock(const QDateTime& start = QDateTime(QDate(2026, 1, 15), QTime(9, 0, 0)));
  ~FakeClock() override;

  QDateTime now() const override { return now_; }
  void set(const QDateTime& t) { now_ = t; }
  void advanceSecs(qint64 s) { now_ = now_.addSecs(s); }
  void advanceMinutes(qint64 m) { now_ = now_.addSecs(m * 60); }
  void advanceDays(qint64 d) { now_ = now_.addDays(d); }

 private:
  QDateTime now_;
};

}  // namespace testsupport
