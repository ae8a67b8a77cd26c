#pragma once
// Member totals: the stored-value balance, the points, the spending and the
// spending paid from the stored-value card of one member, from all of the
// member's postings, then the member's grade by points. One rule for the
// payment import, the member bills, the front-desk checkout and the record
// lists' tabs, stated once (ReadShares in the source) and read two ways:
// over all of a member's rows (a recompute) or over the rows one write
// touches (their shares, to move the totals by what the write changed).
//
//   paid in        P  = Sum(JFValue) of Mem_Pay          (ObjID = member ID)
//   bill spending  X  = Sum(-TotalPrice*InOutType) of his bills: JXC_IOCK of
//                        the member kinds 46 and 47 (ObjID = member ID; the
//                        other kinds' ObjID is a vendor's or customer's ID)
//   card on bills  XC = the same, SKMode '储值卡扣除'
//   front desk     F  = Sum(TotalPrice) of Hotel_SFB     (CustomerCode = member code)
//   card at desk   H  = Sum(SSMoney) of Hotel_SFB, SKMode '储值卡扣除' (the
//                        card pays what the deposit left to receive), and
//                        his card's part of guest bills' deposits (Hotel_YJGL)
//   TotalXF = X + F, TotalXFCZK = XC + H (what the member actually paid by
//   card), TotalJE = P - TotalXFCZK,
//   TotalJF = Sum(JF) of Mem_Pay - Sum(TotalJF) of bills 47 + Sum(TotalJF) of bills 46.
//
// Void bills (FlagE -1) leave the sums from account-set version 11 on. A sum
// that cannot be read ends the update before anything is written: a balance
// is never written from a partial sum. Totals are read and written under
// the locks of the rows they come from (a recompute under the member's row,
// a move under the rows it reads before its write), so two workstations
// writing one member's rows at once both count.

#include <map>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/Decimal.h"

namespace core {
class DbTool;
}

namespace bills::mdlJxc {

// Recomputes the totals when `table` (any case) is "mem_pay", "jxc_iock" or
// "hotel_sfb"; any other table, and an empty member code (the walk-in
// guests' settlements carry none), change nothing (true). False when a sum
// or an update failed (logged; nothing written).
bool UpdateMemberTotal(const QString& table, int memberID, const QString& memberCode);
// The front desk's call after a checkout: the member found by its code (false
// and nothing changed when no member carries it or the code is empty).
bool UpdateMemberTotalByCode(const QString& table, const QString& memberCode);

// The same inside the caller's transaction, on `db`: a member whose card
// number is empty has no front-desk rows and keeps his totals (true).
bool RecomputeMemberTotals(core::DbTool& db, qint64 memberID, const QString& memberCode);
// The opening top-up row that keeps what a member had beyond his rows (his
// balance and points) when rows behind them are gone or did not come along.
struct OpeningRow {
  QDateTime when;
  QString user;
  QString remark;
};
// Every member's totals from his rows as they stand, inside the caller's
// transaction (after rows were cleared in bulk); with `keep`, each member's
// balance and points stay what they were, held by an opening top-up row
// ("期初-" and its ID) for the difference, and his spending follows the rows
// left. Only the members whose totals change are written and graded again.
// False (nothing kept) when a step failed.
bool SettleMemberTotals(core::DbTool& db, const std::optional<OpeningRow>& keep = std::nullopt);

// Members just copied from another account set bring the totals they had
// there but not every row behind them (his card payments stay with that
// set's bills): for each whose rows make other totals, an opening top-up
// row ("期初-" and its ID) holds the difference, and his totals are
// recomputed, so a later top-up or checkout keeps what he had. Inside the
// caller's transaction; false (nothing kept) when a step failed.
bool OpenCopiedMembers(core::DbTool& db, const QList<qint64>& memberIDs, const QDateTime& when, const QString& user);

// What some rows add to their members' totals, by the rule above: paid in
// and points from top-ups, spending and card spending from bills,
// settlements and card deposits (the balance is paid in less card spending).
struct MemberShare {
  core::Decimal paidIn, points, spent, cardSpent;
  bool isZero() const { return paidIn.isZero() && points.isZero() && spent.isZero() && cardSpent.isZero(); }
};
// The share of each member the rows name, by member ID.
using MemberShares = std::map<qint64, MemberShare>;
// The rows one write touches, by their keys.
struct MemberRows {
  QStringList settlements;   // Hotel_SFB by BillCode (a member by his card number)
  QStringList depositBills;  // Hotel_YJGL by the guest bill it is held for (RelBillCode)
  QStringList bills;         // JXC_IOCK by Code (a member by his ID in ObjID)
  QList<qint64> payments;    // Mem_Pay by ID
  bool empty() const { return settlements.isEmpty() && depositBills.isEmpty() && bills.isEmpty() && payments.isEmpty(); }
};
// The members' shares of those rows as stored now, in one statement;
// nullopt when they could not be read.
std::optional<MemberShares> StoredMemberShares(core::DbTool& db, const MemberRows& rows);
// The same read before a write, under the rows' locks until the caller's
// transaction ends: another workstation's write of the same rows waits, and
// its move of the totals is not counted twice.
std::optional<MemberShares> LockedMemberShares(core::DbTool& db, const MemberRows& rows);
// Moves each member's stored totals by what his share changed from `before`
// to `after` (read on the same keys around a write), and grades him again by
// his points: the totals stay the sums of his rows without summing them, so
// a write costs the same for a member with 1,000 rows as with 10. Inside the
// caller's unit; false when an update failed.
bool MoveMemberTotals(core::DbTool& db, const MemberShares& before, const MemberShares& after);

// The totals of the members some rows name follow one write: the share is
// read when this is made (before the write, under the rows' locks) and
// again by Finish (after it), on the same keys, and the difference moves
// the totals.
class MemberTotalsFollow {
 public:
  MemberTotalsFollow(core::DbTool& db, MemberRows rows);
  bool ok() const { return before_.has_value(); }
  // Keys the write adds: rows that cannot have existed before it (a
  // settlement under a code it has just drawn).
  MemberRows& added() { return added_; }
  const MemberRows& rows() const { return rows_; }
  bool Finish();

 private:
  core::DbTool& db_;
  MemberRows rows_, added_;
  std::optional<MemberShares> before_;
};

}  // namespace bills::mdlJxc
