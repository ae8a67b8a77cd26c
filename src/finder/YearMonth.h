#pragma once
// What the year-and-month prompt accepts: a year and a month that are not
// empty, each read as the number its trimmed text begins with (0 when it
// begins with none); no range is checked.

#include <optional>

#include <QString>

namespace finder {

struct YearMonthCheck {
  enum class Field { None, Year, Month };
  std::optional<QString> year;   // both set when accepted, as texts
  std::optional<QString> month;
  QString reason;                // the message of a refusal
  Field focus = Field::None;     // the box a refusal sends the focus to
};

YearMonthCheck CheckYearMonth(const QString& yearText, const QString& monthText);

}  // namespace finder
