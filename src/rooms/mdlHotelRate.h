#pragma once
// The time-rate lists of the open account set: read into the session's slot
// (the rate dictionary, keys ID + "K", the default list "缺省计费" under "0K"),
// published as the drop-down list of the field "ratetype"; and the
// clock-text helpers of the charge breakdown.

#include <QList>
#include <QString>

#include "params/AccountSession.h"
#include "params/KeyedList.h"
#include "params/ValueLists.h"
#include "rooms/clsRate.h"

namespace rooms {

// The session's rate lists.
class RateLists : public params::SessionExtension {
 public:
  params::KeyedList<RatePtr> dict;
  QString listText;  // "#0;缺省计费|#1;…", the drop-down text of "ratetype"
};

namespace mdlHotel {

// Reads YL_RateList (OrderNo order) of the session's account set into its
// rate lists and the drop-down text of the field "ratetype". Lists already
// read stay as they are (logged); ReloadRateList reads them again (lists
// added or changed on another workstation).
RateLists& InitRateList(params::AccountSession& session);
RateLists& ReloadRateList(params::AccountSession& session);
// The session's rate lists, read first when they were not yet.
RateLists& RateListsOf(params::AccountSession& session);
// The rate of a line's RateType; nullptr when the lists have none.
RatePtr RateOf(params::AccountSession& session, int rateType);
// The entries of the drop-down of "ratetype" (the default list alone when
// none were read).
QList<params::ListCombo::Item> RateItems(params::AccountSession& session);
// Second of the day of a clock text "hh:mm:ss" (a date-time text gives its
// time part); a part that is no number counts 0.
int TimeTextToSeconds(const QString& text);
// Clock text "hh:mm:ss" of a second count (86400 gives "24:00:00").
QString SecondsToTimeText(double seconds);

}  // namespace mdlHotel
}  // namespace rooms
