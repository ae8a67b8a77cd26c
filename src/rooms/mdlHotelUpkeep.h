#pragma once
// The periodic upkeep of the front-desk board: rooms whose cleaning time is
// over become free, hourly bills past their limits turn into day bills, every
// running bill is recharged, and reservations take and give back their rooms.
// (UpdateAmountDays: the days and amounts of running lines; UpdateHotelQDState:
// rooms leaving the cleaning state.)

#include <QString>

namespace params {
class AccountSession;
}

namespace rooms::mdlHotel {

// Frees cleaned rooms of Hotel and YL_Hotel, switches hourly bills to day
// bills and recharges every bill in use that has a running room-charge line,
// each bill charged or left alone as a whole: one that cannot be charged (a
// start time that cannot be read, a rate list unknown even after the lists
// were read again, a write the database refuses) is logged and left as it
// was, and holds back no other. changed is set when a room changed state
// (never cleared).
void UpdateAmountDays(params::AccountSession& session, bool& changed);
// Rooms of the tile table in cleaning (3) whose last departure lies more than
// txtJF8 minutes back become free (0); changed is set when one did.
void UpdateHotelQDState(params::AccountSession& session, const QString& table, bool& changed);
// Free rooms of the tile table whose reservation window is open become
// reserved; reserved rooms whose automatically cancelled reservation has
// expired become free, and those reservations are deleted. False after an
// error (nothing changed then).
bool UpdateHotelOrder(params::AccountSession& session, const QString& table);

}  // namespace rooms::mdlHotel
