#pragma once
// Date-range presets of list and report searches: the drop-down menu of the
// search button (business days that begin at the setting DayTimeStart) and
// the date-range combo of search panels (days from midnight). Ranges are
// inclusive: every end is a boundary minus one second. The widgets are
// filled by DateRangeUi.h.

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

namespace params {

struct DateRange {
  QDateTime start;
  QDateTime end;
};

struct DateMenuItem {
  QString key;
  QString caption;
};

// The thirteen menu items in their order ("daycur" 当日报表 … "alldate" 建账至今).
const QList<DateMenuItem>& DateMenuItems();
// The range of a menu key (any case) for a calendar day and day start;
// nullopt for an unknown key.
std::optional<DateRange> MenuPresetRange(const QString& key, const QDate& today, const QTime& dayStart);

// The four combo names in order with their item data: 所有 0, 本年至今 1,
// 本月至今 2, 自定义 0.
struct DateRangeName {
  QString name;
  int data;
};
const QList<DateRangeName>& DateRangeNames();
// The range of a combo name at `now`; nullopt for another text.
std::optional<DateRange> NamedRange(const QString& name, const QDateTime& now);

// The setting DayTimeStart ("HH:mm:ss", default 00:00:00); invalid when the
// stored text is no time.
QTime DayTimeStart();

}  // namespace params

namespace params::mdlSystem {

// 0 outside 1..12; 29 for February of a leap year.
int GetDaysInMonth(int year, int month);
// First month of the month's quarter; 0 outside 1..12.
int GetQuarterStartMonth(int month);

}  // namespace params::mdlSystem
