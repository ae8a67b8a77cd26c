#pragma once
// Member totals: the stored-value balance, the points, the spending and the
// spending paid from the stored-value card of one member, recomputed from all
// of the member's postings, then the member's grade by points. One rule for
// the payment import, the member bills and the front-desk checkout:
//
//   paid in        P  = Sum(JFValue)  of Mem_Pay            (ObjID = member ID)
//   bill spending  X  = Sum(-TotalPrice*InOutType) of JXC_IOCK (ObjID = member ID)
//   card on bills  XC = the same, SKMode '储值卡扣除'
//   front desk     F  = Sum(TotalPrice) of Hotel_SFB       (CustomerCode = member code)
//   card at desk   H  = Sum(SSMoney) of Hotel_SFB, SKMode '储值卡扣除' (the
//                        card pays what the deposit left to receive)
//   TotalXF = X + F, TotalXFCZK = XC + H (what the member actually paid by
//   card), TotalJE = P - TotalXFCZK,
//   TotalJF = Sum(JF) of Mem_Pay - Sum(TotalJF) of bills 47 + Sum(TotalJF) of bills 46.
//
// Void bills (FlagE -1) leave the sums from account-set version 11 on. A sum
// that cannot be read ends the update before anything is written: a balance
// is never written from a partial sum.

#include <QList>
#include <QString>

class QDateTime;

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

// Members just copied from another account set bring the totals they had
// there but not every row behind them (his card payments stay with that
// set's bills): for each whose rows make other totals, an opening top-up
// row ("期初-" and its ID) holds the difference, and his totals are
// recomputed, so a later top-up or checkout keeps what he had. Inside the
// caller's transaction; false (nothing kept) when a step failed.
bool OpenCopiedMembers(core::DbTool& db, const QList<qint64>& memberIDs, const QDateTime& when, const QString& user);

}  // namespace bills::mdlJxc
