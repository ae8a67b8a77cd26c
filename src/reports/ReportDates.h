#pragma once
// The business day and the date presets of the report browser. A business
// day runs from the day-start time (setting DayTimeStart, "00:00:00" by
// default) on that day to one second before that time on the next day.

#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace reports {

enum class DatePreset {
  DayCur, DayPre, DayPrePre, DayThree, Week, LastWeek, ThisWeek, MonthCur, MonthOne, HalfYear, HalfYearNext, Year,
  AllDate,
};

struct DatePresetInfo {
  DatePreset preset;
  const char* key;      // the drop-down item's key
  const char* caption;  // its caption
};
// The thirteen presets in menu order.
const std::vector<DatePresetInfo>& DatePresets();
// The preset of a drop-down key, compared in lower case.
std::optional<DatePreset> DatePresetByKey(const QString& key);

struct DateRange {
  QDateTime begin;
  QDateTime end;
};
// The range of a preset on `today` with the day start: the end is one second
// before the preset's end moment.
DateRange PresetRange(DatePreset preset, const QDate& today, const QTime& dayStart);

// A day-start entry as the user typed it: the empty text is midnight; a text
// that does not read as a time of day is nullopt.
std::optional<QTime> ReadDayTimeStart(const QString& text);
// The stored setting as a time (midnight when it does not read as one).
QTime DayStartOf(const QString& setting);
inline const QString kBadTimeMessage = QStringLiteral("输入的不是有效的时间格式，请重新输入！");

// The pickers' starting values when the report browser opens.
struct DefaultDates {
  QDateTime start0, end0;  // frame 0: the last 30 days
  QDateTime start2, end2;  // frame 2: today
  QDate start3, end3;      // frame 3: this month
  QDate start4, end4;      // frame 4: everything up to today
  int year = 0;            // frames 1, 5, 6
};
DefaultDates DefaultConditionDates(const QDate& today, const QTime& dayStart, int softID);

}  // namespace reports
