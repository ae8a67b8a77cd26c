/*
 * Turns a menu key or a combo caption, with a reference day, into the start and end of a search
 * period. MenuPresetRange and NamedRange each work out a start and the first moment after the
 * period, and Range makes the pair from them. Menu periods are cut at the given day start, except
 * that thisweek begins and lastweek begins and ends at midnight. The item lists are built once,
 * and their texts must stay equal to those compared in the two range functions.
 */
#include "params/DateRange.h"

#include "core/mdlReg.h"

namespace params {

namespace {

// The boundary is the first moment that no longer belongs, so neighbouring ranges share no second.
// With a day start of 06:00, daycur on the 15th runs from the 15th 06:00:00 to the 16th 05:59:59.
DateRange Range(const QDateTime& start, const QDateTime& boundary) { return {start, boundary.addSecs(-1)}; }

QDateTime At(const QDate& d, const QTime& t) { return QDateTime(d, t); }

}  // namespace

const QList<DateMenuItem>& DateMenuItems() {
  static const QList<DateMenuItem> items = {
      {QStringLiteral("daycur"), QStringLiteral("当日报表")},     {QStringLiteral("daypre"), QStringLiteral("昨日报表")},
      {QStringLiteral("dayprepre"), QStringLiteral("前日报表")},  {QStringLiteral("daythree"), QStringLiteral("近三日报表")},
      {QStringLiteral("thisweek"), QStringLiteral("本周至今")},   {QStringLiteral("lastweek"), QStringLiteral("上周报表")},
      {QStringLiteral("week"), QStringLiteral("最近一周")},       {QStringLiteral("monthcur"), QStringLiteral("本月至今")},
      {QStringLiteral("monthone"), QStringLiteral("上月")},       {QStringLiteral("halfyear"), QStringLiteral("上半年")},
      {QStringLiteral("halfyearnext"), QStringLiteral("下半年")}, {QStringLiteral("year"), QStringLiteral("本年至今")},
      {QStringLiteral("alldate"), QStringLiteral("建账至今")},
  };
  return items;
}

std::optional<DateRange> MenuPresetRange(const QString& key, const QDate& today, const QTime& dayStart) {
  const QString k = key.toLower();
  const QTime& t = dayStart;
  const QDate tomorrow = today.addDays(1);
  // Weeks begin on Monday (dayOfWeek: Monday 1 … Sunday 7).
  const QDate monday = today.addDays(1 - today.dayOfWeek());
  const QDate firstOfMonth(today.year(), today.month(), 1);
  const QDate jan1(today.year(), 1, 1);
  const QDate jul1(today.year(), 7, 1);
  if (k == QLatin1String("daycur")) return Range(At(today, t), At(tomorrow, t));
  if (k == QLatin1String("daypre")) return Range(At(today.addDays(-1), t), At(today, t));
  if (k == QLatin1String("dayprepre")) return Range(At(today.addDays(-2), t), At(today.addDays(-1), t));
  if (k == QLatin1String("daythree")) return Range(At(today.addDays(-2), t), At(tomorrow, t));
  if (k == QLatin1String("thisweek")) return Range(monday.startOfDay(), At(tomorrow, t));
  if (k == QLatin1String("lastweek")) return Range(monday.addDays(-7).startOfDay(), monday.startOfDay());
  // Today and the six days before it make seven business days; daythree counts today in the same
  // way.
  if (k == QLatin1String("week")) return Range(At(today.addDays(-6), t), At(tomorrow, t));
  if (k == QLatin1String("monthcur")) return Range(At(firstOfMonth, t), At(tomorrow, t));
  // Going back from the first of the month crosses the year correctly: in January it gives 1
  // December.
  if (k == QLatin1String("monthone")) return Range(At(firstOfMonth.addMonths(-1), t), At(firstOfMonth, t));
  // Both halves are whole periods of the current year, whatever today is, so the end can lie in
  // the future.
  if (k == QLatin1String("halfyear")) return Range(At(jan1, t), At(jul1, t));
  if (k == QLatin1String("halfyearnext")) return Range(At(jul1, t), At(jan1.addYears(1), t));
  if (k == QLatin1String("year")) return Range(At(jan1, t), At(tomorrow, t));
  if (k == QLatin1String("alldate")) return Range(At(QDate(2000, 1, 1), t), At(tomorrow, t));
  return std::nullopt;
}

const QList<DateRangeName>& DateRangeNames() {
  static const QList<DateRangeName> names = {
      {QStringLiteral("所有"), 0}, {QStringLiteral("本年至今"), 1}, {QStringLiteral("本月至今"), 2}, {QStringLiteral("自定义"), 0}};
  return names;
}

std::optional<DateRange> NamedRange(const QString& name, const QDateTime& now) {
  const QDate today = now.date();
  const QDateTime tomorrow = today.addDays(1).startOfDay();
  // Ends one second before the moment of the call, not at the end of the day.
  if (name == QStringLiteral("所有") || name == QStringLiteral("自定义"))
    return Range(QDate(1900, 1, 1).startOfDay(), now);
  if (name == QStringLiteral("本年至今")) return Range(QDate(today.year(), 1, 1).startOfDay(), tomorrow);
  if (name == QStringLiteral("本月至今")) return Range(QDate(today.year(), today.month(), 1).startOfDay(), tomorrow);
  return std::nullopt;
}

QTime DayTimeStart() {
  const QString text = core::mdlReg::ReadAppSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00")).toString().trimmed();
  // H takes one or two digits, so 6:30:00 parses here, while 6:30 fails and is read by the second
  // format.
  QTime t = QTime::fromString(text, QStringLiteral("H:mm:ss"));
  if (!t.isValid()) t = QTime::fromString(text, QStringLiteral("H:mm"));
  return t;
}

}  // namespace params

namespace params::mdlSystem {

int GetDaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return QDate(year, month, 1).daysInMonth();
}

int GetQuarterStartMonth(int month) {
  if (month < 1 || month > 12) return 0;
  // Integer division finds the quarter: month 8 gives 7 / 3 = 2, then 2 * 3 + 1 = 7.
  return (month - 1) / 3 * 3 + 1;
}

}  // namespace params::mdlSystem
