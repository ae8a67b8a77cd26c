#pragma once
// The front desk's money over a period: the ranking of consumption items
// and payment modes, the room revenue detail (new stays, continuing stays,
// goods), and the twelve months of this year against the year before.

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "analyses/ResultTable.h"
#include "core/db/DbTool.h"
#include "fields/SearchCondition.h"

namespace analyses::mdlRpt {

struct Ranking {
  bool ok = false;
  // Columns: Name, SumCount, SumJZ, SumYHMoney, SumPrice.
  ResultTable items;  // consumption lines of departed bills by item name
  ResultTable modes;  // checkout payments by payment mode, then "合计" (shown)
  QString error;
};
// `orderBy` (the grid layout's sort, such as " Order By SumPrice Desc")
// ranks the groups; the total row stays last.
Ranking AnlyHotelPHB(core::DbTool& db, const QDateTime& begin, const QDateTime& end, const fields::SqlCondition& cond,
                     const QString& orderBy);

// The checkout time after which a stay is charged more, and the grace in
// minutes (the charging parameters txtJF1 and txtJF3).
struct CheckoutRule {
  QTime checkout;
  int graceMinutes = 0;
};
// The rule from the parameters as stored ("11:00", "15"); a time that does
// not read leaves `checkout` invalid (the analysis then takes noon), a grace
// that is no number is 0.
CheckoutRule CheckoutRuleOf(const QString& checkoutTime, const QString& graceMinutes);
// The union of new stays, continuing stays and goods consumption of the
// period, ordered by `orderBy` (the layout's sort; without one by the
// column the subtotals group on), so subtotal rows gather whole groups.
core::RecordsetPtr AnlyHotelIncomeDetail(core::DbTool& db, const QDateTime& begin, const QDateTime& end,
                                         const CheckoutRule& rule, const QString& orderBy, const QString& subtotalColumn,
                                         QString* error = nullptr);

// Twelve rows (MonthEx 1..12): rooms sold, occupancy (a fraction), room
// revenue, average room price and total consumption of each month of
// today's year, and the same with "Pre" for the year before.
ResultTable AnlyHotelYear(core::DbTool& db, const QDate& today, QString* error = nullptr);

}  // namespace analyses::mdlRpt
