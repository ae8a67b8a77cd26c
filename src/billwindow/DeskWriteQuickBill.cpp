// The quick settlement (快餐外卖): a bill without a tile, its lines and its
// settlement under its own code at once.

#include "billwindow/DeskWrite.h"

#include "rooms/mdlHotelXF.h"

namespace billwindow::desk::write {

bool writeQuickBill(Save& s, DeskBill& bill, rooms::clsHotel& work) {
  const bool resave = bill.operType == 3 || !bill.savedReceipt.isEmpty();
  work.BillMan = s.user;
  work.BillDate = s.now;
  if (!cardStillCovers(s, work, work.SSMoney())) return false;
  MemberFollow members;
  if (!followMembers(s, members, resave || !work.CustomerCode.trimmed().isEmpty(),
                     resave ? QStringList{work.BillCode} : QStringList(), {}))
    return false;
  // Saved again, the quick bill replaces its own header and settlement.
  if (resave) {
    if (!s.exec(QStringLiteral("Delete From Hotel_BKKD Where BillCode=?"), {work.BillCode})) return false;
    if (!s.exec(QStringLiteral("Delete From Hotel_SFB Where BillCode=?"), {work.BillCode})) return false;
    work.ID = s.next(kGuestBills);
    if (work.ID == 0 || !appendRecord(s.db, kGuestBills, work)) return s.fail();
  } else {
    work.ID = s.next(kGuestBills);
    if (work.ID == 0 || !insertCoded(s, kGuestBills, work, bill.kind.listID, bill.kind, work.BillCode)) return s.fail();
  }
  const goods::Outcome o = rooms::mdlHotel::SaveXFMX(s.session, work, bill.lines);
  if (!o.ok) {
    s.result.error = o.reason;
    return false;
  }
  if (work.mbTYJ == 1) work.YJMoney = 0;
  if (work.JSState.isEmpty() || params::SettleWordOf(bill.tile.JSState) == params::SettleWord::OnAccount)
    work.JSState = word(params::SettleWord::Settled);
  rooms::clsHotel row = work;
  row.ID = s.next(kSettlements);
  if (row.ID == 0 || !appendRecord(s.db, kSettlements, row)) return s.fail();
  return memberTotals(s, work, members);
}

}  // namespace billwindow::desk::write
