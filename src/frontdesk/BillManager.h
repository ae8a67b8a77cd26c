#pragma once
// The bill manager's operations without its window: deleting a settled bill
// with everything it closed, and deleting bookings.

#include <QString>
#include <QVector>

namespace params {
class AccountSession;
}

namespace frontdesk {

enum class ManagerResult { Done, Cancelled, Denied, Failed, Overtaken };

// The settled-bill operations are an administrator's (rights 1249 and
// 1073): true, after telling the user, when the user is none.
bool RefuseNonAdministrator();

// Deletes a settlement and every guest bill it closed (those whose
// RelBillCode is the settlement, and `guestBill`, the row's own bill):
// their headers and lines (the stock cache follows) and the settlement
// rows, in one transaction, logged whatever the log option. Their deposit
// rows stay and the deposit is handed back with a refund row (as deleting
// an open bill does), which the shift handover counts. Only an administrator
// (rights 1249 and 1073) may: Denied says the window must close.
// A settlement as its row in the list shows it: the deletion goes ahead
// only while the settlement is still that row. One settled again (修改账单),
// settled from being on account, or deleted at another desk meanwhile
// stands under another row or none: the deletion is refused (Overtaken,
// the user told, nothing written) and the list reads again.
struct SettledRow {
  qint64 id = 0;       // the settlement row's ID
  QString settlement;  // its code (BillCode)
  QString guestBill;   // the row's own guest bill (KDBillCode)
  QString itemCode;    // the tile (Code)
  QString state;       // JSState as listed
};
ManagerResult DeleteSettledBill(params::AccountSession& session, const SettledRow& row);

// A booking row of the list.
struct BookingRow {
  qint64 id = 0;
  QString code;      // the booked tile
  QString billCode;  // the booking's own code
  bool isSys = false;
};
// Deletes the bookings from `table` in one transaction; a protected row
// (IsSys) refuses the whole deletion before anything goes. With
// `freeItems`, a tile of `itemTable` that was reserved becomes free when no
// other booking of it is left and it holds no other bill.
ManagerResult DeleteBookings(params::AccountSession& session, const QVector<BookingRow>& rows, const QString& table,
                             const QString& itemTable, bool freeItems);

}  // namespace frontdesk
