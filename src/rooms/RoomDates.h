#pragma once
// Date-times of the room record and the charging rules: the record holds them
// as text in the stored form; spans count the boundaries passed (minutes,
// hours or calendar days), as the charging rules define them.

#include <optional>

#include <QDateTime>
#include <QString>

namespace rooms::dates {

// The stored form "yyyy-MM-dd HH:mm:ss"; empty for an invalid date-time.
QString Text(const QDateTime& dt);
// Now, in the stored form.
QString NowText();
// A date-time text in any form the database layer reads; invalid otherwise.
QDateTime Parse(const QString& text);
// Boundaries passed from a to b (negative when b is earlier): minutes with the
// seconds dropped, whole hours, calendar days.
qint64 Minutes(const QDateTime& a, const QDateTime& b);
qint64 Hours(const QDateTime& a, const QDateTime& b);
qint64 Days(const QDateTime& a, const QDateTime& b);
// Minute of the day (hour * 60 + minute) of a date-time.
int MinuteOfDay(const QDateTime& dt);
// Minute of the day of a clock text "hh:mm" (the charging parameters); 0 when
// it is none.
int MinuteOfDay(const QString& clockText);

}  // namespace rooms::dates
