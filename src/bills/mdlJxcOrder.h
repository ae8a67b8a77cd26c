#pragma once
// Saving, deleting and voiding bill headers, and the partner totals that
// follow a bill. A bill is found by its ID (and order type); its lines are
// the rows of its line table carrying the code of that stored header, so a
// delete or void never reaches the lines of a bill of another kind.
// Every procedure is one unit of work: inside a caller's transaction it is a
// savepoint, otherwise a transaction of its own.

#include <optional>

#include <QString>

#include "bills/clsOrder.h"
#include "core/Decimal.h"

namespace core {
class DbTool;
}

namespace bills::mdlJxc {

// Inserts a new header (mode 2 of AddEditOrder): the next ID of the table,
// every header field, and a unique code: when another workstation saved the
// drawn code first, the next code of the kind is drawn and the insert runs
// again (order.Code then holds it). False for a blank code. Afterwards
// order.ID is the row's ID; the vendor's last receipt date follows (31, 36)
// and "增加操作" goes to the operation log.
bool AddOrder(clsOrder& order);
// The same under an ID drawn already for it (drawnId > 0).
bool AddOrder(clsOrder& order, qint32 drawnId);
// Rewrites the stored header found by order.ID and its order type ("修改操作").
// False when there is none.
bool EditOrder(clsOrder& order);
// mode 2 inserts, any other mode rewrites. On failure the record keeps its
// ID, code and bill date as they were.
bool AddEditOrder(clsOrder& order, int mode, qint32 drawnId = 0);

// True when the code is already kept for a bill of the order type: in its
// header table, or for the front-desk kinds in the front-desk table that
// keeps their codes. False for an empty code or when the check fails (logged).
bool IsExistOrder(const clsOrder& order);

// Deletes the stored bill found by ID and order type, with its lines and
// review opinions; "删除操作" to the log. False when there is no such bill
// (nothing is deleted) or a statement failed (nothing is deleted).
bool DelOrder(clsOrder& order);
// Marks the stored bill void (FlagE -1) and its lines (EditFlag -1);
// "作废操作" to the log. order.FlagE becomes -1 on success.
bool VoidOrder(clsOrder& order);

// Recomputes the totals of the bill's vendor (31, 33, 71) or customer (41,
// 42, 48, 81) from all their bills; other order types change nothing (true).
// False when a sum or the update failed (logged, totals unchanged).
bool UpdateCrmInfoByOrder(const clsOrder& order);
// The same for the vendor (or customer) with this code and name.
bool UpdatePartnerTotals(core::DbTool& db, bool vendor, const QString& code, const QString& name);
// Every vendor's and customer's totals from his bills as they stand, inside
// the caller's transaction (after bills were cleared in bulk); only the
// partners whose stored totals differ are written. False when a step failed.
bool RecomputeAllPartnerTotals(core::DbTool& db);
// True for the kinds whose bills move a vendor's or customer's totals.
bool HasPartnerTotals(int orderType);

// What one bill adds to its partner's totals (TotalJE, TotalYSFMoney), as
// its stored header row says, by the same statement that sums a partner's
// totals (UpdatePartnerTotals): nothing for a kind without partner totals, a
// void bill where sums leave those out, or no row.
struct PartnerShare {
  bool vendor = false;
  QString code, name;  // the partner (CustomerCode and Vender or Customer)
  core::Decimal business, settled;
  bool counts = false;  // the bill is part of its partner's totals
};
// The share of the stored bill of that kind and code; nullopt when it
// could not be read.
std::optional<PartnerShare> StoredPartnerShare(core::DbTool& db, int orderType, const QString& code);
// Moves the partners' stored totals by what a bill's write changed: the
// share it had is taken off its partner then, the share it has is added to
// its partner now (the same partner or another). The totals stay the sums
// of the partners' bills without summing them; inside the caller's unit.
bool MovePartnerTotals(core::DbTool& db, const PartnerShare& before, const PartnerShare& after);
// A bill just written adds its stored share to its partner's totals (false
// when it could not be read or moved); inside the caller's unit.
bool AddStoredPartnerShare(core::DbTool& db, int orderType, const QString& code);
// Sets LastRKDate of the bill's vendor (matched by name) for 31 and 36.
bool UpdateVenderCus(const clsOrder& order);

}  // namespace bills::mdlJxc
