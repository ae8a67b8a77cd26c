/*
 * Works out the date ranges of the presets, the pickers' starting values and the day-start time.
 * The functions keep no state apart from the fixed preset table and read no clock: today and the
 * day start are passed in. Presets are first built up to the moment the next period begins, then
 * cut by one second, because the report conditions include their end.
 */
#include "reports/ReportDates.h"

#include <vector>

namespace reports {

namespace {

QDateTime at(const QDate& d, const QTime& t) { return QDateTime(d, t); }

}  // namespace

const std::vector<DatePresetInfo>& DatePresets() {
  static const std::vector<DatePresetInfo> presets{
      {DatePreset::DayCur, "DayCur", "当日报表"},
      {DatePreset::DayPre, "DayPre", "昨天报表"},
      {DatePreset::DayPrePre, "DayPrePre", "前天报表"},
      {DatePreset::DayThree, "DayThree", "最近3天"},
      {DatePreset::Week, "Week", "最近一周"},
      {DatePreset::LastWeek, "lastweek", "上周报表"},
      {DatePreset::ThisWeek, "thisweek", "本周至今"},
      {DatePreset::MonthCur, "MonthCur", "本月至今"},
      {DatePreset::MonthOne, "MonthOne", "上月报表"},
      {DatePreset::HalfYear, "HalfYear", "本年度上半年"},
      {DatePreset::HalfYearNext, "halfyearnext", "本年度下半年"},
      {DatePreset::Year, "Year", "本年至今"},
      {DatePreset::AllDate, "AllDate", "建账至今"},
  };
  return presets;
}

std::optional<DatePreset> DatePresetByKey(const QString& key) {
  const QString k = key.trimmed().toLower();
  for (const DatePresetInfo& p : DatePresets())
    if (k == QString::fromLatin1(p.key).toLower()) return p.preset;
  return std::nullopt;
}

DateRange PresetRange(DatePreset preset, const QDate& d, const QTime& t) {
  // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back 2 days and a Sunday
  // 6.
  const QDate monday = d.addDays(1 - d.dayOfWeek());
  const QDate firstOfMonth(d.year(), d.month(), 1);
  DateRange r;
  switch (preset) {
    // With a day start of 06:00 on 10 May this ends up as 10 May 06:00:00 to 11 May 05:59:59.
    case DatePreset::DayCur: r = {at(d, t), at(d.addDays(1), t)}; break;
    case DatePreset::DayPre: r = {at(d.addDays(-1), t), at(d, t)}; break;
    case DatePreset::DayPrePre: r = {at(d.addDays(-2), t), at(d.addDays(-1), t)}; break;
    case DatePreset::DayThree: r = {at(d.addDays(-2), t), at(d.addDays(1), t)}; break;
    case DatePreset::Week: r = {at(d.addDays(-6), t), at(d.addDays(1), t)}; break;
    // Last week is bounded by midnights; the day start is not applied.
    case DatePreset::LastWeek: r = {at(monday.addDays(-7), QTime(0, 0)), at(monday, QTime(0, 0))}; break;
    case DatePreset::ThisWeek: r = {at(monday, QTime(0, 0)), at(d.addDays(1), t)}; break;
    case DatePreset::MonthCur: r = {at(firstOfMonth, t), at(d.addDays(1), t)}; break;
    // Counting back from the first of the month avoids short-month trouble, and January leads to 1
    // December of the year before.
    case DatePreset::MonthOne: r = {at(firstOfMonth.addMonths(-1), t), at(firstOfMonth, t)}; break;
    case DatePreset::HalfYear: r = {at(QDate(d.year(), 1, 1), t), at(QDate(d.year(), 7, 1), t)}; break;
    case DatePreset::HalfYearNext: r = {at(QDate(d.year(), 7, 1), t), at(QDate(d.year() + 1, 1, 1), t)}; break;
    case DatePreset::Year: r = {at(QDate(d.year(), 1, 1), t), at(d.addDays(1), t)}; break;
    case DatePreset::AllDate: r = {at(QDate(2000, 1, 1), t), at(d.addDays(1), t)}; break;
  }
  // Applies to every case above, so a new preset must give the first moment after its range as the
  // end.
  r.end = r.end.addSecs(-1);
  return r;
}

std::optional<QTime> ReadDayTimeStart(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return QTime(0, 0);
  // "8:05" is read by H:mm and "8:5" only by H:m; "25:00" fits none and ends as nullopt.
  for (const char* format : {"H:mm:ss", "H:mm", "H:m:s", "H:m"}) {
    const QTime time = QTime::fromString(t, QString::fromLatin1(format));
    if (time.isValid()) return time;
  }
  return std::nullopt;
}

QTime DayStartOf(const QString& setting) { return ReadDayTimeStart(setting).value_or(QTime(0, 0)); }

DefaultDates DefaultConditionDates(const QDate& today, const QTime& dayStart, int softID) {
  DefaultDates d;
  const QDateTime endOfDay = at(today.addDays(1), dayStart).addSecs(-1);
  // One second past midnight keeps this start from reading as a bare date, which GetDateCondSql
  // would move to the day start.
  d.start0 = softID == 95 ? QDateTime(QDate(2000, 1, 1), QTime(0, 0, 1)) : at(today.addDays(-30), dayStart);
  d.end0 = endOfDay;
  d.start2 = at(today, dayStart);
  d.end2 = endOfDay;
  // Both ends are today because frame 3 uses only their year and month.
  d.start3 = today;
  d.end3 = today;
  d.start4 = QDate(1900, 1, 1);
  d.end4 = today;
  d.year = today.year();
  return d;
}

}  // namespace reports
