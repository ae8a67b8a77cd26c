#include "rooms/RoomDates.h"

#include "core/db/DateFuncs.h"
#include "platform/Clock.h"

namespace rooms::dates {

QString Text(const QDateTime& dt) { return dt.isValid() ? core::datefn::ToStored(dt) : QString(); }

QString NowText() { return Text(platform::Now()); }

QDateTime Parse(const QString& text) { return core::datefn::Parse(text.trimmed()); }

namespace {
qint64 cut(const QDateTime& dt, qint64 unitSecs) {
  // Seconds since the epoch in local wall-clock terms, so that a span across a
  // clock change still counts the boundaries on the clock face.
  const QDateTime wall(dt.date(), dt.time(), Qt::UTC);
  const qint64 s = wall.toSecsSinceEpoch();
  return s >= 0 ? s / unitSecs : -((-s + unitSecs - 1) / unitSecs);
}
}  // namespace

qint64 Minutes(const QDateTime& a, const QDateTime& b) { return cut(b, 60) - cut(a, 60); }
qint64 Hours(const QDateTime& a, const QDateTime& b) { return cut(b, 3600) - cut(a, 3600); }
qint64 Days(const QDateTime& a, const QDateTime& b) { return a.date().daysTo(b.date()); }

int MinuteOfDay(const QDateTime& dt) { return dt.time().hour() * 60 + dt.time().minute(); }

int MinuteOfDay(const QString& clockText) {
  const QString t = clockText.trimmed();
  const int colon = t.indexOf(QLatin1Char(':'));
  if (colon < 0) return 0;
  bool okH = false, okM = false;
  const int h = t.left(colon).toInt(&okH);
  const int m = t.mid(colon + 1, 2).toInt(&okM);
  return (okH ? h : 0) * 60 + (okM ? m : 0);
}

}  // namespace rooms::dates
