/*
 * Checks the two texts of a year-and-month prompt, year first, and reports the first one that is
 * empty.
 */
#include "finder/YearMonth.h"

#include "finder/InputModes.h"

namespace finder {

YearMonthCheck CheckYearMonth(const QString& yearText, const QString& monthText) {
  YearMonthCheck check;
  // Emptiness is tested before trimming, so a text of blanks passes here and is read as 0.
  if (yearText.isEmpty()) {
    check.reason = QStringLiteral("年份不能为空!");
    check.focus = YearMonthCheck::Field::Year;
    return check;
  }
  if (monthText.isEmpty()) {
    check.reason = QStringLiteral("月份不能为空!");
    check.focus = YearMonthCheck::Field::Month;
    return check;
  }
  check.year = QString::number(LeadingWhole(yearText.trimmed()));
  check.month = QString::number(LeadingWhole(monthText.trimmed()));
  return check;
}

}  // namespace finder
