#pragma once
// The time-rate lists of the open account set: loaded once per program run
// into the rate dictionary (keys ID + "K", the default list "缺省计费" under
// "0K"), published as the drop-down list of the field "ratetype"; and the
// clock-text helpers of the charge breakdown.

#include <QString>

#include "params/KeyedList.h"
#include "rooms/clsRate.h"

namespace rooms::mdlHotel {

inline params::KeyedList<RatePtr> gRateDict;

// Builds the rate dictionary from YL_RateList (OrderNo order) and the
// drop-down text "#0;缺省计费|#1;…" of the field "ratetype". A second call
// in the same run logs that the default list is present and changes nothing.
void InitRateList();
// Reads the rate lists again (lists added or changed on another workstation
// since the first load).
void ReloadRateList();
// The list text of the field "ratetype" as the last load built it.
QString RateListText();
// The rate of a line's RateType; nullptr when the dictionary has none.
RatePtr RateOf(int rateType);
// Second of the day of a clock text "hh:mm:ss" (a date-time text gives its
// time part); a part that is no number counts 0.
int TimeTextToSeconds(const QString& text);
// Clock text "hh:mm:ss" of a second count (86400 gives "24:00:00").
QString SecondsToTimeText(double seconds);

}  // namespace rooms::mdlHotel
