#pragma once
// The next due date of a maintenance or inspection plan, from the date its
// period counts from, the period and its unit ("年", "月", "日", "小时").
// The entry forms' plan fields fill their next date with it.

#include <optional>

#include <QDateTime>
#include <QString>

namespace fieldrules {

// `from` plus `period` units, months and years by the calendar (31 January
// plus a month is the last day of February); a fractional period rounds to
// whole units. nullopt (the next date stays) for an unknown unit (such as
// "公里"), a period that is not above 0 or an invalid date.
std::optional<QDateTime> NextDueDate(const QString& from, const QString& period, const QString& unit);

// The text a date field takes for the date.
QString DueDateText(const QDateTime& due);

}  // namespace fieldrules
