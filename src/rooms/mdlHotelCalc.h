#pragma once
// Charging a room bill: the running room lines by the day, by the hour or by
// a time-rate list, the running technician service lines by service units,
// and the bill totals in Hotel_BKKD. Everything is recomputed from the lines'
// start times (XFDate) to now, so repeated calls agree. A bill is charged in
// one transaction: its lines and totals change together or not at all. The
// session gives the account set, the charging rules and the rate lists.

#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "core/Decimal.h"

namespace core {
class DbTool;
}
namespace params {
class AccountSession;
struct ChargingRules;
}

namespace rooms {
class clsHotel;
}

namespace rooms::mdlHotel {

// Recharges the running room lines, then the running service lines of the
// bill, then writes its totals to Hotel_BKKD and, when given, to the
// record's TotalPrice and TotalSumHK. False (logged; the bill's lines, its
// totals and the record unchanged) when a line cannot be charged or a
// statement failed: a caller's unit of work must then fail too, since the
// failed part was rolled back on its own.
bool CalcHotel(params::AccountSession& session, const QString& billCode, clsHotel* room = nullptr);
// One open tile of a group with its bill.
struct GroupBill {
  int id = 0;
  QString code;
  QString billCode;
};
// The open tiles of the room's group, main tile first: the tile the room is
// attached to (the room itself when it is attached to none, or when that
// tile has no open bill) and the open tiles attached to that main tile. A
// checkout settles exactly these bills and totals exactly these, so that no
// bill is charged twice or left out. `itemTable` is the tiles' table (empty:
// Hotel for a guest room, else YL_SP). False (logged) when it cannot be read.
bool LoadOpenGroup(params::AccountSession& session, const QString& itemTable, const clsHotel& room,
                   std::vector<GroupBill>& group);
// The bills a settlement settled, one per tile of the group it settled (the
// main tile and every tile merged with it), by tile code: what settling it
// again settles and what its detail lists. Nullopt (logged) when they cannot
// be read.
std::optional<std::vector<GroupBill>> SettledBills(core::DbTool& db, const QString& settlement);
// Totals the bills into the record's TotalPrice (2 decimals), YJMoney and
// TotalSumHK; recharge first charges every one of them.
bool TotalGroup(params::AccountSession& session, const std::vector<GroupBill>& group, clsHotel& room, bool recharge);
// The two above on the room's own group.
void CalcHotels(params::AccountSession& session, clsHotel& room, bool recharge);
// The running room lines of one bill; the running service lines of one bill.
bool UpdateHotelPrice(params::AccountSession& session, const QString& billCode);
bool UpdateServiceAmount(params::AccountSession& session, const QString& billCode);
// Billable hours between two date-times: whole hours, the rest counting one
// more hour when it passes the grace minutes (txtJF7); at least 1 (and 1 when
// either is not set).
core::Decimal GetHourAmount(const params::ChargingRules& rules, const QDateTime& begin, const QDateTime& end);

}  // namespace rooms::mdlHotel
