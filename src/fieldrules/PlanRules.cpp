/*
 * Adds a plan's period to its start date and turns the resulting date into text for a form field.
 */
#include "fieldrules/PlanRules.h"

#include <cmath>

#include "core/Decimal.h"
#include "core/db/DateFuncs.h"

namespace fieldrules {

std::optional<QDateTime> NextDueDate(const QString& from, const QString& period, const QString& unit) {
  const QDateTime start = core::datefn::Parse(from.trimmed());
  // Rounding comes before the range check, so 0.5 becomes 1 and passes, while 0.4 becomes 0 and
  // gives no date.
  const double n = std::round(core::Decimal::LeadingNumber(period.trimmed()).toDouble());
  // A period no calendar holds gives no date, never a wrapped count.
  if (!start.isValid() || n < 1 || n > 3'000'000.0) return std::nullopt;
  const int steps = int(n);
  const QString u = unit.trimmed();
  if (u == QStringLiteral("年")) return start.addYears(steps);
  if (u == QStringLiteral("月")) return start.addMonths(steps);
  if (u == QStringLiteral("日")) return start.addDays(steps);
  if (u == QStringLiteral("小时")) return start.addSecs(qint64(steps) * 3600);
  return std::nullopt;
}

QString DueDateText(const QDateTime& due) {
  // A time of exactly midnight is left out, so only a due time within the day shows its hours.
  return due.time() == QTime(0, 0) ? due.date().toString(QStringLiteral("yyyy-MM-dd"))
                                   : due.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace fieldrules
