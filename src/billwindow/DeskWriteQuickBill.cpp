// The quick settlement (快餐外卖): a bill without a tile, its lines and its
// settlement under its own code at once.

#include "billwindow/DeskWrite.h"

#include "core/db/Recordset.h"
#include "core/db/RowAsRead.h"
#include "rooms/mdlHotelXF.h"

namespace billwindow::desk::write {

bool writeQuickBill(Save& s, DeskBill& bill, rooms::clsHotel& work) {
  const bool resave = bill.operType == 3 || !bill.savedReceipt.isEmpty();
  // Saved again, the quick bill replaces what this window wrote: only while
  // it still stands as written. Another desk that settled it again (修改账单),
  // deleted it or changed its lines in the bill manager meanwhile would lose
  // that change to this save, or see its deleted bill come back. Held to the
  // end of the save.
  if (!bill.savedReceipt.isEmpty()) {
    // Replaced (settled again) it stands under its code as other rows.
    const QString what = QStringLiteral("账单[") + bill.savedReceipt + QStringLiteral("]");
    core::RowRead header = core::RowRead::Of(kGuestBills, QStringLiteral("BillCode"), bill.savedReceipt, what);
    header.Saw(QStringLiteral("ID"), work.ID);
    if (bill.versions.contains(bill.savedReceipt)) header.SawVersion(bill.versions.value(bill.savedReceipt));
    core::RowRead settlement = core::RowRead::Of(kSettlements, QStringLiteral("BillCode"), bill.savedReceipt, what);
    settlement.Saw(QStringLiteral("ID"), bill.savedSettlement);
    const core::AsRead now = core::CheckAsRead(s.db, {header, settlement});
    if (now.state == core::RowState::Failed) return s.fail();
    if (!now.ok()) return s.refuse(now.message);
  }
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
  if (!memberTotals(s, work, members)) return false;
  // What a later save of this window expects to find.
  bill.savedSettlement = row.ID;
  bill.versions.remove(work.BillCode);
  if (core::HasRowVersion(s.db, kGuestBills)) {
    core::RecordsetPtr v = s.db.OpenRecordset(
        QStringLiteral("Select %1 From %2 Where ID=?").arg(core::kRowVersion, kGuestBills), {work.ID});
    if (!v) return s.fail();
    if (!v->Eof()) bill.versions.insert(work.BillCode, v->Int(core::kRowVersion));
  }
  return true;
}

}  // namespace billwindow::desk::write
