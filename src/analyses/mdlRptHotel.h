#pragma once
// Room business statistics of a period: departed guest bills of the period
// and of the month up to its end, with income, average bill and occupancy,
// once by guest source and once by room type (with hourly rooms and extra
// beds), each closed by a total row "合计"; and the front-desk counts that
// the report's template shows through its parameter cells.

#include <QDateTime>
#include <QVariantHash>

#include "analyses/ResultTable.h"
#include "core/db/DbTool.h"
#include "fields/SearchCondition.h"

namespace analyses::mdlRpt {

struct RoomStats {
  // Columns: Name, MonFJS, MonSJSR, MonPerPrice, MonKFL, DayFJS, DaySJSR, DayPerPrice, DayKFL.
  ResultTable sources;    // by guest source (shown in the report grid)
  ResultTable roomTypes;  // by room type, then "钟点房" and "加床费"
  QVariantHash parms;     // the template parameters, keys in lower case
  QStringList errors;     // logged failures; the run went on
};

// Occupancy: the period's rooms sold × 100 ÷ (rooms × the period's days);
// the month's ÷ (rooms × the days from the 1st to the period's end). With
// no rooms at all the occupancy is 0.
RoomStats AnlyHotel(core::DbTool& db, const QDateTime& begin, const QDateTime& end, const fields::SqlCondition& cond);

// The front-desk counts of the template (rooms by state, reservations,
// stays, departures, guests by sex, party size and area), keys in lower case.
QVariantHash RoomReportParms(core::DbTool& db, const QDateTime& begin, const QDateTime& end, int roomCount);

}  // namespace analyses::mdlRpt
